#include "SqlExec.h"

#include "DbError.h"
#include "PgClient.h"
#include "ReadOnlySql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringEncoder>
#include <algorithm>
#include <new>
#include <optional>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace dbinternal {

struct TParsedSql
{
    QStringList Segments;   // text around the parameters: Segments.size() == Names.size() + 1
    QStringList Names;      // one per occurrence
};

namespace {

// The embedded engine's statement under a query (null elsewhere, or before it is prepared).
sqlite3_stmt *StatementOf(const QSqlQuery &query)
{
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    return h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0 ? *static_cast<sqlite3_stmt *const *>(h.constData()) : nullptr;
}

bool IsIdentStart(QChar c) { return c.isLetter() || c == '_'; }
bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

TParsedSql Parse(const QString &sql)
{
    TParsedSql r;
    QString cur;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {   // quoted text or identifier; a doubled quote stays inside
            const int start = i++;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            cur += sql.mid(start, i - start);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const int end = sql.indexOf('\n', i);
            const int stop = end < 0 ? n : end;
            cur += sql.mid(i, stop - i);
            i = stop;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int end = sql.indexOf("*/", i + 2);
            const int stop = end < 0 ? n : end + 2;
            cur += sql.mid(i, stop - i);
            i = stop;
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            cur += "::";
            i += 2;
        } else if (c == ':' && i + 1 < n && IsIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && IsIdentChar(sql[j])) ++j;
            r.Segments << cur;
            cur.clear();
            r.Names << sql.mid(i + 1, j - i - 1);
            i = j;
        } else {
            // Up to the next character that may start one of the cases above, at once.
            int j = i + 1;
            while (j < n && !QStringView(u"'\"-/:").contains(sql[j])) ++j;
            cur += QStringView(sql).mid(i, j - i);
            i = j;
        }
    }
    r.Segments << cur;
    return r;
}

QString PgCast(TFieldType type, const QString &following)
{
    switch (type) {
    case ftInteger: case ftBoolean: return "::integer";
    case ftFloat: return "::double precision";
    case ftCurrency: return "::numeric";
    case ftDateTime: return "::timestamp";
    case ftBlob: return "::bytea";
    default: break;
    }
    // Text keeps no cast, so the server reads it in the column's type as SQL Server would; only where nothing
    // around it gives a type (":X IS NULL") does it need one.
    static const QRegularExpression isNullAfter(R"(^\s*IS\s+(NOT\s+)?NULL\b)", QRegularExpression::CaseInsensitiveOption);
    if (isNullAfter.match(following).hasMatch()) return "::text";
    return {};
}

QVariant BindValue(const TValue &v, TEngine engine)
{
    if (v.IsNull()) return QVariant();
    switch (v.Type) {
    case ftDateTime: return DbDateTimeText(v.Data.toDouble());
    case ftBoolean: return v.Data.toBool() ? 1 : 0;
    // Qt binds a null QString as NULL; here only an invalid value is NULL, and empty text stays text.
    case ftString: case ftMemo: {
        const QString text = v.Data.toString();
        CheckText(text);
        return text.isNull() ? QString("") : text;
    }
    case ftCurrency: {
        const Currency c = Currency::FromRaw(v.Data.toLongLong());
        if (engine == TEngine::SQLite) return c.ToDouble();
        const qint64 raw = c.Raw();
        const qint64 a = raw < 0 ? -raw : raw;
        return QString("%1%2.%3").arg(raw < 0 ? "-" : "").arg(a / 10000).arg(a % 10000, 4, 10, QChar('0'));
    }
    case ftTable: throw EDatabaseError("A table-valued parameter can only be passed to a stored procedure");
    default: return v.Data;
    }
}

// The engine's own words, without what a user must not read: PostgreSQL follows its message with the statement
// ("LINE 1: ..." and a caret under it, CONTEXT, QUERY) and a hint for programmers; the message and its DETAIL
// stay.
QString CleanMessage(const QString &text)
{
    static const QRegularExpression prefix(R"(^(ERROR|FATAL|PANIC):\s+)");
    static const QRegularExpression detail(R"(^DETAIL:\s+)");
    static const QRegularExpression codeSuffix(R"(\s*\([0-9A-Z]{5}\)$)");
    QStringList kept;
    const QStringList lines = text.trimmed().split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        line.remove(codeSuffix);
        if (i == 0) line.remove(prefix);
        else if (detail.match(line).hasMatch()) line.remove(detail);
        else continue;
        if (!line.trimmed().isEmpty()) kept << line.trimmed();
    }
    return kept.join('\n');
}

} // namespace

QString LostReason(const QSqlError &error)
{
    // An encrypted connection the server closed leaves the driver with nothing to say: EConnectionLost says it.
    const QString why = CleanMessage(error.databaseText());
    return why.isEmpty() ? CleanMessage(error.driverText()) : why;
}

void Throw(const QSqlError &error, const QString &context)
{
    QString msg = CleanMessage(error.databaseText());
    if (msg.isEmpty()) msg = CleanMessage(error.driverText());
    if (msg.isEmpty()) msg = "Unknown database error";
    if (!context.isEmpty()) msg = context + ": " + msg;
    throw EDatabaseError(msg);
}

void CheckText(const QString &text)
{
    if (text.contains(QChar(0)))
        throw EDatabaseError("The text holds a NUL character (code 0), which cannot be stored or searched for. "
                             "Remove it and try again.");
}

namespace {
// SQLite's primary result codes that say something about the file rather than the statement.
std::optional<TFileProblem> SQLiteFileProblem(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY: return TFileProblem::Locked;
    case SQLITE_READONLY: return TFileProblem::ReadOnlyFile;
    case SQLITE_CANTOPEN: case SQLITE_PERM: case SQLITE_AUTH: return TFileProblem::NoAccess;
    case SQLITE_NOTADB: return TFileProblem::NotADatabase;
    case SQLITE_CORRUPT: return TFileProblem::Damaged;
    case SQLITE_FULL: return TFileProblem::DiskFull;
    case SQLITE_IOERR: return TFileProblem::ReadWriteFailed;
    default: return std::nullopt;
    }
}

} // namespace

// A PostgreSQL connection whose server went away (restarted, connection killed, network gone).
bool PgConnectionBroken(const QSqlDatabase &db)
{
    if (!db.isOpen()) return true;   // the driver gave the connection up itself
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "PGconn*") != 0) return false;
    PGconn *conn = *static_cast<PGconn *const *>(h.constData());
    return conn && Pq().PQstatus(conn) == CONNECTION_BAD;
}

// What keeps an existing embedded file from working, told before the engine stumbles on it: missing, not a file,
// no access for this account, read-only file or folder. The engine's own probe finds the rest.
void CheckDatabaseFile(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists()) throw EDatabaseError(FileProblemText(TFileProblem::Missing, path));
    if (!fi.isFile()) throw EDatabaseError(FileProblemText(TFileProblem::NotAFile, path));
#ifdef Q_OS_UNIX
    // The effective user decides, as for the engine's own open (access() would ask about the real user).
    const QByteArray name = QFile::encodeName(path);
    if (::faccessat(AT_FDCWD, name.constData(), R_OK, AT_EACCESS) != 0)
        throw EDatabaseError(FileProblemText(TFileProblem::NoAccess, path, QString::fromLocal8Bit(strerror(errno))));
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        throw EDatabaseError(FileProblemText(TFileProblem::ReadOnlyFile, path));
    const QByteArray folder = QFile::encodeName(fi.absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        throw EDatabaseError(FileProblemText(TFileProblem::ReadOnlyFolder, path));
#else
    if (!fi.isReadable()) throw EDatabaseError(FileProblemText(TFileProblem::NoAccess, path, "no read access"));
    if (!fi.isWritable()) throw EDatabaseError(FileProblemText(TFileProblem::ReadOnlyFile, path));
#endif
}

void ThrowSQLite(const QSqlError &error, const QString &path)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const auto problem = ok ? SQLiteFileProblem(code) : std::nullopt;
    if (!problem) Throw(error);
    // "Read-only" and "cannot open" say what the file's access is only when the file shows it: a connection
    // asked to read only, or a temporary file of the engine, is the engine's own message.
    if (*problem == TFileProblem::ReadOnlyFile || *problem == TFileProblem::NoAccess) {
        CheckDatabaseFile(path);
        Throw(error);
    }
    throw EDatabaseError(FileProblemText(*problem, path, CleanMessage(error.databaseText())));
}

void ThrowFor(TSQLConnection &connection, QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    query = QSqlQuery();
    if (connection.Engine() == TEngine::SQLite) {
        ThrowSQLite(error, connection.Profile().Database);
    } else if (connection.Connected() && PgConnectionBroken(connection.Database())) {
        const QString why = LostReason(error);
        connection.Abandon(why);
        throw EConnectionLost(why);
    }
    // A report's read-only transaction must stand again for its next statement.
    ResumeReadOnly(connection);
    Throw(error);
}

QStringList ParamNames(const QString &sql)
{
    // A window makes its datasets with the same few statements again and again: each is read once.
    thread_local QHash<QString, QStringList> known;
    if (const auto it = known.constFind(sql); it != known.cend()) return *it;
    if (known.size() >= 256) known.clear();
    QStringList out;
    for (const QString &n : Parse(sql).Names) {
        bool seen = false;
        for (const QString &o : out)
            if (o.compare(n, Qt::CaseInsensitive) == 0) seen = true;
        if (!seen) out << n;
    }
    known.insert(sql, out);
    return out;
}

QString PgPositional(const QString &sql, QStringList &names)
{
    const TParsedSql parsed = Parse(sql);
    names.clear();
    QString text = parsed.Segments[0];
    for (int i = 0; i < parsed.Names.size(); ++i) {
        int n = 0;
        while (n < names.size() && names[n].compare(parsed.Names[i], Qt::CaseInsensitive) != 0) ++n;
        if (n == names.size()) names << parsed.Names[i];
        text += QString("$%1").arg(n + 1) + parsed.Segments[i + 1];
    }
    return text;
}

namespace {

// The parameter of an occurrence: where it was found last time, else looked up by name.
const TParam *Resolve(const TParams &params, const QString &name, int &slot)
{
    if (slot >= 0 && slot < params.Count()
        && (params[slot].Name() == name || params[slot].Name().compare(name, Qt::CaseInsensitive) == 0))
        return &params[slot];
    for (int j = 0; j < params.Count(); ++j)
        if (params[j].Name().compare(name, Qt::CaseInsensitive) == 0) {
            slot = j;
            return &params[j];
        }
    return nullptr;
}

// The value of each parameter occurrence, by position, and (when asked) the text with a '?' for each.
void Bind(const TParsedSql &parsed, const TParams &params, TEngine engine, std::vector<int> &places,
          QVariantList &binds, QString *text)
{
    places.resize(parsed.Names.size(), -1);
    if (text) *text = parsed.Segments[0];
    binds.reserve(parsed.Names.size());
    for (int i = 0; i < parsed.Names.size(); ++i) {
        const TParam *p = Resolve(params, parsed.Names[i], places[i]);
        if (!p) throw EDatabaseError(QString("No value given for parameter '%1'").arg(parsed.Names[i]));
        if (text) {
            *text += '?';
            if (engine == TEngine::PostgreSQL) *text += PgCast(p->DataType(), parsed.Segments[i + 1]);
            *text += parsed.Segments[i + 1];
        }
        binds << BindValue(p->Value(), engine);
    }
}

QSqlQuery NewQuery(TSQLConnection &connection)
{
    QSqlQuery q(connection.Database());
    q.setForwardOnly(true);
    if (connection.Engine() == TEngine::PostgreSQL) q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return q;
}

QStringView FirstWord(const QString &sql)
{
    int i = 0;
    while (i < sql.size() && (sql[i].isSpace() || sql[i] == '(')) ++i;
    int j = i;
    while (j < sql.size() && sql[j].isLetter()) ++j;
    return QStringView(sql).mid(i, j - i);
}

bool WordIsOneOf(QStringView word, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *w : words)
        if (word.compare(QStringView(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool ReadsOrWritesRows(const QString &sql)
{
    return WordIsOneOf(FirstWord(sql), {u"SELECT", u"INSERT", u"UPDATE", u"DELETE", u"WITH", u"VALUES", u"REPLACE"});
}

// Whether the driver's preparing would take a ":name" where the statement has none (in a comment, ":1"): such
// a text is run as it stands.
bool DriverSeesPlaceholder(const QString &sql)
{
    QChar closing;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!closing.isNull()) {
            if (c == closing) closing = QChar();
        } else if (c == '\'' || c == '"' || c == '`') {
            closing = c;
        } else if (c == '[') {
            closing = ']';
        } else if (c == ':' && (i == 0 || sql[i - 1] != ':') && i + 1 < sql.size()
                   && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == '_')) {
            return true;
        }
    }
    return false;
}

QSqlQuery RunParsed(TSQLConnection &connection, const QString &sql, const TParsedSql &parsed, const TParams &params)
{
    QSqlQuery q = NewQuery(connection);
    TStatementCache &cache = connection.Statements();
    // Only a statement of rows reads a table's columns as they stand now (a pragma's are its own).
    const bool guarded = connection.Engine() == TEngine::SQLite && ReadsOrWritesRows(sql);
    if (parsed.Names.isEmpty() && (!guarded || DriverSeesPlaceholder(sql))) {
        if (!q.exec(sql)) ThrowFor(connection, q);
        return q;
    }
    QString text;
    QVariantList binds;
    std::vector<int> places;
    Bind(parsed, params, connection.Engine(), places, binds, &text);
    auto prepare = [&] {
        if (!q.prepare(text)) return false;
        for (const QVariant &b : binds) q.addBindValue(b);
        return true;
    };
    unsigned generation = cache.Generation();
    if (!prepare() || !(guarded ? cache.ExecGuarded(q, generation, prepare) : q.exec())) ThrowFor(connection, q);
    return q;
}

// Kept prepared: statements that read and write rows. PostgreSQL prepares only those, and there a statement without
// parameters keeps the simple protocol, which also takes several statements in one text.
bool Cacheable(const QString &sql, const TParsedSql &parsed, TEngine engine)
{
    if (engine == TEngine::PostgreSQL && parsed.Names.isEmpty()) return false;
    return ReadsOrWritesRows(sql);
}

bool ChangesSchema(const QString &sql) { return WordIsOneOf(FirstWord(sql), {u"CREATE", u"ALTER", u"DROP"}); }

} // namespace

QSqlQuery Run(TSQLConnection &connection, const QString &sql, const TParams &params)
{
    if (!connection.Connected()) connection.Open();
    const std::shared_ptr<const TParsedSql> parsed = connection.Statements().Parsed(sql);
    return RunParsed(connection, sql, *parsed, params);
}

// ---- prepared statements

struct TStatementCache::TEntry
{
    std::shared_ptr<const TParsedSql> Parsed;
    QString Text;             // as prepared: on PostgreSQL with the casts of its parameters' types
    std::vector<int> Slots;   // where each occurrence's parameter was found last time
    QSqlQuery Query;
    sqlite3_stmt *Statement = nullptr;   // the embedded engine's own, while prepared
    unsigned Generation = 0;             // of the schema it was prepared with
    bool Prepared = false;
    bool Busy = false;
    quint64 Used = 0;
    // A direct run's values as bound: numbers as they are, text as UTF-8 in one buffer kept from run to run.
    struct TBound
    {
        enum { Null, Int64, Double, Text, Blob } Kind = Null;
        qint64 Int = 0;
        double Real = 0;
        qsizetype Offset = 0, Size = 0;
        const QByteArray *Bytes = nullptr;
        QVariant Held;   // the value as the driver takes it, while the run lasts (Bytes points into it)
    };
    std::vector<TBound> Bound;
    QByteArray Utf8;
};

TStatementCache::TStatementCache() = default;

std::shared_ptr<const TParsedSql> TStatementCache::Parsed(const QString &sql)
{
    if (auto known = FParsed.value(sql)) return known;
    if (FParsed.size() >= 4 * Capacity) FParsed.clear();
    auto parsed = std::make_shared<const TParsedSql>(Parse(sql));
    FParsed.insert(sql, parsed);
    return parsed;
}
TStatementCache::~TStatementCache() { Close(); }

void TStatementCache::Clear()
{
    // A run still holding an entry finds its query gone rather than one of a closed database.
    for (const auto &e : std::as_const(FEntries)) {
        e->Query = QSqlQuery();
        e->Statement = nullptr;
        e->Prepared = false;
    }
    FEntries.clear();
}

std::shared_ptr<TStatementCache::TEntry> TStatementCache::Entry(const QString &sql, TEngine engine,
                                                                std::shared_ptr<const TParsedSql> &parsed)
{
    std::shared_ptr<TEntry> e = FEntries.value(sql);
    if (e && e->Busy) {
        parsed = e->Parsed;
        return nullptr;
    }
    if (!e) {
        parsed = Parsed(sql);
        if (!Cacheable(sql, *parsed, engine)) return nullptr;
        if (FEntries.size() >= Capacity) {
            auto oldest = FEntries.end();
            for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
                if (!(*it)->Busy && (oldest == FEntries.end() || (*it)->Used < (*oldest)->Used)) oldest = it;
            if (oldest != FEntries.end()) FEntries.erase(oldest);
        }
        e = std::make_shared<TEntry>();
        e->Parsed = parsed;
        FEntries.insert(sql, e);
    }
    e->Used = ++FClock;
    return e;
}

void TStatementCache::WatchReprepare(sqlite3 *db, TAuthorizer inner)
{
    Close();
    FDb = db;
    FInner = inner;
    sqlite3_set_authorizer(db, Authorize, this);
}

void TStatementCache::Close()
{
    Clear();
    sqlite3_finalize(FProbe);
    FProbe = nullptr;
    FDb = nullptr;
}

unsigned TStatementCache::DataVersion() const
{
    unsigned version = 0;
    sqlite3_file_control(FDb, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

// A statement that reads the schema checks its version against the connection's copy, which is read again when it
// is older; the statement itself is then prepared again, which tells.
void TStatementCache::CatchUp()
{
    if (!FProbe && sqlite3_prepare_v2(FDb, "SELECT 1 FROM sqlite_master WHERE 0", -1, &FProbe, nullptr) != SQLITE_OK) {
        sqlite3_finalize(FProbe);
        FProbe = nullptr;
        ++FGeneration;   // unknown: what the driver runs is prepared anew
        return;
    }
    const int before = sqlite3_stmt_status(FProbe, SQLITE_STMTSTATUS_REPREPARE, 0);
    sqlite3_step(FProbe);   // a file that cannot be read fails the statement itself next, in its own words
    sqlite3_reset(FProbe);
    FCaughtUpAt = DataVersion();
    if (sqlite3_stmt_status(FProbe, SQLITE_STMTSTATUS_REPREPARE, 0) != before) ++FGeneration;
}

int TStatementCache::Authorize(void *cache, int action, const char *a, const char *b, const char *c, const char *d)
{
    // The engine prepares a halted statement again when a value bound to it may change its plan, or when the schema
    // changed: the second only after a change to the file. While the statement runs, what it prepares is its own
    // (a pragma's table, say).
    auto *self = static_cast<TStatementCache *>(cache);
    if (self->FGuarded && !sqlite3_stmt_busy(self->FGuarded) && self->DataVersion() != self->FCaughtUpAt) {
        self->FRefused = true;
        return SQLITE_DENY;
    }
    return self->FInner ? self->FInner(nullptr, action, a, b, c, d) : SQLITE_OK;
}

bool TStatementCache::ExecGuarded(QSqlQuery &query, unsigned &generation, const std::function<bool()> &prepare)
{
    // A statement that gives no rows has none to read into the wrong room.
    if (!FDb || sqlite3_column_count(StatementOf(query)) == 0) return query.exec();
    // A few schema changes in a row give up with the engine's error.
    constexpr int Attempts = 5;
    for (int attempt = 1;; ++attempt) {
        CatchUp();
        if (generation != FGeneration) {
            generation = FGeneration;
            if (!prepare()) return false;
        }
        sqlite3_stmt *const outer = FGuarded;
        FGuarded = StatementOf(query);
        FRefused = false;
        const bool ok = query.exec();
        const bool refused = FRefused;
        FGuarded = outer;
        if (ok || !refused || attempt == Attempts) return ok;
        generation = FGeneration - 1;
    }
}

void TStatementCache::Drop(const QString &sql, const std::shared_ptr<TEntry> &e)
{
    e->Query = QSqlQuery();
    e->Statement = nullptr;
    e->Prepared = e->Busy = false;
    if (FEntries.value(sql) == e) FEntries.remove(sql);
}

namespace {

// Prepares an entry's statement with its text; false when the engine refuses it (the error is in the query).
bool PrepareEntry(TSQLConnection &connection, TStatementCache::TEntry &e, const QString &text)
{
    e.Query = NewQuery(connection);
    e.Statement = nullptr;
    e.Prepared = false;
    e.Generation = connection.Statements().Generation();
    if (!e.Query.prepare(text)) return false;
    e.Text = text;
    e.Prepared = true;
    if (connection.Engine() == TEngine::SQLite) e.Statement = StatementOf(e.Query);
    return true;
}

using TBound = TStatementCache::TEntry::TBound;

void BindText(TStatementCache::TEntry &e, QStringView text, TBound &b)
{
    static thread_local QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    b.Kind = TBound::Text;
    b.Offset = e.Utf8.size();
    e.Utf8.resize(b.Offset + utf8.requiredSpace(text.size()));
    const char *end = utf8.appendToBuffer(e.Utf8.data() + b.Offset, text);
    b.Size = end - (e.Utf8.constData() + b.Offset);
    e.Utf8.resize(b.Offset + b.Size);
}

// A value as the engine's driver binds it; false for a kind of value it binds by way of another.
bool BindVariant(TStatementCache::TEntry &e, const QVariant &v, TBound &b)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::Bool:
        b.Kind = TBound::Int64;
        b.Int = v.toInt();
        return true;
    case QMetaType::UInt: case QMetaType::LongLong:
        b.Kind = TBound::Int64;
        b.Int = v.toLongLong();
        return true;
    case QMetaType::Double:
        b.Kind = TBound::Double;
        b.Real = v.toDouble();
        return true;
    case QMetaType::QByteArray:
        b.Bytes = static_cast<const QByteArray *>(v.constData());
        b.Kind = b.Bytes->isNull() ? TBound::Null : TBound::Blob;
        return true;
    case QMetaType::QString:
        if (static_cast<const QString *>(v.constData())->isNull()) b.Kind = TBound::Null;
        else BindText(e, *static_cast<const QString *>(v.constData()), b);
        return true;
    default:
        b.Kind = TBound::Null;
        return !v.isValid();
    }
}

// Binds each parameter occurrence straight onto the embedded engine's statement and steps it: the rows changed.
// False, with nothing run, when a value is of a kind bound otherwise by the driver, which takes it then.
bool StepDirect(TSQLConnection &connection, TStatementCache &cache, const QString &sql,
                const std::shared_ptr<TStatementCache::TEntry> &e, const TParams &params, int &changed)
{
    e->Busy = true;
    // No value of the caller's stays bound after the run (a failed statement has left the cache).
    const std::unique_ptr<TStatementCache::TEntry, void (*)(TStatementCache::TEntry *)> done(e.get(), [](TStatementCache::TEntry *entry) {
        if (entry->Statement) {
            sqlite3_reset(entry->Statement);
            sqlite3_clear_bindings(entry->Statement);
        }
        for (TBound &b : entry->Bound) b.Held = QVariant();
        entry->Busy = false;
    });
    const TParsedSql &parsed = *e->Parsed;
    e->Slots.resize(parsed.Names.size(), -1);
    e->Bound.resize(parsed.Names.size());
    e->Utf8.resize(0);
    for (int i = 0; i < parsed.Names.size(); ++i) {
        const TParam *p = Resolve(params, parsed.Names[i], e->Slots[i]);
        if (!p) throw EDatabaseError(QString("No value given for parameter '%1'").arg(parsed.Names[i]));
        TBound &b = e->Bound[i];
        b = TBound();
        b.Held = BindValue(p->Value(), TEngine::SQLite);
        if (!BindVariant(*e, b.Held, b)) return false;
    }

    sqlite3_stmt *stmt = e->Statement;
    sqlite3 *db = sqlite3_db_handle(stmt);
    auto fail = [&](const char *what, QSqlError::ErrorType type, int code) {
        const QSqlError error(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(db)), type, QString::number(code));
        const QString path = connection.Profile().Database;
        cache.Drop(sql, e);
        ThrowSQLite(error, path);
    };
    for (int i = 0; i < int(e->Bound.size()); ++i) {
        const TBound &b = e->Bound[i];
        int rc = SQLITE_OK;
        switch (b.Kind) {
        case TBound::Null: rc = sqlite3_bind_null(stmt, i + 1); break;
        case TBound::Int64: rc = sqlite3_bind_int64(stmt, i + 1, b.Int); break;
        case TBound::Double: rc = sqlite3_bind_double(stmt, i + 1, b.Real); break;
        case TBound::Text: rc = sqlite3_bind_text(stmt, i + 1, e->Utf8.constData() + b.Offset, int(b.Size), SQLITE_STATIC); break;
        case TBound::Blob: rc = sqlite3_bind_blob(stmt, i + 1, b.Bytes->constData(), int(b.Bytes->size()), SQLITE_STATIC); break;
        }
        if (rc != SQLITE_OK) fail("Unable to bind parameters", QSqlError::StatementError, rc);
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        changed = sqlite3_changes(db);
        return true;
    }
    const int error = sqlite3_reset(stmt);
    fail("Unable to fetch row", QSqlError::ConnectionError, error == SQLITE_OK ? rc : error);
    return false;
}

// The statement's text with a '?' for each parameter occurrence, as the embedded engine prepares it.
QString PlaceholderText(const TParsedSql &parsed)
{
    QString text = parsed.Segments[0];
    for (int i = 1; i < parsed.Segments.size(); ++i) text += '?' + parsed.Segments[i];
    return text;
}

} // namespace

int TCachedRun::Exec(TSQLConnection &connection, const QString &sql, const TParams &params)
{
    if (connection.Engine() == TEngine::SQLite) {
        if (!connection.Connected()) connection.Open();
        TStatementCache &cache = connection.Statements();
        std::shared_ptr<const TParsedSql> parsed;
        if (const std::shared_ptr<TStatementCache::TEntry> e = cache.Entry(sql, TEngine::SQLite, parsed)) {
            if (!e->Prepared && !PrepareEntry(connection, *e, PlaceholderText(*e->Parsed))) {
                QSqlQuery q = std::move(e->Query);
                cache.Drop(sql, e);
                ThrowFor(connection, q);
            }
            // A statement that gives no rows needs nothing of the driver's result.
            int changed = 0;
            if (e->Statement && sqlite3_column_count(e->Statement) == 0 && StepDirect(connection, cache, sql, e, params, changed))
                return changed;
        }
    }
    TCachedRun run(connection, sql, params);
    return run.Query().numRowsAffected();
}

TCachedRun::TCachedRun(TSQLConnection &connection, const QString &sql, const TParams &params)
{
    if (!connection.Connected()) connection.Open();
    TStatementCache &cache = connection.Statements();
    const TEngine engine = connection.Engine();
    std::shared_ptr<const TParsedSql> parsed;
    std::shared_ptr<TStatementCache::TEntry> e = cache.Entry(sql, engine, parsed);
    if (!e) {
        FOwn = RunParsed(connection, sql, *parsed, params);
        // A prepared statement may name a table or column that is gone now, or read other columns.
        if (ChangesSchema(sql)) cache.Clear();
        return;
    }
    QVariantList binds;
    QString text;
    const bool needText = !e->Prepared || engine == TEngine::PostgreSQL;
    Bind(*e->Parsed, params, engine, e->Slots, binds, needText ? &text : nullptr);
    // A failed statement leaves the cache, and its query is released before the error closes a lost connection.
    auto fail = [&] {
        QSqlQuery q = std::move(e->Query);
        cache.Drop(sql, e);
        e.reset();
        FEntry.reset();
        ThrowFor(connection, q);
    };
    if ((!e->Prepared || (engine == TEngine::PostgreSQL && text != e->Text)) && !PrepareEntry(connection, *e, text)) fail();
    auto bind = [&] {
        for (int i = 0; i < binds.size(); ++i) e->Query.bindValue(i, binds[i]);
    };
    bind();
    e->Busy = true;
    FEntry = e;
    const QString prepared = e->Text;
    auto prepareAgain = [&] {
        if (!PrepareEntry(connection, *e, prepared)) return false;
        bind();
        return true;
    };
    if (cache.ExecGuarded(e->Query, e->Generation, prepareAgain)) return;
    // A table the statement reads was changed since (by another workstation's upgrade, say): the server refuses the
    // old plan of a statement whose columns changed. Outside a transaction it is prepared again; inside one the
    // error stands, as the transaction cannot go on.
    if (engine == TEngine::PostgreSQL && !connection.InTransaction() && !connection.Profile().ReadOnly
        && e->Query.lastError().nativeErrorCode() == QLatin1String("0A000")) {
        const std::shared_ptr<const TParsedSql> again = e->Parsed;
        cache.Drop(sql, e);
        FEntry.reset();
        FOwn = RunParsed(connection, sql, *again, params);
        return;
    }
    fail();
}

TCachedRun::~TCachedRun()
{
    if (!FEntry) return;
    if (FEntry->Prepared) FEntry->Query.finish();
    FEntry->Busy = false;
}

QSqlQuery &TCachedRun::Query() { return FEntry ? FEntry->Query : FOwn; }

// ---- result columns

namespace {

// What the regular expressions \s and \d take (ASCII only, as Qt compiles them).
bool IsBlank(QChar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }

void SkipBlanks(QStringView t, qsizetype &i)
{
    while (i < t.size() && IsBlank(t[i])) ++i;
}

// One or more digits at i, moved past; empty when there are none.
QStringView TakeDigits(QStringView t, qsizetype &i)
{
    const qsizetype from = i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    return t.sliced(from, i - from);
}

bool Take(QStringView t, qsizetype &i, QChar c)
{
    if (i >= t.size() || t[i] != c) return false;
    ++i;
    return true;
}

// "<word> (" at the start of t, blanks allowed before and after the bracket; i just past them.
bool OpenArgument(QStringView t, QLatin1StringView word, qsizetype &i)
{
    if (!t.startsWith(word)) return false;
    i = word.size();
    SkipBlanks(t, i);
    if (!Take(t, i, '(')) return false;
    SkipBlanks(t, i);
    return true;
}

// "<word> ( n )" at the start of t, for one of the words: n. A hand scan: compiling patterns for it cost every
// program's start close to a million instructions.
std::optional<QStringView> SizedArgument(QStringView t, std::initializer_list<QLatin1StringView> words)
{
    for (QLatin1StringView word : words) {
        qsizetype i = 0;
        if (!OpenArgument(t, word, i)) continue;
        const QStringView digits = TakeDigits(t, i);
        if (digits.isEmpty()) continue;
        SkipBlanks(t, i);
        if (Take(t, i, ')')) return digits;
    }
    return std::nullopt;
}

// "NUMERIC ( p [, s] )" or DECIMAL at the start of t: s, empty without one.
std::optional<QStringView> NumericScale(QStringView t)
{
    for (QLatin1StringView word : {QLatin1StringView("NUMERIC"), QLatin1StringView("DECIMAL")}) {
        qsizetype i = 0;
        if (!OpenArgument(t, word, i) || TakeDigits(t, i).isEmpty()) continue;
        SkipBlanks(t, i);
        QStringView scale;
        if (Take(t, i, ',')) {
            SkipBlanks(t, i);
            scale = TakeDigits(t, i);
            if (scale.isEmpty()) continue;
            SkipBlanks(t, i);
        }
        if (Take(t, i, ')')) return scale;
    }
    return std::nullopt;
}

} // namespace

TColumnDef DeclaredColumnType(const QString &declared)
{
    TColumnDef d;
    const QString t = declared.trimmed().toUpper();
    if (t.isEmpty()) return d;
    d.Declared = true;
    using L = QLatin1StringView;
    if (const auto size = SizedArgument(t, {L("NVARCHAR"), L("VARCHAR"), L("CHARACTER VARYING"), L("CHARACTER"), L("CHAR")})) {
        d.Type = ftString;
        d.Size = size->toInt();
    } else if (const auto scale = NumericScale(t)) {
        d.Type = scale->toInt() == 4 ? ftCurrency : ftFloat;
    } else if (t == "BOOLEAN" || t == "BOOL" || t == "BIT") {
        d.Type = ftBoolean;
    } else if (t.contains("INT")) {
        d.Type = ftInteger;
    } else if (t == "TEXT" || t == "MEMO" || t == "CLOB" || t == "VARCHAR") {
        d.Type = ftMemo;
    } else if (t.startsWith("TIMESTAMP") || t == "DATETIME" || t == "DATE") {
        d.Type = ftDateTime;
    } else if (t == "MONEY") {
        d.Type = ftCurrency;
    } else if (t.startsWith("DOUBLE") || t == "REAL" || t == "FLOAT" || t == "NUMERIC" || t == "DECIMAL") {
        d.Type = ftFloat;
    } else if (t == "BLOB" || t == "BYTEA") {
        d.Type = ftBlob;
    } else {
        d.Declared = false;
    }
    return d;
}

TColumnDef PgColumnType(int oid, int length, int scale)
{
    TColumnDef d;
    d.Declared = true;
    switch (oid) {
    case 16: case 21: d.Type = ftBoolean; break;            // bool; smallint holds our bit columns
    case 20: case 23: case 26: d.Type = ftInteger; break;
    case 25: case 19: d.Type = ftString; break;              // text: expressions and names
    case 1042: case 1043:
        if (length > 0) {
            d.Type = ftString;
            d.Size = length;
        } else {
            d.Type = ftMemo;                                  // unbounded varchar: our memo columns
        }
        break;
    case 700: case 701: d.Type = ftFloat; break;
    case 1700: d.Type = scale == 4 ? ftCurrency : ftFloat; break;
    case 1082: case 1114: case 1184: d.Type = ftDateTime; break;
    case 17: d.Type = ftBlob; break;
    default: d.Type = ftString; break;
    }
    return d;
}

std::vector<TColumnDef> DescribeColumns(const QSqlQuery &query, TSQLConnection &connection, const QString &sql)
{
    const QSqlRecord rec = query.record();
    std::vector<TColumnDef> defs;
    defs.reserve(rec.count());
    sqlite3_stmt *stmt = nullptr;
    if (connection.Engine() == TEngine::SQLite) stmt = StatementOf(query);
    QStringList pgNames;
    const PGresult *pgResult = nullptr;
    if (connection.Engine() == TEngine::PostgreSQL) {
        for (int i = 0; i < rec.count(); ++i) pgNames << rec.fieldName(i);
        pgNames = ColumnSpellings(pgNames, sql);
        const QVariant h = query.result() ? query.result()->handle() : QVariant();
        if (h.isValid() && qstrcmp(h.typeName(), "pg_result*") == 0) pgResult = *static_cast<const PGresult *const *>(h.constData());
    }
    for (int i = 0; i < rec.count(); ++i) {
        TColumnDef d;
        if (connection.Engine() == TEngine::PostgreSQL) {
            d = PgColumnType(rec.field(i).typeID(), rec.field(i).length(), rec.field(i).precision());
            d.Name = pgNames[i];
            d.Stored = pgResult && i < Pq().PQnfields(pgResult) && Pq().PQftable(pgResult, i) != InvalidOid;
        } else {
            if (stmt && i < sqlite3_column_count(stmt)) {
                // A program reads the same few declarations again and again: each is worked out once.
                thread_local QHash<QByteArray, TColumnDef> known;
                if (const char *decl = sqlite3_column_decltype(stmt, i)) {
                    const QByteArray text(decl);
                    auto it = known.constFind(text);
                    if (it == known.cend()) it = known.insert(text, DeclaredColumnType(QString::fromUtf8(text)));
                    d = *it;
                    d.Stored = true;   // only a column of a table has a declared type
                }
            }
            d.Name = rec.fieldName(i);
        }
        defs.push_back(d);
    }
    return defs;
}

namespace {
// The server's own text of a value of the current row. The driver turns a timestamp into a local QDateTime,
// which has no value for a wall-clock time inside a daylight-saving gap; the text always has one.
QString PgText(const QSqlQuery &query, int column)
{
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "pg_result*") != 0) return {};
    const PGresult *r = *static_cast<const PGresult *const *>(h.constData());
    if (!r) return {};
    const int rows = Pq().PQntuples(r);
    const int row = rows == 1 ? 0 : query.at();   // single-row mode holds one row at a time
    if (row < 0 || row >= rows || column >= Pq().PQnfields(r)) return {};
    return QString::fromUtf8(Pq().PQgetvalue(r, row, column));
}
} // namespace

namespace {
// The server's type of a result column; 0 when the query has no server result.
Oid PgColumnType(const QSqlQuery &query, int column)
{
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "pg_result*") != 0) return 0;
    const PGresult *r = *static_cast<const PGresult *const *>(h.constData());
    return r && column < Pq().PQnfields(r) ? Pq().PQftype(r, column) : 0;
}
} // namespace

namespace {
constexpr Oid Timestamp = 1114, TimestampTz = 1184;
}

QVariant ReadValue(const QSqlQuery &query, int column, TFieldType type, TEngine engine)
{
    if (query.isNull(column)) return {};
    auto fromText = [&] {
        TDateTime d = 0;
        if (!TryParseDbDateTime(PgText(query, column), d)) throw EDatabaseError("A date-time value could not be read");
        return ToStorage(type == ftUnknown ? ftDateTime : type, d);
    };
    // A timestamp is read from its text without the driver's local QDateTime, which would be thrown away.
    if (engine == TEngine::PostgreSQL)
        if (const Oid t = PgColumnType(query, column); t == Timestamp || t == TimestampTz) return fromText();
    const QVariant v = query.value(column);
    if (engine == TEngine::PostgreSQL && v.typeId() == QMetaType::QDateTime) return fromText();
    if (type == ftUnknown) return v;
    return ToStorage(type, v);
}

namespace {
// Eight bytes at a time: most texts of a row are short and plain.
bool IsAscii(const char *text, int size)
{
    quint64 any = 0;
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, sizeof word);
        any |= word;
    }
    for (; i < size; ++i) any |= static_cast<unsigned char>(text[i]);
    return (any & 0x8080808080808080ULL) == 0;
}
} // namespace

TRowReader::TRowReader(QSqlQuery &query, TSQLConnection &connection) : FQuery(query), FConnection(connection)
{
    if (connection.Engine() != TEngine::SQLite || !query.isSelect()) return;
    FStatement = StatementOf(query);
}

bool TRowReader::Next()
{
    if (!FStatement) return FQuery.next();
    // The driver has stepped onto the first row when it ran the statement, and reset it when there was none.
    if (!FStarted) {
        FStarted = true;
        return sqlite3_stmt_busy(FStatement);
    }
    const int rc = sqlite3_step(FStatement);
    if (rc == SQLITE_ROW) return true;
    const int error = sqlite3_reset(FStatement);
    if (rc == SQLITE_DONE) return false;
    sqlite3 *db = sqlite3_db_handle(FStatement);
    ThrowSQLite(QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(db)),
                          QSqlError::ConnectionError, QString::number(error == SQLITE_OK ? rc : error)),
                FConnection.Profile().Database);
}

QString TRowReader::Text(int column)
{
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column));
    const int size = sqlite3_column_bytes(FStatement, column);
    if (!utf8 || size == 0) return QString(reinterpret_cast<const QChar *>(u""), 0);
    // Other than ASCII: the engine's own UTF-16, as the driver reads it.
    if (!IsAscii(utf8, size))
        return QString(static_cast<const QChar *>(sqlite3_column_text16(FStatement, column)),
                       sqlite3_column_bytes16(FStatement, column) / qsizetype(sizeof(QChar)));
    if (size_t(column) >= FSeen.size()) FSeen.resize(column + 1);
    TSeenTexts &seen = FSeen[column];
    constexpr int Sets = 64;
    const bool looking = seen.Hits + seen.Misses < 2 * Sets || seen.Hits * 4 >= seen.Misses;
    if (!looking) return QString::fromLatin1(utf8, size);
    if (seen.Texts.empty()) seen.Texts.resize(2 * Sets);
    unsigned hash = 2166136261u;
    for (int i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(utf8[i])) * 16777619u;
    QString *set = &seen.Texts[2 * ((hash ^ (hash >> 16)) % Sets)];
    const QLatin1StringView bytes(utf8, size);
    for (int way = 0; way < 2; ++way)
        if (set[way].size() == size && set[way] == bytes) {
            ++seen.Hits;
            return set[way];
        }
    ++seen.Misses;
    // The newer of the set's two stays: it moves to the second way.
    set[1] = std::move(set[0]);
    set[0] = QString::fromLatin1(utf8, size);
    return set[0];
}

QVariant TRowReader::Value(int column, TFieldType type)
{
    if (!FStatement && FConnection.Engine() == TEngine::PostgreSQL) {
        // A column's server type is the same on every row: asked once, and only timestamps take the text path.
        if (size_t(column) >= FPgTypes.size()) FPgTypes.resize(column + 1, std::nullopt);
        if (!FPgTypes[column]) FPgTypes[column] = PgColumnType(FQuery, column);
        if (*FPgTypes[column] == Timestamp || *FPgTypes[column] == TimestampTz) return ReadValue(FQuery, column, type, FConnection.Engine());
        if (FQuery.isNull(column)) return {};
        const QVariant v = FQuery.value(column);
        if (v.typeId() == QMetaType::QDateTime) return ReadValue(FQuery, column, type, FConnection.Engine());
        return type == ftUnknown ? v : ToStorage(type, v);
    }
    if (!FStatement) return ReadValue(FQuery, column, type, FConnection.Engine());
    return DirectValue(column, sqlite3_column_type(FStatement, column), type);
}

void TRowReader::ReadInto(int column, TFieldType type, QVariant &into)
{
    if (!FStatement) {
        into = Value(column, type);
        return;
    }
    // Each engine call takes the connection's lock: the storage class is asked once.
    const int storage = sqlite3_column_type(FStatement, column);
    if (storage == SQLITE_NULL) return;
    if (into.isValid()) {
        into = DirectValue(column, storage, type);
        return;
    }
    // A NULL holds nothing to release: the value is made in its place, without a temporary to move and destroy.
    new (&into) QVariant(DirectValue(column, storage, type));
}

QVariant TRowReader::DirectValue(int column, int storage, TFieldType type)
{
    // The driver's value of each storage class, made once; then the field's storage of it where that differs.
    switch (storage) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: {
        const qlonglong v = sqlite3_column_int64(FStatement, column);
        if (type == ftInteger || type == ftUnknown) return QVariant(v);
        return ToStorage(type, QVariant(v));
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(FStatement, column);
        if (type == ftFloat || type == ftDateTime || type == ftUnknown) return QVariant(v);
        return ToStorage(type, QVariant(v));
    }
    case SQLITE_BLOB: {
        QVariant v(QByteArray(static_cast<const char *>(sqlite3_column_blob(FStatement, column)),
                              sqlite3_column_bytes(FStatement, column)));
        if (type == ftBlob || type == ftUnknown) return v;
        return ToStorage(type, v);
    }
    default: {
        // A date in the engine's own form is read from its bytes, without a text in between.
        if (type == ftDateTime) {
            const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column));
            TDateTime d = 0;
            if (utf8 && TryParseCanonicalDbDateTime(utf8, sqlite3_column_bytes(FStatement, column), d)) return QVariant(d);
        }
        if (type == ftString || type == ftMemo || type == ftUnknown) return QVariant(Text(column));
        return ToStorage(type, QVariant(Text(column)));
    }
    }
}

TFieldType InferType(const QVariant &raw, TEngine engine)
{
    Q_UNUSED(engine);
    if (!raw.isValid() || raw.isNull()) return ftUnknown;
    switch (raw.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return ftInteger;
    case QMetaType::Double: return ftFloat;
    case QMetaType::QByteArray: return ftBlob;
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::QDateTime: case QMetaType::QDate: return ftDateTime;
    case QMetaType::QString: return LooksLikeDbDateTime(raw.toString()) ? ftDateTime : ftString;
    default: return ftString;
    }
}

TFieldType MergeInferred(TFieldType a, TFieldType b)
{
    if (a == ftUnknown) return b;
    if (b == ftUnknown || a == b) return a;
    if ((a == ftInteger && b == ftFloat) || (a == ftFloat && b == ftInteger)) return ftFloat;
    if ((a == ftBoolean && b == ftInteger) || (a == ftInteger && b == ftBoolean)) return ftInteger;
    if (a == ftBlob || b == ftBlob) return ftBlob;
    return ftString;
}

} // namespace dbinternal
