#pragma once
// "Invoice Header": the invoice of one visit of a patient. The header row and its lines live in TX; the lines
// bill the visit's service events (its charge lines), the header carries the sub total, discount and tax, the
// invoice number, the billing provider and an applied prepayment.
//
//   if (ShowInvoiceHeaderDetail(-1, admissionPK, patientPK, admitType, payerPK)) refresh...;   // a new invoice
//
// A new invoice takes its lines from the visit's service events at once. An invoice dated before the billing
// period start opens read-only for everyone but user 1. OK saves header, lines, the prepayment link and the
// billing provider of the invoice's other transactions in one transaction; the totals are taken from the lines when
// lines changed in the dialog, so a rounding correction of an unchanged invoice stays.

#include "Currency.h"
#include "TfmBaseModalForm.h"

#include <QHash>
#include <QVariantList>

class QAction;
class QLabel;
class QMenu;
class TClientDataSet;
class TDBDateEdit;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;

class TfmInvoiceHeaderDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    // ATransactionPK without a TX row (-1) starts a new invoice for visit AAdmissionPK of the patient; AAdmitType
    // (0 office visit, 1 hospital admission) chooses the billing providers offered to it and AInsurancePK, above 0,
    // is its payer.
    TfmInvoiceHeaderDetail(QWidget *AOwner, int ATransactionPK, int AAdmissionPK, int APatientPK, int AAdmitType,
                           int AInsurancePK);
    ~TfmInvoiceHeaderDetail() override;

    // ---- row sets
    TClientDataSet *cdsHeader;
    TClientDataSet *cdsLines;
    TClientDataSet *cdsServiceEvents;   // the eligible service events of the header's visit
    TClientDataSet *cdsAdmissions;
    TClientDataSet *cdsBillingProvider;
    TClientDataSet *cdsPayToProvider;
    TClientDataSet *cdsPayer;
    TClientDataSet *cdsInvoiceType;
    TClientDataSet *cdsPhysGroup;
    TClientDataSet *cdsDepositTo;

    // ---- controls
    TDBLookupComboBox *cbdbAdmission;
    TDBDateEdit *dtdbTransactionDate;
    TDBEdit *ebdbTransactionNo;
    TDBLookupComboBox *cbdbBillingProvider;
    TDBLookupComboBox *cbdbPayToProvider;
    TDBLookupComboBox *cbdbPayer;
    TDBLookupComboBox *cbdbInvoiceType;
    TDBLookupComboBox *cbdbPhysGroup;
    TDBLookupComboBox *cbdbDepositTo;
    TDBEdit *ebdbPrepayment;
    TDBEdit *ebdbSubTotal;
    TDBEdit *ebdbDicount;
    TDBEdit *ebdbTotalTax;
    TDBEdit *ebdbInvoiceTotal;
    QLabel *lbPrePay;
    TDBGrid *grdLines;
    QMenu *pmLines;
    QAction *miDeleteLine;
    QPushButton *btnUpdate;
    QPushButton *btnReSync;
    QPushButton *btnAddInvoiceType;
    QPushButton *btnAddPhysGroup;
    QPushButton *btnAddDepositTo;
    QPushButton *btnFindPrepayment;

    // ---- behaviour
    bool ReadOnlyInvoice() const { return FReadOnly; }
    // OK: checks, numbers and writes the invoice; false (the dialog stays open) when refused or failed.
    bool SaveInvoice();
    // Sums the lines; with AWrite, while the header is edited or inserted, writes the header TAX (the lines' tax)
    // and TOTAL (the lines' cost and discounts).
    void RecalculateTotals(bool AWrite);
    // Replaces every line by one line per eligible service event of the visit (not when read-only).
    // AAskForBilledElsewhere: the user asked for it, and is asked whether services another invoice of the visit
    // bills are added too (else they are left out).
    void ReSyncLines(bool AAskForBilledElsewhere = false);
    void LoadInvoiceTypes(int ATransactionPK, int AAdmitType);
    void LoadPhysicianGroups(int AProviderPK, int ATransactionPK);
    // The header's visit changed: its service events, lines, totals, invoice types and physician groups.
    void AdmissionChanged();
    // The header discount is stored zero or negative: a value of 0 or more left in the field is negated.
    void ebdbDicountExit();
    void btnUpdateClick();
    void btnReSyncClick();
    void btnAddInvoiceTypeClick();
    void btnAddPhysGroupClick();
    void btnAddDepositToClick();
    void btnFindPrepaymentClick();
    void miDeleteLineClick();
    // Shows "Patient Has Prepayments" when the patient has open prepayments for the header's billing provider.
    void UpdatePrepaymentFlag();

protected:
    bool ValidateAndSave() override { return SaveInvoice(); }
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateDataSets();
    void CreateControls();
    void LoadInvoice();
    void StartInvoice();
    void ReloadServiceEvents();
    QVariant VisitValue(const QString &AField) const;
    void SetReadOnly();
    bool LinkPrepayment(const QString &APrepaid, const QString &AInvoiceNo, const QVariant &AAdmissionPK);
    void PropagateBillingProvider(const QString &AInvoiceNo, int ABillingProviderPK);
    struct TPrepaymentReceipt
    {
        bool Found = false;
        Currency Total;
        QString InvoiceNo;
        QString Patient;   // "Last, First (PATIENTID)"
    };
    static TPrepaymentReceipt ReadPrepayment(const QString &APrepaid);
    // The receipt is applied to another invoice: says which; true then.
    static bool RefusedAsUsedElsewhere(const TPrepaymentReceipt &AReceipt, const QString &AInvoiceNo);

    int FTransactionPK;
    int FAdmissionPK;
    int FPatientPK;
    int FAdmitType;
    int FInsurancePK;
    QString FPrepaymentNo;
    int FInvoiceTypesAdmitType = 0;
    bool FReadOnly = false;
    bool FLoading = true;
    // The visit's service events another invoice already bills, with that invoice's number.
    QHash<int, QString> FBilledElsewhere;
    QVariantList FOpenedRow;   // the header as opened, to tell the user's changes
};

// Shows the invoice dialog modally; true when it saved.
bool ShowInvoiceHeaderDetail(int ATransactionPK, int AAdmissionPK, int APatientPK, int AAdmitType, int AInsurancePK);
