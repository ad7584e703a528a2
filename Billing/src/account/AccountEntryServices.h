#pragma once
// The windows that the account entry dialogs open but do not own: the transaction notes list, the deposit-to
// accounts look-up and the transaction search. Each is a replaceable function; until its window is installed here
// (in AccountEntryServices.cpp) it does nothing and chooses nothing. Tests may install their own answers.

#include <QString>
#include <functional>

// TfmTransNote: the notes of one transaction type, shown modally (editing, the user's DBMaintain level).
extern std::function<void(bool AEditing, int ASecurity, int ATransNoteType)> ShowTransNotes;
// TfmDepositTo: the deposit-to accounts look-up, shown modally; its choice is not used.
extern std::function<void(int AFormMode)> ShowDepositTo;

// What the transaction search hands back for the transaction picked with OK.
struct TFoundTransaction
{
    int TransactionPK = -1;
    int PatientPK = -1;
    int TransactionType = -1;
    QString TransactionNo;
    QString InvoiceNo;
};
// TfmTransactionSearch: its criteria dialog, then the result list, for the patient (a billing provider above 0 is
// preset). True when a transaction was picked with OK; false when either window was cancelled.
extern std::function<bool(int APatientPK, int ABillingProviderPK, TFoundTransaction &AFound)> SearchTransaction;
