#pragma once
// "Prepayment Select": picks one unapplied prepayment of a patient for a billing provider, newest first. A
// prepayment is a receipt header (kind 2) whose INVOICENO, ADJUSTMENTNO and ADMISSIONPK are empty.
//
//   TfmPrepaymentSelect dlg(nullptr, billingProviderPK, patientPK);
//   if (ShowModal(dlg) == mrOk) prepaid = dlg.TransactionNo();

#include "TfmBaseModalForm.h"

class TClientDataSet;
class TDBGrid;

class TfmPrepaymentSelect : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmPrepaymentSelect(QWidget *AOwner, int ABillingProviderPK, int APatientPK);

    // The chosen receipt after OK; -1 and empty before a choice.
    int TransactionPK() const { return FTransactionPK; }
    QString TransactionNo() const { return FTransactionNo; }

    TClientDataSet *cdsPrepayments;
    TDBGrid *grdPrepayments;

protected:
    // "You must select a Receipt." without a row, else keeps the focused receipt.
    bool ValidateAndSave() override;

private:
    int FTransactionPK = -1;
    QString FTransactionNo;
};

// The number of unapplied prepayments of the patient for the billing provider.
int CountOpenPrepayments(int APatientPK, int ABillingProviderPK);
