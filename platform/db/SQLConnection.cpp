#include "SQLConnection.h"

#include "DbError.h"
#include "PgClient.h"
#include "SqlExec.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QStringList>
#include <QTimeZone>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <array>
#include <chrono>
#include <map>
#include <thread>
#include <utility>

struct TConnectionState
{
    QString Name;                       // Qt's connection name; empty while closed
    TConnectionProfile Profile;
    std::optional<TDatabaseGroup> Group;
    QString FilePath;                   // SQLite: the canonical path of the open file
    QByteArray FileId;                  // SQLite: device and inode of the open file (empty where unknown)
    int BusyTimeoutMs = 0;              // SQLite: the busy handler's limit, in one-millisecond retries
    std::chrono::steady_clock::time_point StepStart;   // SQLite: when the running statement began its current row
    int Depth = 0;
    std::vector<std::function<void(bool)>> EndHandlers;
    std::map<QString, std::shared_ptr<const TTableInfo>> Tables;
    dbinternal::TStatementCache Statements;   // emptied before the database is closed
    std::thread::id Thread = std::this_thread::get_id();
    QString LostReason;                 // why the connection broke inside a transaction, until it opens again
    bool OutcomeUnknown = false;        // it broke while a COMMIT was on its way, until it opens again

    ~TConnectionState();
    void Close();
    void Lose(const QString &reason);
    void ExecRaw(const QString &sql);
    void ExecTransaction(const QString &sql, bool commit);
};

namespace {

QAtomicInteger<quint64> ConnectionCounter;

// Connections holding a transaction, by thread and group: ForGroup lends them out, and on SQLite a second
// connection of the same thread must not try to write the same file.
QMutex OpenTxMutex;
std::vector<TConnectionState *> OpenTransactions;

thread_local std::array<std::weak_ptr<TConnectionState>, 3> Ambient;

// SQLite's own busy handler sleeps in steps that grow to 100 ms, so short transactions of several programs
// (a key drawn by each) queue up far longer than they run. Retrying every millisecond keeps the wait short;
// the limit stays the profile's busy timeout.
int BusyRetry(void *timeoutMs, int count)
{
    if (count >= *static_cast<int *>(timeoutMs)) return 0;
    sqlite3_sleep(1);
    return 1;
}

// A statement's clock starts anew when it begins and with every row it gives.
int StatementClock(unsigned, void *state, void *, void *)
{
    static_cast<TConnectionState *>(state)->StepStart = std::chrono::steady_clock::now();
    return 0;
}

int StatementOverdue(void *state)
{
    const auto *s = static_cast<TConnectionState *>(state);
    return std::chrono::steady_clock::now() - s->StepStart > std::chrono::milliseconds(s->Profile.StatementTimeoutMs);
}

// A read-only connection reads and nothing else: no write (the file is opened read-only too), no schema change,
// no attached file, no pragma, no transaction of its own, no loaded extension.
int ReadOnlyAuthorizer(void *, int action, const char *arg1, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT: case SQLITE_READ: case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_FUNCTION: return arg1 && qstricmp(arg1, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

void SplitHost(const TConnectionProfile &p, QString &host, int &port)
{
    host = p.Host.trimmed();
    port = p.Port;
    const int colon = host.lastIndexOf(':');
    if (colon > 0 && !host.contains(']')) {
        bool ok = false;
        const int hp = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            if (port <= 0) port = hp;
            host = host.left(colon);
        }
    }
}

QString SslModeList()
{
    QStringList modes;
    for (const char *m : SslModes) modes << m;
    return modes.join(", ");
}

QByteArray FileIdentity(const QString &path);

} // namespace

TConnectionState::~TConnectionState() { Close(); }

void TConnectionState::ExecRaw(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(Name, false));
    if (q.exec(sql)) return;
    const QSqlError e = q.lastError();
    q = QSqlQuery();
    if (Profile.Engine == TEngine::SQLite) dbinternal::ThrowSQLite(e, Profile.Database);
    dbinternal::Throw(e);
}

// BEGIN, COMMIT, ROLLBACK and savepoints: a failure that comes from a broken connection (the server gone, the
// embedded file gone or unreadable) is said so and the connection closed; a COMMIT lost on its way may have been
// stored.
void TConnectionState::ExecTransaction(const QString &sql, bool commit)
{
    QSqlDatabase db = QSqlDatabase::database(Name, false);
    QSqlQuery q(db);
    if (q.exec(sql)) return;
    const QSqlError e = q.lastError();
    q = QSqlQuery();
    if (Profile.Engine == TEngine::SQLite) {
        const int code = e.nativeErrorCode().toInt() & 0xff;
        const bool gone = !FileId.isEmpty() && FileIdentity(Profile.Database) != FileId;
        if (gone || code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_NOTADB) {
            QString reason = FileProblemText(TFileProblem::Gone, Profile.Database);
            if (!gone) {
                try {
                    dbinternal::ThrowSQLite(e, Profile.Database);
                } catch (const EDatabaseError &x) {
                    reason = x.Message();
                }
            }
            Lose(reason);
            // The engine's journal takes back a commit that did not finish: nothing of it stays.
            throw EConnectionLost(reason);
        }
        dbinternal::ThrowSQLite(e, Profile.Database);
    }
    if (dbinternal::PgConnectionBroken(db)) {
        db = QSqlDatabase();
        const QString reason = dbinternal::LostReason(e);
        OutcomeUnknown = commit;   // told to the transaction's end handlers, which Lose calls
        Lose(reason);
        throw EConnectionLost(reason, commit);
    }
    dbinternal::Throw(e);
}

void TConnectionState::Lose(const QString &reason)
{
    const bool inTransaction = Depth > 0;
    Close();
    if (inTransaction) LostReason = reason.trimmed().isEmpty() ? QStringLiteral("the server closed the connection.") : reason;
}

void TConnectionState::Close()
{
    if (Name.isEmpty()) return;
    if (Depth > 0) {
        try {
            ExecRaw("ROLLBACK");
        } catch (const EDatabaseError &) {
        }
        Depth = 0;
        {
            QMutexLocker lock(&OpenTxMutex);
            std::erase(OpenTransactions, this);
        }
        auto handlers = std::move(EndHandlers);
        EndHandlers.clear();
        for (auto &h : handlers) h(false);
    }
    Tables.clear();
    Statements.Close();
    {
        QSqlDatabase db = QSqlDatabase::database(Name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(Name);
    Name.clear();
}

// ---- TTableInfo

const TColumnInfo *TTableInfo::Column(const QString &name) const
{
    for (const auto &c : Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// ---- TSQLConnection

TSQLConnection::TSQLConnection(TDatabaseGroup group) : FState(std::make_shared<TConnectionState>())
{
    FState->Profile = ConnectionProfile(group);
    FState->Group = group;
}

TSQLConnection::TSQLConnection(const TConnectionProfile &profile) : FState(std::make_shared<TConnectionState>())
{
    FState->Profile = profile;
}

TSQLConnection::TSQLConnection(std::shared_ptr<TConnectionState> state, bool borrowed)
    : FState(std::move(state)), FBorrowed(borrowed)
{
}

TSQLConnection::~TSQLConnection()
{
    if (!FBorrowed) FState->Close();
}

std::unique_ptr<TSQLConnection> TSQLConnection::ForGroup(TDatabaseGroup group)
{
    if (auto state = Ambient[group].lock(); state && state->Depth > 0 && !state->Name.isEmpty())
        return std::unique_ptr<TSQLConnection>(new TSQLConnection(state, true));
    return std::make_unique<TSQLConnection>(group);
}

namespace {
// Adds Qt's connection, lets `configure` set it up and opens it; on failure nothing of it remains.
void OpenDriver(const QString &driver, const QString &name, const std::function<void(QSqlDatabase &)> &configure)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    configure(db);
    if (db.open()) return;
    const QSqlError e = db.lastError();
    const QString file = driver == "QSQLITE" ? db.databaseName() : QString();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    if (!file.isEmpty()) dbinternal::ThrowSQLite(e, file);
    dbinternal::Throw(e);
}

// Device and inode of a file: what tells it from another file later put at its path.
QByteArray FileIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return QByteArray::number(quint64(st.st_dev)) + ":" + QByteArray::number(quint64(st.st_ino));
#else
    Q_UNUSED(path);
    return "-";   // an open file cannot be moved or deleted there
#endif
}

} // namespace

void TSQLConnection::Open()
{
    TConnectionState &s = *FState;
    if (FBorrowed && s.Name.isEmpty()) throw EDatabaseError("The transaction this connection joined has been closed");
    if (!s.Name.isEmpty()) return;
    s.LostReason.clear();
    s.OutcomeUnknown = false;
    const TConnectionProfile &p = s.Profile;
    // Qt's connection names are process-wide; a report library carries its own copy of this counter, so the
    // counter's address keeps its names apart from the program's.
    const QString name = QString("velmora_%1_%2").arg(quintptr(&ConnectionCounter), 0, 16).arg(++ConnectionCounter);
    if (p.Engine == TEngine::SQLite) {
        if (p.Database.trimmed().isEmpty()) throw EDatabaseError("No database file is configured");
        if (!p.CreateIfMissing || QFileInfo::exists(p.Database)) dbinternal::CheckDatabaseFile(p.Database);
        OpenDriver("QSQLITE", name, [&](QSqlDatabase &db) {
            db.setDatabaseName(p.Database);
            if (p.ReadOnly) db.setConnectOptions("QSQLITE_OPEN_READONLY");
        });
        s.FilePath = QFileInfo(p.Database).canonicalFilePath();
        s.FileId = FileIdentity(p.Database);
        s.BusyTimeoutMs = p.BusyTimeoutMs;
        const QVariant h = QSqlDatabase::database(name, false).driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            if (sqlite3 *db = *static_cast<sqlite3 *const *>(h.constData())) sqlite3_busy_handler(db, BusyRetry, &s.BusyTimeoutMs);
    } else {
        if (!ValidSslMode(p.SslMode))
            throw EDatabaseError(QString("The TLS mode \"%1\" is not known; use one of: %2.")
                                     .arg(p.SslMode.trimmed(), SslModeList()));
        if (p.SslRootCert.contains(';'))
            throw EDatabaseError("The path of the server's certificate authority may not hold a \";\".");
        QString host;
        int port = 0;
        SplitHost(p, host, port);
        OpenDriver("QPSQL", name, [&](QSqlDatabase &db) {
            db.setHostName(host.isEmpty() ? QStringLiteral("localhost") : host);
            if (port > 0) db.setPort(port);
            db.setDatabaseName(p.Database);
            db.setUserName(p.UserName);
            db.setPassword(p.Password);
            db.setConnectOptions(PgConnectOptions(p));
        });
    }
    s.Name = name;
    try {
        if (p.Engine == TEngine::SQLite) {
            s.ExecRaw("PRAGMA foreign_keys = ON");
            // Reads the file's first page: a file that is no database, a damaged or a locked one shows here.
            s.ExecRaw("SELECT COUNT(*) FROM sqlite_master");
            const QVariant h = QSqlDatabase::database(name, false).driver()->handle();
            sqlite3 *db = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
            if (db) s.Statements.WatchReprepare(db, p.ReadOnly ? ReadOnlyAuthorizer : nullptr);
            if (db && p.StatementTimeoutMs > 0) {
                sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, StatementClock, &s);
                sqlite3_progress_handler(db, 1000, StatementOverdue, &s);
            }
        } else {
            s.ExecRaw("SET client_min_messages TO warning");
            // Short interactive statements never gain from compiling them; a costly-looking one would pay for it.
            s.ExecRaw("SET jit = off");
            // The server's "now" in the workstation's time zone, as SQLite's local time is.
            ExecSQL("SELECT set_config('TimeZone', :TZ, false)", {{"TZ", QString::fromUtf8(QTimeZone::systemTimeZoneId())}});
            if (p.StatementTimeoutMs > 0)
                ExecSQL("SELECT set_config('statement_timeout', :T, false)", {{"T", QString::number(p.StatementTimeoutMs)}});
            // One transaction for the connection's life: a statement inside it cannot make it read-write again
            // (nor, by changing the session's defaults, a later one).
            if (p.ReadOnly) s.ExecRaw("BEGIN TRANSACTION READ ONLY");
        }
    } catch (...) {
        s.Close();
        throw;
    }
}

void TSQLConnection::Close()
{
    if (!FBorrowed) FState->Close();
}

void TSQLConnection::Abandon(const QString &reason) { FState->Lose(reason); }

void TSQLConnection::Ping()
{
    TConnectionState &s = *FState;
    if (s.Name.isEmpty()) throw EDatabaseError("The database connection is not open");
    if (s.Profile.Engine == TEngine::SQLite && !s.FileId.isEmpty() && FileIdentity(s.Profile.Database) != s.FileId)
        throw EDatabaseError(FileProblemText(TFileProblem::Gone, s.Profile.Database));
    ExecScalar("SELECT 1");
}

bool TSQLConnection::Connected() const { return !FState->Name.isEmpty(); }
TEngine TSQLConnection::Engine() const { return FState->Profile.Engine; }
const TConnectionProfile &TSQLConnection::Profile() const { return FState->Profile; }
std::optional<TDatabaseGroup> TSQLConnection::Group() const { return FState->Group; }
bool TSQLConnection::InTransaction() const { return FState->Depth > 0; }
bool TSQLConnection::CommitOutcomeUnknown() const { return FState->OutcomeUnknown; }
int TSQLConnection::TransactionDepth() const { return FState->Depth; }

QSqlDatabase TSQLConnection::Database() const
{
    if (FState->Name.isEmpty()) throw EDatabaseError("The database connection is not open");
    return QSqlDatabase::database(FState->Name, false);
}

dbinternal::TStatementCache &TSQLConnection::Statements() { return FState->Statements; }

void TSQLConnection::StartTransaction()
{
    if (FState->Profile.ReadOnly) throw EDatabaseError("A read-only connection cannot begin a transaction");
    if (!Connected()) Open();
    TConnectionState &s = *FState;
    if (s.Depth == 0) {
        if (s.Profile.Engine == TEngine::SQLite) {
            QMutexLocker lock(&OpenTxMutex);
            for (const TConnectionState *other : OpenTransactions)
                if (other != &s && other->Thread == std::this_thread::get_id() && other->FilePath == s.FilePath)
                    throw EDatabaseError("This program already holds a write transaction on the database on another "
                                         "connection; finish it first (keys are drawn before a transaction opens)");
        }
        // A file moved, deleted or replaced under the connection still takes writes that nobody will read.
        if (s.Profile.Engine == TEngine::SQLite && !s.FileId.isEmpty() && FileIdentity(s.Profile.Database) != s.FileId) {
            const QString reason = FileProblemText(TFileProblem::Gone, s.Profile.Database);
            s.Close();
            throw EConnectionLost(reason);
        }
        s.ExecTransaction(s.Profile.Engine == TEngine::SQLite ? "BEGIN IMMEDIATE" : "BEGIN", false);
        {
            QMutexLocker lock(&OpenTxMutex);
            OpenTransactions.push_back(&s);
        }
        if (s.Group) Ambient[*s.Group] = FState;
    } else {
        s.ExecTransaction(QString("SAVEPOINT velmora_sp%1").arg(s.Depth), false);
    }
    ++s.Depth;
}

namespace {
void EndOutermost(TConnectionState &s, bool committed)
{
    s.Depth = 0;
    {
        QMutexLocker lock(&OpenTxMutex);
        std::erase(OpenTransactions, &s);
    }
    auto handlers = std::move(s.EndHandlers);
    s.EndHandlers.clear();
    for (auto &h : handlers) h(committed);
}
} // namespace

void TSQLConnection::Commit()
{
    TConnectionState &s = *FState;
    if (s.Depth == 0) {
        // The connection broke inside the transaction: the server took all of it back.
        if (!s.LostReason.isEmpty()) throw EConnectionLost(s.LostReason);
        throw EDatabaseError("No transaction is active");
    }
    if (s.Depth > 1) {
        s.ExecTransaction(QString("RELEASE SAVEPOINT velmora_sp%1").arg(s.Depth - 1), false);
        --s.Depth;
        return;
    }
    try {
        s.ExecTransaction("COMMIT", true);
    } catch (const EConnectionLost &) {
        throw;   // closed already
    } catch (...) {
        try {
            s.ExecRaw("ROLLBACK");
        } catch (...) {
        }
        EndOutermost(s, false);
        throw;
    }
    EndOutermost(s, true);
}

void TSQLConnection::Rollback()
{
    TConnectionState &s = *FState;
    if (s.Depth == 0) {
        // A connection that broke inside the transaction holds none any more: nothing is left to take back, and
        // the caller's own error (the lost connection) stays the one the user reads.
        if (!s.LostReason.isEmpty()) return;
        throw EDatabaseError("No transaction is active");
    }
    if (s.Depth > 1) {
        const QString sp = QString("velmora_sp%1").arg(s.Depth - 1);
        --s.Depth;
        s.ExecTransaction("ROLLBACK TO SAVEPOINT " + sp, false);
        s.ExecTransaction("RELEASE SAVEPOINT " + sp, false);
        return;
    }
    try {
        s.ExecTransaction("ROLLBACK", false);
    } catch (const EConnectionLost &) {
        throw;   // closed already; the server takes the transaction back itself
    } catch (...) {
        EndOutermost(s, false);
        throw;
    }
    EndOutermost(s, false);
}

void TSQLConnection::OnTransactionEnd(std::function<void(bool)> handler)
{
    if (FState->Depth == 0) throw EDatabaseError("No transaction is active");
    FState->EndHandlers.push_back(std::move(handler));
}

int TSQLConnection::ExecSQL(const QString &sql, const TParamValues &params) { return ExecSQL(sql, MakeParams(params)); }

int TSQLConnection::ExecSQL(const QString &sql, const TParams &params) { return dbinternal::TCachedRun::Exec(*this, sql, params); }

QVariant TSQLConnection::ExecScalar(const QString &sql, const TParamValues &params)
{
    return ExecScalar(sql, MakeParams(params));
}

QVariant TSQLConnection::ExecScalar(const QString &sql, const TParams &params)
{
    dbinternal::TCachedRun run(*this, sql, params);
    QSqlQuery &q = run.Query();
    if (!q.next()) return {};
    const auto cols = dbinternal::DescribeColumns(q, *this, sql);
    TFieldType type = cols.empty() ? ftUnknown : cols[0].Type;
    if (!cols.empty() && !cols[0].Declared) type = dbinternal::InferType(q.value(0), Engine());
    return dbinternal::ReadValue(q, 0, type, Engine());
}

std::shared_ptr<const TTableInfo> TSQLConnection::TableInfo(const QString &table)
{
    const QString key = table.toUpper();
    if (auto it = FState->Tables.find(key); it != FState->Tables.end()) return it->second;
    auto info = std::make_shared<TTableInfo>();
    info->Name = table;
    if (Engine() == TEngine::SQLite) {
        QSqlQuery q = dbinternal::Run(
            *this, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(:T) ORDER BY cid",
            MakeParams({{"T", table}}));
        std::vector<std::pair<int, QString>> pk;
        QString firstPkType;
        while (q.next()) {
            TColumnInfo c;
            c.Name = q.value(0).toString();
            c.NotNull = q.value(2).toInt() != 0;
            c.DefaultSql = q.isNull(3) ? QString() : q.value(3).toString();
            const int pkPos = q.value(4).toInt();
            if (pkPos > 0) {
                pk.emplace_back(pkPos, c.Name);
                firstPkType = q.value(1).toString().trimmed().toUpper();
            }
            info->Columns.push_back(c);
        }
        std::sort(pk.begin(), pk.end());
        for (const auto &[pos, name] : pk) info->PrimaryKey << name;
        if (pk.size() == 1 && firstPkType == "INTEGER")   // an alias of the rowid: assigned on insert
            for (auto &c : info->Columns)
                if (c.Name == pk[0].second) c.AutoIncrement = true;
    } else {
        QSqlQuery q = dbinternal::Run(*this,
                                      "SELECT column_name, is_nullable, column_default, is_identity "
                                      "FROM information_schema.columns "
                                      "WHERE table_schema = current_schema() AND table_name = lower(:T) "
                                      // a computed column is never written (SQLite's table_info leaves it out too)
                                      "AND is_generated = 'NEVER' "
                                      "ORDER BY ordinal_position",
                                      MakeParams({{"T", table}}));
        while (q.next()) {
            TColumnInfo c;
            c.Name = ColumnSpellings({q.value(0).toString()}, table).value(0);
            c.NotNull = q.value(1).toString() == "NO";
            c.DefaultSql = q.isNull(2) ? QString() : q.value(2).toString();
            c.AutoIncrement = q.value(3).toString() == "YES" || c.DefaultSql.startsWith("nextval(");
            if (c.AutoIncrement) c.DefaultSql.clear();
            info->Columns.push_back(c);
        }
        QSqlQuery k = dbinternal::Run(*this,
                                      "SELECT a.attname FROM pg_index i "
                                      "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                      "WHERE i.indrelid = to_regclass(:T) AND i.indisprimary "
                                      "ORDER BY array_position(CAST(i.indkey AS smallint[]), a.attnum)",
                                      MakeParams({{"T", table}}));
        while (k.next()) info->PrimaryKey << ColumnSpellings({k.value(0).toString()}, table).value(0);
    }
    if (info->Columns.empty()) throw EDatabaseError(QString("Table '%1' does not exist").arg(table));
    FState->Tables[key] = info;
    return info;
}

// ---- TDBTransaction

TDBTransaction::TDBTransaction(TSQLConnection &connection) : FConnection(connection) { FConnection.StartTransaction(); }

TDBTransaction::~TDBTransaction()
{
    if (!FActive) return;
    try {
        FConnection.Rollback();
    } catch (...) {
    }
}

void TDBTransaction::Commit()
{
    if (!FActive) throw EDatabaseError("The transaction has already ended");
    FActive = false;
    FConnection.Commit();
}

void TDBTransaction::Rollback()
{
    if (!FActive) throw EDatabaseError("The transaction has already ended");
    FActive = false;
    FConnection.Rollback();
}

// ---- column spellings

namespace {
struct TSpellings
{
    QHash<QString, QString> Tables;                     // table, lower case -> spelling
    QHash<QString, QHash<QString, QString>> Columns;    // table, lower case -> column, lower case -> spelling
    QHash<QString, QString> Any;                        // column, lower case -> a spelling
};
QMutex SpellingMutex;
TSpellings &Spellings()
{
    static TSpellings s;
    return s;
}
QMutex SourceMutex;   // held while the source runs, so no look-up sees half of its spellings
std::function<void()> PendingSource;
void RunPendingSource()
{
    QMutexLocker lock(&SourceMutex);
    if (auto source = std::exchange(PendingSource, {})) source();
}
} // namespace

void SetColumnSpellingSource(std::function<void()> source)
{
    QMutexLocker lock(&SourceMutex);
    PendingSource = std::move(source);
}

void RegisterColumnSpellings(const QString &table, const QStringList &columns)
{
    QMutexLocker lock(&SpellingMutex);
    TSpellings &s = Spellings();
    const QString t = table.toLower();
    s.Tables.insert(t, table);
    for (const QString &c : columns) {
        s.Columns[t].insert(c.toLower(), c);
        if (!s.Any.contains(c.toLower())) s.Any.insert(c.toLower(), c);
    }
}

QStringList ColumnSpellings(const QStringList &names, const QString &sqlText)
{
    // The statement's words, by their first spelling, and the registered tables it names, in order.
    QHash<QString, QString> words;
    QStringList tables;
    static const QRegularExpression word("[A-Za-z_][A-Za-z0-9_]*");
    RunPendingSource();
    QMutexLocker lock(&SpellingMutex);
    const TSpellings &s = Spellings();
    for (auto it = word.globalMatch(sqlText); it.hasNext();) {
        const QString w = it.next().captured(0);
        const QString lower = w.toLower();
        if (!words.contains(lower)) words.insert(lower, w);
        if (s.Tables.contains(lower) && !tables.contains(lower)) tables << lower;
    }
    // Aliases ("AS Name") as written: SQLite names an aliased column so, even where a table has a column of the name.
    QHash<QString, QString> aliases;
    static const QRegularExpression alias(R"(\bAS\s+([A-Za-z_][A-Za-z0-9_]*))", QRegularExpression::CaseInsensitiveOption);
    // The type of a CAST is no alias.
    static const QSet<QString> types{"integer", "int", "bigint", "smallint", "varchar", "char", "text", "numeric",
                                     "decimal", "real", "double", "float", "timestamp", "date", "time", "boolean",
                                     "blob", "bytea"};
    for (auto it = alias.globalMatch(sqlText); it.hasNext();) {
        const QString a = it.next().captured(1);
        if (!types.contains(a.toLower()) && !aliases.contains(a.toLower())) aliases.insert(a.toLower(), a);
    }
    QStringList out;
    for (const QString &name : names) {
        const QString lower = name.toLower();
        // As SQLite names them: an alias as the statement writes it, a column of a table the statement reads in the
        // table's spelling, an expression as the statement writes it.
        QString spelled = aliases.value(lower);
        for (int i = 0; spelled.isEmpty() && i < tables.size(); ++i) spelled = s.Columns.value(tables[i]).value(lower);
        if (spelled.isEmpty()) spelled = words.value(lower);
        if (spelled.isEmpty()) spelled = s.Any.value(lower, name);
        out << spelled;
    }
    return out;
}

QString EncryptedRolePassword(TSQLConnection &connection, const QString &role, const QString &password)
{
    if (connection.Engine() != TEngine::PostgreSQL) throw EDatabaseError("Only a database server keeps roles");
    if (!connection.Connected()) connection.Open();
    const QVariant h = connection.Database().driver()->handle();
    PGconn *pg = nullptr;
    if (h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0))
        pg = *static_cast<PGconn *const *>(h.constData());
    if (!pg) throw EDatabaseError("The PostgreSQL connection gives no handle to encrypt a password with");
    char *verifier = Pq().PQencryptPasswordConn(pg, password.toUtf8().constData(), role.toUtf8().constData(), nullptr);
    if (!verifier)
        throw EDatabaseError("The password could not be encrypted: " + QString::fromUtf8(Pq().PQerrorMessage(pg)).trimmed());
    const QString result = QString::fromUtf8(verifier);
    Pq().PQfreemem(verifier);
    return result;
}
