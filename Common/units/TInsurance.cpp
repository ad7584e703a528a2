#include "TInsurance.h"

namespace {

// The columns of INSURANCE in the order the row reader takes them.
QStringList SelectText()
{
    return SelectColumnLines("INSURANCE", {
        "InsurancePK", "InsuranceID", "BillingAdd1", "BillingAdd2", "BillingCity", "BillingZip",
        "BillingCountry", "Billingstate", "EntityIDCode", "BillingPhone", "EntityTypeQualifier", "IDCode",
        "IDCodeQualifier", "AdditionalName", "Medicare", "Medicaid", "BillingContact", "Descript", "FilingCode",
        "BundleDrugs", "BundleItems", "BundleCPT", "ItemMultiplier", "DrugMultiplier", "ServiceMultiplier",
        "ItemMin", "DrugMin", "ServiceMin", "PaperOnly", "InvoicePayer", "ProviderIDType", "SelfPay",
        "InsuranceGroup",
    }, false) << "FROM INSURANCE ";
}

} // namespace

void TClaimDefaults::ReadClaimDefaults(TColumnCursor &AColumns)
{
    FFilingCode = AColumns.Next().AsString();
    FBundleDrugs = AColumns.Next().AsString();
    FBundleItems = AColumns.Next().AsString();
    FBundleCPT = AColumns.Next().AsString();
    FItemMultiplier = AColumns.Next().AsFloat();
    FDrugMultiplier = AColumns.Next().AsFloat();
    FServiceMultiplier = AColumns.Next().AsFloat();
    FItemMin = AColumns.Next().AsFloat();
    FDrugMin = AColumns.Next().AsFloat();
    FServiceMin = AColumns.Next().AsFloat();
}

std::unique_ptr<TInsurance> TInsurance::Read(TSQLQuery &q)
{
    auto p = std::make_unique<TInsurance>();
    TColumnCursor c(q);
    p->FInsurancePK = c.Next().AsInteger();
    p->FInsuranceID = c.Next().AsString();
    p->FBillingAdd1 = c.Next().AsString();
    p->FBillingAdd2 = c.Next().AsString();
    p->FBillingCity = c.Next().AsString();
    p->FBillingZip = c.Next().AsString();
    p->FBillingCountry = c.Next().AsString();
    p->FBillingstate = c.Next().AsString();
    p->FEntityIDCode = c.Next().AsString();
    p->FBillingPhone = c.Next().AsString();
    p->FEntityTypeQualifier = c.Next().AsString();
    p->FIDCode = c.Next().AsString();
    p->FIDCodeQualifier = c.Next().AsString();
    p->FAdditionalName = c.Next().AsString();
    p->FMedicare = c.Next().AsString();
    p->FMedicaid = c.Next().AsString();
    p->FBillingContact = c.Next().AsString();
    p->FDescript = c.Next().AsString();
    p->ReadClaimDefaults(c);
    p->FPaperOnly = c.Next().AsString();
    p->FInvoicePayer = c.Next().AsString();
    p->FProviderIDType = c.Next().AsString();
    p->FSelfPay = c.Next().AsString();
    p->FInsuranceGroup = c.Next().AsString();
    return p;
}

void TInsurance::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateInsurance");
    call.Add("@InsurancePK", FInsurancePK)
        .Add("@InsuranceID", FInsuranceID, 10)
        .Add("@BillingAdd1", FBillingAdd1, 50)
        .Add("@BillingAdd2", FBillingAdd2, 50)
        .Add("@BillingCity", FBillingCity, 25)
        .Add("@BillingZip", FBillingZip, 10)
        .Add("@BillingCountry", FBillingCountry, 75)
        .Add("@Billingstate", FBillingstate, 2)
        .Add("@EntityIDCode", FEntityIDCode, 3)
        .Add("@BillingPhone", FBillingPhone, 20)
        .Add("@EntityTypeQualifier", FEntityTypeQualifier, 1)
        .Add("@IDCode", FIDCode, 80)
        .Add("@IDCodeQualifier", FIDCodeQualifier, 2)
        .Add("@AdditionalName", FAdditionalName, 60)
        .Add("@Medicare", FMedicare, 1)
        .Add("@Medicaid", FMedicaid, 1)
        .Add("@BillingContact", FBillingContact, 100)
        .Add("@Descript", FDescript, 50)
        .Add("@FilingCode", FFilingCode, 2)
        .Add("@BundleDrugs", FBundleDrugs, 1)
        .Add("@BundleItems", FBundleItems, 1)
        .Add("@BundleCPT", FBundleCPT, 1)
        .Add("@PaperOnly", FPaperOnly, 1)
        .Add("@InvoicePayer", FInvoicePayer, 1)
        .Add("@ProviderIDType", FProviderIDType, 2)
        .Add("@SelfPay", FSelfPay, 1)
        .Add("@InsuranceGroup", FInsuranceGroup, 25);
    FInsurancePK = call.Execute("@NextInsurancePK");
}

std::unique_ptr<TInsurance> TInsuranceList::GetSingleRecord(int AInsurancePK)
{
    return LoadSingle(SelectText() << "WHERE INSURANCE.InsurancePK = :PK", {{"PK", AInsurancePK}}, &TInsurance::Read);
}

std::unique_ptr<TInsuranceList> TInsuranceList::GetAll() { return LoadList<TInsuranceList>(SelectText(), {}, &TInsurance::Read); }
