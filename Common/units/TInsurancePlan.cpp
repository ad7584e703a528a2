#include "TInsurancePlan.h"

TInsurancePlan::TInsurancePlan(const TInsurancePlan &AInsurancePlan)
{
    *this = AInsurancePlan;
    SetMedicare(AInsurancePlan.GetMedicare());
}

const TDataColumns<TInsurancePlan> &TInsurancePlan::Columns()
{
    using P = TInsurancePlan;
    // PaperOnly and SelfPay are sent as "T" when they hold "T", else as "F".
    static const auto flag = [](const QString &AFlag) { return TValue(AFlag == "T" ? "T" : "F"); };
    static const TDataColumns<P> columns = [] {
        TDataColumns<P> c = {
            {"InsurancePlanPK", ftInteger, &P::FInsurancePlanPK},
            {"RowVersion", ftInteger, &P::FRowVersion, TSendRule::KeyOrNull},
            {"InsurancePK", ftInteger, &P::FInsurancePK},
            {"Code", ftString, &P::FCode, TSendRule::Value, 10},
            {"Descript", ftString, &P::FDescript, TSendRule::Value, 50},
            {"IDCode", ftString, &P::FIDCode, TSendRule::Value, 80},
            {"IDCodeQualifier", ftString, &P::FIDCodeQualifier, TSendRule::Value, 2},
            {"EntityIDCode", ftString, &P::FEntityIDCode, TSendRule::Value, 3},
            {"EntityTypeQualifier", ftString, &P::FEntityTypeQualifier, TSendRule::Value, 1},
            {"Add1", ftString, &P::FAdd1, TSendRule::Value, 50},
            {"Add2", ftString, &P::FAdd2, TSendRule::Value, 50},
            {"City", ftString, &P::FCity, TSendRule::Value, 25},
            {"State", ftString, &P::FState, TSendRule::Value, 2},
            {"PostCode", ftString, &P::FPostCode, TSendRule::Value, 9},
            {"Country", ftString, &P::FCountry, TSendRule::Value, 3},
            {"Phone", ftString, &P::FPhone, TSendRule::Value, 25},
            {"ContactPerson", ftString, &P::FContactPerson, TSendRule::Value, 100},
        };
        const TDataColumns<P> defaults = ClaimDefaultColumns<P>(TSendRule::CentsOrNull);
        c.insert(c.end(), defaults.begin(), defaults.end());
        c.insert(c.end(), {
            {.Name = "PaperOnly", .Type = ftString, .Field = &P::FPaperOnly, .Width = 1,
             .Send = [](const P &p) { return flag(p.FPaperOnly); }},
            {"ProviderIDType", ftString, &P::FProviderIDType, TSendRule::Value, 2},
            {.Name = "SelfPay", .Type = ftString, .Field = &P::FSelfPay, .Width = 1,
             .Send = [](const P &p) { return flag(p.FSelfPay); }},
            {"PlanNo", ftString, &P::FPlanNo, TSendRule::Value, 50},
            JoinedColumn("INSURANCE.Descript", "Payer", &P::FPayer, ftString),
            JoinedColumn("INSURANCE.Medicare", "PayerMedicare", &P::FMedicare, ftString),
        });
        return c;
    }();
    return columns;
}

void TInsurancePlan::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateInsurancePlan");
    AddColumnParams(call, *this, Columns());
    FInsurancePlanPK = call.Execute("@NextInsurancePlanPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

std::unique_ptr<TInsurancePlan> TInsurancePlanList::Extract(int AInsurancePlanPK)
{
    return ExtractFirst([&](const TInsurancePlan &p) { return p.InsurancePlanPK() == AInsurancePlanPK; });
}

std::unique_ptr<TInsurancePlan> TInsurancePlanList::GetSingleRecord(int AInsurancePlanPK)
{
    QStringList sql = SelectList("INSURANCEPLAN", TInsurancePlan::Columns());
    sql << "FROM INSURANCEPLAN, INSURANCE "
        << "WHERE INSURANCEPLAN.InsurancePK = INSURANCE.InsurancePK "
        << "AND INSURANCEPLAN.InsurancePlanPK = :PK";
    return LoadSingle(sql, {{"PK", AInsurancePlanPK}}, &ReadObject<TInsurancePlan>);
}
