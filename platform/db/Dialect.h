#pragma once
// SQL Server idioms of the stored statements, written so that SQLite and PostgreSQL give the same results.
//
//   const TDialect d(conn);
//   sql = "SELECT " + d.IsNull("TOTAL", "0") + " AS TOTAL, " + d.DateOf("ADMITDATE") + " AS DOS FROM ..."
//         " ORDER BY TRANSACTIONDATE DESC " + d.Limit(1);
//
// Values still travel as parameters; these helpers only build expressions around column names and :PARAMs.

#include "ConnectionProfile.h"

#include <QString>
#include <QStringList>

class TSQLConnection;

class TDialect
{
public:
    explicit TDialect(TEngine engine) : FEngine(engine) {}
    explicit TDialect(const TSQLConnection &connection);

    TEngine Engine() const { return FEngine; }

    QString IsNull(const QString &expr, const QString &replacement) const;   // ISNULL(a, b)
    QString Concat(const QStringList &parts) const;    // a + b + c on text: NULL when any part is NULL
    QString DateOf(const QString &expr) const;         // CONVERT(date, x): midnight of its day, a date-time
    QString MonthsBetween(const QString &from, const QString &to) const;   // DATEDIFF(m, from, to)
    QString Year(const QString &expr) const;           // YEAR(x)
    QString Month(const QString &expr) const;          // MONTH(x)
    QString Day(const QString &expr) const;            // DAY(x)
    QString IntToText(const QString &expr) const;      // CONVERT(varchar, integer)
    QString DaysBetween(const QString &from, const QString &to) const;     // DATEDIFF(d, from, to): days crossed
    QString TextToInt(const QString &expr) const;      // CONVERT(bigint, text): NULL where the text is not all digits
    QString DateText101(const QString &expr) const;    // CONVERT(varchar, x, 101): "mm/dd/yyyy"
    QString Now() const;                               // GETDATE(): local date and time
    // LIKE, and LIKE without regard to case, on every engine with one escape rule: % and _ are the only special
    // characters of the pattern, a backslash is text (PostgreSQL would otherwise take it as an escape).
    QString ILike(const QString &expr, const QString &pattern) const;
    QString Like(const QString &expr, const QString &pattern) const;
    // SELECT TOP n ...: this clause ends the statement instead ("... ORDER BY X LIMIT n").
    QString Limit(int rows) const;

private:
    QString DatePart(const char *sqliteFormat, const char *pgField, const QString &expr) const;
    TEngine FEngine;
};
