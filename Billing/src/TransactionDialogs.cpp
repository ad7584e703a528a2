#include "TransactionDialogs.h"

// Until a dialog exists its function opens nothing and reports no save.
namespace TransactionDialogs {

std::function<bool(int, int, int, int, int)> EditInvoiceHeaderDetail = [](int, int, int, int, int) { return false; };
std::function<bool(int, int)> EditInvoiceDetail = [](int, int) { return false; };
std::function<bool(int)> EditInvoiceProperties = [](int) { return false; };
std::function<bool(int)> EditLineItem = [](int) { return false; };
std::function<bool(int)> EditRoundingCorrection = [](int) { return false; };

std::function<bool(int, int, const QString &, bool)> EditReceipt = [](int, int, const QString &, bool) {
    return false;
};
std::function<bool(int, int, int, const QString &, int, int, int, int, bool)> EditReceiptDetail =
    [](int, int, int, const QString &, int, int, int, int, bool) { return false; };

TInvoiceEntryDialog EditAdjustmentDetail = [](int, bool, const QString &, bool) { return false; };
TInvoiceEntryDialog EditPaymentDetail = [](int, bool, const QString &, bool) { return false; };
TInvoiceEntryDialog EditCreditDetail = [](int, bool, const QString &, bool) { return false; };
std::function<bool(int, int, bool, bool)> EditPrepayment = [](int, int, bool, bool) { return false; };

} // namespace TransactionDialogs
