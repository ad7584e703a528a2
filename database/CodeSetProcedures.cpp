// The code sets' procedures: single and bulk saves of codes and of ICD-10 links, deleting a code, and moving a
// linked code's fee onto an ICD-10 code. (The block key reservation dbo.Next_CodesetPK is a key procedure.)

#include "Procedures.h"

#include "DbError.h"
#include "SQLQuery.h"

namespace {

// Rows of other records that name a code; while one exists the code cannot be deleted.
const struct
{
    const char *Table;
    const char *Column;
} CodeUses[] = {
    {"ADMISSION", "CodesetPK"},     {"ADMISSION", "PrincipalProcedurePK"}, {"ADMISSION", "AdmDiagPK"},
    {"ADMISSION", "ECodePK"},       {"ADMISSION", "AltPrimaryProc"},       {"ADDLPROC", "CodesetPK"},
    {"SECONDARYDIAG", "CodeSetPK"}, {"TX", "CodesetPK"},                   {"SERVICEEVENT", "CODESETPK"},
    {"MEDICATION", "CODESETPK"},    {"ICFOLLOWUP", "CODESETPK"},           {"GROUPITEMS", "CODESETPK"},
    {"PreferenceCardDetail", "CodesetPK"}, {"ATSTANDARDITEM", "CODESETPK"}, {"PHYSREIMBURSE", "CODESETPK"},
    {"TBL_LOOKUPCONDITIONS", "CODESETPK"}, {"TBL_LOOKUPSYMPTOMS", "CODESETPK"},
};

// A code that is no longer named anywhere goes with what belongs to it alone: its price row and payer prices,
// its stock levels and its ICD-10 links.
void DeleteCodeset(TProcContext &ctx)
{
    const int key = ctx.Integer("@CodesetPK");
    for (const auto &use : CodeUses)
        if (ctx.Scalar(QString("SELECT 1 FROM %1 WHERE %2 = :K").arg(use.Table, use.Column), {{"K", key}}).isValid())
            throw EDatabaseError("The code is in use and cannot be deleted.");
    const QString items = "SELECT ITEMPK FROM ITEM WHERE CODESETPK = :K";
    ctx.ExecSQL("DELETE FROM INSURANCEITEM WHERE ITEMPK IN (" + items + ")", {{"K", key}});
    ctx.ExecSQL("DELETE FROM ItemPayerPricing WHERE ItemPK IN (" + items + ")", {{"K", key}});
    ctx.ExecSQL("DELETE FROM ITEM WHERE CODESETPK = :K", {{"K", key}});
    ctx.ExecSQL("DELETE FROM StockRoomLevel WHERE CodesetPK = :K", {{"K", key}});
    ctx.ExecSQL("DELETE FROM ICD10Link WHERE ICD10PK = :K OR CPTPK = :K", {{"K", key}});
    ctx.ExecSQL("DELETE FROM CODESET WHERE CodeSetPK = :K", {{"K", key}});
}

// The ICD-9 procedure codes of a list of codes, each onto its own row.
void UpsertICD9Procs(TProcContext &ctx)
{
    const TTableValue &codes = ctx.Table("@Codes");
    for (int r = 0; r < codes.RowCount(); ++r) {
        const TValue &key = codes.Value(r, "CodesetPK");
        if (ctx.ExecSQL("UPDATE CODESET SET ICD9Proc = :P WHERE CodeSetPK = :K",
                        {{"P", codes.Value(r, "ICD9Proc")}, {"K", key}}) != 1)
            throw EDatabaseError(QString("There is no code with the key %1").arg(key.Data.toString()));
    }
}

// The price row of the linked code (@FromPK) becomes the ICD-10 code's (@ToPK): its fees and billing units are
// copied onto the ICD-10 code's price row, which is made when it has none.
void MigrateItem(TProcContext &ctx)
{
    const int from = ctx.Integer("@FromPK"), to = ctx.Integer("@ToPK");
    const QString fees = "BILLINGUNIT, INCREMENT, BASEFEE, MINUTECHARGE, INSURANCEFEE, INSURANCEMINUTECHARGE";
    auto source = ctx.Query("SELECT " + fees + " FROM ITEM WHERE CODESETPK = :K ORDER BY ITEMPK", {{"K", from}});
    if (source->Eof()) throw EDatabaseError("The linked code has no fee to migrate.");
    if (!ctx.Scalar("SELECT 1 FROM CODESET WHERE CodeSetPK = :K", {{"K", to}}).isValid())
        throw EDatabaseError(QString("There is no code with the key %1").arg(to));
    TParamValues values{{"K", to}};
    QStringList sets, names;
    for (const QString &name : fees.split(", ")) {
        const TField &f = source->FieldByName(name);
        values.emplace_back(name, f.IsNull() ? NullValue(f.DataType()) : TValue(f.DataType(), f.Value()));
        sets << name + " = :" + name;
        names << ":" + name;
    }
    if (ctx.ExecSQL("UPDATE ITEM SET " + sets.join(", ") + " WHERE CODESETPK = :K", values) == 0)
        ctx.ExecSQL("INSERT INTO ITEM (CODESETPK, " + fees + ") VALUES (:K, " + names.join(", ") + ")", values);
}

} // namespace

void RegisterCodeSetProcedures()
{
    RegisterStoredProcedure("dbo.Demographics_UpdateCodeset",
                            UpdateProcedure({.Table = "CODESET", .KeyParam = "@CodesetPK", .OutputParam = "@NextCodesetPK"}));
    RegisterStoredProcedure("dbo.Demographics_DeleteCodeset", DeleteCodeset);
    RegisterStoredProcedure("dbo.Demographics_Codeset_Upsert",
                            ListUpsertProcedure({.Table = "CODESET",
                                                 .TableParam = "@Codes",
                                                 .KeyColumn = "CodesetPK",
                                                 .NewFlagColumn = "NewRecord"}));
    RegisterStoredProcedure("dbo.Demographics_Codeset_ICD9Proc_Upsert", UpsertICD9Procs);
    RegisterStoredProcedure("PatientData_UpdateICD10Link",
                            UpdateProcedure({.Table = "ICD10Link", .KeyParam = "@ICD10LinkPK", .OutputParam = "@NextICD10LinkPK"}));
    RegisterStoredProcedure("dbo.Demographics_ICD10Link_Upsert",
                            ListUpsertProcedure({.Table = "ICD10Link",
                                                 .TableParam = "@Links",
                                                 .KeyColumn = "ICD10LinkPK",
                                                 .Renames = {{"ICD10CodesetPK", "ICD10PK"}, {"CPTCodesetPK", "CPTPK"}}}));
    RegisterStoredProcedure("dbo.Demographics_MigrateItem", MigrateItem);
}
