#pragma once
// Saves that find their row changed by someone else since it was read: the condition that a column still holds
// the value read, and the error that names who changed the row and when, where the row records it.

#include "DbError.h"
#include "Params.h"
#include "SQLConnection.h"

// "<column> = <param>" for a value read from the column, NULL-safe ("IS NULL" when it was NULL). Money is compared
// to its four decimals and date-times by their instant on SQLite, which keeps floating values and date texts of
// more than one form; elsewhere the stored value is compared exactly.
QString StillHoldsCondition(const QString &column, TFieldType type, bool wasNull, const QString &param, TEngine engine);

// The error for a row found changed or gone: reads the row's writer and time by the condition, from the first
// column of each list the table has (by default UPDATEDBY or LASTUPDATEDBY, and LASTUPDATED), when the row is
// still there.
ERecordChanged RecordChangedError(TSQLConnection &connection, const TTableInfo &table, const QString &where,
                                  const TParams &params, const QStringList &whoColumns = {"UPDATEDBY", "LASTUPDATEDBY"},
                                  const QStringList &whenColumns = {"LASTUPDATED"});
