#include "Dialect.h"

#include "SQLConnection.h"

TDialect::TDialect(const TSQLConnection &connection) : FEngine(connection.Engine()) {}

QString TDialect::IsNull(const QString &expr, const QString &replacement) const
{
    return QString("COALESCE(%1, %2)").arg(expr, replacement);
}

QString TDialect::Concat(const QStringList &parts) const { return "(" + parts.join(" || ") + ")"; }

QString TDialect::DateOf(const QString &expr) const
{
    if (FEngine == TEngine::SQLite) return QString("strftime('%Y-%m-%d 00:00:00.000', %1)").arg(expr);
    return QString("date_trunc('day', %1)").arg(expr);
}

QString TDialect::DatePart(const char *sqliteFormat, const char *pgField, const QString &expr) const
{
    if (FEngine == TEngine::SQLite) return QString("CAST(strftime('%1', %2) AS INTEGER)").arg(sqliteFormat, expr);
    return QString("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(pgField, expr);
}

QString TDialect::Year(const QString &expr) const { return DatePart("%Y", "YEAR", expr); }
QString TDialect::Month(const QString &expr) const { return DatePart("%m", "MONTH", expr); }
QString TDialect::Day(const QString &expr) const { return DatePart("%d", "DAY", expr); }

QString TDialect::MonthsBetween(const QString &from, const QString &to) const
{
    // SQL Server counts the month boundaries crossed: 31 January to 1 February is one month.
    return QString("((%1 - %2) * 12 + %3 - %4)").arg(Year(to), Year(from), Month(to), Month(from));
}

QString TDialect::DaysBetween(const QString &from, const QString &to) const
{
    if (FEngine == TEngine::SQLite) return QString("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)").arg(from, to);
    return QString("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(from, to);
}

QString TDialect::TextToInt(const QString &expr) const
{
    const QString digits = FEngine == TEngine::SQLite ? QString("%1 <> '' AND %1 NOT GLOB '*[^0-9]*'").arg(expr)
                                                     : QString("%1 ~ '^0*[0-9]{1,18}$'").arg(expr);
    return QString("CASE WHEN %1 THEN CAST(%2 AS BIGINT) END").arg(digits, expr);
}

QString TDialect::DateText101(const QString &expr) const
{
    if (FEngine == TEngine::SQLite) return QString("strftime('%m/%d/%Y', %1)").arg(expr);
    return QString("to_char(%1, 'MM/DD/YYYY')").arg(expr);
}

QString TDialect::IntToText(const QString &expr) const { return QString("CAST(%1 AS VARCHAR(20))").arg(expr); }

QString TDialect::Now() const
{
    if (FEngine == TEngine::SQLite) return "strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')";
    return "LOCALTIMESTAMP(3)";
}

// SQLite's LIKE has no escape character unless one is named; PostgreSQL's takes a backslash unless told
// otherwise. Both are told the same rule: % and _ are the only special characters, a backslash is text.
QString TDialect::ILike(const QString &expr, const QString &pattern) const
{
    // SQLite's LIKE already ignores the case of ASCII letters; PostgreSQL has ILIKE.
    if (FEngine == TEngine::SQLite) return QString("%1 LIKE %2").arg(expr, pattern);
    return QString("%1 ILIKE %2 ESCAPE ''").arg(expr, pattern);
}

QString TDialect::Like(const QString &expr, const QString &pattern) const
{
    return QString("%1 LIKE %2%3").arg(expr, pattern, FEngine == TEngine::SQLite ? "" : " ESCAPE ''");
}

QString TDialect::Limit(int rows) const { return QString("LIMIT %1").arg(rows); }
