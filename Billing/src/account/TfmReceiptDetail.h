#pragma once
// The write-off, insurance adjustment and insurance payment dialog: one TX header row of kind 5, 6 or 7 made
// against an invoice (its parent), with a document number of its own kind. Made against no billing provider (a
// key below 1) it runs in free mode: no balance question and no invoice-date check, and a new row picks its
// billing provider. A write-off also keeps the allowed amount typed here on the invoice, in the same transaction.
//
//   TfmReceiptDetail dlg(nullptr, 5, -1, 0, invoiceNo, billingProviderPK, admissionPK, patientPK, insurancePK);
//   dlg.SetEnforceTransactionPrivileges(enforce);
//   if (ShowModal(dlg) == mrOk) ... refresh the invoices and receipts
//
// Enter presses OK and Esc Cancel; closing with unsaved changes asks "Discard changes to record?".

#include "Currency.h"
#include "TDateTime.h"

#include <QDialog>

class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBLookupComboBox;
class TDBRadioGroup;
class TFormKeys;

class TfmReceiptDetail : public QDialog
{
    Q_OBJECT
public:
    TfmReceiptDetail(QWidget *AOwner, int ATransactionType, int ATransactionPK, int AParentTransactionType,
                     const QString &AParentTransactionNo, int ABillingProviderPK, int AAdmissionPK, int APatientPK,
                     int AInsurancePK);

    bool EnforceTransactionPrivileges() const { return FEnforceTransactionPrivileges; }
    void SetEnforceTransactionPrivileges(bool AValue) { FEnforceTransactionPrivileges = AValue; }
    bool CannotChange() const { return FCannotChange; }
    bool Prepayment() const { return FPrepayment; }
    Currency InvoiceTotal() const { return FInvoiceTotal; }

    TClientDataSet *cdsRecord;
    TClientDataSet *cdsInvoice;
    TClientDataSet *cdsTransNotes;
    TClientDataSet *cdsBillingProviders;
    TClientDataSet *cdsPayers;

    QGroupBox *gbDetail;
    QLabel *lbInvoiceDate;
    QLabel *lbInvoiceAmount;
    QLabel *lbOutstanding;
    TDBDateEdit *dtdbTransactionDate;
    TDBEdit *ebdbTotal;
    QLabel *lbReceiptNo;
    TDBEdit *lbdbWriteOffNo;
    TDBEdit *ebdbReceiptNo;
    TDBLookupComboBox *cbdbReceiptType;
    TDBRadioGroup *rgdbWriteOffReason;
    TDBEdit *ebdbIAInvoiceNo;
    QPushButton *btnFindIAInvoice;
    QLineEdit *ebAllowedAmount;
    QLineEdit *ebAllowedPct;
    QLabel *lbAllowedErr;
    TDBLookupComboBox *cbdbTransNote;
    QPushButton *btnNewTransNote;
    TDBLookupComboBox *cbdbPayerReceivedFrom;
    TDBCheckBox *ckbdbReceiptFromSecondary;
    TDBLookupComboBox *cbdbBillingProvider;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // The user leaves the total: rounded to whole cents; a write-off or insurance adjustment becomes negative.
    void ebdbTotalExit();
    // The user leaves the allowed amount: the percent of the invoice, or the red error label.
    void ebAllowedAmountExit();
    // Original invoice of an insurance adjustment: a patient, then one of its invoices.
    void btnFindIAInvoiceClick();
    void btnNewTransNoteClick();
    // Checks and stores the row; true when it was saved.
    bool SaveTransaction();
    void btnOKClick();

protected:
    void done(int result) override;

private:
    void BuildWindow();
    void FindInvoice();
    void LoadRecord(int ABillingProviderPK, int AAdmissionPK, int AInsurancePK);
    int RightLevel() const;

    int FTransactionType;
    int FTransactionPK;
    int FParentTransactionType;
    QString FParentTransactionNo;
    int FBillingProviderPK;
    int FAdmissionPK;
    int FPatientPK;
    int FInsurancePK;
    bool FPrepayment;
    QString FOringinalInvoiceNo;
    TDateTime FOringinalInvoiceDate = 0;
    Currency FOriginalInvoiceAmount;   // the invoice's own total, for the allowed percent
    Currency FOriginalAmount;
    Currency FInvoiceTotal;
    bool FCannotChange = false;
    bool FEnforceTransactionPrivileges = false;
    QFormLayout *FForm;
    TFormKeys *FKeys;
};

// Shows the dialog as the account workspace does; true when the entry was saved. A failed opening is shown.
bool EditReceiptDetail(int ATransactionType, int ATransactionPK, int AParentTransactionType,
                       const QString &AParentTransactionNo, int ABillingProviderPK, int AAdmissionPK, int APatientPK,
                       int AInsurancePK, bool AEnforceTransactionPrivileges);
