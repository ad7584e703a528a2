#pragma once
// An insurance plan (table INSURANCEPLAN) of one payer, with its payer's name and Medicare flag joined in.
// Flags are "T"/"F".

#include "TInsurance.h"

#include <QString>
#include <memory>

class TInsurancePlan : public TClaimDefaults
{
public:
    TInsurancePlan() = default;
    TInsurancePlan(const TInsurancePlan &AInsurancePlan);   // the Medicare text normalised to "T" or "F"
    TInsurancePlan &operator=(const TInsurancePlan &) = default;

    DATA_PROPERTY(int, InsurancePlanPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, InsurancePK);
    DATA_PROPERTY(QString, Code);
    DATA_PROPERTY(QString, Descript);
    DATA_PROPERTY(QString, IDCode);
    DATA_PROPERTY(QString, IDCodeQualifier);
    DATA_PROPERTY(QString, EntityIDCode);
    DATA_PROPERTY(QString, EntityTypeQualifier);
    DATA_PROPERTY(QString, Add1);
    DATA_PROPERTY(QString, Add2);
    DATA_PROPERTY(QString, City);
    DATA_PROPERTY(QString, State);
    DATA_PROPERTY(QString, PostCode);
    DATA_PROPERTY(QString, Country);
    DATA_PROPERTY(QString, Phone);
    DATA_PROPERTY(QString, ContactPerson);
    DATA_PROPERTY(QString, PaperOnly);
    DATA_PROPERTY(QString, ProviderIDType);
    DATA_PROPERTY(QString, SelfPay);
    DATA_PROPERTY(QString, PlanNo);

    // The payer's name and Medicare flag: read with the plan, never saved.
    DATA_PROPERTY(QString, Payer);

public:
    bool Medicare() const { return GetMedicare(); }
    bool GetMedicare() const { return FMedicare == "T"; }
    void SetMedicare(bool Value) { FMedicare = Value ? "T" : "F"; }

    // Writes the plan and takes the key that comes back.
    void Save();
    // The 30 columns of INSURANCEPLAN and the payer's two: select list, row reader and save parameters.
    static const TDataColumns<TInsurancePlan> &Columns();

private:
    QString FMedicare;
};

class TInsurancePlanList : public TObjectList<TInsurancePlan>
{
public:
    TInsurancePlan *GetInsurancePlan(int AIndex) const { return Get(AIndex); }
    // Takes the first plan with that key out of the list and hands it to the caller; null when none has it.
    std::unique_ptr<TInsurancePlan> Extract(int AInsurancePlanPK);

    // The plan with its payer's name and Medicare flag; null when absent or when its payer row is missing.
    static std::unique_ptr<TInsurancePlan> GetSingleRecord(int AInsurancePlanPK);
};
