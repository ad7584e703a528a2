#include "TfmAdjustmentDetail.h"

#include "AccountEntryRoutines.h"
#include "TNextPK.h"
#include "TSecurityControl.h"

namespace {
const TTransactionKind AdjustmentKind = {4, "Adjustment", "Adjustment Detail", 4, "ADJUSTMENTNO", &TNextPK::GetNextAdjustmentNo,
                                         [](const TSecurityControl &s) { return int(s.Adjustment); }, false};
}

TfmAdjustmentDetail::TfmAdjustmentDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, const QString &AInvoiceNo)
    : TfmTransaction(AOwner, ARecordPK, AReadOnly, AdjustmentKind, AInvoiceNo)
{
    LoadTransaction();
    OpenInvoiceEntry();
}

int TfmAdjustmentDetail::SaveRecord()
{
    if (!CheckRight() || !CheckTransactionDate() || !CheckTotal()) return -1;
    return StoreTransaction();
}

bool EditAdjustment(int ARecordPK, bool AReadOnly, const QString &AInvoiceNo, bool AEnforceTransactionPrivileges)
{
    return ShowTransactionDialog<TfmAdjustmentDetail>(AEnforceTransactionPrivileges, ARecordPK, AReadOnly, AInvoiceNo);
}
