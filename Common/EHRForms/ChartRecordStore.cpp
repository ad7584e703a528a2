#include "ChartRecordStore.h"

#include "SQLConnection.h"

#include <QDateTime>

TValue UtcNowValue() { return DateTimeValue(FromQDateTime(QDateTime::currentDateTimeUtc())); }

void DeleteChartRows(const QString &table, const QList<TRemovedChartRow> &removed)
{
    TTableValue rows(table + "Keys_Type", {table + "PK", "RowVersion"});
    for (const TRemovedChartRow &r : removed) rows.AddRow({TValue(r.Key), TValue(r.Version)});
    SaveChartList("PatientData_" + table + "_Delete", "@Keys", rows);
}

void InChartTransaction(const std::function<void()> &work)
{
    auto connection = DataConnection(PatientDataDefinition);
    connection->Open();
    TDBTransaction transaction(*connection);
    work();
    transaction.Commit();
}

int SaveChartList(const QString &procedure, const QString &tableParam, const TTableValue &table, bool sendEmpty)
{
    if (table.Rows.empty() && !sendEmpty) return 0;
    TProcedureCall call(procedure, PatientDataDefinition);
    call.AddTable(tableParam, table);
    call.Execute();
    return table.RowCount();
}
