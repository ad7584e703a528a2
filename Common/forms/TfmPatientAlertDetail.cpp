#include "TfmPatientAlertDetail.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "TSecurityControl.h"

#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>

TfmPatientAlertDetail::TfmPatientAlertDetail(QWidget *AOwner, int ARecordPK, int APAtientPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Patient Alert Detail");
    cbCode = new TDBLookupComboBox(gbDetail);
    // The stored codes keep the column's ten characters.
    cbCode->AddItem("Latex Al", "Latex Al  ");
    cbCode->AddItem("Malig Hyp", "Malig Hyp ");
    cbCode->AddItem("Env Al", "Env Al    ");
    ebDescription = new TDBEdit(gbDetail);
    ebDescription->setMinimumWidth(320);
    auto *form = new QFormLayout(gbDetail);
    form->addRow(EntryCaption("Code", true), cbCode);
    form->addRow(EntryCaption("Description", true), ebDescription);

    cdsRecord->SetUpdateTableName("PATIENTALERT");
    OpenWith(*cdsRecord, "SELECT * FROM PATIENTALERT WHERE PATIENTALERTPK=:PK", {{"PK", ARecordPK}});
    if (cdsRecord->IsEmpty()) {
        FNew = true;
        cdsRecord->OnNewRecord = [APAtientPK](TClientDataSet &ds) { ds.FieldByName("PATIENTPK").SetAsInteger(APAtientPK); };
        cdsRecord->Append();
    }
    cbCode->Bind(cdsRecord, "ALERTID");
    ebDescription->Bind(cdsRecord, "DESCRIPT");
}

int TfmPatientAlertDetail::SaveRecord()
{
    if (!CheckAccess(UserRights().CaseManagerData, anEdit, this)) return -1;
    TClientDataSet &r = *cdsRecord;
    if (r.FieldByName("ALERTID").IsNull()) {
        MessageDlg("You must enter an Alert ID.", mtError, mbOK, this);
        return -1;
    }
    if (r.FieldByName("DESCRIPT").IsNull()) {
        MessageDlg("You must enter a Description.", mtError, mbOK, this);
        return -1;
    }
    if (FNew) {
        if (r.State() == dsBrowse) r.Edit();
        r.FieldByName("ADDEDBY").SetAsString(CurrentUserName);
        r.FieldByName("ADDED").SetAsDateTime(NowToMinute());
    }
    if (!ConfirmApplyUpdates(r)) return -1;
    return r.FieldByName("PATIENTALERTPK").AsInteger();
}
