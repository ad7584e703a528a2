#include "TfmDrugAlergyDetail.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "StoredProc.h"
#include "TDataServices.h"

#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>

TfmDrugAlergyDetail::TfmDrugAlergyDetail(QWidget *AOwner, const QString &AAlergyType, int APatientPK, int AItemID)
    : TfmBaseModalForm(AOwner), FAlergyType(AAlergyType), FPatientPK(APatientPK)
{
    setWindowTitle("Drug Alergy Detail");
    cdsRecord = new TClientDataSet(MainConnection, this);
    ebAllergy = new TDBEdit(gbModal);
    ebReaction = new TDBEdit(gbModal);
    ebAllergy->setMinimumWidth(320);
    auto *form = new QFormLayout(gbModal);
    form->addRow(EntryCaption("Alergy", true), ebAllergy);
    form->addRow("Reaction", ebReaction);

    cdsRecord->SetUpdateTableName("TBL_ALLERGY");
    OpenWith(*cdsRecord, "SELECT * FROM TBL_ALLERGY WHERE PATIENTPK=:PATIENTPK AND ITEMID=:ITEMID",
             {{"PATIENTPK", APatientPK}, {"ITEMID", AItemID}});
    if (cdsRecord->IsEmpty()) {
        FNew = true;
        // Defaults of a new row are no change of the user's: Cancel alone asks nothing.
        cdsRecord->OnNewRecord = [APatientPK](TClientDataSet &ds) {
            ds.FieldByName("PatientPK").SetAsInteger(APatientPK);
            ds.FieldByName("NKDA").SetAsString("F");
            ds.FieldByName("NKA").SetAsString("F");
        };
        cdsRecord->Append();
    }
    ebAllergy->Bind(cdsRecord, "Allergy");
    ebReaction->Bind(cdsRecord, "Reaction");
}

bool TfmDrugAlergyDetail::ValidateAndSave()
{
    TClientDataSet &r = *cdsRecord;
    if (r.FieldByName("Allergy").AsString().trimmed().isEmpty()) {
        MessageDlg("You must enter an Alergy.", mtError, mbOK, this);
        ebAllergy->setFocus();
        return false;
    }
    if (FNew) {
        if (r.State() == dsBrowse) r.Edit();
        r.FieldByName("ADDEDBY").SetAsString(CurrentUserName);
        r.FieldByName("DATEADDED").SetAsDateTime(NowToMinute());
    }
    if (r.FieldByName("ItemID").IsNull()) {
        TSQLStoredProc proc(*MainConnection, "dbo.NEX_ALERGY_ITEMID");
        proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
        proc.Params().Add("@PATIENTPK", ftInteger).SetAsInteger(FPatientPK);
        proc.ExecProc();
        if (r.State() == dsBrowse) r.Edit();
        r.FieldByName("ItemID").SetAsInteger(proc.ParamByName("@RETURN_VALUE").AsInteger());
    }
    return ConfirmApplyUpdates(r);
}

void TfmDrugAlergyDetail::done(int result)
{
    if (result != mrOk && KeepOpenForChanges(*cdsRecord)) return;
    TfmBaseModalForm::done(result);
}
