#include "TfmMedicationDetail.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "TSecurityControl.h"
#include "TfmLookUpNDCDrug.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QStyle>

TfmMedicationDetail::TfmMedicationDetail(QWidget *AOwner, int ARecordPK, int APAtientPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FPatientPK(APAtientPK)
{
    setWindowTitle("Medication Detail");
    ebDrug = new TDBEdit(gbDetail);
    ebDrug->setMinimumWidth(320);
    QAction *find = ebDrug->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    connect(find, &QAction::triggered, this, [this] { RunGuarded([this] { ebDrugButtonClick(); }); });
    ebNote = new TDBEdit(gbDetail);
    cbStatus = new TDBLookupComboBox(gbDetail);
    cbStatus->AddItem("Currently Taking", "CT");
    cbStatus->AddItem("Historically Taken", "HT");
    deDiscontinued = new TDBDateEdit(gbDetail);
    auto *form = new QFormLayout(gbDetail);
    form->addRow(EntryCaption("Drug", true), ebDrug);
    form->addRow("Note", ebNote);
    form->addRow(EntryCaption("Status", true), cbStatus);
    form->addRow("Discontinued", deDiscontinued);
    cdsRecord->SetUpdateTableName("MEDICATION");
}

void TfmMedicationDetail::LoadRecord()
{
    if (FLoaded) return;
    FLoaded = true;
    OpenWith(*cdsRecord, "SELECT * FROM MEDICATION WHERE MEDICATIONPK=:PK", {{"PK", FPK}});
    if (cdsRecord->IsEmpty()) {
        FNew = true;
        cdsRecord->OnNewRecord = [this](TClientDataSet &ds) {
            ds.FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
            for (const auto &[field, value] : {std::pair{"TRADENAME", TradeName}, std::pair{"LABELCODE", LabelCode},
                                               std::pair{"PRODUCTCODE", ProductCode}})
                if (!value.isEmpty()) ds.FieldByName(field).SetAsString(value);
            ds.FieldByName("ADDEDBY").SetAsString(CurrentUserName);
        };
        cdsRecord->Append();
    }
    ebDrug->Bind(cdsRecord, "TRADENAME");
    ebNote->Bind(cdsRecord, "NOTE");
    cbStatus->Bind(cdsRecord, "MEDSTATUS");
    deDiscontinued->Bind(cdsRecord, "DISCONTINUED");
}

void TfmMedicationDetail::showEvent(QShowEvent *event)
{
    RunGuarded([this] { LoadRecord(); });
    TfmSingleRecordEdit::showEvent(event);
}

void TfmMedicationDetail::ebDrugButtonClick()
{
    if (FReadOnly) return;
    LoadRecord();
    QString labelCode, productCode, tradeName;
    if (!SelectNDCDrug(labelCode, productCode, tradeName)) return;
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    for (const auto &[field, value] : {std::pair{"TRADENAME", tradeName}, std::pair{"LABELCODE", labelCode},
                                       std::pair{"PRODUCTCODE", productCode}}) {
        if (value.isEmpty()) r.FieldByName(field).Clear();
        else r.FieldByName(field).SetAsString(value);
    }
}

int TfmMedicationDetail::SaveRecord()
{
    if (!CheckAccess(UserRights().CaseManagerData, anEdit, this)) return -1;
    LoadRecord();
    TClientDataSet &r = *cdsRecord;
    if (r.FieldByName("TRADENAME").AsString().trimmed().isEmpty()) {
        MessageDlg("You must select a Drug.", mtError, mbOK, this);
        return -1;
    }
    if (r.FieldByName("MEDSTATUS").AsString().trimmed().isEmpty()) {
        MessageDlg("You must select a Status.", mtError, mbOK, this);
        return -1;
    }
    if (FNew) {
        if (r.State() == dsBrowse) r.Edit();
        r.FieldByName("ADDED").SetAsDateTime(NowToMinute());
    }
    if (!ConfirmApplyUpdates(r)) return -1;
    return r.FieldByName("MEDICATIONPK").AsInteger();
}
