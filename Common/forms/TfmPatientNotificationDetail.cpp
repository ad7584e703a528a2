#include "TfmPatientNotificationDetail.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "PatientFormRoutines.h"
#include "TNextPK.h"

#include <QGroupBox>
#include <QVBoxLayout>

TfmPatientNotificationDetail::TfmPatientNotificationDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int APAtientPK)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Patient Notification Detail");
    gbDetail->setTitle("Note");
    mmNote = new TDBMemo(gbDetail);
    mmNote->setMinimumSize(400, 140);
    (new QVBoxLayout(gbDetail))->addWidget(mmNote);
    cdsRecord->SetUpdateTableName("PATNOTIFY");
    OpenWith(*cdsRecord, "SELECT PATNOTIFYPK, PATIENTPK, ADDED, ADDEDBY, NOTE, DISMISSED FROM PATNOTIFY WHERE PATNOTIFYPK=:PK",
             {{"PK", ARecordPK}});
    if (cdsRecord->IsEmpty()) {
        cdsRecord->OnNewRecord = [APAtientPK](TClientDataSet &ds) {
            ds.FieldByName("DISMISSED").SetAsInteger(0);
            ds.FieldByName("ADDEDBY").SetAsString(CurrentUserName);
            ds.FieldByName("PATIENTPK").SetAsInteger(APAtientPK);
        };
        cdsRecord->Append();
    }
    mmNote->Bind(cdsRecord, "NOTE");
}

int TfmPatientNotificationDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (r.FieldByName("ADDED").IsNull()) r.FieldByName("ADDED").SetAsDateTime(Date());
    if (r.FieldByName("PATNOTIFYPK").IsNull()) r.FieldByName("PATNOTIFYPK").SetAsInteger(TNextPK::GetNextPatNotifyPK());
    r.Post();
    if (!ConfirmApplyUpdates(r)) return -1;
    return r.FieldByName("PATNOTIFYPK").AsInteger();
}
