#pragma once
// A payer (table INSURANCE): an insurance company or another party that pays claims, with the identifiers and
// addresses that claims print and transmit, the claim-bundling switches and pricing defaults. Flags are "T"/"F".

#include "DataObjects.h"

#include <QString>
#include <memory>

// The claim settings and pricing defaults that a payer and each of its plans carry: the default claim filing
// indicator, the bundling switches of institutional claims, and the multipliers and minimums of pricing.
class TClaimDefaults
{
public:
    QString FilingCode() const { return FFilingCode; }
    void SetFilingCode(const QString &Value) { FFilingCode = Value; }
    QString BundleDrugs() const { return FBundleDrugs; }
    void SetBundleDrugs(const QString &Value) { FBundleDrugs = Value; }
    QString BundleItems() const { return FBundleItems; }
    void SetBundleItems(const QString &Value) { FBundleItems = Value; }
    QString BundleCPT() const { return FBundleCPT; }
    void SetBundleCPT(const QString &Value) { FBundleCPT = Value; }
    double ItemMultiplier() const { return FItemMultiplier; }
    void SetItemMultiplier(double Value) { FItemMultiplier = Value; }
    double DrugMultiplier() const { return FDrugMultiplier; }
    void SetDrugMultiplier(double Value) { FDrugMultiplier = Value; }
    double ServiceMultiplier() const { return FServiceMultiplier; }
    void SetServiceMultiplier(double Value) { FServiceMultiplier = Value; }
    double ItemMin() const { return FItemMin; }
    void SetItemMin(double Value) { FItemMin = Value; }
    double DrugMin() const { return FDrugMin; }
    void SetDrugMin(double Value) { FDrugMin = Value; }
    double ServiceMin() const { return FServiceMin; }
    void SetServiceMin(double Value) { FServiceMin = Value; }

protected:
    // Reads the ten columns in the order above.
    void ReadClaimDefaults(TColumnCursor &AColumns);

    QString FFilingCode;
    QString FBundleDrugs;
    QString FBundleItems;
    QString FBundleCPT;
    double FItemMultiplier = 0.0;
    double FDrugMultiplier = 0.0;
    double FServiceMultiplier = 0.0;
    double FItemMin = 0.0;
    double FDrugMin = 0.0;
    double FServiceMin = 0.0;
};

class TInsurance : public TClaimDefaults
{
public:
    int InsurancePK() const { return FInsurancePK; }
    void SetInsurancePK(int Value) { FInsurancePK = Value; }
    QString InsuranceID() const { return FInsuranceID; }
    void SetInsuranceID(const QString &Value) { FInsuranceID = Value; }
    QString BillingAdd1() const { return FBillingAdd1; }
    void SetBillingAdd1(const QString &Value) { FBillingAdd1 = Value; }
    QString BillingAdd2() const { return FBillingAdd2; }
    void SetBillingAdd2(const QString &Value) { FBillingAdd2 = Value; }
    QString BillingCity() const { return FBillingCity; }
    void SetBillingCity(const QString &Value) { FBillingCity = Value; }
    QString BillingZip() const { return FBillingZip; }
    void SetBillingZip(const QString &Value) { FBillingZip = Value; }
    QString BillingCountry() const { return FBillingCountry; }
    void SetBillingCountry(const QString &Value) { FBillingCountry = Value; }
    QString Billingstate() const { return FBillingstate; }
    void SetBillingstate(const QString &Value) { FBillingstate = Value; }
    QString EntityIDCode() const { return FEntityIDCode; }
    void SetEntityIDCode(const QString &Value) { FEntityIDCode = Value; }
    QString BillingPhone() const { return FBillingPhone; }
    void SetBillingPhone(const QString &Value) { FBillingPhone = Value; }
    QString EntityTypeQualifier() const { return FEntityTypeQualifier; }
    void SetEntityTypeQualifier(const QString &Value) { FEntityTypeQualifier = Value; }
    QString IDCode() const { return FIDCode; }
    void SetIDCode(const QString &Value) { FIDCode = Value; }
    QString IDCodeQualifier() const { return FIDCodeQualifier; }
    void SetIDCodeQualifier(const QString &Value) { FIDCodeQualifier = Value; }
    QString AdditionalName() const { return FAdditionalName; }
    void SetAdditionalName(const QString &Value) { FAdditionalName = Value; }
    QString Medicare() const { return FMedicare; }
    void SetMedicare(const QString &Value) { FMedicare = Value; }
    QString Medicaid() const { return FMedicaid; }
    void SetMedicaid(const QString &Value) { FMedicaid = Value; }
    QString BillingContact() const { return FBillingContact; }
    void SetBillingContact(const QString &Value) { FBillingContact = Value; }
    QString Descript() const { return FDescript; }
    void SetDescript(const QString &Value) { FDescript = Value; }
    QString PaperOnly() const { return FPaperOnly; }
    void SetPaperOnly(const QString &Value) { FPaperOnly = Value; }
    QString InvoicePayer() const { return FInvoicePayer; }
    void SetInvoicePayer(const QString &Value) { FInvoicePayer = Value; }
    QString ProviderIDType() const { return FProviderIDType; }
    void SetProviderIDType(const QString &Value) { FProviderIDType = Value; }
    QString SelfPay() const { return FSelfPay; }
    void SetSelfPay(const QString &Value) { FSelfPay = Value; }
    QString InsuranceGroup() const { return FInsuranceGroup; }
    void SetInsuranceGroup(const QString &Value) { FInsuranceGroup = Value; }

    // Writes the payer (every text as held; the six pricing defaults are not sent) and takes the key that
    // comes back.
    void Save();

private:
    friend class TInsuranceList;
    static std::unique_ptr<TInsurance> Read(TSQLQuery &q);

    int FInsurancePK = 0;
    QString FInsuranceID;
    QString FBillingAdd1;
    QString FBillingAdd2;
    QString FBillingCity;
    QString FBillingZip;
    QString FBillingCountry;
    QString FBillingstate;
    QString FEntityIDCode;
    QString FBillingPhone;
    QString FEntityTypeQualifier;
    QString FIDCode;
    QString FIDCodeQualifier;
    QString FAdditionalName;
    QString FMedicare;
    QString FMedicaid;
    QString FBillingContact;
    QString FDescript;
    QString FPaperOnly;
    QString FInvoicePayer;
    QString FProviderIDType;
    QString FSelfPay;
    QString FInsuranceGroup;
};

class TInsuranceList : public TObjectList<TInsurance>
{
public:
    TInsurance *GetInsurance(int AIndex) const { return Get(AIndex); }

    static std::unique_ptr<TInsurance> GetSingleRecord(int AInsurancePK);   // null when absent
    static std::unique_ptr<TInsuranceList> GetAll();                        // null when the table is empty
};
