#pragma once
// The receipt dialog: money received for one invoice, one receipt header row of TX (kind 2 with the invoice's
// number). A receipt may be smaller or larger than what the invoice still owes; what is left stays in the
// invoice's balance. Saving also keeps the allowed amount typed here on the invoice, in the same transaction.
//
//   TfmReceipt dlg(nullptr, -1, patientPK, invoiceNo);   // -1: a new receipt; throws EAssertionFailed when the
//   dlg.SetEnforceTransactionPrivileges(enforce);        // invoice number names no single invoice
//   if (ShowModal(dlg) == mrOk) ... refresh the invoices and receipts

#include "TfmBaseModalForm.h"

#include "Currency.h"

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

class TfmReceipt : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmReceipt(QWidget *AOwner, int ATransactionPK, int APatientPK, const QString &AInvoiceNo);

    bool EnforceTransactionPrivileges() const { return FEnforceTransactionPrivileges; }
    void SetEnforceTransactionPrivileges(bool AValue) { FEnforceTransactionPrivileges = AValue; }
    bool CannotChange() const { return FCannotChange; }

    TClientDataSet *cdsRecord;
    TClientDataSet *cdsInvoice;
    TClientDataSet *cdsDepositTo;
    TClientDataSet *cdsTransNotes;
    TClientDataSet *cdsBillingProviders;
    TClientDataSet *cdsPayers;

    QGroupBox *gbInvoice;
    QLabel *lbInvoiceAmount;
    QLabel *lbInvoiceDate;
    QLabel *lbOutstanding;
    TDBDateEdit *dtdbTransactionDate;
    TDBEdit *ebdbTotal;
    TDBRadioGroup *rgdbPaymentType;
    TDBEdit *ebdbChequeNo;
    TDBLookupComboBox *cbdbReceiptType;
    TDBLookupComboBox *cbdbDepositTo;
    QPushButton *btnNewDepositTo;
    TDBLookupComboBox *cbdbTransNote;
    QPushButton *btnNewTransNote;
    QLineEdit *ebAllowedAmount;
    QLineEdit *ebAllowedPct;
    TDBLookupComboBox *cbdbBillingProvider;
    TDBLookupComboBox *cbdbPayerReceivedFrom;
    TDBCheckBox *ckbdbReceiptFromSecondary;

    // The user leaves the total: a positive amount becomes its negative, rounded to whole cents.
    void ebdbTotalExit();
    // The user leaves the allowed amount: the percent of the invoice is computed again.
    void ebAllowedAmountExit();
    void btnNewDepositToClick();
    void btnNewTransNoteClick();

protected:
    bool ValidateAndSave() override;
    void done(int result) override;

private:
    void BuildWindow();
    void LoadInvoiceHeader();
    void LoadRecord();

    QString FInvoiceNo;
    int FPatientPK;
    int FTransactionPK;
    bool FCannotChange = false;
    bool FEnforceTransactionPrivileges = false;
};

// Shows the receipt dialog as the account workspace does (ATransactionPK -1: a new receipt of the invoice); true
// when the receipt was saved. A failed opening is shown to the user.
bool EditReceipt(int ATransactionPK, int APatientPK, const QString &AInvoiceNo, bool AEnforceTransactionPrivileges);
