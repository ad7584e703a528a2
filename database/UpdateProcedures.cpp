// The generic bodies of update procedures: one row from parameters, or many rows from a table-valued parameter.

#include "Procedures.h"

#include "DbError.h"
#include "RowChange.h"

namespace {

struct TColumnValue
{
    const TColumnInfo *Column;
    TValue Value;
};

QString ColumnName(const TTableInfo &table, const std::map<QString, QString> &renames, const QString &name,
                   const QString &procedure)
{
    QString wanted = name.startsWith('@') ? name.mid(1) : name;
    for (const auto &[from, to] : renames)
        if (from.compare(name, Qt::CaseInsensitive) == 0) wanted = to;
    const TColumnInfo *c = table.Column(wanted);
    if (!c) throw EDatabaseError(QString("%1: %2 is no column of %3").arg(procedure, name, table.Name));
    return c->Name;
}

bool Skipped(const QStringList &skip, const QString &name)
{
    for (const QString &s : skip)
        if (s.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool IsNewKey(const TValue &key) { return key.IsNull() || StorageToInt64(key.Type, key.Data) <= 0; }

// The version a save read, from its RowVersion value: none when the table keeps no version or the caller sent
// none (NULL or 0).
std::optional<qint64> ExpectedVersion(const TTableInfo &table, const TValue &version)
{
    if (!table.Column(RowVersionColumn) || version.IsNull()) return std::nullopt;
    const qint64 v = StorageToInt64(version.Type, version.Data);
    return v > 0 ? std::optional<qint64>(v) : std::nullopt;
}

// Inserts (without the key unless one is given) or updates the row of `key`; the row's key. An update with an
// expected version writes only while the row still has it; a row changed or gone is ERecordChanged.
qint64 WriteRow(TSQLConnection &conn, const TTableInfo &table, const QString &keyColumn, const std::vector<TColumnValue> &values,
                std::optional<qint64> updateKey, std::optional<qint64> insertKey, const QString &procedure,
                std::optional<qint64> expectedVersion = std::nullopt)
{
    TParams params;
    auto bind = [&](const TValue &v) {
        const QString name = QString("P%1").arg(params.Count());
        params.Add(name, v.Type).SetValue(v);
        return ":" + name;
    };
    if (!updateKey) {
        QStringList cols, vals;
        if (insertKey) {
            cols << keyColumn;
            vals << bind(TValue(*insertKey));
        }
        for (const auto &cv : values) {
            if (cv.Value.IsNull()) continue;   // the column's default, or NULL
            cols << cv.Column->Name;
            vals << bind(cv.Value);
        }
        const QString sql = cols.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table.Name, keyColumn)
                                           : QString("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                                 .arg(table.Name, cols.join(", "), vals.join(", "), keyColumn);
        const QVariant key = conn.ExecScalar(sql, params);
        if (!key.isValid()) throw EDatabaseError(QString("%1: the new row of %2 has no key").arg(procedure, table.Name));
        return key.toLongLong();
    }
    QStringList sets;
    for (const auto &cv : values) {
        if (!cv.Value.IsNull()) sets << cv.Column->Name + " = " + bind(cv.Value);
        else if (cv.Column->NotNull && !cv.Column->DefaultSql.isEmpty()) sets << cv.Column->Name + " = " + cv.Column->DefaultSql;
        else sets << cv.Column->Name + " = NULL";
    }
    if (!sets.isEmpty() || expectedVersion) {
        // With nothing else to set, the version alone is written: the check still runs and the row counts as saved.
        if (sets.isEmpty()) sets << QString("%1 = %1").arg(RowVersionColumn);
        const QString key = QString("%1 = %2").arg(keyColumn, bind(TValue(*updateKey)));
        TParams keyParams;
        keyParams.Add("K", ftInteger).SetValue(TValue(*updateKey));
        QString sql = QString("UPDATE %1 SET %2 WHERE %3").arg(table.Name, sets.join(", "), key);
        if (expectedVersion) sql += QString(" AND %1 = %2").arg(RowVersionColumn, bind(TValue(*expectedVersion)));
        if (conn.ExecSQL(sql, params) != 1)
            throw RecordChangedError(conn, table, keyColumn + " = :K", keyParams);
    }
    return *updateKey;
}

QString SingleKey(const TTableInfo &table)
{
    if (table.PrimaryKey.size() != 1) throw EDatabaseError(QString("Table '%1' has no single-column key").arg(table.Name));
    return table.PrimaryKey[0];
}

} // namespace

void DeleteRow(TSQLConnection &connection, const QString &tableName, const TValue &key, const TValue &version)
{
    const auto info = connection.TableInfo(tableName);
    const TTableInfo &table = *info;
    const QString where = SingleKey(table) + " = :K";
    TParams keyParams;
    keyParams.Add("K", key.Type).SetValue(key);
    const std::optional<qint64> expected = ExpectedVersion(table, version);
    if (!expected) {
        connection.ExecSQL(QString("DELETE FROM %1 WHERE %2").arg(table.Name, where), keyParams);
        return;
    }
    TParams params = keyParams;
    params.Add("V", ftInteger).SetValue(TValue(*expected));
    if (connection.ExecSQL(QString("DELETE FROM %1 WHERE %2 AND %3 = :V").arg(table.Name, where, RowVersionColumn), params) == 1)
        return;
    if (connection.ExecScalar(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table.Name, where), keyParams).toInt() > 0)
        throw RecordChangedError(connection, table, where, keyParams);
}

int UpsertRow(TProcContext &ctx, const TUpsertSpec &spec)
{
    TSQLConnection &conn = ctx.Connection();
    const auto info = conn.TableInfo(spec.Table);
    const TTableInfo &table = *info;
    const QString keyColumn = SingleKey(table);
    std::vector<TColumnValue> values;
    TValue version;
    for (const auto &p : ctx.Params()) {
        const QString name = p->Name();
        if (p->ParamType() == ptResult || p->ParamType() == ptOutput || name.compare(spec.KeyParam, Qt::CaseInsensitive) == 0
            || name.compare(spec.OutputParam, Qt::CaseInsensitive) == 0 || name.compare("@RETURN_VALUE", Qt::CaseInsensitive) == 0
            || Skipped(spec.Skip, name))
            continue;
        if (name.compare("@" + RowVersionColumn, Qt::CaseInsensitive) == 0) {
            version = p->Value();
            continue;
        }
        const QString column = ColumnName(table, spec.Renames, name, ctx.ProcedureName());
        values.push_back({table.Column(column), p->Value()});
    }
    const TValue key = ctx.Value(spec.KeyParam);
    std::optional<qint64> updateKey;
    if (!IsNewKey(key)) updateKey = StorageToInt64(key.Type, key.Data);
    const qint64 result = WriteRow(conn, table, keyColumn, values, updateKey, std::nullopt, ctx.ProcedureName(),
                                   ExpectedVersion(table, version));
    if (!spec.OutputParam.isEmpty()) ctx.SetOutput(spec.OutputParam, TValue(result));
    return int(result);
}

TStoredProcedure UpdateProcedure(TUpsertSpec spec)
{
    return [spec](TProcContext &ctx) { UpsertRow(ctx, spec); };
}

void UpsertRows(TProcContext &ctx, const TListUpsertSpec &spec)
{
    TSQLConnection &conn = ctx.Connection();
    const auto info = conn.TableInfo(spec.Table);
    const TTableInfo &table = *info;
    const QString keyColumn = SingleKey(table);
    const TTableValue &list = ctx.Table(spec.TableParam);
    const int keyIndex = list.ColumnIndex(spec.KeyColumn);
    if (keyIndex < 0) throw EDatabaseError(QString("%1: the list has no column %2").arg(ctx.ProcedureName(), spec.KeyColumn));
    const int flagIndex = spec.NewFlagColumn.isEmpty() ? -1 : list.ColumnIndex(spec.NewFlagColumn);
    const int versionIndex = list.ColumnIndex(RowVersionColumn);
    std::vector<std::pair<int, const TColumnInfo *>> columns;
    for (int i = 0; i < list.Columns.size(); ++i) {
        if (i == keyIndex || i == flagIndex || i == versionIndex || Skipped(spec.Skip, list.Columns[i])) continue;
        columns.emplace_back(i, table.Column(ColumnName(table, spec.Renames, list.Columns[i], ctx.ProcedureName())));
    }
    for (const auto &row : list.Rows) {
        std::vector<TColumnValue> values;
        for (const auto &[i, column] : columns) values.push_back({column, row[i]});
        const TValue &key = row[keyIndex];
        const bool flagged = flagIndex >= 0 && StorageToBoolean(row[flagIndex].Type, row[flagIndex].Data);
        std::optional<qint64> updateKey, insertKey;
        if (flagged && !IsNewKey(key)) insertKey = StorageToInt64(key.Type, key.Data);
        else if (!IsNewKey(key)) updateKey = StorageToInt64(key.Type, key.Data);
        WriteRow(conn, table, keyColumn, values, updateKey, insertKey, ctx.ProcedureName(),
                 versionIndex >= 0 ? ExpectedVersion(table, row[versionIndex]) : std::nullopt);
    }
}

TStoredProcedure ListUpsertProcedure(TListUpsertSpec spec)
{
    return [spec](TProcContext &ctx) { UpsertRows(ctx, spec); };
}
