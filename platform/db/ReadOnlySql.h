#pragma once
// SQL that a user of a program writes and the program only reads with (report queries), run so that it cannot
// change data: on a read-only connection of its own to the database that the program's connection works on
// (TConnectionProfile::ReadOnly), which leaves the program's connection as it is. Its columns can be learnt
// without running it, and a statement that would write is known before it runs where the engine can tell.
//
//   TSQLConnection ro(ReadOnlyProfileOf(mainConnection.Database()));
//   ro.Open();
//   const TStatementInfo info = DescribeStatement(ro, userSql);   // prepared, never run
//   QSqlQuery q(ro.Database());
//   q.prepare(userSql);
//   if (PreparedStatementWrites(q)) ...                           // refused before it runs
//   if (!q.exec() && IsReadOnlyRefusal(q.lastError())) ...        // refused when it ran

#include "SQLConnection.h"
#include "Values.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <vector>

struct TResultColumn
{
    QString Name;
    TFieldType Type = ftUnknown;   // ftUnknown: an expression whose type shows only in its values
    int Size = 0;                  // characters of a sized text column
};

struct TStatementInfo
{
    std::vector<TResultColumn> Columns;
    bool Writes = false;   // it would change data (or lock rows for a change)
};

// The profile of a read-only connection to the database of an open Qt connection. Throws EDatabaseError for a
// database no second connection can reach (an in-memory SQLite database) or an engine of neither kind. On SQLite the
// connection allows reading and nothing else; on PostgreSQL it signs in as the login role's report role, which may
// only read the tables (see ReportRoleName).
TConnectionProfile ReadOnlyProfileOf(const QSqlDatabase &db);

// PostgreSQL: the read-only role a login role's report queries sign in as, and its password, which follows from the
// login role's own (so a workstation that knows the one signs in as the other, and nothing needs storing).
QString ReportRoleName(const QString &loginRole);
QString ReportRolePassword(const QString &loginRole, const QString &password);

// Cancels a PostgreSQL statement on `connection` that runs longer than `timeoutMs` from the guard's making, whatever
// the session's own settings say by then. Nothing on SQLite, whose connection bounds each statement itself.
class TStatementGuard
{
public:
    TStatementGuard(TSQLConnection &connection, int timeoutMs);
    ~TStatementGuard();
    TStatementGuard(const TStatementGuard &) = delete;
    TStatementGuard &operator=(const TStatementGuard &) = delete;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

// The engine stopped a statement that ran past its time (PostgreSQL's statement timeout or a cancel, SQLite's
// interrupt).
bool IsStatementTimeout(const QSqlError &error);

// The result columns of one statement with :NAME parameters, and whether it would change data, from the
// engine's description of the prepared statement: it is never run, so a query over a million rows is described
// at once and a function it calls is not called. Throws EDatabaseError with the engine's message for a statement
// that does not prepare (several statements at once included).
TStatementInfo DescribeStatement(TSQLConnection &connection, const QString &sql);

// A statement prepared on an SQLite connection that would change data. False on PostgreSQL, whose read-only
// transaction refuses the write when the statement runs.
bool PreparedStatementWrites(const QSqlQuery &prepared);

// The engine refused more than reading because the connection, its transaction or its role is read-only.
bool IsReadOnlyRefusal(const QSqlError &error);

// After a statement failed on a read-only PostgreSQL connection its transaction runs nothing more: this ends it
// (and with it whatever the failed transaction changed in the session) and begins the next read-only one.
// Nothing to do on SQLite. The connection's own statements (ExecSQL, ExecScalar) do this by themselves.
void ResumeReadOnly(TSQLConnection &connection);
