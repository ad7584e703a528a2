#include "TfmProvider.h"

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
#include "TfmProviderDetail.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

const char *const OrderSection = "Provider";

bool Filled(const TClientDataSet &ADataSet, const char *AField)
{
    return !ADataSet.FieldByName(AField).AsString().trimmed().isEmpty();
}

// What a claim needs of the row: a facility its address as well.
bool ProviderClaimValid(const TClientDataSet &ADataSet)
{
    bool valid = Filled(ADataSet, "IDCODEQUALIFIER") && Filled(ADataSet, "IDCODE") && Filled(ADataSet, "ENTITYTYPEQUALIFIER");
    if (ADataSet.FieldByName("PROVIDERTYPE").AsString() == "S")
        valid = valid && Filled(ADataSet, "ADD1") && Filled(ADataSet, "CITY") && Filled(ADataSet, "STATE")
                && Filled(ADataSet, "POSTALCODE");
    return valid;
}

} // namespace

QString ProviderTypeText(const QString &AProviderType)
{
    if (AProviderType == "O") return "Organisation";
    if (AProviderType == "I") return "Individual";
    return "Service Facility";
}

TfmProvider::TfmProvider(QWidget *AOwner, int AFormMode)
    : TfmProviderListBase(AOwner, AFormMode, "Provider ID", "Name", "LASTORGNAME")
{
    setWindowTitle("Providers");
    gbProviders->setTitle("Providers");
    lblShow = new QLabel("Show", gbSearch);
    cbShow = new QComboBox(gbSearch);
    cbShow->addItems({"All", "Individuals", "Organisations"});
    SearchRow->addWidget(lblShow);
    SearchRow->addWidget(cbShow);

    const std::vector<TGridColumn> columns = {{"PROVIDERID", "Provider ID", ftString, 10},
                                              {"LASTORGNAME", "Last Name", ftString, 50},
                                              {"FNAME", "First Name", ftString, 50},
                                              {"TYPE", "Type", ftString, 20, true},
                                              {"CLAIMVALID", "Claim", ftInteger, 0, true}};
    DeclareColumns(*cdsProviders, columns);
    cdsProviders->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("TYPE").SetAsString(ProviderTypeText(ds.FieldByName("PROVIDERTYPE").AsString()));
        ds.FieldByName("CLAIMVALID").SetAsInteger(ProviderClaimValid(ds) ? -1 : 0);
    };
    cdsProviders->SetCommandText("SELECT * FROM PROVIDER WHERE INTERNAL='F'");
    cdsProviders->SetUpdateTableName("PROVIDER");
    cdsProviders->Open();
    ShowColumns(*cdsProviders, columns);
    gProviders->SetDataSet(cdsProviders);
    gProviders->SetCheckColumn(gProviders->ColumnOf("CLAIMVALID"), "-1", "0");

    const std::vector<TGridColumn> ids = {{"INSNAME", "Insurance Co", ftString, 70, true},
                                          {"REFTYPE", "ID Type", ftString, 40, true},
                                          {"REFID", "ID", ftString, 30, true}};
    DeclareColumns(*cdsRefIds, ids);
    DeclarePayerRefColumns(*cdsRefIds);
    PrepareRefIds(" AND INSURANCEPROVIDERREF.PROVIDERPK=:PROVIDERPK");
    ReadRefIds();
    ShowColumns(*cdsRefIds, ids);
    gRefIds->SetDataSet(cdsRefIds);
    connect(cdsProviders, &TClientDataSet::CurrentChanged, this, [this] { RunGuarded([this] { ReadRefIds(); }); });

    connect(btnOK, &QPushButton::clicked, this, &TfmProvider::btnOKClick);
    connect(cbShow, &QComboBox::currentIndexChanged, this,
            [this](int index) { RunGuarded([&] { FilterProviders(index, FServiceFacilities); }); });
    rgOrderBy->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "OrderBy"), 0));
    FilterProviders(cbShow->currentIndex(), FServiceFacilities);
}

TfmProvider::~TfmProvider() { WriteSetting(OrderSection, "OrderBy", QString::number(rgOrderBy->ItemIndex())); }

void TfmProvider::ReadRefIds()
{
    const int key = CurrentProviderPK();
    cdsRefIds->ParamByName("PROVIDERPK").SetAsInteger(key > 0 ? key : -1);
    // Read again rather than reopened: the columns keep what the grid shows of them.
    if (cdsRefIds->Active()) cdsRefIds->Refresh();
    else cdsRefIds->Open();
}

void TfmProvider::SetServiceFacilities(bool AValue)
{
    FServiceFacilities = AValue;
    FilterProviders(cbShow->currentIndex(), FServiceFacilities);
}

void TfmProvider::FilterProviders(int AFilterIndex, bool AServiceFacility)
{
    if (AFilterIndex == -1) AFilterIndex = 0;
    ebCode->clear();
    ebName->clear();
    if (!cdsProviders->Active()) return;
    QString filter;
    if (AServiceFacility) filter = "PROVIDERTYPE='S'";
    else if (AFilterIndex == 1) filter = "((PROVIDERTYPE<>'S') AND (PROVIDERTYPE='I'))";
    else if (AFilterIndex == 2) filter = "((PROVIDERTYPE<>'S') AND (PROVIDERTYPE='O'))";
    else filter = "PROVIDERTYPE<>'S'";
    cdsProviders->SetFilter(filter);
    cdsProviders->SetFiltered(true);
    Search->OrderStep();
}

void TfmProvider::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (AEvent->spontaneous()) return;
    CentreOnWindow(this, MainWindow());
    RunGuarded([this] { FilterProviders(cbShow->currentIndex(), FServiceFacilities); });
}

void TfmProvider::NewProvider()
{
    TfmProviderDetail dialog(this, -1, FServiceFacilities);
    if (ShowModal(dialog) == mrOk) cdsProviders->Refresh();
}

void TfmProvider::EditProvider()
{
    TfmProviderDetail dialog(this, CurrentProviderPK(), FServiceFacilities);
    if (ShowModal(dialog) == mrOk) cdsProviders->Refresh();
}

void TfmProvider::btnOKClick()
{
    RunGuarded([this] {
        if (HasProvider() && !cdsProviders->FieldByName("PROVIDERPK").IsNull()) {
            FProviderPK = cdsProviders->FieldByName("PROVIDERPK").AsInteger();
            FFirstName = cdsProviders->FieldByName("FNAME").AsString();
            FLastOrgName = cdsProviders->FieldByName("LASTORGNAME").AsString();
        }
        done(mrOk);
    });
}

int TfmProvider::SelectProvider(int AFormMode, int &AFilterIndex)
{
    int key;
    {
        TfmProvider window(nullptr, AFormMode);
        window.cbShow->setCurrentIndex(AFilterIndex);
        ShowModal(window);
        AFilterIndex = window.cbShow->currentIndex();
        key = window.FProviderPK;   // set by OK alone
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}

int TfmProvider::SelectServiceFacility(int AFormMode)
{
    int key;
    {
        TfmProvider window(nullptr, AFormMode);
        window.SetServiceFacilities(true);
        window.lblShow->hide();
        window.cbShow->hide();
        ShowModal(window);
        key = window.FProviderPK;   // set by OK alone
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}
