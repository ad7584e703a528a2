#pragma once
// The layer's own plumbing between the public classes and Qt SQL: parameter parsing and binding, running a
// statement, the types of result columns and the conversion of their values. Not for use outside platform/db.

#include "Params.h"
#include "SQLConnection.h"

#include <QSqlError>
#include <QHash>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dbinternal {

struct TColumnDef
{
    QString Name;
    TFieldType Type = ftUnknown;
    int Size = 0;
    bool Declared = false;   // the engine gave the column's type; otherwise it is inferred from its values
    bool Stored = false;     // the value is a table's column as stored, not an expression of the select list
};

// The distinct :NAME parameters of a statement, in order of first appearance (quotes and comments skipped,
// PostgreSQL's :: casts are not parameters).
QStringList ParamNames(const QString &sql);
// The statement with each :NAME parameter as PostgreSQL's $n, one number per distinct name, and the names in
// the order of their numbers.
QString PgPositional(const QString &sql, QStringList &names);

// Runs a statement with its parameters; the query is positioned before the first row.
QSqlQuery Run(TSQLConnection &connection, const QString &sql, const TParams &params);

// A connection's prepared statements by their text, so a statement run again is bound by position and stepped
// without being parsed and prepared anew. Bounded; emptied when the connection closes and after a statement that
// changes the schema.
struct TParsedSql;

class TStatementCache
{
public:
    struct TEntry;
    static constexpr int Capacity = 64;
    TStatementCache();
    ~TStatementCache();
    TStatementCache(const TStatementCache &) = delete;
    TStatementCache &operator=(const TStatementCache &) = delete;
    void Clear();   // before the connection's database is closed: no statement may outlive it
    int Size() const { return int(FEntries.size()); }
    // A statement's text split at its parameters, worked out once per text.
    std::shared_ptr<const TParsedSql> Parsed(const QString &sql);
    // The entry of a statement kept prepared, made when new; null when it is not kept or is running already
    // (`parsed` then gives its text split at its parameters).
    std::shared_ptr<TEntry> Entry(const QString &sql, TEngine engine, std::shared_ptr<const TParsedSql> &parsed);
    void Drop(const QString &sql, const std::shared_ptr<TEntry> &e);   // a failed statement leaves the cache

    // On the embedded engine a statement is prepared again by the engine itself when another connection changed
    // the schema since; the driver would then read the first row of a wider result into room for the columns the
    // statement had. So before the driver runs a statement the connection's copy of the schema is brought up to
    // date (a statement prepared with an older copy is prepared anew), and while it runs the engine may not
    // prepare it again after a change to the file: the run fails, and is prepared and run anew. `inner` is the
    // connection's own authorizer (null: none).
    using TAuthorizer = int (*)(void *, int, const char *, const char *, const char *, const char *);
    void WatchReprepare(sqlite3 *db, TAuthorizer inner);
    void Close();   // before the engine's connection closes
    // The copy of the schema statements are prepared with, counted up as it changes.
    unsigned Generation() const { return FGeneration; }
    // The driver's run of a query, prepared with the schema of `generation`; `prepare` prepares and binds it anew
    // (false: that failed).
    bool ExecGuarded(QSqlQuery &query, unsigned &generation, const std::function<bool()> &prepare);

private:
    friend class TCachedRun;

    static int Authorize(void *cache, int action, const char *a, const char *b, const char *c, const char *d);
    unsigned DataVersion() const;   // the file's count of changes as this connection last read it
    void CatchUp();
    TAuthorizer FInner = nullptr;
    sqlite3 *FDb = nullptr;             // the embedded engine's connection, while watched
    sqlite3_stmt *FProbe = nullptr;     // reads the schema's version
    unsigned FGeneration = 0;
    unsigned FCaughtUpAt = 0;           // the file's count of changes as the schema was brought up to date
    sqlite3_stmt *FGuarded = nullptr;   // run by the driver now: not to be prepared again after a change
    bool FRefused = false;              // and the engine wanted to
    QHash<QString, std::shared_ptr<TEntry>> FEntries;
    QHash<QString, std::shared_ptr<const TParsedSql>> FParsed;
    quint64 FClock = 0;
};

// One run of a statement through its connection's cache, for a caller that reads its result at once: while it
// lasts the query is positioned before the first row; when it ends the statement is reset for its next run (no
// read lock stays). A statement already running (a nested run of the same text) runs uncached.
class TCachedRun
{
public:
    TCachedRun(TSQLConnection &connection, const QString &sql, const TParams &params);
    ~TCachedRun();
    // Runs a statement for what it changes: the count of rows. On the embedded engine a statement that gives no
    // rows is bound and stepped on the engine's own statement.
    static int Exec(TSQLConnection &connection, const QString &sql, const TParams &params);
    TCachedRun(const TCachedRun &) = delete;
    TCachedRun &operator=(const TCachedRun &) = delete;
    QSqlQuery &Query();

private:
    std::shared_ptr<TStatementCache::TEntry> FEntry;
    QSqlQuery FOwn;   // an uncached run's query
};

// A column's type from the type an SQLite table declares for it (not Declared when it says nothing we know).
TColumnDef DeclaredColumnType(const QString &declared);
// A column's type from PostgreSQL's type oid, its length (character types) and scale (numeric).
TColumnDef PgColumnType(int oid, int length, int scale);
std::vector<TColumnDef> DescribeColumns(const QSqlQuery &query, TSQLConnection &connection, const QString &sql);
// The current row's value of a column as storage of `type` (`type` ftUnknown: the engine's value as it comes).
QVariant ReadValue(const QSqlQuery &query, int column, TFieldType type, TEngine engine);
// A result's rows read one after the other, as ReadValue reads them. On the embedded engine the values come straight
// from the statement, without the driver's copy of every row; elsewhere through the query.
class TRowReader
{
public:
    TRowReader(QSqlQuery &query, TSQLConnection &connection);
    bool Next();   // the first call gives the first row
    bool Direct() const { return FStatement != nullptr; }   // read from the embedded engine's statement
    sqlite3_stmt *Statement() const { return FStatement; }
    QVariant Value(int column, TFieldType type);
    // As Value, into a value that is NULL before: a NULL leaves it as it is.
    void ReadInto(int column, TFieldType type, QVariant &into);

private:
    QString Text(int column);
    QVariant DirectValue(int column, int storage, TFieldType type);

    // A column's recent texts, found by a hash of their bytes: names, rooms, flags and codes repeat a few dozen
    // values, which then share one string. A column whose values seldom repeat stops looking.
    struct TSeenTexts
    {
        std::vector<QString> Texts;   // two ways a set, made at the first text
        int Hits = 0, Misses = 0;
    };

    QSqlQuery &FQuery;
    TSQLConnection &FConnection;
    sqlite3_stmt *FStatement = nullptr;
    bool FStarted = false;
    std::vector<TSeenTexts> FSeen;
    std::vector<std::optional<unsigned>> FPgTypes;   // the server's type of each column read so far
};

// The type a value of an undeclared column suggests, and the type two suggestions agree on.
TFieldType InferType(const QVariant &raw, TEngine engine);
TFieldType MergeInferred(TFieldType a, TFieldType b);

[[noreturn]] void Throw(const QSqlError &error, const QString &context = QString());
// Whether a PostgreSQL connection's server went away (restarted, connection killed, network gone).
bool PgConnectionBroken(const QSqlDatabase &db);
// The engine's words on why a connection broke, as the user is to read them (may be empty).
QString LostReason(const QSqlError &error);
// The failed statement's error, as the user is to read it: an embedded file's trouble (locked, read-only, not a
// database, damaged, full disk) names the file and what to do; a PostgreSQL connection that the server dropped is
// closed first, so the next statement connects anew. The query is released before that.
[[noreturn]] void ThrowFor(TSQLConnection &connection, QSqlQuery &query);
// The same for an error of an embedded database file at `path`.
[[noreturn]] void ThrowSQLite(const QSqlError &error, const QString &path);
// What keeps an existing embedded database file from working (missing, not a file, no access for this account,
// read-only file or folder) raised as EDatabaseError; nothing when the file may be read and written.
void CheckDatabaseFile(const QString &path);

// The text of a value: refused when it holds a NUL character, which no engine stores or compares reliably.
void CheckText(const QString &text);

} // namespace dbinternal
