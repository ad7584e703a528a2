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

    int InsurancePlanPK() const { return FInsurancePlanPK; }
    void SetInsurancePlanPK(int Value) { FInsurancePlanPK = Value; }
    int InsurancePK() const { return FInsurancePK; }
    void SetInsurancePK(int Value) { FInsurancePK = Value; }
    QString Code() const { return FCode; }
    void SetCode(const QString &Value) { FCode = Value; }
    QString Descript() const { return FDescript; }
    void SetDescript(const QString &Value) { FDescript = Value; }
    QString IDCode() const { return FIDCode; }
    void SetIDCode(const QString &Value) { FIDCode = Value; }
    QString IDCodeQualifier() const { return FIDCodeQualifier; }
    void SetIDCodeQualifier(const QString &Value) { FIDCodeQualifier = Value; }
    QString EntityIDCode() const { return FEntityIDCode; }
    void SetEntityIDCode(const QString &Value) { FEntityIDCode = Value; }
    QString EntityTypeQualifier() const { return FEntityTypeQualifier; }
    void SetEntityTypeQualifier(const QString &Value) { FEntityTypeQualifier = Value; }
    QString Add1() const { return FAdd1; }
    void SetAdd1(const QString &Value) { FAdd1 = Value; }
    QString Add2() const { return FAdd2; }
    void SetAdd2(const QString &Value) { FAdd2 = Value; }
    QString City() const { return FCity; }
    void SetCity(const QString &Value) { FCity = Value; }
    QString State() const { return FState; }
    void SetState(const QString &Value) { FState = Value; }
    QString PostCode() const { return FPostCode; }
    void SetPostCode(const QString &Value) { FPostCode = Value; }
    QString Country() const { return FCountry; }
    void SetCountry(const QString &Value) { FCountry = Value; }
    QString Phone() const { return FPhone; }
    void SetPhone(const QString &Value) { FPhone = Value; }
    QString ContactPerson() const { return FContactPerson; }
    void SetContactPerson(const QString &Value) { FContactPerson = Value; }
    QString PaperOnly() const { return FPaperOnly; }
    void SetPaperOnly(const QString &Value) { FPaperOnly = Value; }
    QString ProviderIDType() const { return FProviderIDType; }
    void SetProviderIDType(const QString &Value) { FProviderIDType = Value; }
    QString SelfPay() const { return FSelfPay; }
    void SetSelfPay(const QString &Value) { FSelfPay = Value; }
    QString PlanNo() const { return FPlanNo; }
    void SetPlanNo(const QString &Value) { FPlanNo = Value; }

    // The payer's name and Medicare flag: read with the plan, never saved.
    QString Payer() const { return FPayer; }
    void SetPayer(const QString &Value) { FPayer = Value; }
    bool Medicare() const { return GetMedicare(); }
    bool GetMedicare() const { return FMedicare == "T"; }
    void SetMedicare(bool Value) { FMedicare = Value ? "T" : "F"; }

    // Writes the plan and takes the key that comes back.
    void Save();

private:
    friend class TInsurancePlanList;
    static std::unique_ptr<TInsurancePlan> Read(TSQLQuery &q);

    int FInsurancePlanPK = 0;
    int FInsurancePK = 0;
    QString FCode;
    QString FDescript;
    QString FIDCode;
    QString FIDCodeQualifier;
    QString FEntityIDCode;
    QString FEntityTypeQualifier;
    QString FAdd1;
    QString FAdd2;
    QString FCity;
    QString FState;
    QString FPostCode;
    QString FCountry;
    QString FPhone;
    QString FContactPerson;
    QString FPaperOnly;
    QString FProviderIDType;
    QString FSelfPay;
    QString FPlanNo;
    QString FPayer;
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
