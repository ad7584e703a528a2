#include "TransactionDialogs.h"

#include "TfmAdjustmentDetail.h"
#include "TfmCreditDetail.h"
#include "TfmPaymentDetail.h"
#include "TfmPrepayment.h"
#include "TfmReceipt.h"
#include "TfmReceiptDetail.h"

// Until a dialog exists its function opens nothing and reports no save.
namespace TransactionDialogs {

std::function<bool(int, int, int, int, int)> EditInvoiceHeaderDetail = [](int, int, int, int, int) { return false; };
std::function<bool(int, int)> EditInvoiceDetail = [](int, int) { return false; };
std::function<bool(int)> EditInvoiceProperties = [](int) { return false; };
std::function<bool(int)> EditLineItem = [](int) { return false; };
std::function<bool(int)> EditRoundingCorrection = [](int) { return false; };

std::function<bool(int, int, const QString &, bool)> EditReceipt = ::EditReceipt;
std::function<bool(int, int, int, const QString &, int, int, int, int, bool)> EditReceiptDetail = ::EditReceiptDetail;

TInvoiceEntryDialog EditAdjustmentDetail = EditAdjustment;
TInvoiceEntryDialog EditPaymentDetail = EditPayment;
TInvoiceEntryDialog EditCreditDetail = EditCredit;
std::function<bool(int, int, bool, bool)> EditPrepayment = ::EditPrepayment;

} // namespace TransactionDialogs
