#include "TInsurancePlan.h"

namespace {

QString TOrF(const QString &AFlag) { return AFlag == "T" ? "T" : "F"; }

} // namespace

TInsurancePlan::TInsurancePlan(const TInsurancePlan &AInsurancePlan)
{
    *this = AInsurancePlan;
    SetMedicare(AInsurancePlan.GetMedicare());
}

std::unique_ptr<TInsurancePlan> TInsurancePlan::Read(TSQLQuery &q)
{
    auto p = std::make_unique<TInsurancePlan>();
    TColumnCursor c(q);
    p->FInsurancePlanPK = c.Next().AsInteger();
    p->FInsurancePK = c.Next().AsInteger();
    p->FCode = c.Next().AsString();
    p->FDescript = c.Next().AsString();
    p->FIDCode = c.Next().AsString();
    p->FIDCodeQualifier = c.Next().AsString();
    p->FEntityIDCode = c.Next().AsString();
    p->FEntityTypeQualifier = c.Next().AsString();
    p->FAdd1 = c.Next().AsString();
    p->FAdd2 = c.Next().AsString();
    p->FCity = c.Next().AsString();
    p->FState = c.Next().AsString();
    p->FPostCode = c.Next().AsString();
    p->FCountry = c.Next().AsString();
    p->FPhone = c.Next().AsString();
    p->FContactPerson = c.Next().AsString();
    p->ReadClaimDefaults(c);
    p->FPaperOnly = c.Next().AsString();
    p->FProviderIDType = c.Next().AsString();
    p->FSelfPay = c.Next().AsString();
    p->FPlanNo = c.Next().AsString();
    p->FPayer = c.Next().AsString();
    p->SetMedicare(c.Next().AsString() == "T");
    return p;
}

void TInsurancePlan::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateInsurancePlan");
    call.Add("@InsurancePlanPK", FInsurancePlanPK)
        .Add("@InsurancePK", FInsurancePK)
        .Add("@Code", FCode, 10)
        .Add("@Descript", FDescript, 50)
        .Add("@IDCode", FIDCode, 80)
        .Add("@IDCodeQualifier", FIDCodeQualifier, 2)
        .Add("@EntityIDCode", FEntityIDCode, 3)
        .Add("@EntityTypeQualifier", FEntityTypeQualifier, 1)
        .Add("@Add1", FAdd1, 50)
        .Add("@Add2", FAdd2, 50)
        .Add("@City", FCity, 25)
        .Add("@State", FState, 2)
        .Add("@PostCode", FPostCode, 9)
        .Add("@Country", FCountry, 3)
        .Add("@Phone", FPhone, 25)
        .Add("@ContactPerson", FContactPerson, 100)
        .Add("@FilingCode", FFilingCode, 2)
        .Add("@BundleDrugs", FBundleDrugs, 1)
        .Add("@BundleItems", FBundleItems, 1)
        .Add("@BundleCPT", FBundleCPT, 1)
        .Add("@ItemMultiplier", CentsOrNull(FItemMultiplier))
        .Add("@DrugMultiplier", CentsOrNull(FDrugMultiplier))
        .Add("@ServiceMultiplier", CentsOrNull(FServiceMultiplier))
        .Add("@ItemMin", CentsOrNull(FItemMin))
        .Add("@DrugMin", CentsOrNull(FDrugMin))
        .Add("@ServiceMin", CentsOrNull(FServiceMin))
        .Add("@PaperOnly", TOrF(FPaperOnly), 1)
        .Add("@ProviderIDType", FProviderIDType, 2)
        .Add("@SelfPay", TOrF(FSelfPay), 1)
        .Add("@PlanNo", FPlanNo, 50);
    FInsurancePlanPK = call.Execute("@NextInsurancePlanPK");
}

std::unique_ptr<TInsurancePlan> TInsurancePlanList::Extract(int AInsurancePlanPK)
{
    return ExtractFirst([&](const TInsurancePlan &p) { return p.InsurancePlanPK() == AInsurancePlanPK; });
}

std::unique_ptr<TInsurancePlan> TInsurancePlanList::GetSingleRecord(int AInsurancePlanPK)
{
    QStringList sql = SelectColumnLines("INSURANCEPLAN", {
        "InsurancePlanPK", "InsurancePK", "Code", "Descript", "IDCode", "IDCodeQualifier", "EntityIDCode",
        "EntityTypeQualifier", "Add1", "Add2", "City", "State", "PostCode", "Country", "Phone", "ContactPerson",
        "FilingCode", "BundleDrugs", "BundleItems", "BundleCPT", "ItemMultiplier", "DrugMultiplier",
        "ServiceMultiplier", "ItemMin", "DrugMin", "ServiceMin", "PaperOnly", "ProviderIDType", "SelfPay",
        "PlanNo",
    }, true);
    sql << "INSURANCE.Descript Payer, " << "INSURANCE.Medicare PayerMedicare "
        << "FROM INSURANCEPLAN, INSURANCE "
        << "WHERE INSURANCEPLAN.InsurancePK = INSURANCE.InsurancePK "
        << "AND INSURANCEPLAN.InsurancePlanPK = :PK";
    return LoadSingle(sql, {{"PK", AInsurancePlanPK}}, &TInsurancePlan::Read);
}
