#include "ChartRecordStore.h"

#include <QDateTime>

TValue UtcNowValue() { return DateTimeValue(FromQDateTime(QDateTime::currentDateTimeUtc())); }

int SaveChartList(const QString &procedure, const QString &tableParam, const TTableValue &table, bool sendEmpty)
{
    if (table.Rows.empty() && !sendEmpty) return 0;
    TProcedureCall call(procedure, PatientDataDefinition);
    call.AddTable(tableParam, table);
    call.Execute();
    return table.RowCount();
}
