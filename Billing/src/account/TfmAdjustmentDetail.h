#pragma once
// The debit adjustment (a miscellaneous charge, TX kind 4) of an invoice; its amount keeps the sign typed.

#include "TfmTransaction.h"

class TfmAdjustmentDetail : public TfmTransaction
{
    Q_OBJECT
public:
    TfmAdjustmentDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, const QString &AInvoiceNo);

protected:
    int SaveRecord() override;
    void InitNewTransaction() override { InitInvoiceTransaction(); }
    void PrepareExistingTransaction() override { ReadInvoice(); }
};

// The workspace's way in (ARecordPK -1: a new adjustment of the invoice); true when it was saved.
bool EditAdjustment(int ARecordPK, bool AReadOnly, const QString &AInvoiceNo, bool AEnforceTransactionPrivileges);
