#pragma once
// "Trans Note": the stock notes of one transaction type, added, changed and deleted here. The transaction dialogs
// open it beside their note list and read their list again afterwards, whatever the result.
//
//   ShowTransNotes(true, UserRights().DBMaintain, 2);   // the receipt notes (AccountEntryServices.h)
//
// Note types: 0 invoice, 1 credit, 2 receipt and prepayment, 4 debit adjustment and payment, 5 write-off,
// 6 insurance adjustment, 7 insurance payment.

#include "TfmSingleRecordSelect.h"

class TfmTransNote : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    // ASecurity: the signed-in user's DBMaintain level (New and Delete need 2, Edit below 2 opens read-only).
    TfmTransNote(QWidget *AOwner, bool AEditing, int ASecurity, int ATransNoteType);

protected:
    void NewRecord() override;
    void EditRecord() override;

private:
    int FTransNoteType;
};
