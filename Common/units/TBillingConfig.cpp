#include "TBillingConfig.h"

#include "TDataServices.h"
#include "TSettings.h"

std::unique_ptr<TBillingConfig> TBillingConfig::GetBillingConfig()
{
    const TSettings &settings = GetSettings();
    auto connection = TDataServices::GetConnection("VELDACORE", settings.UserName(), settings.Password(),
                                                   settings.Database(), settings.Host());
    auto query = TDataServices::GetQuery(*connection);
    query->SetSQL("SELECT BillingConfigPK, ShiftPlans, EnforceTransactionPrivileges, AdjustInventory, "
                  "PreferenceCardType, ICD10Settings FROM BillingConfig");
    connection->Open();
    query->Open();
    if (query->IsEmpty()) return nullptr;
    auto config = std::make_unique<TBillingConfig>();
    config->SetBillingConfigPK(query->Fields(0).AsInteger());
    config->SetShiftPlans(query->Fields(1).AsInteger() != 0);
    config->SetEnforceTransactionPrivileges(query->Fields(2).AsInteger() != 0);
    config->SetAdjustInventory(query->Fields(3).AsInteger() != 0);
    config->SetPreferenceCardType(query->Fields(4).AsInteger());
    config->SetICD10Settings(query->Fields(5).AsInteger());
    return config;
}
