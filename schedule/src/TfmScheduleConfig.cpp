#include "TfmScheduleConfig.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "FormRoutines.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGroupBox>

TfmScheduleConfig::TfmScheduleConfig(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setObjectName("fmScheduleConfig");
    setWindowTitle("Application Configuration");
    cdsEncounterTypes = new TClientDataSet(dmMain->dbMain(), this);
    cdsEncounterTypes->SetCommandText("SELECT ENCOUNTERTYPEPK, CODE, DESCRIPT FROM ENCOUNTERTYPE ORDER BY DESCRIPT");
    cdsEncounterTypes->Open();

    cbDefaultEncounterType = new TDBLookupComboBox(gbDetail);
    cbDefaultEncounterType->setObjectName("cbDefaultEncounterType");
    cbDefaultEncounterType->SetListSource(cdsEncounterTypes, "ENCOUNTERTYPEPK", "DESCRIPT");
    cbDefaultContactMethod = new TDBLookupComboBox(gbDetail);
    cbDefaultContactMethod->setObjectName("cbDefaultContactMethod");
    cbDefaultContactMethod->AddItem("Telephone", 0);
    cbDefaultContactMethod->AddItem("Fax", 1);
    cbDefaultContactMethod->AddItem("Email", 2);
    cbDefaultContactMethod->AddItem("Mail", 4);
    auto *form = new QFormLayout(gbDetail);
    form->addRow("Default Encounter Type", cbDefaultEncounterType);
    form->addRow("Default Contact Method", cbDefaultContactMethod);

    cdsRecord->SetConnection(dmMain->dbMain());
    cdsRecord->SetCommandText(
        "SELECT SCHEDULECONFIGPK, DEFAULTENCOUNTERTYPE, DEFAULTCONTACTMETHOD FROM SCHEDULECONFIG WHERE SCHEDULECONFIGPK=1");
    cdsRecord->SetUpdateTableName("SCHEDULECONFIG");
    cdsRecord->Open();
    if (cdsRecord->IsEmpty()) {
        cdsRecord->Append();
        cdsRecord->FieldByName("SCHEDULECONFIGPK").SetAsInteger(1);
    } else {
        cdsRecord->Edit();
    }
    cbDefaultEncounterType->Bind(cdsRecord, "DEFAULTENCOUNTERTYPE");
    cbDefaultContactMethod->Bind(cdsRecord, "DEFAULTCONTACTMETHOD");
}

TfmScheduleConfig::~TfmScheduleConfig() = default;

int TfmScheduleConfig::SaveRecord() { return ConfirmApplyUpdates(*cdsRecord) ? 1 : -1; }
