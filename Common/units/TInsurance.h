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
    DATA_PROPERTY(QString, FilingCode);
    DATA_PROPERTY(QString, BundleDrugs);
    DATA_PROPERTY(QString, BundleItems);
    DATA_PROPERTY(QString, BundleCPT);
    DATA_PROPERTY(double, ItemMultiplier);
    DATA_PROPERTY(double, DrugMultiplier);
    DATA_PROPERTY(double, ServiceMultiplier);
    DATA_PROPERTY(double, ItemMin);
    DATA_PROPERTY(double, DrugMin);
    DATA_PROPERTY(double, ServiceMin);

protected:
    // The ten columns in the order above, as a payer's or plan's column table takes them; the six pricing
    // defaults are sent by the rule APricing.
    template <class T> static TDataColumns<T> ClaimDefaultColumns(TSendRule APricing)
    {
        using D = TClaimDefaults;
        return {
            {"FilingCode", ftString, &D::FFilingCode, TSendRule::Value, 2},
            {"BundleDrugs", ftString, &D::FBundleDrugs, TSendRule::Value, 1},
            {"BundleItems", ftString, &D::FBundleItems, TSendRule::Value, 1},
            {"BundleCPT", ftString, &D::FBundleCPT, TSendRule::Value, 1},
            {"ItemMultiplier", ftFloat, &D::FItemMultiplier, APricing},
            {"DrugMultiplier", ftFloat, &D::FDrugMultiplier, APricing},
            {"ServiceMultiplier", ftFloat, &D::FServiceMultiplier, APricing},
            {"ItemMin", ftFloat, &D::FItemMin, APricing},
            {"DrugMin", ftFloat, &D::FDrugMin, APricing},
            {"ServiceMin", ftFloat, &D::FServiceMin, APricing},
        };
    }
};

class TInsurance : public TClaimDefaults
{
public:
    DATA_PROPERTY(int, InsurancePK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(QString, InsuranceID);
    DATA_PROPERTY(QString, BillingAdd1);
    DATA_PROPERTY(QString, BillingAdd2);
    DATA_PROPERTY(QString, BillingCity);
    DATA_PROPERTY(QString, BillingZip);
    DATA_PROPERTY(QString, BillingCountry);
    DATA_PROPERTY(QString, Billingstate);
    DATA_PROPERTY(QString, EntityIDCode);
    DATA_PROPERTY(QString, BillingPhone);
    DATA_PROPERTY(QString, EntityTypeQualifier);
    DATA_PROPERTY(QString, IDCode);
    DATA_PROPERTY(QString, IDCodeQualifier);
    DATA_PROPERTY(QString, AdditionalName);
    DATA_PROPERTY(QString, Medicare);
    DATA_PROPERTY(QString, Medicaid);
    DATA_PROPERTY(QString, BillingContact);
    DATA_PROPERTY(QString, Descript);
    DATA_PROPERTY(QString, PaperOnly);
    DATA_PROPERTY(QString, InvoicePayer);
    DATA_PROPERTY(QString, ProviderIDType);
    DATA_PROPERTY(QString, SelfPay);
    DATA_PROPERTY(QString, InsuranceGroup);

public:
    // Writes the payer (every text as held; the six pricing defaults are not sent) and takes the key that
    // comes back.
    void Save();
    // The 33 columns of INSURANCE: select list, row reader and save parameters, in one order.
    static const TDataColumns<TInsurance> &Columns();
};

class TInsuranceList : public TObjectList<TInsurance>
{
public:
    TInsurance *GetInsurance(int AIndex) const { return Get(AIndex); }

    static std::unique_ptr<TInsurance> GetSingleRecord(int AInsurancePK);   // null when absent
    static std::unique_ptr<TInsuranceList> GetAll();                        // null when the table is empty
};
