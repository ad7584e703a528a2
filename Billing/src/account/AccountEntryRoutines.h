#pragma once
// What the account entry dialogs (receipt; write-off, insurance adjustment and payment; debit adjustment, payment,
// credit, prepayment) share: document numbers, the invoice an entry belongs to, the drop-down lists, the period
// lock, the transaction rights switch and the invoice's allowed amount.

#include "ClientDataSet.h"
#include "Currency.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDateTime.h"

#include <QString>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

class QFormLayout;
class QLabel;
class QPushButton;
class QWidget;
class TDBCheckBox;
class TDBLookupComboBox;
class TDBRadioGroup;
class TSQLConnection;

// A failed construction precondition of a dialog ("Invoice No Must Be Supplied"); the dialog is not shown.
class EAssertionFailed : public std::runtime_error
{
public:
    explicit EAssertionFailed(const QString &AText) : std::runtime_error(AText.toStdString()) {}
};

// ---- texts

// A document number as stored: the decimal number left-padded with "0" to 20 characters (a longer one stays).
QString PadDocumentNo(int ANumber);
// The user's short date; empty for a missing (zero or NULL) date.
QString ShortDateText(TDateTime ADate);
// "$" and the amount as "#0.00".
QString DollarText(Currency AAmount);

// The "Received From" codes of RECEIPTTYPE in list order, shown text and stored code.
const std::vector<std::pair<QString, QString>> &ReceiptTypes();
// The payment methods of PAYMENTMETHOD: "Cash", "Cheque", "Credit", "Lock Box" are 0 to 3.
const QStringList &PaymentMethods();

// ---- datasets (each on the main connection)

// The invoice header row (kind 0, line type 0) of the number: INVOICENO, TRANSACTIONDATE, BILLINGPROVIDERPK,
// PATIENTPK, INSURANCEPK, ADMISSIONPK, ALLOWEDAMOUNT, PCTALLOWED, TransactionTotal (its amount) and Outstanding
// (the amounts of every header row with its number).
void OpenInvoiceHeader(TClientDataSet &ADataSet, const QString &AInvoiceNo);
// TRANSNOTEPK, TRANSNOTE of one note type.
void OpenTransNotes(TClientDataSet &ADataSet, int ATransNoteType);
// DEPOSITTOPK, CODE, DESCRIPT by description.
void OpenDepositTo(TClientDataSet &ADataSet);
// BILLINGPROVIDERPK, LASTORGNAME, FNAME by name, with the calculated FullName ("Last, First").
void OpenBillingProviders(TClientDataSet &ADataSet);
// InsurancePK, Code, Descript: the payers of the visit's primary and secondary coverage (none without a visit).
void OpenVisitPayers(TClientDataSet &ADataSet, int AAdmissionPK);

// ---- checks: each shows its message and returns false when the entry may not be saved

// An error box with OK; false.
bool Refuse(const QString &AText, QWidget *AParent);
// With enforcement on, the kind's right must be exactly 2.
bool TransactionRightGranted(bool AEnforce, int ALevel, QWidget *AParent);
// A date before the billing period start may be saved by user 1 only.
bool PeriodLocked(TDateTime ADate);
bool CheckPeriodStart(TDateTime ADate, QWidget *AParent);
// A date after today asks whether it is meant; true when it is not in the future or the user says Yes.
bool ConfirmFutureDate(TDateTime ADate, QWidget *AParent);
// A date (its day) before the invoice's day.
bool CheckInvoiceDate(TDateTime ADate, TDateTime AInvoiceDate, QWidget *AParent);

// ---- the invoice's allowed amount

// The text of an allowed-amount edit: trimmed, every "$" removed, read as an amount; false when it is no number.
bool ParseAllowedAmount(const QString &AText, Currency &AAmount);
// True when an allowed amount is to be kept (at least 0.009).
bool AllowedAmountGiven(Currency AAmount);
// The allowed amount as a percent of the total, to two decimals (halves to even); false for a zero total or a
// percent of ten million or more.
bool AllowedPercent(Currency AAllowed, Currency ATotal, Currency &APercent);
// Writes ALLOWEDAMOUNT and PCTALLOWED (NULL when the total is zero) onto the invoice header rows of the number.
void WriteAllowedAmount(TSQLConnection &AConnection, const QString &AInvoiceNo, Currency AAllowed, Currency ATotal);

// ---- the edited row

// TRANSNOTE := the chosen note's text when a note is chosen (and found in the list).
void CopyTransNoteText(TClientDataSet &ARecord, TClientDataSet &ANotes);
// ADDED and ADDEDBY for a new row, LASTUPDATED and LASTUPDATEDBY for an existing one: today and the user's name.
void StampRow(TClientDataSet &ARecord, bool ANew);
// The field's amount; false when it is NULL.
bool FieldAmount(TClientDataSet &ARecord, const QString &AField, Currency &AAmount);

// Puts the row back into edit state when a posted row is to be changed in code.
void EnsureEditing(TClientDataSet &ARecord);

// ---- controls

// A data-aware control with its name, bound to the field of the row (the arguments before the parent are the
// control's own: a caption, items ...).
template <class TControl, class... TArgs>
TControl *BoundControl(const char *AName, TClientDataSet *ARecord, const QString &AField, QWidget *AParent, TArgs &&...AArgs)
{
    auto *control = new TControl(std::forward<TArgs>(AArgs)..., AParent);
    control->setObjectName(AName);
    control->Bind(ARecord, AField);
    return control;
}
// A drop-down list of the rows of a list dataset (key and shown field), bound to the field of the row.
TDBLookupComboBox *ListCombo(const char *AName, TClientDataSet *ARecord, const QString &AField, TClientDataSet *AList,
                             const QString &AKeyField, const QString &AListField, QWidget *AParent);
// The header of an entry made against an invoice: "Original Invoice Date:", "Amount: " and "Outstanding:" with
// their value labels.
QWidget *InvoiceHeaderPanel(QWidget *AParent, QLabel *&ADate, QLabel *&AAmount, QLabel *&AOutstanding);
// The "Received From" list over RECEIPTTYPE with the first ACount codes of ReceiptTypes().
TDBLookupComboBox *ReceivedFromCombo(TClientDataSet *ARecord, QWidget *AParent, size_t ACount);
// The "Payment Type" group over PAYMENTMETHOD.
TDBRadioGroup *PaymentTypeGroup(TClientDataSet *ARecord, QWidget *AParent);
// The payer the money came from (PayerReceivedFrom, a list of the visit's payers) and the secondary-insurance
// flag, added to the end of the form.
void AddPayerReceivedFrom(QFormLayout *AForm, TClientDataSet *ARecord, TClientDataSet *APayers,
                          TDBLookupComboBox *&ACombo, TDBCheckBox *&ACheckBox);

// A small "+" button beside a drop-down list (or a find button beside an edit), and the two in one row.
QPushButton *PlusButton(const QString &AName, QWidget *AParent);
QWidget *WithButton(QWidget *AControl, QWidget *AButton);

// Runs the handler whenever the control loses the focus (the control's exit event, also without a change).
void OnExit(QWidget *AControl, std::function<void()> AHandler);
// The exit handler of the control that holds the focus now: a dialog saved with Enter never loses it.
void LeaveFocusedControl(QWidget *AForm);

// ---- the workspace's way in

// Shows an entry dialog as the account workspace does: created without an owner, the rights switch set, shown
// modally; true when it was saved. A failed opening is shown to the user.
template <class TDialog, class... TArgs>
bool ShowTransactionDialog(bool AEnforceTransactionPrivileges, TArgs &&...AArgs)
{
    bool saved = false;
    RunGuarded([&] {
        TDialog dialog(nullptr, std::forward<TArgs>(AArgs)...);
        dialog.SetEnforceTransactionPrivileges(AEnforceTransactionPrivileges);
        saved = ShowModal(dialog) == mrOk;
    });
    return saved;
}
