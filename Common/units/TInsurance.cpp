#include "TInsurance.h"

namespace {

QStringList SelectText() { return SelectColumns("INSURANCE", TInsurance::Columns()); }

} // namespace

const TDataColumns<TInsurance> &TInsurance::Columns()
{
    using I = TInsurance;
    // Every text is sent as held (an empty one as empty text); the six pricing defaults are not sent.
    static const TDataColumns<I> columns = [] {
        TDataColumns<I> c = {
            {"InsurancePK", ftInteger, &I::FInsurancePK},
            {"RowVersion", ftInteger, &I::FRowVersion, TSendRule::KeyOrNull},
            {"InsuranceID", ftString, &I::FInsuranceID, TSendRule::Value, 10},
            {"BillingAdd1", ftString, &I::FBillingAdd1, TSendRule::Value, 50},
            {"BillingAdd2", ftString, &I::FBillingAdd2, TSendRule::Value, 50},
            {"BillingCity", ftString, &I::FBillingCity, TSendRule::Value, 25},
            {"BillingZip", ftString, &I::FBillingZip, TSendRule::Value, 10},
            {"BillingCountry", ftString, &I::FBillingCountry, TSendRule::Value, 75},
            {"Billingstate", ftString, &I::FBillingstate, TSendRule::Value, 2},
            {"EntityIDCode", ftString, &I::FEntityIDCode, TSendRule::Value, 3},
            {"BillingPhone", ftString, &I::FBillingPhone, TSendRule::Value, 20},
            {"EntityTypeQualifier", ftString, &I::FEntityTypeQualifier, TSendRule::Value, 1},
            {"IDCode", ftString, &I::FIDCode, TSendRule::Value, 80},
            {"IDCodeQualifier", ftString, &I::FIDCodeQualifier, TSendRule::Value, 2},
            {"AdditionalName", ftString, &I::FAdditionalName, TSendRule::Value, 60},
            {"Medicare", ftString, &I::FMedicare, TSendRule::Value, 1},
            {"Medicaid", ftString, &I::FMedicaid, TSendRule::Value, 1},
            {"BillingContact", ftString, &I::FBillingContact, TSendRule::Value, 100},
            {"Descript", ftString, &I::FDescript, TSendRule::Value, 50},
        };
        const TDataColumns<I> defaults = ClaimDefaultColumns<I>(TSendRule::NotSent);
        c.insert(c.end(), defaults.begin(), defaults.end());
        c.insert(c.end(), {
            {"PaperOnly", ftString, &I::FPaperOnly, TSendRule::Value, 1},
            {"InvoicePayer", ftString, &I::FInvoicePayer, TSendRule::Value, 1},
            {"ProviderIDType", ftString, &I::FProviderIDType, TSendRule::Value, 2},
            {"SelfPay", ftString, &I::FSelfPay, TSendRule::Value, 1},
            {"InsuranceGroup", ftString, &I::FInsuranceGroup, TSendRule::Value, 25},
        });
        return c;
    }();
    return columns;
}

void TInsurance::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateInsurance");
    AddColumnParams(call, *this, Columns());
    FInsurancePK = call.Execute("@NextInsurancePK");
    FRowVersion = NextRowVersion(FRowVersion);
}

std::unique_ptr<TInsurance> TInsuranceList::GetSingleRecord(int AInsurancePK)
{
    return LoadSingle(SelectText() << "WHERE INSURANCE.InsurancePK = :PK", {{"PK", AInsurancePK}},
                      &ReadObject<TInsurance>);
}

std::unique_ptr<TInsuranceList> TInsuranceList::GetAll()
{
    return LoadList<TInsuranceList>(SelectText(), {}, &ReadObject<TInsurance>);
}
