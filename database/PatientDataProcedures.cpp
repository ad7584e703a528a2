// The procedures of the chart's patient-data database: one-row saves of the chart records, the list saves of
// the table-valued "_Upsert" procedures, the order-sheet deletes and the per-patient allergy flags.
//
// Rows the procedures stamp themselves: Created (on insert, UTC) and, where the table has the column and the
// caller does not send it, LastUpdated (on every save). An update keeps the row's first Created and CreatedBy.
// Saves pass the RowVersion they read and write only while the row still has it (see UpsertRow). A table with one
// row per admission (unique index on AdmissionPK) refuses a second new row: when the admission has one already
// (another workstation saved its new record first), the save is ERecordChanged naming who made it.

#include "Procedures.h"

#include "DbError.h"
#include "RowChange.h"

#include <QDateTime>

namespace {

TValue NowUtc() { return DateTimeValue(FromQDateTime(QDateTime::currentDateTimeUtc())); }

bool IsNewKey(const TValue &key) { return key.IsNull() || StorageToInt64(key.Type, key.Data) <= 0; }

bool HasColumn(TProcContext &ctx, const QString &table, const QString &column)
{
    return ctx.Connection().TableInfo(table)->Column(column) != nullptr;
}

// One row from the procedure's parameters, run on a copy of them, so the stamps and the admission's own key
// never reach the caller; the key goes back in the output parameter.
void WriteRecord(TProcContext &ctx, const QString &table, const QString &keyParam, const QString &outputParam,
                 bool onePerAdmission)
{
    TParams params = ctx.Params();
    const TParam &key = params.ParamByName(keyParam);
    const bool insert = IsNewKey(key.Value());
    const auto refuseSecondRow = [&] {
        TParams admission;
        admission.Add("A", ftInteger).SetValue(TValue(qint64(ctx.Integer("@AdmissionPK"))));
        const QVariant own = ctx.Scalar(QString("SELECT COUNT(*) FROM %1 WHERE AdmissionPK = :A").arg(table),
                                        {{"A", ctx.Integer("@AdmissionPK")}});
        if (own.toInt() > 0)
            throw RecordChangedError(ctx.Connection(), *ctx.Connection().TableInfo(table), "AdmissionPK = :A", admission,
                                     {"LastUpdatedBy", "CreatedBy"}, {"LastUpdated", "Created"});
    };
    if (onePerAdmission && insert && !ctx.IsNull("@AdmissionPK")) refuseSecondRow();
    TUpsertSpec spec{.Table = table, .KeyParam = keyParam, .OutputParam = outputParam};
    if (HasColumn(ctx, table, "Created")) {
        if (insert) params.Add("@Created", ftDateTime).SetValue(NowUtc());
        else spec.Skip << "@Created" << "@CreatedBy";
    }
    if (HasColumn(ctx, table, "LastUpdated") && !params.FindParam("@LastUpdated"))
        params.Add("@LastUpdated", ftDateTime).SetValue(NowUtc());
    TProcContext own(ctx.Connection(), params, ctx.ProcedureName());
    int written = 0;
    try {
        written = UpsertRow(own, spec);
    } catch (const ERecordChanged &) {
        throw;
    } catch (const EDatabaseError &e) {
        // Two first saves at the same moment: the later one meets the unique index (on a server its transaction
        // is spoilt, so who made the row cannot be read any more).
        if (onePerAdmission && insert && e.Message().contains("unique", Qt::CaseInsensitive)) {
            try {
                refuseSecondRow();
            } catch (const ERecordChanged &) {
                throw;
            } catch (const EDatabaseError &) {
            }
            throw ERecordChanged();
        }
        throw;
    }
    ctx.SetOutput(outputParam, TValue(written));
}

TStoredProcedure RecordProcedure(const QString &table, bool onePerAdmission = false)
{
    const QString keyParam = "@" + table + "PK", outputParam = "@Next" + table + "PK";
    return [=](TProcContext &ctx) { WriteRecord(ctx, table, keyParam, outputParam, onePerAdmission); };
}

// The rows of a list whose key says new (or not), as a list of their own.
TTableValue RowsWhere(const TTableValue &list, int keyIndex, bool isNew)
{
    TTableValue part(list.TypeName, list.Columns);
    for (const auto &row : list.Rows)
        if (IsNewKey(row[keyIndex]) == isNew) part.Rows.push_back(row);
    return part;
}

// Writes a list: new rows are inserted with Created stamped, stored rows updated without their Created and
// CreatedBy. `fixed` sets a column of every row (the sheet key of order-sheet lines).
void WriteList(TProcContext &ctx, const QString &table, const QString &tableParam, const TTableValue &list,
               const std::map<QString, TValue> &fixed = {})
{
    const QString keyColumn = table + "PK";
    const int keyIndex = list.ColumnIndex(keyColumn);
    if (keyIndex < 0) throw EDatabaseError(QString("%1: the list has no column %2").arg(ctx.ProcedureName(), keyColumn));
    TTableValue all = list;
    for (const auto &[column, value] : fixed) {
        int i = all.ColumnIndex(column);
        if (i < 0) {
            all.Columns << column;
            for (auto &row : all.Rows) row.push_back(value);
        } else {
            for (auto &row : all.Rows) row[i] = value;
        }
    }
    TTableValue inserts = RowsWhere(all, keyIndex, true), updates = RowsWhere(all, keyIndex, false);
    if (HasColumn(ctx, table, "Created")) {
        int i = inserts.ColumnIndex("Created");
        if (i < 0) {
            inserts.Columns << "Created";
            for (auto &row : inserts.Rows) row.push_back(NowUtc());
        } else {
            for (auto &row : inserts.Rows) row[i] = NowUtc();
        }
    }
    TListUpsertSpec spec{.Table = table, .TableParam = tableParam, .KeyColumn = keyColumn};
    for (const TTableValue *part : {&inserts, &updates}) {
        if (part->Rows.empty()) continue;
        TParams params;
        params.Add(tableParam, ftTable).SetAsTable(*part);
        TProcContext own(ctx.Connection(), params, ctx.ProcedureName());
        TListUpsertSpec s = spec;
        if (part == &updates)
            for (const char *kept : {"Created", "CreatedBy"})
                if (part->ColumnIndex(kept) >= 0) s.Skip << kept;
        UpsertRows(own, s);
    }
}

TStoredProcedure ListProcedure(const QString &table, const QString &tableParam)
{
    return [=](TProcContext &ctx) { WriteList(ctx, table, tableParam, ctx.Table(tableParam)); };
}

// The allergy flags of a patient: read as the return value (1 set, 0 not), written by patient.
TStoredProcedure GetFlagProcedure(const QString &column)
{
    return [=](TProcContext &ctx) {
        const QVariant v = ctx.Scalar(QString("SELECT %1 FROM PatientAllergyFlags WHERE PatientPK = :P").arg(column),
                                      {{"P", ctx.Integer("@PatientPK")}});
        ctx.SetReturnValue(v.isValid() && !v.isNull() && v.toInt() != 0 ? 1 : 0);
    };
}

TStoredProcedure SetFlagProcedure(const QString &column)
{
    return [=](TProcContext &ctx) {
        const TParamValues values{{"P", ctx.Integer("@PatientPK")}, {"F", ctx.Boolean("@" + column)},
                                  {"U", ctx.Text("@UserName")}, {"T", NowUtc()}};
        if (ctx.ExecSQL(QString("UPDATE PatientAllergyFlags SET %1 = :F, LastUpdated = :T, LastUpdatedBy = :U "
                                "WHERE PatientPK = :P").arg(column), values) == 0)
            ctx.ExecSQL(QString("INSERT INTO PatientAllergyFlags (PatientPK, %1, LastUpdated, LastUpdatedBy) "
                                "VALUES (:P, :F, :T, :U)").arg(column), values);
    };
}

} // namespace

void RegisterPatientDataProcedures()
{
    // One row per admission.
    for (const char *table : {"NursingCarePlanPreOp", "NursingCarePlanPeriOp", "NursingCarePlanPostOp",
                              "NursingCarePlanDischarge", "MedicalHistory", "TourniquetRiskAssesment",
                              "CardiacRiskAssesment", "PreAdmissionCheckList", "StandingPhysicianOrders"})
        RegisterStoredProcedure(QString("PatientData_Update%1").arg(table), RecordProcedure(table, true));

    // Rows of their own key.
    for (const char *table : {"IntraOpOrderSheet", "IntraOpOrderSheetItem", "OrderSheetTemplate", "OrderSheetTemplateItem"})
        RegisterStoredProcedure(QString("PatientData_Update%1").arg(table), RecordProcedure(table));
    // The sheet, then its lines under the sheet's key (a new sheet's lines arrive with key 0).
    RegisterStoredProcedure("PatientData_UpdateIntraOpOrderSheetWithItems", [](TProcContext &ctx) {
        TParams params;
        for (const auto &p : ctx.Params())
            if (p->DataType() != ftTable) params.Add(p->Name(), p->DataType(), p->ParamType(), p->Size()).SetValue(p->Value());
        const TTableValue items = ctx.Has("@Items") ? ctx.Table("@Items") : TTableValue();
        TProcContext own(ctx.Connection(), params, ctx.ProcedureName());
        WriteRecord(own, "IntraOpOrderSheet", "@IntraOpOrderSheetPK", "@NextIntraOpOrderSheetPK", false);
        const TValue sheet = own.Value("@NextIntraOpOrderSheetPK");
        ctx.SetOutput("@NextIntraOpOrderSheetPK", sheet);
        if (!items.Columns.isEmpty()) WriteList(ctx, "IntraOpOrderSheetItem", "@Items", items, {{"IntraOpOrderSheetPK", sheet}});
    });

    // Lists in one table-valued parameter.
    RegisterStoredProcedure("PatientData_MedReconcile_Upsert", ListProcedure("MedReconcile", "@Meds"));
    RegisterStoredProcedure("PatientData_UpdatePatientAllergies_Upsert", ListProcedure("PatientAllergy", "@Allergies"));
    RegisterStoredProcedure("PatientData_UpdatePatientHospitalizations_Upsert",
                            ListProcedure("PatientHospitalization", "@Hospitalizations"));
    RegisterStoredProcedure("PatientData_IntraOpOrderSheetItem_Upsert", ListProcedure("IntraOpOrderSheetItem", "@Items"));

    // The lines taken off a list in its window: one call for all of them, in the save of the list.
    for (const char *table : {"MedReconcile", "PatientAllergy", "PatientHospitalization"}) {
        const QString name = table;
        RegisterStoredProcedure("PatientData_" + name + "_Delete", [name](TProcContext &ctx) {
            // Each row with the version it was read with, where the caller sends one.
            for (const auto &row : ctx.Table("@Keys").Rows)
                DeleteRow(ctx.Connection(), name, row.at(0), row.size() > 1 ? row.at(1) : NullValue(ftInteger));
        });
    }

    // A template goes with its lines, so no line is left without its template.
    RegisterStoredProcedure("PatientData_DeleteOrderSheetTemplate", [](TProcContext &ctx) {
        const TParamValues key{{"K", ctx.Integer("@OrderSheetTemplatePK")}};
        ctx.ExecSQL("DELETE FROM OrderSheetTemplateItem WHERE OrderSheetTemplatePK = :K", key);
        ctx.ExecSQL("DELETE FROM OrderSheetTemplate WHERE OrderSheetTemplatePK = :K", key);
    });
    RegisterStoredProcedure("PatientData_DeleteOrderSheetTemplateItem", [](TProcContext &ctx) {
        ctx.ExecSQL("DELETE FROM OrderSheetTemplateItem WHERE OrderSheetTemplateItemPK = :K",
                    {{"K", ctx.Integer("@OrderSheetTemplateItemPK")}});
    });

    for (const char *flag : {"HasNoAllergies", "HasNoDrugAllergies", "HasLatexAllergy"}) {
        RegisterStoredProcedure(QString("PatientData_GetPatient%1").arg(flag), GetFlagProcedure(flag));
        RegisterStoredProcedure(QString("PatientData_SetPatient%1").arg(flag), SetFlagProcedure(flag));
    }
}
