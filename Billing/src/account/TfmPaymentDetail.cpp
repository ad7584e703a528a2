#include "TfmPaymentDetail.h"

#include "AccountEntryRoutines.h"
#include "TNextPK.h"
#include "TSecurityControl.h"

namespace {
const TTransactionKind PaymentKind = {3, "Payment", "Payment Detail", 4, "PAYMENTNO", &TNextPK::GetNextPaymentNo,
                                      [](const TSecurityControl &s) { return int(s.Payments); }, false};
}

TfmPaymentDetail::TfmPaymentDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, const QString &AInvoiceNo)
    : TfmTransaction(AOwner, ARecordPK, AReadOnly, PaymentKind, AInvoiceNo)
{
    AddDepositTo("Account");
    LoadTransaction();
    OpenInvoiceEntry();
}

int TfmPaymentDetail::SaveRecord()
{
    if (!CheckRight() || !CheckTransactionDate() || !CheckTotal()) return -1;
    if (cdsRecord->FieldByName("DEPOSITTOPK").IsNull()) {
        Refuse("Youy must select an Account.", this);
        return -1;
    }
    return StoreTransaction();
}

bool EditPayment(int ARecordPK, bool AReadOnly, const QString &AInvoiceNo, bool AEnforceTransactionPrivileges)
{
    return ShowTransactionDialog<TfmPaymentDetail>(AEnforceTransactionPrivileges, ARecordPK, AReadOnly, AInvoiceNo);
}
