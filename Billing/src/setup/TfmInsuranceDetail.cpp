#include "TfmInsuranceDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "TNextPK.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

const TComboItems FilingIndicators = {
    {"Self Pay", "09"},
    {"Central Certification", "10"},
    {"Other Non Federal Programs", "11"},
    {"Preferred Provider Organisation (PPO)", "12"},
    {"Point Of Service (POS)", "13"},
    {"Exclusive Provider Organisation (EPO)", "14"},
    {"Indemnity Insurance", "15"},
    {"'HMO - Medicare Risk", "16"},
    {"Automobile Medical", "AM"},
    {"Blue Cross/Blue Sheild", "BL"},
    {"Champus", "CH"},
    {"Comercial Insurance Co", "CI"},
    {"Disability", "DS"},
    {"Health Maintenance Organisation (HMO)", "HM"},
    {"Liability", "LI"},
    {"Liability Medical", "LM"},
    {"Medicare Part B", "MB"},
    {"Medicaid", "MC"},
    {"Other Federal Program", "OF"},
    {"Title V", "TV"},
    {"Veteran Administration Plan", "VA"},
    {"Workers Compensation", "WC"},
    {"Unknown", "ZZ"},
};

QString CheckProviderIDType(const QString &AMedicaid, const QString &AMedicare, const QString &AFilingCode,
                            const QString &AProviderIDType)
{
    const bool government = AMedicaid == "T" || AMedicare == "T" || AFilingCode == "MB" || AFilingCode == "MC";
    const bool governmentType = AProviderIDType == "1C" || AProviderIDType == "1D" || AProviderIDType == "1G";
    if (government && !governmentType)
        return "Medicare or Medicaid Must identify providers by Medicare Number, Medicaid Number or UPIN.";
    if (governmentType && !government)
        return "Providers ID Type is Medicare Number, Medicaid Number or UPIN but Medicare or Medicaid are not checked.";
    if (AFilingCode == "BL" && AProviderIDType != "1A" && AProviderIDType != "1B")
        return "Blue Cross/Blue Shield Must identify providers by Blue Cross Number Or Blue Shield number.";
    if (AFilingCode == "CH" && AProviderIDType != "1H") return "CHAMPUS must identify providers by CHAMPUS number.";
    return QString();
}

TfmInsuranceDetail::TfmInsuranceDetail(QWidget *AOwner, int AInsurancePK) : TfmSingleRecordEdit(AOwner, AInsurancePK, false)
{
    setWindowTitle("Insurance Detail");
    gbDetail->setTitle("Insurance Co");
    TClientDataSet *r = cdsRecord;
    auto *grid = new QGridLayout(gbDetail);
    const auto group = [&](const QString &caption, int row, int column) {
        auto *box = new QGroupBox(caption, gbDetail);
        grid->addWidget(box, row, column);
        return new QFormLayout(box);
    };

    QFormLayout *details = group("Details", 0, 0);
    AddDBEdit(details, "Code", r, "INSURANCEID", true);
    AddDBEdit(details, "Description", r, "DESCRIPT", true);
    AddDBCheck(details, "Medicaid", r, "MEDICAID");
    AddDBCheck(details, "Medicare", r, "MEDICARE");
    AddDBCheck(details, "Self Pay", r, "SELFPAY");
    AddDBEdit(details, "Billing Contact", r, "BILLINGCONTACT");
    AddDBEdit(details, "Billing Phone", r, "BILLINGPHONE");
    AddDBCombo(details, "Default Filing Indicator", r, "FILINGCODE", FilingIndicators);
    AddDBCombo(details, "Provider ID Type", r, "PROVIDERIDTYPE",
               {{"Blue Cross Number", "1A"}, {"Blue Shield Number", "1B"}, {"Medicare Provider Number", "1C"},
                {"Medicaid Provider Number", "1D"}, {"UPIN", "1G"}, {"CHAMPUS Number", "1H"}, {"Custom", "ZZ"}},
               true);
    TComboItems groups;
    for (const char *g : {"Aetna", "Anthem", "Cigna", "Humana", "Medical Mutual", "Workers Comp", "UHC", "Other"})
        groups.push_back({g, g});
    AddDBCombo(details, "Group", r, "INSURANCEGROUP", groups);

    QFormLayout *address = group("Billing Address", 1, 0);
    AddDBEdit(address, QString(), r, "BILLINGADD1");
    AddDBEdit(address, QString(), r, "BILLINGADD2");
    AddDBEdit(address, "City", r, "BILLINGCITY");
    AddDBEdit(address, "State", r, "BILLINGSTATE");
    AddDBEdit(address, "Zip", r, "BILLINGZIP");
    AddDBEdit(address, "Country", r, "BILLINGCOUNTRY");

    QFormLayout *edi = group("EDI Payer Details", 0, 1);
    lblIDCode = LabelOf(edi, AddDBEdit(edi, "ID Code", r, "IDCODE", true));
    lblIDCodeQualifier = LabelOf(edi, AddDBCombo(edi, "ID Code Qualifier", r, "IDCODEQUALIFIER",
                                                 {{"Payer Identification", "PI"}, {"HCFA National Plan ID", "XV"}}, true));
    lblEntityIDCode = LabelOf(edi, AddDBCombo(edi, "Entity ID Code", r, "ENTITYIDCODE", {{"Payer", "PR"}}, true));
    lblEntityTypeQualifier =
        LabelOf(edi, AddDBCombo(edi, "Entity Type Qualifier", r, "ENTITYTYPEQUALIFIER", {{"Non Person Entity", "2"}}, true));
    AddDBCheck(edi, "Paper Claims Only", r, "PAPERONLY");
    AddDBCheck(edi, "Invoice Payer", r, "INVOICEPAYER");
    cbNoPayerID = new QCheckBox("No Payer ID", gbDetail);
    edi->addRow(QString(), cbNoPayerID);

    QFormLayout *bundling = group("Institutional Claim Bundling", 1, 1);
    AddDBCheck(bundling, "Bundle Drugs", r, "BUNDLEDRUGS");
    AddDBCheck(bundling, "Bundle Items", r, "BUNDLEITEMS");
    AddDBCheck(bundling, "Bundle Services", r, "BUNDLECPT");

    QFormLayout *pricing = group("Pricing Defaults", 2, 1);
    AddDBEdit(pricing, "Item Multiplier", r, "ITEMMULTIPLIER");
    AddDBEdit(pricing, "Item Minimum", r, "ITEMMIN");
    AddDBEdit(pricing, "Drug Multiplier", r, "DRUGMULTIPLIER");
    AddDBEdit(pricing, "Drug Minimum", r, "DRUGMIN");
    AddDBEdit(pricing, "Service Multiplier", r, "SERVICEMULTIPLIER");
    AddDBEdit(pricing, "Service Minimum", r, "SERVICEMIN");

    connect(cbNoPayerID, &QCheckBox::clicked, this, &TfmInsuranceDetail::cbNoPayerIDClick);

    r->SetCommandText("SELECT * FROM INSURANCE WHERE INSURANCEPK=:PK");
    r->SetUpdateTableName("INSURANCE");
    r->ParamByName("PK").SetAsInteger(AInsurancePK);
    r->Open();
    if (!r->IsEmpty()) {
        r->Edit();
        return;
    }
    r->Append();
    const std::pair<const char *, const char *> defaults[] = {
        {"ENTITYIDCODE", "PR"}, {"ENTITYTYPEQUALIFIER", "2"}, {"MEDICAID", "F"},   {"MEDICARE", "F"},
        {"BUNDLEITEMS", "T"},   {"BUNDLECPT", "F"},           {"BUNDLEDRUGS", "F"}, {"PAPERONLY", "F"},
        {"INVOICEPAYER", "F"},  {"SELFPAY", "F"}};
    for (const auto &[field, value] : defaults) r->FieldByName(field).SetAsString(value);
}

void TfmInsuranceDetail::cbNoPayerIDClick()
{
    const bool required = !cbNoPayerID->isChecked();
    for (QLabel *label : {lblIDCode, lblIDCodeQualifier, lblEntityIDCode, lblEntityTypeQualifier})
        SetLabelRequired(label, required);
}

int TfmInsuranceDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireFields(r, {{"INSURANCEID", "You must enter a Code."}, {"DESCRIPT", "You must enter a Description."}}, this))
        return -1;
    if (!cbNoPayerID->isChecked()) {
        if (!RequireFields(r,
                           {{"IDCODE", "You must enter an EDI ID Code."},
                            {"IDCODEQUALIFIER", "You must enter an ID Code Qualifier."},
                            {"ENTITYIDCODE", "You must enter an Entity ID Code."},
                            {"ENTITYTYPEQUALIFIER", "You must enter a Entity Type Qualifier."}},
                           this))
            return -1;
    } else {
        r.FieldByName("IDCODE").SetAsString("NO_ID");
        r.FieldByName("IDCODEQUALIFIER").SetAsString("PI");
        r.FieldByName("ENTITYIDCODE").SetAsString("PR");
        r.FieldByName("ENTITYTYPEQUALIFIER").SetAsString("2");
    }
    if (!RequireFields(r, {{"PROVIDERIDTYPE", "You must select a Provider ID Type."}}, this)) return -1;
    TField &key = r.FieldByName("INSURANCEPK");
    if (key.IsNull()) key.SetAsInteger(TNextPK::GetNextInsurancePK());
    const QString warning =
        CheckProviderIDType(r.FieldByName("MEDICAID").AsString(), r.FieldByName("MEDICARE").AsString(),
                            r.FieldByName("FILINGCODE").AsString(), r.FieldByName("PROVIDERIDTYPE").AsString());
    if (!warning.isEmpty() && MessageDlg(warning + "\nContinue?", mtConfirmation, mbYesNo, this) != mrYes) return -1;
    // The dialog closes with OK only once the payer is written.
    if (!ConfirmApplyUpdates(r)) return -1;
    FInsurancePK = key.AsInteger();
    return FInsurancePK;
}
