#include "TransactionDialogs.h"

#include "TfmAdjustmentDetail.h"
#include "TfmCreditDetail.h"
#include "TfmInvoiceDetail.h"
#include "TfmInvoiceHeaderDetail.h"
#include "TfmInvoiceProperties.h"
#include "TfmLineItemEdit.h"
#include "TfmPaymentDetail.h"
#include "TfmPrepayment.h"
#include "TfmReceipt.h"
#include "TfmReceiptDetail.h"
#include "TfmRoundingCorrection.h"

// Until a dialog exists its function opens nothing and reports no save.
namespace TransactionDialogs {

std::function<bool(int, int, int, int, int)> EditInvoiceHeaderDetail = ShowInvoiceHeaderDetail;
std::function<bool(int, int)> EditInvoiceDetail = ShowInvoiceDetail;
std::function<bool(int)> EditInvoiceProperties = ShowInvoiceProperties;
std::function<bool(int)> EditLineItem = ShowLineItemEdit;
std::function<bool(int)> EditRoundingCorrection = ShowRoundingCorrection;

std::function<bool(int, int, const QString &, bool)> EditReceipt = ::EditReceipt;
std::function<bool(int, int, int, const QString &, int, int, int, int, bool)> EditReceiptDetail = ::EditReceiptDetail;

TInvoiceEntryDialog EditAdjustmentDetail = EditAdjustment;
TInvoiceEntryDialog EditPaymentDetail = EditPayment;
TInvoiceEntryDialog EditCreditDetail = EditCredit;
std::function<bool(int, int, bool, bool)> EditPrepayment = ::EditPrepayment;

} // namespace TransactionDialogs
