#include "TfmServiceGroups.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {
const char *const OrderSection = "ServiceGroup";
}

TfmServiceGroups::TfmServiceGroups(QWidget *AOwner, int AFormMode)
    : TfmSingleTableLookup(AOwner, AFormMode, "SELECT SERVICEGROUPPK, CODE, DESCRIPT, MAXNUM, CASH FROM SERVICEGROUP")
{
    setObjectName("fmServiceGroups");
    setWindowTitle("Appoointment Type");
    FCodeField = "CODE";
    FDescriptField = "DESCRIPT";
    ShowColumns(*cdsLookUp, {{"CODE", "Code"}, {"DESCRIPT", "Desciption"}});
    gLookUp->SetDataSet(cdsLookUp);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    rgSearch->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "OrderBy"), 0));
    rgSearchClick();
}

TfmServiceGroups::~TfmServiceGroups() { WriteSetting(OrderSection, "OrderBy", QString::number(rgSearch->ItemIndex())); }

void TfmServiceGroups::NewRecord()
{
    if (EditServiceGroup(-1)) cdsLookUp->Refresh();
}

void TfmServiceGroups::EditRecord()
{
    if (cdsLookUp->IsEmpty()) return;
    if (EditServiceGroup(cdsLookUp->FieldByName("SERVICEGROUPPK").AsInteger())) cdsLookUp->Refresh();
}

void TfmServiceGroups::DeleteRecord()
{
    if (!cdsLookUp->IsEmpty()) ConfirmDeleteRecord(*cdsLookUp);
}

TfmServiceGroupDetail::TfmServiceGroupDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setObjectName("fmServiceGroupDetail");
    setWindowTitle("Edit Service Group Record");
    gbDetail->setTitle("Service Group Detail");
    auto *form = new QFormLayout(gbDetail);
    AddDBEdit(form, "Code", cdsRecord, "CODE", true);
    AddDBEdit(form, "Description", cdsRecord, "DESCRIPT", true);
    AddDBEdit(form, "Man. Num.", cdsRecord, "MAXNUM");
    AddDBCheck(form, "Cash", cdsRecord, "CASH");
    cdsRecord->SetCommandText("SELECT * FROM SERVICEGROUP WHERE SERVICEGROUPPK = :PK");
    cdsRecord->SetUpdateTableName("SERVICEGROUP");
    OpenRecordForEdit(*cdsRecord, ARecordPK, [this] { cdsRecord->FieldByName("CASH").SetAsString("F"); });
}

int TfmServiceGroupDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireTexts(r, {{"CODE", "You must enter a Code."}, {"DESCRIPT", "You must enter a Description."}}, this))
        return -1;
    // The database draws the key of a new type.
    return ConfirmApplyUpdates(r) ? r.FieldByName("SERVICEGROUPPK").AsInteger() : -1;
}

bool EditServiceGroup(int ARecordPK)
{
    TfmServiceGroupDetail detail(nullptr, ARecordPK, false);
    return ShowModal(detail) == mrOk;
}

void ShowServiceGroups(int AFormMode)
{
    {
        TfmServiceGroups groups(nullptr, AFormMode);
        ShowModal(groups);
    }
    QApplication::restoreOverrideCursor();
}
