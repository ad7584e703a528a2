#pragma once
// "Invoice Propertiees": the classification and payer of an invoice's header row (invoice type, physician group,
// pay-to provider, allowed amount, payer, payment plan). The payer shown is written to every row of the invoice
// (header, lines and the invoice's other transactions).
//
//   ShowInvoiceProperties(transactionPK);
//
// Saving needs the user's BillingModule level 2 and an invoice dated on or after the billing period start (user 1
// excepted). An invoice without a visit has no properties here: nothing is shown or written.

#include "TfmBaseModalForm.h"

class TClientDataSet;
class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;

class TfmInvoiceProperties : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmInvoiceProperties(QWidget *AOwner, int ATransactionPK);

    TClientDataSet *cdsInvoice;   // the header row joined to its visit
    TClientDataSet *cdsInvoiceType;
    TClientDataSet *cdsPhysicianGroup;
    TClientDataSet *cdsPayToProvider;
    TClientDataSet *cdsPayer;
    TDBLookupComboBox *cbdbInvoiceType;
    TDBLookupComboBox *cbdbPhysicianGroup;
    TDBLookupComboBox *cbdbPayToProvider;
    TDBEdit *ebdbAllowedAmount;
    TDBLookupComboBox *cbdbPayer;
    TDBCheckBox *ckbdbPaymentPlan;

protected:
    // Writes the row and spreads the payer over the invoice's rows, in one transaction.
    bool ValidateAndSave() override;
    void done(int r) override;
};

// Shows the dialog modally; true when it saved.
bool ShowInvoiceProperties(int ATransactionPK);
