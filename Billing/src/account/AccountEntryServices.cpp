#include "AccountEntryServices.h"

#include "Dialogs.h"
#include "TfmDepositTo.h"
#include "TfmTransNote.h"
#include "TfmTransactionSearch.h"

std::function<void(bool, int, int)> ShowTransNotes = [](bool AEditing, int ASecurity, int ATransNoteType) {
    TfmTransNote notes(nullptr, AEditing, ASecurity, ATransNoteType);
    ShowModal(notes);
};
std::function<void(int)> ShowDepositTo = [](int AFormMode) {
    TfmDepositTo lookUp(nullptr, AFormMode);
    ShowModal(lookUp);
};
std::function<bool(int, int, TFoundTransaction &)> SearchTransaction = RunTransactionSearch;
