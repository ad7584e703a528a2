#pragma once
// "Invoice": an invoice of a patient that belongs to no visit, a sale of non-claim items typed in line by line
// ("Invoice Line") and priced from the item master. The header and lines are TX rows like those of a visit's
// invoice, without ADMISSIONPK and SERVICEEVENTPK.
//
//   if (ShowInvoiceDetail(-1, patientPK)) refresh...;   // a new invoice
//
// "Amount" is the sum of the lines (quantity times unit cost) and follows every change of the lines; discount
// and tax are typed. OK needs the user's BillingModule level 2 and a date on or after the billing period start
// (user 1 excepted), and saves lines and header in one transaction.

#include "TfmBaseModalForm.h"

#include <QVariantList>

class QLineEdit;
class TClientDataSet;
class TDBDateEdit;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;

class TfmInvoiceDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    // ATransactionPK without a TX row (-1) starts a new invoice for the patient.
    TfmInvoiceDetail(QWidget *AOwner, int ATransactionPK, int APatientPK);
    ~TfmInvoiceDetail() override;

    TClientDataSet *cdsHeader;
    TClientDataSet *cdsLines;
    TClientDataSet *cdsBillingProvider;
    TClientDataSet *cdsInvoiceType;
    TClientDataSet *cdsTransNote;

    TDBDateEdit *dtdbTransactionDate;
    TDBEdit *ebdbAmount;
    TDBEdit *ebdbDiscount;
    TDBEdit *ebdbTax;
    TDBLookupComboBox *cbdbBillingProvider;
    TDBLookupComboBox *cbdbInvoiceType;
    TDBLookupComboBox *cbdbTransNote;
    QLineEdit *ebPayer;
    QPushButton *btnAddInvoiceType;
    QPushButton *btnAddTransNote;
    QPushButton *btnFindPayer;
    TDBGrid *grdLines;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;

    QString InvoiceNo() const { return FInvoiceNo; }

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnAddInvoiceTypeClick();
    void btnAddTransNoteClick();
    void btnFindPayerClick();
    // Checks and writes the invoice; false (the dialog stays open) when refused or failed.
    bool SaveInvoice();

protected:
    bool ValidateAndSave() override { return SaveInvoice(); }
    void done(int r) override;

private:
    // Shows the line dialog on the current line (put into insert or edit); posts it on OK, drops it otherwise.
    void EditLine();
    // Header TOTAL := the sum of the lines' unit cost times quantity.
    void SumLines();
    void ShowPayer();

    int FTransactionPK;
    int FPatientPK;
    QString FInvoiceNo;
    QVariantList FOpenedRow;
    bool FLoading = true;
};

// Shows the dialog modally; true when it saved.
bool ShowInvoiceDetail(int ATransactionPK, int APatientPK);
