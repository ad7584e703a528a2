#include "TfmInsurancePlanDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "DetailControls.h"
#include "FormRoutines.h"
#include "Dialogs.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TfmInsuranceDetail.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <map>
#include <optional>
#include <vector>

namespace {

// Plan column <- payer column.
const std::pair<const char *, const char *> PayerDefaults[] = {
    {"IDCODE", "IDCODE"},
    {"IDCODEQUALIFIER", "IDCODEQUALIFIER"},
    {"ENTITYIDCODE", "ENTITYIDCODE"},
    {"ENTITYTYPEQUALIFIER", "ENTITYTYPEQUALIFIER"},
    {"BUNDLEDRUGS", "BUNDLEDRUGS"},
    {"BUNDLEITEMS", "BUNDLEITEMS"},
    {"BUNDLECPT", "BUNDLECPT"},
    {"ADD1", "BILLINGADD1"},
    {"ADD2", "BILLINGADD2"},
    {"CITY", "BILLINGCITY"},
    {"STATE", "BILLINGSTATE"},
    {"POSTCODE", "BILLINGZIP"},
    {"COUNTRY", "BILLINGCOUNTRY"},
    {"PHONE", "BILLINGPHONE"},
    {"CONTACTPERSON", "BILLINGCONTACT"},
    {"FILINGCODE", "FILINGCODE"},
    {"ITEMMULTIPLIER", "ITEMMULTIPLIER"},
    {"ITEMMIN", "ITEMMIN"},
    {"DRUGMULTIPLIER", "DRUGMULTIPLIER"},
    {"DRUGMIN", "DRUGMIN"},
    {"SERVICEMULTIPLIER", "SERVICEMULTIPLIER"},
    {"SERVICEMIN", "SERVICEMIN"},
    {"PAPERONLY", "PAPERONLY"},
};

// A decimal column of the plan as money; none when NULL.
std::optional<Currency> PlanAmount(const TSQLQuery &APlan, const QString &AColumn)
{
    const TField &f = APlan.FieldByName(AColumn);
    if (f.IsNull()) return std::nullopt;
    return Currency::FromDouble(f.AsFloat());
}

} // namespace

Currency PlanPrice(Currency ABaseFee, Currency AMultiplier)
{
    // Both in ten-thousandths: the product is in units of 1e-8, a cent is 1e6 of them.
    const __int128 product = __int128(ABaseFee.Raw()) * AMultiplier.Raw();
    const __int128 cent = 1000000;
    __int128 cents = product / cent;
    const __int128 rest = product % cent;
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > cent || (twice == cent && (cents % 2) != 0)) cents += product < 0 ? -1 : 1;
    return Currency::FromRaw(int64_t(cents * 100));
}

int AddPlanPrices(int APlanPK)
{
    TSQLConnection &conn = *MainConnection;
    TSQLQuery plan(conn);
    plan.SetSQL("SELECT * FROM INSURANCEPLAN WHERE INSURANCEPLANPK=:PK");
    plan.ParamByName("PK").SetAsInteger(APlanPK);
    plan.Open();
    if (plan.IsEmpty()) return 0;
    struct TKind
    {
        std::optional<Currency> Multiplier, Minimum;
    };
    const auto kind = [&](const char *AMultiplier, const char *AMinimum) {
        return TKind{PlanAmount(plan, AMultiplier), PlanAmount(plan, AMinimum)};
    };
    const std::map<int, TKind> kinds = {{1, kind("SERVICEMULTIPLIER", "SERVICEMIN")},
                                        {5, kind("DRUGMULTIPLIER", "DRUGMIN")},
                                        {6, kind("ITEMMULTIPLIER", "ITEMMIN")}};
    plan.Close();

    // The items are read in full first: the price statements below run on the same connection.
    struct TItem
    {
        int Key, Kind;
        Currency BaseFee;
        std::optional<Currency> MinuteCharge;
        TValue Increment;
    };
    std::vector<TItem> items;
    {
        TSQLQuery q(conn);
        q.SetSQL("SELECT ITEM.ITEMPK ITEMPK, ITEM.BASEFEE BASEFEE, ITEM.MINUTECHARGE MINUTECHARGE, ITEM.INCREMENT "
                 "INCREMENT, ITEM.CODESETPK CODESETPK, CODESET.CODETYPEPK CODETYPEPK, CODETYPE.USEDFOR USEDFOR FROM "
                 "ITEM, CODESET, CODETYPE WHERE ITEM.CODESETPK=CODESET.CODESETPK AND "
                 "CODESET.CODETYPEPK=CODETYPE.CODETYPEPK");
        for (q.Open(); !q.Eof(); q.Next()) {
            const TField &minute = q.FieldByName("MINUTECHARGE");
            const TField &increment = q.FieldByName("INCREMENT");
            items.push_back({q.FieldByName("ITEMPK").AsInteger(), q.FieldByName("USEDFOR").AsInteger(),
                             q.FieldByName("BASEFEE").AsCurrency(),
                             minute.IsNull() ? std::nullopt : std::optional<Currency>(minute.AsCurrency()),
                             increment.IsNull() ? NullValue(ftInteger) : TValue(increment.AsInteger())});
        }
    }
    int written = 0;
    // All prices or none should the connection fail; a single refused price is skipped.
    TDBTransaction all(conn);
    for (const TItem &item : items) {
        const auto k = kinds.find(item.Kind);
        if (k == kinds.end() || !k->second.Multiplier || !k->second.Minimum) continue;
        const TParamValues keys = {{"ITEMPK", item.Key}, {"INSURANCEPLANPK", APlanPK}};
        const int existing =
            conn.ExecScalar("SELECT COUNT(*) FROM INSURANCEITEM WHERE ITEMPK=:ITEMPK AND INSURANCEPLANPK=:INSURANCEPLANPK",
                            keys)
                .toInt();
        if (existing >= 2) continue;
        Currency price = PlanPrice(item.BaseFee, *k->second.Multiplier);
        if (price < *k->second.Minimum) price = *k->second.Minimum;
        TParamValues values = keys;
        values.push_back({"CUSTOMARY", price});
        values.push_back({"NOTIFICATION", "F"});
        const bool byMinute = item.MinuteCharge.has_value();
        if (byMinute) {
            values.push_back({"MINUTECHARGE", PlanPrice(*item.MinuteCharge, *k->second.Multiplier)});
            values.push_back({"INCREMENT", item.Increment});
        }
        try {
            TDBTransaction one(conn);
            if (existing == 1)
                conn.ExecSQL(QString("UPDATE INSURANCEITEM SET CUSTOMARY=:CUSTOMARY, NOTIFICATION=:NOTIFICATION%1 "
                                     "WHERE ITEMPK=:ITEMPK AND INSURANCEPLANPK=:INSURANCEPLANPK")
                                 .arg(byMinute ? ", MINUTECHARGE=:MINUTECHARGE, INCREMENT=:INCREMENT" : ""),
                             values);
            else
                conn.ExecSQL(QString("INSERT INTO INSURANCEITEM (ITEMPK, INSURANCEPLANPK, CUSTOMARY, NOTIFICATION%1) "
                                     "VALUES (:ITEMPK, :INSURANCEPLANPK, :CUSTOMARY, :NOTIFICATION%2)")
                                 .arg(byMinute ? ", MINUTECHARGE, INCREMENT" : "", byMinute ? ", :MINUTECHARGE, :INCREMENT" : ""),
                             values);
            one.Commit();
            ++written;
        } catch (const EDatabaseError &) {
            // refused: neither reported nor retried
        }
    }
    all.Commit();
    return written;
}

TfmInsurancePlanDetail::TfmInsurancePlanDetail(QWidget *AOwner, int APlanPK, int AInsurancePK)
    : TfmBaseDetailForm(AOwner, APlanPK), iPlanPK(APlanPK), iInsurancePK(AInsurancePK)
{
    setWindowTitle("Insurance Plan Detail");
    gbDetail->setTitle("Detail");
    TClientDataSet *r = cdsRecord;
    cdsInsurance = new TClientDataSet(MainConnection, this);
    cdsInsurance->SetCommandText("SELECT * FROM INSURANCE ORDER BY DESCRIPT");
    cdsInsurance->Open();

    auto *grid = new QGridLayout(gbDetail);
    auto *left = new QFormLayout;
    grid->addLayout(left, 0, 0, 3, 1);
    AddDBEdit(left, "Code", r, "CODE", true);
    AddDBEdit(left, "Description", r, "DESCRIPT", true);
    AddDBEdit(left, "Plan #", r, "PLANNO");
    lcbInsurance = new TDBLookupComboBox(gbDetail);
    lcbInsurance->SetListSource(cdsInsurance, "INSURANCEPK", "DESCRIPT");
    lcbInsurance->Bind(r, "INSURANCEPK");
    left->addRow(FieldLabel("Insurance Co", false, gbDetail), lcbInsurance);
    AddDBEdit(left, "Billing ID Code", r, "IDCODE", true);
    // Its value comes from the payer.
    AddDBCombo(left, "ID Code Qualifier", r, "IDCODEQUALIFIER", {{"PI", "PI"}, {"XV", "XV"}}, true);
    AddDBCombo(left, "Entity ID Code", r, "ENTITYIDCODE", {{"Payer", "PR"}}, true);
    AddDBCombo(left, "Entity Type Qualifier", r, "ENTITYTYPEQUALIFIER", {{"Non Person Entity", "2"}}, true);
    AddDBEdit(left, "Phone", r, "PHONE");
    AddDBEdit(left, "Contact Person", r, "CONTACTPERSON");
    AddDBCombo(left, "Default Filing Indicator", r, "FILINGCODE", FilingIndicators);
    AddDBCheck(left, "Paper Claims Only", r, "PAPERONLY");
    const auto group = [&](const QString &caption, int row) {
        auto *box = new QGroupBox(caption, gbDetail);
        grid->addWidget(box, row, 1);
        return new QFormLayout(box);
    };
    QFormLayout *address = group("Address", 0);
    AddDBEdit(address, QString(), r, "ADD1");
    AddDBEdit(address, QString(), r, "ADD2");
    AddDBEdit(address, "City", r, "CITY");
    AddDBEdit(address, "State", r, "STATE");
    AddDBEdit(address, "Postal/Zip Code", r, "POSTCODE");
    AddDBEdit(address, "Country", r, "COUNTRY");
    QFormLayout *bundling = group("Institutional Claim Bundling", 1);
    AddDBCheck(bundling, "Bundle Drugs", r, "BUNDLEDRUGS");
    AddDBCheck(bundling, "Bundle Items", r, "BUNDLEITEMS");
    AddDBCheck(bundling, "Bundle Services", r, "BUNDLECPT");
    QFormLayout *pricing = group("Pricing Defaults", 2);
    AddDBEdit(pricing, "Item Multiplier", r, "ITEMMULTIPLIER");
    AddDBEdit(pricing, "Item Minimum", r, "ITEMMIN");
    AddDBEdit(pricing, "Drug Multiplier", r, "DRUGMULTIPLIER");
    AddDBEdit(pricing, "Drug Minimum", r, "DRUGMIN");
    AddDBEdit(pricing, "Service Multiplier", r, "SERVICEMULTIPLIER");
    AddDBEdit(pricing, "Service Minimum", r, "SERVICEMIN");

    r->SetCommandText("SELECT * FROM INSURANCEPLAN WHERE INSURANCEPLANPK=:INSURANCEPLANPK");
    r->SetUpdateTableName("INSURANCEPLAN");
    r->ParamByName("INSURANCEPLANPK").SetAsInteger(iPlanPK);
    r->Open();
    // Choosing the plan's payer brings that payer's defaults.
    connect(r, &TClientDataSet::FieldChanged, this, [this](int AField) {
        if (!FLoading && cdsRecord->Fields(AField).FieldName().compare("INSURANCEPK", Qt::CaseInsensitive) == 0)
            RunGuarded([this] { TakePayerDefaults(); });
    });
    if (!r->IsEmpty()) {
        r->Edit();
        return;
    }
    r->Append();
    r->FieldByName("INSURANCEPK").SetAsInteger(iInsurancePK);
}

void TfmInsurancePlanDetail::TakePayerDefaults()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() != dsEdit && r.State() != dsInsert) return;
    if (!cdsInsurance->Locate("INSURANCEPK", TValue(r.FieldByName("INSURANCEPK").AsInteger()))) return;
    FLoading = true;
    for (const auto &[planColumn, payerColumn] : PayerDefaults) {
        TField &target = r.FieldByName(planColumn);
        const TField &source = cdsInsurance->FieldByName(payerColumn);
        if (source.IsNull()) target.Clear();
        else if (target.DataType() == ftString && target.Size() > 0) target.SetAsString(source.AsString().left(target.Size()));
        else target.SetValue(source.Value());
    }
    FLoading = false;
}

int TfmInsurancePlanDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireTexts(r,
                      {{"CODE", "You must enter a Code."},
                       {"DESCRIPT", "You must enter a Description."},
                       {"IDCODE", "You must enter a Billing ID Code."},
                       {"IDCODEQUALIFIER", "You must select an ID Code Qualifier."},
                       {"ENTITYIDCODE", "You must select an Entity ID Code."},
                       {"ENTITYTYPEQUALIFIER", "You must select an Entity Type Qualifier."}},
                      this))
        return -1;
    TField &key = r.FieldByName("INSURANCEPLANPK");
    if (key.IsNull()) key.SetAsInteger(TNextPK::GetNextInsurancePlanPK());
    if (!ConfirmApplyUpdates(r)) return -1;
    bContinue = true;
    iPlanPK = key.AsInteger();
    if (MessageDlg("Add prices for plan?", mtConfirmation, mbYesNo, this) == mrYes) AddPlanPrices(iPlanPK);
    return iPlanPK;
}

bool EditInsurancePlan(int APlanPK, int AInsurancePK)
{
    TfmInsurancePlanDetail dialog(nullptr, APlanPK, AInsurancePK);
    return ShowModal(dialog) == mrOk && dialog.bContinue;
}
