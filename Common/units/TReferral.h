#pragma once
// A row of Referral: a referral or prior-authorisation number that a payer or referring provider issued for a
// patient, with its kind ("9F" referral, "G1" prior authorisation), date, payer and referring provider.
//
//   auto referral = TReferralList::GetSingleRecord(pk);   // null when there is none

#include "DataObjects.h"

#include <memory>

class TReferral
{
public:
    // Writes every property through dbo.Demographics_UpdateReferral; the key changes only on success.
    void Save();

    DATA_PROPERTY(int, ReferralPK, 0);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, InsurancePK, 0);
    DATA_PROPERTY(int, PatientPK, 0);
    DATA_PROPERTY(int, ProviderPK, 0);
    DATA_PROPERTY(TDateTime, ReferralDate, UnsetDate);
    DATA_PROPERTY(QString, ReferralType);
    DATA_PROPERTY(QString, ReferralNumber);

public:
    // Select list, row reader and save parameters, in their one order.
    static const TDataColumns<TReferral> &Columns();
};

class TReferralList : public TObjectList<TReferral>
{
public:
    TReferral *GetReferral(int AIndex) const { return Get(AIndex); }
    // The referral of that key as a new object; null when there is none.
    static std::unique_ptr<TReferral> GetSingleRecord(int AReferralPK);
};
