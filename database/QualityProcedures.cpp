// The quality program's procedures: the surgical care protocol's history.

#include "Procedures.h"

#include "Dialect.h"

void RegisterQualityProcedures()
{
    // One history row per saved change of a protocol section, stamped with the time of the call.
    RegisterStoredProcedure("dbo.AddSCIPProtocolHistory", [](TProcContext &ctx) {
        const TDialect d(ctx.Connection());
        ctx.ExecSQL("INSERT INTO SCIPProtocolHistory (SCIPProtocolPK, Section, UpdateType, UserName, Updated) "
                    "VALUES (:PK, :SECTION, :UPDATETYPE, :USERNAME, " + d.Now() + ")",
                    {{"PK", ctx.Value("@SCIPProtocolPK")},
                     {"SECTION", ctx.Value("@Section")},
                     {"UPDATETYPE", ctx.Value("@UpdateType")},
                     {"USERNAME", ctx.Value("@UserName")}});
    });
}
