// The procedures of the claims' service lines (table SERVICEPCLAIM).

#include "Procedures.h"

#include "DbError.h"

namespace {

// The list type carries the anesthesia times as text ("yyyy-mm-dd hh:nn:ss"); the table keeps date-times.
TTableValue WithAnesthesiaTimes(const TTableValue &lines, const QString &procedure)
{
    TTableValue out = lines;
    for (const char *column : {"AnesthesiaStart", "AnesthesiaEnd"}) {
        const int c = out.ColumnIndex(column);
        if (c < 0) continue;
        for (auto &row : out.Rows) {
            TValue &v = row[c];
            if (v.IsNull()) {
                v = NullValue(ftDateTime);
                continue;
            }
            TDateTime time = 0;
            const QString text = StorageToString(v.Type, v.Data);
            if (!TryParseDbDateTime(text, time))
                throw EDatabaseError(QString("%1: '%2' is not a valid %3").arg(procedure, text, column));
            v = DateTimeValue(time);
        }
    }
    return out;
}

} // namespace

void RegisterClaimProcedures()
{
    RegisterStoredProcedure("PatientData_UpdateServicePClaim",
                            UpdateProcedure({.Table = "SERVICEPCLAIM", .KeyParam = "@Servicepclaimpk",
                                             .OutputParam = "@NextServicepclaimPK"}));

    // Inserts the lines without a key and updates the others; lines of the claim missing from the list stay.
    RegisterStoredProcedure("dbo.BillingData_ServicePClaim_Upsert", [](TProcContext &ctx) {
        TParams params;
        params.Add("@ClaimLines", ftTable).SetAsTable(WithAnesthesiaTimes(ctx.Table("@ClaimLines"), ctx.ProcedureName()));
        TProcContext lines(ctx.Connection(), params, ctx.ProcedureName());
        UpsertRows(lines, {.Table = "SERVICEPCLAIM", .TableParam = "@ClaimLines", .KeyColumn = "ServicePClaimPK"});
    });

    RegisterStoredProcedure("dbo.BillingData_DeleteServicePClaim", [](TProcContext &ctx) {
        DeleteRow(ctx.Connection(), "SERVICEPCLAIM", ctx.Value("@ServicePCLaimPK"),
                  ctx.Has("@RowVersion") ? ctx.Value("@RowVersion") : NullValue(ftInteger));
    });
}
