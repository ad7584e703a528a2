#pragma once
// The payment (TX kind 3) of an invoice, made from a deposit-to account; its amount keeps the sign typed.

#include "TfmTransaction.h"

class TfmPaymentDetail : public TfmTransaction
{
    Q_OBJECT
public:
    TfmPaymentDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, const QString &AInvoiceNo);

protected:
    int SaveRecord() override;
    void InitNewTransaction() override { InitInvoiceTransaction(); }
    void PrepareExistingTransaction() override { ReadInvoice(); }
};

// The workspace's way in (ARecordPK -1: a new payment of the invoice); true when it was saved.
bool EditPayment(int ARecordPK, bool AReadOnly, const QString &AInvoiceNo, bool AEnforceTransactionPrivileges);
