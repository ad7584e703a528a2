#include "TfmPhysician.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TLookUpSearch.h"
#include "TRadioGroup.h"
#include "TfmInsuranceRefDetail.h"
#include "TfmPhysicianDetail.h"
#include "TfmPhysicianGroups.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
const char *const OrderSection = "Physician";
}

QString PhysicianFullName(const QString &ALastName, const QString &AFirstName)
{
    return ALastName.trimmed() + ", " + AFirstName.trimmed();
}

TfmPhysician::TfmPhysician(QWidget *AOwner, int AFormMode, bool AReadOnly)
    : TfmProviderListBase(AOwner, AFormMode, "Code", "Last Name", "LASTORGNAME")
{
    setWindowTitle("Physician");
    gbProviders->setTitle("Physicians");
    cbActiveOnly = new QCheckBox("Active Only", gbSearch);
    cbActiveOnly->setChecked(true);
    SearchRow->addWidget(cbActiveOnly);
    btnGroups = DialogButton("Groups", this);
    ButtonsRow->insertWidget(3, btnGroups);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) b->setVisible(!AReadOnly);

    const std::vector<TGridColumn> ids = {{"INSNAME", "Insurance Co", ftString, 70, true},
                                          {"REFID", "ID", ftString, 30, true},
                                          {"REFTYPE", "ID Type", ftString, 40, true}};
    DeclareColumns(*cdsRefIds, ids);
    DeclarePayerRefColumns(*cdsRefIds);
    PrepareRefIds(QString());
    cdsRefIds->SetMasterSource(cdsProviders, "PROVIDERPK");
    cdsRefIds->Open();
    ShowColumns(*cdsRefIds, ids);

    const std::vector<TGridColumn> columns = {{"PROVIDERID", "Provider ID", ftString, 10},
                                              {"FULLNAME", "Name", ftString, 102, true},
                                              {"PHONEHM", "Home Phone", ftString, 25},
                                              {"PHONEMBL", "Mobile Phone", ftString, 25},
                                              {"CLAIMVALID", "Claim", ftInteger, 0, true},
                                              {"ISACTIVE", "Active", ftString, 1}};
    DeclareColumns(*cdsProviders, columns);
    cdsProviders->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("FULLNAME")
            .SetAsString(PhysicianFullName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("FNAME").AsString()));
        const bool valid = !ds.FieldByName("IDCODEQUALIFIER").IsNull() && !ds.FieldByName("IDCODE").IsNull()
                           && !ds.FieldByName("ENTITYTYPEQUALIFIER").IsNull();
        ds.FieldByName("CLAIMVALID").SetAsInteger(valid ? -1 : 0);
    };
    cdsProviders->SetUpdateTableName("PROVIDER");
    RunPhysicianQuery();
    ShowColumns(*cdsProviders, columns);
    gProviders->SetDataSet(cdsProviders);
    gProviders->SetCheckColumn(gProviders->ColumnOf("CLAIMVALID"), "-1", "0");
    gProviders->SetCheckColumn(gProviders->ColumnOf("ISACTIVE"), "T", "F");
    gRefIds->SetDataSet(cdsRefIds);

    connect(btnOK, &QPushButton::clicked, this, &TfmPhysician::btnOKClick);
    connect(btnGroups, &QPushButton::clicked, this, &TfmPhysician::btnGroupsClick);
    connect(cbActiveOnly, &QCheckBox::clicked, this, [this] { RunGuarded([this] { RunPhysicianQuery(); }); });
    Search->BeforeOrder = [this] { RunPhysicianQuery(); };
    rgOrderBy->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "OrderBy"), 0));
    Search->OrderStep();
}

TfmPhysician::~TfmPhysician() { WriteSetting(OrderSection, "OrderBy", QString::number(rgOrderBy->ItemIndex())); }

void TfmPhysician::RunPhysicianQuery()
{
    QString sql = "SELECT * FROM PROVIDER WHERE INTERNAL='T' ";
    if (cbActiveOnly->isChecked()) sql += "AND ISACTIVE='T' ";
    cdsProviders->SetCommandText(sql);
    // Read again rather than reopened: the columns keep what the grid shows of them.
    if (cdsProviders->Active()) cdsProviders->Refresh();
    else cdsProviders->Open();
}

void TfmPhysician::ReadRefIds() { cdsRefIds->Refresh(); }

void TfmPhysician::NewProvider()
{
    TfmPhysicianDetail dialog(this, -1);
    if (ShowModal(dialog) == mrOk) cdsProviders->Refresh();
}

void TfmPhysician::EditProvider()
{
    TfmPhysicianDetail dialog(this, CurrentProviderPK());
    if (ShowModal(dialog) == mrOk) cdsProviders->Refresh();
}

void TfmPhysician::btnOKClick()
{
    RunGuarded([this] {
        if (HasProvider()) FPhysicianPK = CurrentProviderPK();
        done(mrOk);
    });
}

void TfmPhysician::btnGroupsClick()
{
    RunGuarded([this] {
        if (!HasProvider()) return;
        TfmPhysicianGroups groups(this, CurrentProviderPK());
        ShowModal(groups);
    });
}

int TfmPhysician::SelectPhysician(int AFormMode, bool AReadOnly)
{
    int key;
    {
        TfmPhysician window(nullptr, AFormMode, AReadOnly);
        key = ShowModal(window) == mrOk ? window.FPhysicianPK : -1;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}
