#pragma once
// The billing program's module configuration: the one row of BillingConfig.

#include <memory>

class TBillingConfig
{
public:
    // The first row; null when the table has none.
    static std::unique_ptr<TBillingConfig> GetBillingConfig();

    int BillingConfigPK() const { return FBillingConfigPK; }
    void SetBillingConfigPK(int v) { FBillingConfigPK = v; }
    // Flags stored as -1 (yes) and 0 (no); any value but 0 reads as yes.
    bool ShiftPlans() const { return FShiftPlans != 0; }
    void SetShiftPlans(bool v) { FShiftPlans = v ? -1 : 0; }
    bool EnforceTransactionPrivileges() const { return FEnforceTransactionPrivileges != 0; }
    void SetEnforceTransactionPrivileges(bool v) { FEnforceTransactionPrivileges = v ? -1 : 0; }
    bool AdjustInventory() const { return FAdjustInventory != 0; }
    void SetAdjustInventory(bool v) { FAdjustInventory = v ? -1 : 0; }
    int PreferenceCardType() const { return FPreferenceCardType; }
    void SetPreferenceCardType(int v) { FPreferenceCardType = v; }
    // 0 CPT and ICD-9 codes, 1 ask the user each time, 2 ICD-10 codes.
    int ICD10Settings() const { return FICD10Settings; }
    void SetICD10Settings(int v) { FICD10Settings = v; }

private:
    int FBillingConfigPK = 0;
    int FShiftPlans = 0;
    int FEnforceTransactionPrivileges = 0;
    int FAdjustInventory = 0;
    int FPreferenceCardType = 0;
    int FICD10Settings = 0;
};
