#pragma once
// One service line of a 5010 claim, a row of HealthcareClaimLine tied to its claim by HealthcareClaimPK.
//
//   auto lines = THealthcareClaimLineList::GetAllForClaim(claim.HealthcareClaimPK());   // null when none
//   if (!lines) lines = std::make_unique<THealthcareClaimLineList>();

#include "DataObjects.h"

#include <memory>

class THealthcareClaimLine
{
public:
    // Writes every property through dbo.Demographics_UpdateHealthcareClaimLine; the key changes only on success.
    void Save();

    DATA_PROPERTY(int, HealthcareClaimLinePK, 0);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, HealthcareClaimPK, 0);
    DATA_PROPERTY(int, HealthcareClaimLineNo, 0);
    DATA_PROPERTY(QString, RevenueCode);
    DATA_PROPERTY(double, Units, 0.0);
    DATA_PROPERTY(double, TotalCharge, 0.0);
    DATA_PROPERTY(QString, ProcedureIDQualifier);
    DATA_PROPERTY(QString, ProcedureID);
    DATA_PROPERTY(QString, Modifier01);
    DATA_PROPERTY(QString, Modifier02);
    DATA_PROPERTY(QString, Modifier03);
    DATA_PROPERTY(QString, Modifier04);
    DATA_PROPERTY(QString, BasisOfMeasurement);
    DATA_PROPERTY(double, NonCoveredAmount, 0.0);
    DATA_PROPERTY(QString, FacilityCode);
    DATA_PROPERTY(QString, DiagCodePinter);

public:
    // Select list, row reader and save parameters, in their one order.
    static const TDataColumns<THealthcareClaimLine> &Columns();
};

class THealthcareClaimLineList : public TObjectList<THealthcareClaimLine>
{
public:
    THealthcareClaimLine *GetHealthcareClaimLine(int AIndex) const { return Get(AIndex); }
    // Every line of the claim in a new list; null when the claim has none.
    static std::unique_ptr<THealthcareClaimLineList> GetAllForClaim(int AHealthcareClaimPK);
};
