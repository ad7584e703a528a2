#include "RowChange.h"

#include "SqlExec.h"
#include "Values.h"

#include <QSqlQuery>

QString StillHoldsCondition(const QString &column, TFieldType type, bool wasNull, const QString &param, TEngine engine)
{
    if (wasNull) return column + " IS NULL";
    if (engine == TEngine::SQLite) {
        if (type == ftCurrency) return QString("ROUND(%1, 4) = ROUND(%2, 4)").arg(column, param);
        if (type == ftDateTime) return QString("julianday(%1) = julianday(%2)").arg(column, param);
    }
    return column + " = " + param;
}

namespace {
const TColumnInfo *FirstColumn(const TTableInfo &table, const QStringList &names)
{
    for (const QString &name : names)
        if (const TColumnInfo *c = table.Column(name)) return c;
    return nullptr;
}
} // namespace

ERecordChanged RecordChangedError(TSQLConnection &connection, const TTableInfo &table, const QString &where,
                                  const TParams &params, const QStringList &whoColumns, const QStringList &whenColumns)
{
    const TColumnInfo *by = FirstColumn(table, whoColumns);
    const TColumnInfo *at = FirstColumn(table, whenColumns);
    if (!by && !at) return ERecordChanged();
    QStringList columns;
    if (by) columns << by->Name;
    if (at) columns << at->Name;
    try {
        QSqlQuery q = dbinternal::Run(connection, QString("SELECT %1 FROM %2 WHERE %3").arg(columns.join(", "), table.Name, where),
                                      params);
        if (!q.next()) return ERecordChanged();
        const QString who = by ? q.value(0).toString().trimmed() : QString();
        QString when;
        if (at && !q.value(by ? 1 : 0).isNull()) {
            const QVariant stamp = ToStorage(ftDateTime, q.value(by ? 1 : 0));
            when = DbDateTimeText(stamp.toDouble()).left(19);
        }
        return ERecordChanged(who, when);
    } catch (const EDatabaseError &) {
        return ERecordChanged();   // the conflict stands; only its detail is missing
    }
}
