#pragma once
// The report explorer's rights record: the suite's layout without its last field (ConvertAdmisison), 943 bytes.
// Everything else (order, widths, places) is the shared record's, so a field reads the same in both.

#include "TSecurityControl.h"

#include <cstring>

#pragma pack(push, 1)
struct TKestaSecurityControl
{
#define KESTA_SECURITY_FLAG(name, column, offset) bool name;
#define KESTA_SECURITY_LEVEL(name, column, offset) int32_t name;
#define KESTA_SECURITY_BLOCK(name, offset, size) uint8_t name[size];
    VELMORA_SECURITY_RECORD_943(KESTA_SECURITY_FLAG, KESTA_SECURITY_LEVEL, KESTA_SECURITY_BLOCK)
#undef KESTA_SECURITY_FLAG
#undef KESTA_SECURITY_LEVEL
#undef KESTA_SECURITY_BLOCK
};
#pragma pack(pop)

static_assert(sizeof(TKestaSecurityControl) == 943);
static_assert(offsetof(TKestaSecurityControl, CompleteNotitification) == 939);
static_assert(offsetof(TKestaSecurityControl, ShowAllUserFolders) == offsetof(TSecurityControl, ShowAllUserFolders));

// The explorer's record from the shared one: its first 943 bytes.
inline TKestaSecurityControl ToKestaSecurity(const TSecurityControl &ASecurity)
{
    TKestaSecurityControl r;
    std::memcpy(&r, &ASecurity, sizeof r);
    return r;
}

// Fills the record from the user's TBL_SYSTEMUSERS row (ReadUserSecurity's rules: all zero unless exactly one row,
// user 1 every right); the row's UserID, 0 when none.
inline int ReadKestaSecurity(TClientDataSet &ADataSet, const QString &AUserName, TKestaSecurityControl &ASecurity)
{
    TSecurityControl full{};
    const int id = ReadUserSecurity(ADataSet, AUserName, full);
    ASecurity = ToKestaSecurity(full);
    return id;
}
