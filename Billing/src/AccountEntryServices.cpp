#include "AccountEntryServices.h"

#include "TfmTransactionSearch.h"

std::function<void(bool, int, int)> ShowTransNotes = [](bool, int, int) {};
std::function<void(int)> ShowDepositTo = [](int) {};
std::function<bool(int, int, TFoundTransaction &)> SearchTransaction = RunTransactionSearch;
