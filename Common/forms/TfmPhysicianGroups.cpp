#include "TfmPhysicianGroups.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "Dialect.h"
#include "TFormKeys.h"
#include "TNextPK.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const std::vector<TGridColumn> GroupColumns = {{"CODE", "Code"}, {"DESCRIPT", "Description"}};
}

TfmPhysicianGroups::TfmPhysicianGroups(QWidget *AOwner, int AProviderPK)
    : QDialog(AOwner, FixedDialogFlags), FProviderPK(AProviderPK)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    cdsGroups = new TClientDataSet(MainConnection, this);
    cdsMember = new TClientDataSet(MainConnection, this);

    const TDialect sql(*MainConnection);
    const QVariant name = MainConnection->ExecScalar(
        "SELECT " + sql.Concat({"LASTORGNAME", "', '", "FNAME"}) + " ProviderName FROM PROVIDER WHERE PROVIDERPK=:PK",
        {{"PK", AProviderPK}});
    setWindowTitle("Provider Groups - " + name.toString());

    auto *gbGroups = new QGroupBox("Groups", this);
    tbGroups = new QToolBar(gbGroups);
    tbNew = tbGroups->addAction("New");
    tbEdit = tbGroups->addAction("Edit");
    tbDelete = tbGroups->addAction("Delete");
    gGroups = new TDBGrid(gbGroups);
    auto *groups = new QVBoxLayout(gbGroups);
    groups->addWidget(tbGroups);
    groups->addWidget(gGroups);
    btnAdd = DialogButton(">>", this);
    btnRemove = DialogButton("<<", this);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAdd);
    middle->addWidget(btnRemove);
    middle->addStretch();
    auto *gbMember = new QGroupBox("Groups Physician Belongs To", this);
    gMember = new TDBGrid(gbMember);
    auto *member = new QVBoxLayout(gbMember);
    member->addWidget(gMember);
    auto *lists = new QHBoxLayout;
    lists->addWidget(gbGroups, 1);
    lists->addLayout(middle);
    lists->addWidget(gbMember, 1);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(ButtonRow({}, {btnClose}));
    resize(640, 400);

    cdsGroups->SetCommandText("SELECT * FROM PHYSICIANGROUP WHERE PHYSICIANGROUPPK NOT IN "
                              "(SELECT PHYSICIANGROUPPK FROM PHYSICIANGROUP_PROVIDER_LINK WHERE PROVIDERPK=:PK)");
    cdsGroups->SetUpdateTableName("PHYSICIANGROUP");
    cdsGroups->ParamByName("PK").SetAsInteger(AProviderPK);
    cdsGroups->Open();
    ShowColumns(*cdsGroups, GroupColumns);
    gGroups->SetDataSet(cdsGroups);
    cdsMember->SetCommandText(
        "SELECT PHYSICIANGROUP_PROVIDER_LINK.PHYSICIANGROUP_PROVIDER_LINKPK PHYSICIANGROUP_PROVIDER_LINKPK, "
        "PHYSICIANGROUP_PROVIDER_LINK.PROVIDERPK PROVIDERPK, PHYSICIANGROUP_PROVIDER_LINK.PHYSICIANGROUPPK "
        "PHYSICIANGROUPPK, PHYSICIANGROUP.CODE CODE, PHYSICIANGROUP.DESCRIPT DESCRIPT FROM PHYSICIANGROUP_PROVIDER_LINK, "
        "PHYSICIANGROUP WHERE PHYSICIANGROUP_PROVIDER_LINK.PHYSICIANGROUPPK=PHYSICIANGROUP.PHYSICIANGROUPPK AND "
        "PHYSICIANGROUP_PROVIDER_LINK.PROVIDERPK=:PK");
    cdsMember->SetUpdateTableName("PHYSICIANGROUP_PROVIDER_LINK");
    cdsMember->SetKeyFields("PHYSICIANGROUP_PROVIDER_LINKPK");
    cdsMember->ParamByName("PK").SetAsInteger(AProviderPK);
    cdsMember->Open();
    ShowColumns(*cdsMember, GroupColumns);
    gMember->SetDataSet(cdsMember);

    connect(tbNew, &QAction::triggered, this, [this] { RunGuarded([this] { NewGroup(); }); });
    connect(tbEdit, &QAction::triggered, this, [this] { RunGuarded([this] { EditGroup(); }); });
    connect(tbDelete, &QAction::triggered, this, [this] { RunGuarded([this] { DeleteGroup(); }); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddClick(); }); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnRemoveClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Escape, btnClose);
    FKeys->Bind(Qt::Key_Insert, [this] { tbNew->trigger(); });
    FKeys->Bind(Qt::Key_Delete, [this] { tbDelete->trigger(); });
    FKeys->Bind(Qt::Key_F2, [this] { tbEdit->trigger(); });
}

void TfmPhysicianGroups::NewGroup()
{
    TfmPhysicianGroupDetail dialog(this, -1);
    if (ShowModal(dialog) == mrOk) cdsGroups->Refresh();
}

void TfmPhysicianGroups::EditGroup()
{
    if (cdsGroups->IsEmpty()) return;
    TfmPhysicianGroupDetail dialog(this, cdsGroups->FieldByName("PHYSICIANGROUPPK").AsInteger());
    if (ShowModal(dialog) == mrOk) cdsGroups->Refresh();
}

void TfmPhysicianGroups::DeleteGroup()
{
    if (!cdsGroups->IsEmpty()) ConfirmDeleteRecord(*cdsGroups);
}

void TfmPhysicianGroups::btnAddClick()
{
    if (cdsGroups->IsEmpty()) return;
    const int key = TNextPK::GetNextPhysicianGroupLinkPK();
    cdsMember->Append();
    cdsMember->FieldByName("PHYSICIANGROUP_PROVIDER_LINKPK").SetAsInteger(key);
    cdsMember->FieldByName("PROVIDERPK").SetAsInteger(FProviderPK);
    cdsMember->FieldByName("PHYSICIANGROUPPK").SetAsInteger(cdsGroups->FieldByName("PHYSICIANGROUPPK").AsInteger());
    cdsMember->Post();
    // A refused link is dropped; the lists read again show what the database holds.
    if (cdsMember->ApplyUpdates(0) != 0) cdsMember->CancelUpdates();
    ReadLists();
}

void TfmPhysicianGroups::btnRemoveClick()
{
    if (cdsMember->IsEmpty()) return;
    cdsMember->Delete();
    if (cdsMember->ApplyUpdates(0) != 0) cdsMember->CancelUpdates();
    ReadLists();
}

void TfmPhysicianGroups::ReadLists()
{
    cdsGroups->Refresh();
    cdsMember->Refresh();
}

// ---------------------------------------------------------------- the group dialog

TfmPhysicianGroupDetail::TfmPhysicianGroupDetail(QWidget *AOwner, int APhysicianGroupPK)
    : TfmBaseModalForm(AOwner), FPhysicianGroupPK(APhysicianGroupPK)
{
    setWindowTitle("Physician Group");
    gbModal->setTitle("Physician Group");
    cdsGroup = new TClientDataSet(MainConnection, this);
    auto *form = new QFormLayout(gbModal);
    ebCode = AddDBEdit(form, "Code", cdsGroup, "CODE", true);
    ebDescript = AddDBEdit(form, "Description", cdsGroup, "DESCRIPT");
    cdsGroup->SetCommandText("SELECT PHYSICIANGROUPPK, CODE, DESCRIPT FROM PHYSICIANGROUP WHERE PHYSICIANGROUPPK=:PK");
    cdsGroup->SetUpdateTableName("PHYSICIANGROUP");
    cdsGroup->ParamByName("PK").SetAsInteger(APhysicianGroupPK);
    cdsGroup->Open();
    if (cdsGroup->IsEmpty()) cdsGroup->Append();
    else cdsGroup->Edit();
}

bool TfmPhysicianGroupDetail::ValidateAndSave()
{
    if (cdsGroup->State() == dsBrowse) cdsGroup->Edit();
    if (cdsGroup->FieldByName("CODE").IsNull()) {
        MessageDlg("You must enter a Code.", mtError, mbOK, this);
        return false;
    }
    TField &key = cdsGroup->FieldByName("PHYSICIANGROUPPK");
    if (key.IsNull()) key.SetAsInteger(TNextPK::GetNextPhysicianGroupPK());
    if (!ConfirmApplyUpdates(*cdsGroup)) return false;
    FPhysicianGroupPK = key.AsInteger();
    return true;
}

void TfmPhysicianGroupDetail::done(int AResult)
{
    if (AResult != mrOk && KeepOpenForChanges(*cdsGroup)) return;
    TfmBaseModalForm::done(AResult);
}

void ShowPhysicianGroupsOf(int APhysicianPK)
{
    TfmPhysicianGroups groups(nullptr, APhysicianPK);
    ShowModal(groups);
}
