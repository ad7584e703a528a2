#include "TfmTransNote.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "TDBGrid.h"
#include "TfmTransNoteDetail.h"

#include <QGroupBox>

TfmTransNote::TfmTransNote(QWidget *AOwner, bool AEditing, int ASecurity, int ATransNoteType)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity), FTransNoteType(ATransNoteType)
{
    setWindowTitle("Trans Note");
    gbRecords->setTitle("Transaction Note List");
    cdsRecords->SetCommandText("SELECT TRANSNOTEPK, TRANSNOTETYPE, TRANSNOTE FROM TRANSNOTE WHERE TRANSNOTETYPE=:NOTETYPE");
    cdsRecords->SetUpdateTableName("TRANSNOTE");
    cdsRecords->AddField("TRANSNOTE", ftString, 25).DisplayLabel = "Transaction Note";
    cdsRecords->AddField("TRANSNOTEPK", ftInteger).Visible = false;
    cdsRecords->AddField("TRANSNOTETYPE", ftInteger).Visible = false;
    cdsRecords->ParamByName("NOTETYPE").SetAsInteger(ATransNoteType);
    cdsRecords->Open();
}

void TfmTransNote::NewRecord()
{
    TfmTransNoteDetail detail(this, -1, false, FTransNoteType);
    if (ShowModal(detail) == mrOk) cdsRecords->Refresh();
}

void TfmTransNote::EditRecord()
{
    if (cdsRecords->IsEmpty()) return;
    TfmTransNoteDetail detail(this, cdsRecords->FieldByName("TRANSNOTEPK").AsInteger(), !CanModify(), FTransNoteType);
    if (ShowModal(detail) == mrOk) cdsRecords->Refresh();
}
