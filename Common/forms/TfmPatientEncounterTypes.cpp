/*
 * Shows the ENCOUNTERTYPE rows and, in mode 0, hands back the key of the current one. The
 * constructor sets up and opens the inherited cdsLookUp; picking, editing and deleting then work
 * on its current row, and an OK from the detail dialog reads the list again.
 */
#include "TfmPatientEncounterTypes.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "PatientFormRoutines.h"
#include "TRadioGroup.h"
#include "TSecurityControl.h"
#include "TfmEncounterTypeDetail.h"

#include <QPushButton>

TfmPatientEncounterTypes::TfmPatientEncounterTypes(QWidget *AOwner, int AFormMode) : TfmSingleTableLookup(AOwner, AFormMode)
{
    setWindowTitle("Patient Encounter Types");
    FCodeField = "CODE";
    FDescriptField = "DESCRIPT";
    // Hidden from the user but needed in the dataset: picking, editing and relocating a new row
    // all go by this key.
    cdsLookUp->AddField("ENCOUNTERTYPEPK", ftInteger).Visible = false;
    cdsLookUp->AddField("CODE", ftString, 10).DisplayLabel = "Code";
    cdsLookUp->AddField("DESCRIPT", ftString, 50).DisplayLabel = "Description";
    cdsLookUp->SetUpdateTableName("ENCOUNTERTYPE");
    cdsLookUp->SetCommandText("SELECT ENCOUNTERTYPEPK, CODE, DESCRIPT FROM ENCOUNTERTYPE");
    cdsLookUp->Open();
    rgSearchClick();
    connect(btnOK, &QPushButton::clicked, this, &TfmPatientEncounterTypes::btnOKClick);
}

void TfmPatientEncounterTypes::btnOKClick()
{
    // Outside mode 0 the window closes with mrOk but the key stays -1, so callers must test the
    // key as well as the result.
    if (FFormMode != 0) {
        done(mrOk);
        return;
    }
    if (cdsLookUp->IsEmpty()) return;
    FEncounterTypePK = cdsLookUp->FieldByName("ENCOUNTERTYPEPK").AsInteger();
    done(mrOk);
}

void TfmPatientEncounterTypes::NewRecord()
{
    if (!CheckAccess(UserRights().CaseManagerData, anEdit, this)) return;
    TfmEncounterTypeDetail dlg(this, -1, false);
    if (ShowModal(dlg) != mrOk) return;
    cdsLookUp->Refresh();
    // Works only after the refresh, which brings the new row into the list.
    cdsLookUp->Locate("ENCOUNTERTYPEPK", dlg.NewRecordPK());
}

void TfmPatientEncounterTypes::EditRecord()
{
    if (cdsLookUp->IsEmpty()) return;
    TfmEncounterTypeDetail dlg(this, cdsLookUp->FieldByName("ENCOUNTERTYPEPK").AsInteger(),
                               !CanEdit(UserRights().CaseManagerData));
    if (ShowModal(dlg) == mrOk) cdsLookUp->Refresh();
}

void TfmPatientEncounterTypes::DeleteRecord()
{
    if (cdsLookUp->IsEmpty()) return;
    if (!CheckAccess(UserRights().CaseManagerData, anEdit, this)) return;
    ConfirmDeleteRecord(*cdsLookUp);
}
