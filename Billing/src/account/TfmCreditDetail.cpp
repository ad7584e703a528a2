#include "TfmCreditDetail.h"

#include "AccountEntryRoutines.h"
#include "TNextPK.h"
#include "TSecurityControl.h"

namespace {
const TTransactionKind CreditKind = {1, "Credit", "Credit Detail", 1, "CREDITNO", &TNextPK::GetNextCreditNo,
                                     [](const TSecurityControl &s) { return int(s.Credits); }, true};
}

TfmCreditDetail::TfmCreditDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, const QString &AInvoiceNo)
    : TfmTransaction(AOwner, ARecordPK, AReadOnly, CreditKind, AInvoiceNo)
{
    LoadTransaction();
    OpenInvoiceEntry();
}

void TfmCreditDetail::InitNewTransaction()
{
    InitInvoiceTransaction();
    cdsRecord->FieldByName("TOTAL").SetAsCurrency(-FOutstanding);
}

void TfmCreditDetail::TotalExit()
{
    const Currency total = cdsRecord->FieldByName("TOTAL").AsCurrency();
    EnsureEditing(*cdsRecord);
    cdsRecord->FieldByName("TOTAL").SetAsCurrency(total > Currency(0) ? -total : total);
}

int TfmCreditDetail::SaveRecord()
{
    if (!CheckRight() || !CheckTransactionDate() || !CheckTotal()) return -1;
    TotalExit();
    return StoreTransaction();
}

bool EditCredit(int ARecordPK, bool AReadOnly, const QString &AInvoiceNo, bool AEnforceTransactionPrivileges)
{
    return ShowTransactionDialog<TfmCreditDetail>(AEnforceTransactionPrivileges, ARecordPK, AReadOnly, AInvoiceNo);
}
