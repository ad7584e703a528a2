#pragma once
// The layer's own plumbing between the public classes and Qt SQL: parameter parsing and binding, running a
// statement, the types of result columns and the conversion of their values. Not for use outside platform/db.

#include "Params.h"
#include "SQLConnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace dbinternal {

struct TColumnDef
{
    QString Name;
    TFieldType Type = ftUnknown;
    int Size = 0;
    bool Declared = false;   // the engine gave the column's type; otherwise it is inferred from its values
};

// The distinct :NAME parameters of a statement, in order of first appearance (quotes and comments skipped,
// PostgreSQL's :: casts are not parameters).
QStringList ParamNames(const QString &sql);
// The statement with each :NAME parameter as PostgreSQL's $n, one number per distinct name, and the names in
// the order of their numbers.
QString PgPositional(const QString &sql, QStringList &names);

// Runs a statement with its parameters; the query is positioned before the first row.
QSqlQuery Run(TSQLConnection &connection, const QString &sql, const TParams &params);

// A column's type from the type an SQLite table declares for it (not Declared when it says nothing we know).
TColumnDef DeclaredColumnType(const QString &declared);
// A column's type from PostgreSQL's type oid, its length (character types) and scale (numeric).
TColumnDef PgColumnType(int oid, int length, int scale);
std::vector<TColumnDef> DescribeColumns(const QSqlQuery &query, TSQLConnection &connection, const QString &sql);
// The current row's value of a column as storage of `type` (`type` ftUnknown: the engine's value as it comes).
QVariant ReadValue(const QSqlQuery &query, int column, TFieldType type, TEngine engine);
// The type a value of an undeclared column suggests, and the type two suggestions agree on.
TFieldType InferType(const QVariant &raw, TEngine engine);
TFieldType MergeInferred(TFieldType a, TFieldType b);

[[noreturn]] void Throw(const QSqlError &error, const QString &context = QString());

} // namespace dbinternal
