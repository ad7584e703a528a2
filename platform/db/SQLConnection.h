#pragma once
// A database connection of the suite, over Qt SQL, identical in use on SQLite and PostgreSQL.
//
//   TSQLConnection conn;                 // the process's main profile (SetConnectionProfile)
//   conn.Open();
//   TDBTransaction tx(conn);               // BEGIN, or a savepoint when a transaction is already open
//   conn.ExecSQL("UPDATE PCLAIM SET VOIDED = 'T' WHERE PCLAIMPK = :PK", {{"PK", key}});
//   invoices.ApplyUpdates(0);            // datasets and procedures on `conn` join the transaction
//   tx.Commit();                         // an uncommitted TDBTransaction rolls back when it goes out of scope
//
// A connection belongs to the thread that created it. While a connection of a database group holds a
// transaction, TSQLConnection::ForGroup on the same thread hands out that connection (borrowed), so the data
// classes, which take a connection per call, write inside the window's transaction.
//
// SQLite: the file must exist (unless the profile says CreateIfMissing); foreign keys are on; a writer waits up to
// the profile's busy timeout for another program; a transaction takes the write lock when it begins, so draw keys
// (TNextPK) before opening one: a second connection of the same thread cannot write until it ends. Opening checks
// the file (missing, not a file, no access, read-only file or folder, not a database, locked, damaged), and each
// such trouble, then or at a later statement, is an EDatabaseError that names the file and what to do.
//
// Errors never carry SQL text (the engine's statement context is dropped). Text values holding a NUL character
// are refused. A PostgreSQL connection that the server dropped is closed when a statement finds it so, and the
// next statement opens it again.

#include "ConnectionProfile.h"
#include "Params.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct TConnectionState;
namespace dbinternal {
class TStatementCache;
}

struct TColumnInfo
{
    QString Name;
    bool NotNull = false;
    bool AutoIncrement = false;   // the database assigns it when an insert leaves it out
    QString DefaultSql;           // the column's default expression, empty when none
};

struct TTableInfo
{
    QString Name;
    std::vector<TColumnInfo> Columns;
    QStringList PrimaryKey;
    const TColumnInfo *Column(const QString &name) const;   // without regard to case; null when absent
};

class TSQLConnection
{
public:
    explicit TSQLConnection(TDatabaseGroup group = dgMain);
    explicit TSQLConnection(const TConnectionProfile &profile);
    ~TSQLConnection();
    TSQLConnection(const TSQLConnection &) = delete;
    TSQLConnection &operator=(const TSQLConnection &) = delete;

    // The group's open transaction on this thread (borrowed), else a new, unopened connection of the group.
    static std::unique_ptr<TSQLConnection> ForGroup(TDatabaseGroup group);

    void Open();
    void Close();
    bool Connected() const;
    // Whether the open connection still reaches its database: "SELECT 1", and an embedded file must still be the
    // file that was opened (one moved, deleted or replaced would take no later write). Throws EDatabaseError.
    void Ping();
    // Closes the connection even when borrowed: its server dropped it (`reason`, the engine's words). A transaction
    // it held is gone: Rollback then does nothing and Commit says the connection was lost. The layer's own use.
    void Abandon(const QString &reason = QString());
    bool Borrowed() const { return FBorrowed; }
    TEngine Engine() const;
    const TConnectionProfile &Profile() const;
    std::optional<TDatabaseGroup> Group() const;

    // Transactions nest: the outermost begins and commits, inner levels are savepoints.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    int TransactionDepth() const;
    // The connection broke while its last COMMIT was on its way (what it was to store may have been stored); until it
    // is opened again. Transaction end handlers, called with false then, can ask.
    bool CommitOutcomeUnknown() const;
    // Called once when the outermost transaction ends (true: committed).
    void OnTransactionEnd(std::function<void(bool committed)> handler);

    // One statement with :NAME parameters; the number of rows it changed.
    int ExecSQL(const QString &sql, const TParamValues &params = {});
    int ExecSQL(const QString &sql, const TParams &params);
    // The first column of the first row, invalid when there is none (storage of the column's type).
    QVariant ExecScalar(const QString &sql, const TParamValues &params = {});
    QVariant ExecScalar(const QString &sql, const TParams &params);

    // The columns and primary key of a table, read from the catalogue once per connection. Shared: a connection
    // that is lost and closed mid-work drops its cache, and a caller keeps what it holds.
    std::shared_ptr<const TTableInfo> TableInfo(const QString &table);

    QSqlDatabase Database() const;   // for the layer's own use
    dbinternal::TStatementCache &Statements();   // for the layer's own use

private:
    TSQLConnection(std::shared_ptr<TConnectionState> state, bool borrowed);
    std::shared_ptr<TConnectionState> FState;
    bool FBorrowed = false;
};

// Scope of a transaction on a connection: Commit() ends it, leaving the scope without Commit rolls it back.
class TDBTransaction
{
public:
    explicit TDBTransaction(TSQLConnection &connection);
    ~TDBTransaction();
    TDBTransaction(const TDBTransaction &) = delete;
    TDBTransaction &operator=(const TDBTransaction &) = delete;
    void Commit();
    void Rollback();
    bool Active() const { return FActive; }

private:
    TSQLConnection &FConnection;
    bool FActive = true;
};

// Spellings of column names as the schema writes them. PostgreSQL folds unquoted names to lower case; result
// columns are given back as SQLite gives them: in the spelling of a table the statement names, else as the
// statement writes them (aliases), else in any registered spelling.
void RegisterColumnSpellings(const QString &table, const QStringList &columns);
// A source that registers spellings, called once before the first look-up: an embedded database never looks one
// up, so a program on one never pays for the scan.
void SetColumnSpellingSource(std::function<void()> source);
QStringList ColumnSpellings(const QStringList &names, const QString &sqlText);

// PostgreSQL: a role's password as the server keeps it (its verifier, made here by the client library with the
// server's method), so that a statement that sets a password never carries it in clear; servers may log statements.
QString EncryptedRolePassword(TSQLConnection &connection, const QString &role, const QString &password);
