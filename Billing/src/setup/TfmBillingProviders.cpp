#include "TfmBillingProviders.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TRadioGroup.h"
#include "TfmInsuranceRefDetail.h"
#include "TfmProviderDetail.h"
#include "UserRights.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const OrderSection = "BiilingProvider";

bool Filled(const TClientDataSet &ADataSet, const char *AField)
{
    return !ADataSet.FieldByName(AField).AsString().trimmed().isEmpty();
}

bool HasRow(const TClientDataSet &ADataSet) { return ADataSet.Active() && !ADataSet.IsEmpty(); }

} // namespace

QString BillingProviderDisplayName(const QString &ALastOrgName, const QString &AFirstName)
{
    return AFirstName.trimmed().isEmpty() ? ALastOrgName : ALastOrgName + ", " + AFirstName;
}

QString BillingProviderX12Code(const TField &AX12Type)
{
    if (!AX12Type.IsNull() && AX12Type.AsInteger() == 0) return "Professional";
    if (!AX12Type.IsNull() && AX12Type.AsInteger() == 1) return "Institutional";
    return "All";
}

// ---------------------------------------------------------------- the list

TfmBillingProviders::TfmBillingProviders(QWidget *AOwner, int AFormMode) : TfmSingleTableLookup(AOwner, AFormMode)
{
    setWindowTitle("Billing Providers");
    gbLookUp->setTitle("Billing Providers");
    FCodeField = "BILLINGPROVIDERID";
    FDescriptField = "LASTORGNAME";

    const std::vector<TGridColumn> columns = {{"BILLINGPROVIDERID", "Provider ID", ftString, 10},
                                              {"DISPLAYNAME", "Name", ftString, 102, true},
                                              {"X12CODE", "Type", ftString, 20, true},
                                              {"CLAIMVALID", "Claims", ftInteger, 0, true},
                                              {"IsSubProvider", "Sub-Provider", ftInteger, 0, true}};
    DeclareColumns(*cdsLookUp, columns);
    cdsLookUp->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("DISPLAYNAME")
            .SetAsString(BillingProviderDisplayName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("FNAME").AsString()));
        ds.FieldByName("X12CODE").SetAsString(BillingProviderX12Code(ds.FieldByName("X12TYPE")));
        bool valid = true;
        for (const char *f : {"IDCODEQUALIFIER", "IDCODE", "ADD1", "CITY", "STATE", "POSTALCODE", "ENTITYTYPEQUALIFIER"})
            valid = valid && Filled(ds, f);
        ds.FieldByName("CLAIMVALID").SetAsInteger(valid ? -1 : 0);
        ds.FieldByName("IsSubProvider").SetAsInteger(ds.FieldByName("PARENTPROVIDER").IsNull() ? 0 : -1);
    };
    cdsLookUp->SetCommandText("SELECT * FROM BILLINGPROVIDER");
    cdsLookUp->SetUpdateTableName("BILLINGPROVIDER");
    cdsLookUp->Open();
    ShowColumns(*cdsLookUp, columns);
    gLookUp->SetDataSet(cdsLookUp);
    gLookUp->SetCheckColumn(gLookUp->ColumnOf("CLAIMVALID"), "-1", "0");
    gLookUp->SetCheckColumn(gLookUp->ColumnOf("IsSubProvider"), "-1", "0");

    cdsRefIds = new TClientDataSet(MainConnection, this);
    const std::vector<TGridColumn> ids = {{"INSNAME", "Insurance Co", ftString, 70, true},
                                          {"REFID", "ID", ftString, 30, true},
                                          {"REFTYPE", "Type", ftString, 40, true}};
    DeclareColumns(*cdsRefIds, ids);
    DeclarePayerRefColumns(*cdsRefIds);
    cdsRefIds->SetCommandText(
        "SELECT INSURANCEBILLINGREF.INSURANCEBILLINGREFPK INSURANCEBILLINGREFPK, INSURANCEBILLINGREF.INSURANCEPK "
        "INSURANCEPK, INSURANCEBILLINGREF.BILLINGPROVIDERPK BILLINGPROVIDERPK, INSURANCEBILLINGREF.X12REF X12REF, "
        "INSURANCE.INSURANCEID INSURANCEID, INSURANCE.DESCRIPT DESCRIPT FROM INSURANCEBILLINGREF, INSURANCE WHERE "
        "INSURANCEBILLINGREF.INSURANCEPK=INSURANCE.INSURANCEPK");
    cdsRefIds->SetUpdateTableName("INSURANCEBILLINGREF");
    cdsRefIds->SetKeyFields("INSURANCEBILLINGREFPK");
    cdsRefIds->SetMasterSource(cdsLookUp, "BILLINGPROVIDERPK");
    cdsRefIds->Open();
    ShowColumns(*cdsRefIds, ids);
    gRefIds = new TDBGrid(gbLookUp);
    gRefIds->SetAllowSorting(false);
    gRefIds->SetEmptyText("No payer reference ids");
    gRefIds->SetDataSet(cdsRefIds);
    if (auto *grids = qobject_cast<QVBoxLayout *>(gbLookUp->layout())) {
        grids->setStretch(0, 3);
        grids->addWidget(new QLabel("Payer Reference IDs", gbLookUp));
        grids->addWidget(gRefIds, 1);
    }
    FLevels = new TGridLevels({gLookUp, gRefIds}, this);
    gRefIds->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gRefIds, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppmSingleTable->popup(gRefIds->viewport()->mapToGlobal(pos)); });

    ppmiNewSubProvider = new QAction("New SubProvider", this);
    ppmSingleTable->insertAction(ppmiEdit, ppmiNewSubProvider);
    connect(ppmiNewSubProvider, &QAction::triggered, this, [this] { RunGuarded([this] { NewSubProvider(); }); });
    connect(btnOK, &QPushButton::clicked, this, &TfmBillingProviders::btnOKClick);

    rgSearch->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "OrderBy"), 0));
    rgSearchClick();
}

TfmBillingProviders::~TfmBillingProviders()
{
    WriteSetting(OrderSection, "OrderBy", QString::number(rgSearch->ItemIndex()));
}

TfmBillingProviders::TLevel TfmBillingProviders::FocusedLevel() const
{
    return FLevels->Level() == lvRefIds ? lvRefIds : lvBillingProviders;
}

void TfmBillingProviders::SetFocusedLevel(TLevel ALevel) { FLevels->SetLevel(ALevel); }

bool TfmBillingProviders::HasBillingProvider() const { return HasRow(*cdsLookUp); }

int TfmBillingProviders::CurrentBillingProviderPK() const
{
    return HasBillingProvider() ? cdsLookUp->FieldByName("BILLINGPROVIDERPK").AsInteger() : -1;
}

bool TfmBillingProviders::MayChange() { return CheckAccess(UserRights().BillingModule, anEdit, this); }

void TfmBillingProviders::NewRecord()
{
    if (!MayChange()) return;
    if (FocusedLevel() == lvBillingProviders) {
        TfmBillingProviderDetail dialog(this, -1);
        if (ShowModal(dialog) == mrOk) cdsLookUp->Refresh();
    } else if (HasBillingProvider()) {   // an id always belongs to a billing provider
        TfmBillingInsuranceRef dialog(this, -1, CurrentBillingProviderPK());
        if (ShowModal(dialog) == mrOk) cdsRefIds->Refresh();
    }
}

void TfmBillingProviders::EditRecord()
{
    if (!HasBillingProvider() || !MayChange()) return;
    if (FocusedLevel() == lvBillingProviders) {
        const int key = CurrentBillingProviderPK();
        if (cdsLookUp->FieldByName("PARENTPROVIDER").IsNull()) {
            TfmBillingProviderDetail dialog(this, key);
            if (ShowModal(dialog) == mrOk) cdsLookUp->Refresh();
        } else {
            TfmBillingSubProvider dialog(this, key, false);
            if (ShowModal(dialog) == mrOk) cdsLookUp->Refresh();
        }
    } else if (HasRow(*cdsRefIds)) {
        TfmBillingInsuranceRef dialog(this, cdsRefIds->FieldByName("INSURANCEBILLINGREFPK").AsInteger(),
                                      CurrentBillingProviderPK());
        if (ShowModal(dialog) == mrOk) cdsRefIds->Refresh();
    }
}

void TfmBillingProviders::DeleteRecord()
{
    if (!HasBillingProvider() || !MayChange()) return;
    if (FocusedLevel() == lvBillingProviders) {
        if (ConfirmDeleteRecord(*cdsLookUp)) cdsLookUp->Refresh();
    } else if (HasRow(*cdsRefIds)) {
        ShowMessage(cdsRefIds->FieldByName("INSURANCEBILLINGREFPK").AsString(), this);
        if (ConfirmDeleteRecord(*cdsRefIds)) cdsRefIds->Refresh();
    }
}

void TfmBillingProviders::NewSubProvider()
{
    if (!MayChange()) return;
    TfmBillingSubProvider dialog(this, -1, false);
    if (ShowModal(dialog) == mrOk) cdsLookUp->Refresh();
}

void TfmBillingProviders::btnOKClick()
{
    if (!HasBillingProvider()) {
        if (FFormMode == 0) {
            MessageDlg("You must select a Billing Provider.", mtError, mbOK, this);
            return;
        }
    } else {
        FBillingProviderPK = CurrentBillingProviderPK();
    }
    done(mrOk);
}

int TfmBillingProviders::SelectBillingProvider(int AFormMode)
{
    int key;
    {
        TfmBillingProviders window(nullptr, AFormMode);
        key = ShowModal(window) == mrOk ? window.FBillingProviderPK : -1;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}

// ---------------------------------------------------------------- "Billing Provider Detail"

TfmBillingProviderDetail::TfmBillingProviderDetail(QWidget *AOwner, int ABillingProviderPK)
    : TfmSingleRecordEdit(AOwner, ABillingProviderPK, false)
{
    setWindowTitle("Billing Provider Detail");
    gbDetail->setTitle("Billing Provider");
    TClientDataSet *r = cdsRecord;
    auto *tabs = new QTabWidget(gbDetail);
    auto *box = new QVBoxLayout(gbDetail);
    box->addWidget(tabs);

    auto *details = new QWidget;
    tabs->addTab(details, "Details");
    auto *detailColumns = new QHBoxLayout(details);
    auto *left = new QFormLayout;
    detailColumns->addLayout(left);
    AddDBEdit(left, "Provider ID", r, "BILLINGPROVIDERID", true);
    AddDBEdit(left, "Last/Organisation Name", r, "LASTORGNAME", true);
    AddDBEdit(left, "First Name", r, "FNAME");
    AddDBEdit(left, "Middle Name", r, "MNAME");
    AddDBCombo(left, "Claim Type", r, "X12TYPE", {{"Professional", "0"}, {"Institutional", "1"}, {"All", "2"}}, true);
    AddDBEdit(left, "ID Code", r, "IDCODE");
    AddDBCombo(left, "ID Code Qualifier", r, "IDCODEQUALIFIER",
               {{"Employer ID Number", "24"}, {"Social Security Number", "34"}});
    AddDBCombo(left, "Entity ID Code", r, "ENTITYIDCODE", {{"Billing Provider", "85"}});
    AddDBCombo(left, "Entity Type Qualifier", r, "ENTITYTYPEQUALIFIER", {{"Person", "1"}, {"Non Person Entity", "2"}});
    AddDBEdit(left, "Taxonomy Code", r, "TAXONOMY");
    auto *gbAddress = new QGroupBox("Address", details);
    auto *address = new QFormLayout(gbAddress);
    AddDBEdit(address, QString(), r, "ADD1");
    AddDBEdit(address, QString(), r, "ADD2");
    AddDBEdit(address, "City", r, "CITY");
    AddDBEdit(address, "State", r, "STATE");
    AddDBEdit(address, "Zip", r, "POSTALCODE");
    AddDBEdit(address, "Phone", r, "PHONE");
    AddDBEdit(address, "Fax", r, "FAX");
    detailColumns->addWidget(gbAddress, 0, Qt::AlignTop);

    auto *numbers = new QWidget;
    tabs->addTab(numbers, "ID Numbers");
    auto *ids = new QFormLayout(numbers);
    ebCLIA = new QLineEdit(numbers);
    ids->addRow(FieldLabel("CLIA No", false, numbers), ebCLIA);
    AddDBEdit(ids, "Blue Cross Number", r, "BCNUMBER");
    AddDBEdit(ids, "Medicare Number", r, "MEDICARENUMBER");
    AddDBEdit(ids, "Blue Sheild Number", r, "BSNUMBER");
    AddDBEdit(ids, "Medicaid Number", r, "MEDICAIDNUMBER");
    AddDBEdit(ids, "National Provider ID", r, "NPI");
    AddDBEdit(ids, "Chanpus Number", r, "CHAMPUSNUMBER");
    AddDBEdit(ids, "UPIN", r, "UPIN");
    AddDBEdit(ids, "Ohio BWC Number", r, "OHIOBWCID");

    r->SetCommandText("SELECT * FROM BILLINGPROVIDER WHERE BILLINGPROVIDERPK=:PK");
    r->SetUpdateTableName("BILLINGPROVIDER");
    r->ParamByName("PK").SetAsInteger(ABillingProviderPK);
    r->Open();
    if (r->IsEmpty()) {
        r->Append();
    } else {
        ShowCLIANumber(*r, ebCLIA);
        r->Edit();
    }
    tabs->setCurrentIndex(0);
    connect(ebCLIA, &QLineEdit::textEdited, this, [this] { StoreCLIANumber(*cdsRecord, ebCLIA); });
}

int TfmBillingProviderDetail::SaveRecord()
{
    if (!CheckAccess(UserRights().BillingModule, anEdit, this)) return -1;
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireFields(r,
                       {{"BILLINGPROVIDERID", "You must enter a Provider ID."},
                        {"LASTORGNAME", "You must enter a Last/Organisation Name."},
                        {"X12TYPE", "You must select a Claim Type."}},
                       this))
        return -1;
    if (!CheckBillingIDCode(r, this)) return -1;
    StoreCLIANumber(r, ebCLIA);
    // A top-level billing provider keeps PARENTPROVIDER empty: only sub-providers carry a parent.
    TField &key = r.FieldByName("BILLINGPROVIDERPK");
    if (key.IsNull()) key.SetAsInteger(TNextPK::GetNextBillingProviderPK());
    return ConfirmApplyUpdates(r) ? key.AsInteger() : -1;
}

// ---------------------------------------------------------------- "Billing SubProvider"

TfmBillingSubProvider::TfmBillingSubProvider(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Billing SubProvider");
    gbDetail->setTitle("SubProvider Detail");
    TClientDataSet *r = cdsRecord;
    cdsParents = new TClientDataSet(MainConnection, this);
    cdsParents->AddCalcField("PARENTNAME", ftString, 110);
    cdsParents->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PARENTNAME")
            .SetAsString(FormatPersonName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("FNAME").AsString(), QString()));
    };
    cdsParents->SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME, X12TYPE FROM BILLINGPROVIDER "
                               "WHERE PARENTPROVIDER IS NULL AND BILLINGPROVIDERPK<>:PK");
    cdsParents->ParamByName("PK").SetAsInteger(ARecordPK);
    cdsParents->Open();

    auto *form = new QFormLayout(gbDetail);
    AddDBEdit(form, "Billing Provider ID", r, "BILLINGPROVIDERID", true);
    AddDBEdit(form, "Last Name/Organization Name", r, "LASTORGNAME", true);
    AddDBEdit(form, "First Name", r, "FNAME");
    lcbParent = new TDBLookupComboBox(gbDetail);
    lcbParent->SetListSource(cdsParents, "BILLINGPROVIDERPK", "PARENTNAME");
    lcbParent->Bind(r, "PARENTPROVIDER");
    form->addRow(FieldLabel("Parent Provider", true, gbDetail), lcbParent);

    r->SetCommandText("SELECT BILLINGPROVIDERPK, PARENTPROVIDER, BILLINGPROVIDERID, LASTORGNAME, FNAME, X12TYPE FROM "
                      "BILLINGPROVIDER WHERE BILLINGPROVIDERPK=:PK");
    r->SetUpdateTableName("BILLINGPROVIDER");
    r->ParamByName("PK").SetAsInteger(ARecordPK);
    r->Open();
    if (r->IsEmpty()) {
        r->Append();
        return;
    }
    // The parent is chosen once, when the sub-provider is made.
    lcbParent->setEnabled(false);
    r->Edit();
}

int TfmBillingSubProvider::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireFields(r,
                       {{"BILLINGPROVIDERID", "You must enter a Provider ID."},
                        {"LASTORGNAME", "You must enter a Last/Organisation Name."},
                        {"PARENTPROVIDER", "You must select a Parent Peovider."}},
                       this))
        return -1;
    // A sub-provider bills with its parent's claim type.
    if (cdsParents->Locate("BILLINGPROVIDERPK", TValue(r.FieldByName("PARENTPROVIDER").AsInteger())))
        r.FieldByName("X12TYPE").SetValue(cdsParents->FieldByName("X12TYPE").Value());
    TField &key = r.FieldByName("BILLINGPROVIDERPK");
    if (key.IsNull()) key.SetAsInteger(TNextPK::GetNextBillingProviderPK());
    return ConfirmApplyUpdates(r) ? key.AsInteger() : 0;
}
