#pragma once
// "Trans Note Detail": one stock transaction note (TRANSNOTE) of a transaction type. A new note takes the type the
// window was opened with.
//
//   TfmTransNoteDetail dlg(this, -1, false, 2);   // a new receipt note
//   if (ShowModal(dlg) == mrOk) notes.Refresh();

#include "TfmSingleRecordEdit.h"

class TDBEdit;

class TfmTransNoteDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmTransNoteDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int ATransNoteType);

    TDBEdit *ebTransNote;

protected:
    // The note's key once written; -1 when the apply was declined or failed.
    int SaveRecord() override;

private:
    int FTransNoteType;
};
