#pragma once
// The credit (TX kind 1) of an invoice: always negative; a new credit offers what the invoice still owes.

#include "TfmTransaction.h"

class TfmCreditDetail : public TfmTransaction
{
    Q_OBJECT
public:
    TfmCreditDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, const QString &AInvoiceNo);

protected:
    int SaveRecord() override;
    void InitNewTransaction() override;
    void PrepareExistingTransaction() override { ReadInvoice(); }
    void TotalExit() override;
};

// The workspace's way in (ARecordPK -1: a new credit of the invoice); true when it was saved.
bool EditCredit(int ARecordPK, bool AReadOnly, const QString &AInvoiceNo, bool AEnforceTransactionPrivileges);
