#include "TReferral.h"

const TDataColumns<TReferral> &TReferral::Columns()
{
    using R = TReferral;
    // The own key goes as held, also the 0 of a new referral (the procedure inserts for it).
    static const TDataColumns<R> columns = {
        {"ReferralPK", ftInteger, &R::FReferralPK, TSendRule::Value},
        {"RowVersion", ftInteger, &R::FRowVersion, TSendRule::KeyOrNull},
        {"InsurancePK", ftInteger, &R::FInsurancePK, TSendRule::KeyOrNull},
        {"PatientPK", ftInteger, &R::FPatientPK, TSendRule::KeyOrNull},
        {"ProviderPK", ftInteger, &R::FProviderPK, TSendRule::KeyOrNull},
        {"ReferralDate", ftDateTime, &R::FReferralDate, TSendRule::DateOrNull},
        {"ReferralType", ftString, &R::FReferralType, TSendRule::TextOrNull, 3},
        {"ReferralNumber", ftString, &R::FReferralNumber, TSendRule::TextOrNull, 30},
    };
    return columns;
}

void TReferral::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateReferral");
    AddColumnParams(call, *this, Columns());
    FReferralPK = call.Execute("@NextReferralPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

std::unique_ptr<TReferral> TReferralList::GetSingleRecord(int AReferralPK)
{
    return LoadSingle(SelectColumns("Referral", TReferral::Columns()) << "Where Referral.ReferralPK = :ReferralPK",
                      {{"ReferralPK", AReferralPK}}, &ReadObject<TReferral>);
}
