#include "THealthcareClaimLine.h"

const TDataColumns<THealthcareClaimLine> &THealthcareClaimLine::Columns()
{
    using L = THealthcareClaimLine;
    static const TDataColumns<L> columns = {
        {"HealthcareClaimLinePK", ftInteger, &L::FHealthcareClaimLinePK, TSendRule::KeyOrNull},
        {"RowVersion", ftInteger, &L::FRowVersion, TSendRule::KeyOrNull},
        {"HealthcareClaimPK", ftInteger, &L::FHealthcareClaimPK, TSendRule::KeyOrNull},
        {"HealthcareClaimLineNo", ftInteger, &L::FHealthcareClaimLineNo, TSendRule::KeyOrNull},
        {"RevenueCode", ftString, &L::FRevenueCode, TSendRule::TextOrNull, 48},
        {"Units", ftCurrency, &L::FUnits, TSendRule::AmountOrNull},
        {"TotalCharge", ftCurrency, &L::FTotalCharge, TSendRule::AmountOrNull},
        {"ProcedureIDQualifier", ftString, &L::FProcedureIDQualifier, TSendRule::TextOrNull, 3},
        {"ProcedureID", ftString, &L::FProcedureID, TSendRule::TextOrNull, 48},
        {"Modifier01", ftString, &L::FModifier01, TSendRule::TextOrNull, 48},
        {"Modifier02", ftString, &L::FModifier02, TSendRule::TextOrNull, 2},
        {"Modifier03", ftString, &L::FModifier03, TSendRule::TextOrNull, 2},
        {"Modifier04", ftString, &L::FModifier04, TSendRule::TextOrNull, 2},
        {"BasisOfMeasurement", ftString, &L::FBasisOfMeasurement, TSendRule::TextOrNull, 3},
        {"NonCoveredAmount", ftCurrency, &L::FNonCoveredAmount, TSendRule::AmountOrNull},
        {"FacilityCode", ftString, &L::FFacilityCode, TSendRule::TextOrNull, 3},
        {"DiagCodePinter", ftString, &L::FDiagCodePinter, TSendRule::TextOrNull, 15},
    };
    return columns;
}

void THealthcareClaimLine::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateHealthcareClaimLine");
    AddColumnParams(call, *this, Columns());
    FHealthcareClaimLinePK = call.Execute("@NextHealthcareClaimLinePK");
    FRowVersion = NextRowVersion(FRowVersion);
}

std::unique_ptr<THealthcareClaimLineList> THealthcareClaimLineList::GetAllForClaim(int AHealthcareClaimPK)
{
    return LoadList<THealthcareClaimLineList>(SelectColumns("HealthcareClaimLine", THealthcareClaimLine::Columns())
                                                  << "Where HealthcareClaimLine.HealthcareClaimPK = :HealthcareClaimPK",
                                              {{"HealthcareClaimPK", AHealthcareClaimPK}},
                                              &ReadObject<THealthcareClaimLine>);
}
