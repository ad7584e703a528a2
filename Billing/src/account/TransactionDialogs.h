#pragma once
// The transaction dialogs that the patient account workspace (TfmFilteredTransactions) opens from its "New"
// menu, its Edit command and its invoice pop-up menu, one replaceable function per dialog.
//
// Each function creates its dialog without an owner, shows it modally, frees it and returns true when it closed
// with OK (saved). AEnforceTransactionPrivileges is what the dialog's EnforceTransactionPrivileges property
// receives before it is shown: the workspace hands its BillingConfig switch to the dialogs it opens for editing
// and false to the ones it opens for a new entry (it has checked the right itself).
//
// Until a dialog exists its function does nothing and returns false, so the workspace's command stays inert.
// The unit that builds a dialog installs it in TransactionDialogs.cpp (one line per dialog, e.g.
//   std::function<...> EditReceipt = [](int pk, int patient, const QString &inv, bool enforce) {
//       TfmReceipt dlg(nullptr, pk, patient, inv);
//       dlg.SetEnforceTransactionPrivileges(enforce);
//       return ShowModal(dlg) == mrOk;
//   };
// ); tests assign their own (restore the old value at the end of the test).

#include <QString>
#include <functional>

namespace TransactionDialogs {

// TfmInvoiceHeaderDetail (ATransactionPK -1: a new invoice for the visit; AAdmitType 0 office visit,
// 1 hospital admission; AInsurancePK the payer of a new invoice when above 0).
extern std::function<bool(int ATransactionPK, int AAdmissionPK, int APatientPK, int AAdmitType, int AInsurancePK)>
    EditInvoiceHeaderDetail;
// TfmInvoiceDetail, the invoice without a visit (ATransactionPK -1: a new invoice of the patient).
extern std::function<bool(int ATransactionPK, int APatientPK)> EditInvoiceDetail;
// TfmInvoiceProperties of an invoice header.
extern std::function<bool(int ATransactionPK)> EditInvoiceProperties;
// TfmLineItemEdit of one invoice item line.
extern std::function<bool(int ATransactionPK)> EditLineItem;
// TfmRoundingCorrection of one header row (invoice, receipt or adjustment).
extern std::function<bool(int ATransactionPK)> EditRoundingCorrection;

// TfmReceipt (ATransactionPK -1: a new receipt of the invoice AInvoiceNo).
extern std::function<bool(int ATransactionPK, int APatientPK, const QString &AInvoiceNo,
                          bool AEnforceTransactionPrivileges)>
    EditReceipt;
// TfmReceiptDetail: write-off (kind 5), insurance adjustment (6) or insurance payment (7).
extern std::function<bool(int ATransactionType, int ATransactionPK, int AParentTransactionType,
                          const QString &AParentTransactionNo, int ABillingProviderPK, int AAdmissionPK,
                          int APatientPK, int AInsurancePK, bool AEnforceTransactionPrivileges)>
    EditReceiptDetail;

// The entries on the transaction base dialog (ARecordPK -1: a new entry of the invoice AInvoiceNo).
using TInvoiceEntryDialog =
    std::function<bool(int ARecordPK, bool AReadOnly, const QString &AInvoiceNo, bool AEnforceTransactionPrivileges)>;
extern TInvoiceEntryDialog EditAdjustmentDetail;   // TfmAdjustmentDetail, debit adjustment (kind 4)
extern TInvoiceEntryDialog EditPaymentDetail;      // TfmPaymentDetail, payment (kind 3)
extern TInvoiceEntryDialog EditCreditDetail;       // TfmCreditDetail, credit (kind 1)
// TfmPrepayment (ARecordPK -1: a new prepayment of the patient).
extern std::function<bool(int ARecordPK, int APatientPK, bool AReadOnly, bool AEnforceTransactionPrivileges)>
    EditPrepayment;

} // namespace TransactionDialogs
