// A stand-in for a report library: it carries its own copy of the common units, as ledgerprint does, and takes
// the caller's rights record and connection through the same DBConnect and DBDisconnect.
#include "TDataServices.h"
#include "TSecurityControl.h"
#include "TdmMain.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int DBConnect(const char16_t *AParams, const void *ASecurity) { return ExportDBConnect(AParams, ASecurity); }
EXPORT int DBDisconnect() { return ExportDBDisconnect(); }

// Copies the record into the library and back out of it.
EXPORT void SecurityRoundTrip(const void *AIn, void *AOut)
{
    TSecurityControl held;
    CopySecurity(held, static_cast<const TSecurityControl *>(AIn));
    CopySecurity(*static_cast<TSecurityControl *>(AOut), &held);
}

// The rights record of the library's data module; 0 when none is connected.
EXPORT int LibrarySecurity(void *AOut)
{
    if (!dmMain) return 0;
    CopySecurity(*static_cast<TSecurityControl *>(AOut), &dmMain->MySecurity);
    return 1;
}

// How many users the library's data classes see, through their own connection; -1 on an error.
EXPORT int LibraryUserCount()
{
    try {
        auto connection = TDataServices::GetConnection("VELDACORE");
        connection->Open();
        return connection->ExecScalar("SELECT COUNT(*) FROM TBL_SYSTEMUSERS").toInt();
    } catch (...) {
        return -1;
    }
}
