#include "TfmTransNoteDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "TNextPK.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

TfmTransNoteDetail::TfmTransNoteDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int ATransNoteType)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FTransNoteType(ATransNoteType)
{
    setWindowTitle("Trans Note Detail");
    gbDetail->setTitle("Enter Detail");
    ebTransNote = new TDBEdit(gbDetail);
    ebTransNote->setObjectName("ebTransNote");
    ebTransNote->setMinimumWidth(260);
    auto *form = new QFormLayout(gbDetail);
    form->addRow(new QLabel("Transaction Note", gbDetail), ebTransNote);

    cdsRecord->SetCommandText("SELECT TRANSNOTEPK, TRANSNOTETYPE, TRANSNOTE FROM TRANSNOTE WHERE TRANSNOTEPK=:PK");
    cdsRecord->SetUpdateTableName("TRANSNOTE");
    cdsRecord->ParamByName("PK").SetAsInteger(ARecordPK);
    cdsRecord->Open();
    ebTransNote->Bind(cdsRecord, "TRANSNOTE");
    if (cdsRecord->IsEmpty()) cdsRecord->Append();
    else if (!AReadOnly) cdsRecord->Edit();
}

int TfmTransNoteDetail::SaveRecord()
{
    if (cdsRecord->FieldByName("TRANSNOTETYPE").IsNull()) cdsRecord->FieldByName("TRANSNOTETYPE").SetAsInteger(FTransNoteType);
    if (cdsRecord->FieldByName("TRANSNOTEPK").IsNull())
        cdsRecord->FieldByName("TRANSNOTEPK").SetAsInteger(TNextPK::GetNextTransNotePK());
    cdsRecord->Post();
    if (!ConfirmApplyUpdates(*cdsRecord)) return -1;
    return cdsRecord->FieldByName("TRANSNOTEPK").AsInteger();
}
