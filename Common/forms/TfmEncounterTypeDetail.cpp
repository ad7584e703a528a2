#include "TfmEncounterTypeDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"

#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>

TfmEncounterTypeDetail::TfmEncounterTypeDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Encounter Type Detail");
    ebCode = new TDBEdit(gbDetail);
    ebDescription = new TDBEdit(gbDetail);
    ebDescription->setMinimumWidth(300);
    auto *form = new QFormLayout(gbDetail);
    form->addRow(EntryCaption("Code", true), ebCode);
    form->addRow("Description", ebDescription);
    cdsRecord->SetUpdateTableName("ENCOUNTERTYPE");
    OpenWith(*cdsRecord, "SELECT * FROM ENCOUNTERTYPE WHERE ENCOUNTERTYPEPK=:PK", {{"PK", ARecordPK}});
    ebCode->Bind(cdsRecord, "CODE");
    ebDescription->Bind(cdsRecord, "DESCRIPT");
}

int TfmEncounterTypeDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    r.CheckBrowseMode();
    if (r.IsEmpty() || r.FieldByName("CODE").IsNull()) {
        MessageDlg("You must enter a Code.", mtError, mbOK, this);
        return -1;
    }
    if (!ConfirmApplyUpdates(r)) return -1;
    return r.FieldByName("ENCOUNTERTYPEPK").AsInteger();
}
