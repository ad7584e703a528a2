#include "TSecurityControl.h"

#include "ClientDataSet.h"
#include "Dialogs.h"

#include <cstring>

namespace {

#define VELMORA_COUNT_FIELD(...) +1
#define VELMORA_NO_LEVEL(...)
#define VELMORA_LEVEL_ENTRY(name, column, offset) TSecurityLevel{#name, column, offset},
constexpr int FieldCount = 0 VELMORA_SECURITY_RECORD(VELMORA_COUNT_FIELD, VELMORA_COUNT_FIELD, VELMORA_COUNT_FIELD);
constexpr TSecurityLevel LevelTable[] = {
    VELMORA_SECURITY_RECORD(VELMORA_NO_LEVEL, VELMORA_LEVEL_ENTRY, VELMORA_NO_LEVEL)};
#undef VELMORA_COUNT_FIELD
#undef VELMORA_NO_LEVEL
#undef VELMORA_LEVEL_ENTRY
static_assert(FieldCount == 112);
static_assert(std::size(LevelTable) == 108);

unsigned char *Bytes(TSecurityControl &s) { return reinterpret_cast<unsigned char *>(&s); }

} // namespace

const std::array<TSecurityLevel, 108> SecurityLevels = std::to_array(LevelTable);

// Through the bytes: the fields of a packed record are not aligned.
int32_t GetSecurityLevel(const TSecurityControl &ASecurity, const TSecurityLevel &ALevel)
{
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char *>(&ASecurity) + ALevel.Offset, sizeof v);
    return v;
}

void SetSecurityLevel(TSecurityControl &ASecurity, const TSecurityLevel &ALevel, int32_t AValue)
{
    std::memcpy(Bytes(ASecurity) + ALevel.Offset, &AValue, sizeof AValue);
}

int ReadUserSecurity(TClientDataSet &ADataSet, const QString &AUserName, TSecurityControl &ASecurity)
{
    ASecurity = TSecurityControl{};
    ADataSet.Close();
    ADataSet.ParamByName("UserName").SetAsString(AUserName);
    ADataSet.Open();
    const int userID = ADataSet.IsEmpty() ? 0 : ADataSet.FieldByName("UserID").AsInteger();
    if (ADataSet.RecordCount() != 1) return userID;

    if (userID == 1) {
        // The administrator holds every right whatever the row says.
        for (const TSecurityLevel &level : SecurityLevels) SetSecurityLevel(ASecurity, level, 2);
        ASecurity.UserID = 1;
        ASecurity.ResetPeriodStartDates = true;
        return userID;
    }
    const TField &countersign = ADataSet.FieldByName("RequiresCountersign");
    ASecurity.RequiresCountersign = !countersign.IsNull() && countersign.AsInteger() != 0;
    ASecurity.MedicalAdmin = ADataSet.FieldByName("MEDICALADMIN").AsString() == "T";
    for (const TSecurityLevel &level : SecurityLevels)
        SetSecurityLevel(ASecurity, level, int32_t(ADataSet.FieldByName(level.Column).AsInteger()));
    return userID;
}

void CopySecurity(TSecurityControl &ADest, const TSecurityControl *ASource)
{
    std::memset(&ADest, 0, sizeof ADest);
    if (ASource) std::memcpy(&ADest, ASource, sizeof ADest);
}

bool CheckAccess(int ALevel, TAccessNeed ANeed, QWidget *AParent)
{
    if (ANeed == anEdit ? CanEdit(ALevel) : CanOpen(ALevel)) return true;
    ShowPermissionDenied(AParent);
    return false;
}
