#pragma once
// The prepayment: money taken before an invoice exists, a TX kind 2 row without an invoice number (the invoice
// dialog names its invoice later). Stored negative, with a receipt number.

#include "TfmTransaction.h"

class TDBRadioGroup;

class TfmPrepayment : public TfmTransaction
{
    Q_OBJECT
public:
    TfmPrepayment(QWidget *AOwner, int ARecordPK, int APAtientPK, bool AReadOnly);

    TClientDataSet *cdsBillingProviders;
    TDBDateEdit *dtEstDOS;
    TDBRadioGroup *rgdbPaymentType;
    TDBEdit *ebdbChequeNo;
    TDBLookupComboBox *cbdbReceiptType;
    TDBLookupComboBox *cbdbBillingProvider;

protected:
    int SaveRecord() override;
    void InitNewTransaction() override;
    void PrepareExistingTransaction() override {}
    void TotalExit() override;
};

// The workspace's way in (ARecordPK -1: a new prepayment of the patient); true when it was saved.
bool EditPrepayment(int ARecordPK, int APatientPK, bool AReadOnly, bool AEnforceTransactionPrivileges);
