// The administration program's procedures.

#include "Procedures.h"

#include "DbError.h"
#include "StoredProc.h"

namespace {

// Removes a system user with the links that name it. The first user (the system administrator) stays.
void RemoveSystemUser(TProcContext &ctx)
{
    const int user = ctx.Integer("@UserPK");
    if (user == 1) throw EDatabaseError("SysAdmin Cannot be deleted.");
    ctx.ExecSQL("DELETE FROM PROVIDERUSERLINK WHERE UserID = :U", {{"U", user}});
    ctx.ExecSQL("DELETE FROM USERLOCATIONLINK WHERE UserID = :U", {{"U", user}});
    ctx.ExecSQL("DELETE FROM TBL_SYSTEMUSERS WHERE UserID = :U", {{"U", user}});
}

} // namespace

void RegisterAdministrationProcedures() { RegisterStoredProcedure("dbo.Remove_SystemUser", RemoveSystemUser); }
