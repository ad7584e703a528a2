#include "ReadOnlySql.h"

#include "DbError.h"
#include "PgClient.h"
#include "SqlExec.h"

#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlResult>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {

template <typename T> T *NativeHandle(const QVariant &h, const char *typeName)
{
    if (!h.isValid() || qstrcmp(h.typeName(), typeName) != 0) return nullptr;
    return *static_cast<T *const *>(h.constData());
}

[[noreturn]] void ThrowEngineText(const char *text)
{
    dbinternal::Throw(QSqlError(QString(), QString::fromUtf8(text), QSqlError::StatementError));
}

TResultColumn ResultColumn(const QString &name, const dbinternal::TColumnDef &def)
{
    return {name, def.Declared ? def.Type : ftUnknown, def.Size};
}

TStatementInfo DescribeSqlite(sqlite3 *db, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, &tail);
    if (rc == SQLITE_AUTH) {   // a read-only connection allows reading alone
        TStatementInfo refused;
        refused.Writes = true;
        return refused;
    }
    if (rc != SQLITE_OK) ThrowEngineText(sqlite3_errmsg(db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);
    // As Qt does when it runs one: nothing but blanks may follow the statement.
    if (tail && !QString::fromUtf8(tail).trimmed().isEmpty()) throw EDatabaseError("Unable to execute multiple statements at a time");
    if (!stmt) throw EDatabaseError("There is no statement to run");
    TStatementInfo info;
    info.Writes = !sqlite3_stmt_readonly(stmt.get());
    for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i) {
        const char *decl = sqlite3_column_decltype(stmt.get(), i);
        info.Columns.push_back(ResultColumn(QString::fromUtf8(sqlite3_column_name(stmt.get(), i)),
                                            dbinternal::DeclaredColumnType(decl ? QString::fromUtf8(decl) : QString())));
    }
    return info;
}

using TPgResult = std::unique_ptr<PGresult, void (*)(PGresult *)>;

TPgResult PgExec(PGconn *pg, const char *sql) { return TPgResult(Pq().PQexec(pg, sql), Pq().PQclear); }

bool PgOk(const TPgResult &r)
{
    const ExecStatusType s = r ? Pq().PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Whether a plan holds a node that changes or locks rows (data-changing statements of a WITH clause included).
bool PlanWrites(const QJsonValue &node)
{
    if (node.isArray()) {
        for (const QJsonValue &v : node.toArray())
            if (PlanWrites(v)) return true;
        return false;
    }
    if (!node.isObject()) return false;
    const QJsonObject o = node.toObject();
    const QString type = o.value("Node Type").toString();
    if (type == "ModifyTable" || type == "LockRows") return true;
    return PlanWrites(o.value("Plan")) || PlanWrites(o.value("Plans"));
}

TStatementInfo DescribePg(PGconn *pg, const QString &sql)
{
    QStringList names;
    const QByteArray text = dbinternal::PgPositional(sql, names).toUtf8();
    // Everything here happens inside a read-only transaction (the connection's own, under a savepoint), so that
    // nothing can write and a statement that does not prepare leaves the connection as it was.
    const bool own = Pq().PQtransactionStatus(pg) == PQTRANS_IDLE;
    const char *undo = own ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT velmora_describe";
    if (!PgOk(PgExec(pg, own ? "BEGIN TRANSACTION READ ONLY" : "SAVEPOINT velmora_describe")))
        ThrowEngineText(Pq().PQerrorMessage(pg));
    const TPgResult prepared(Pq().PQprepare(pg, "velmora_describe", text.constData(), 0, nullptr), Pq().PQclear);
    if (!PgOk(prepared)) {
        const QByteArray message = Pq().PQresultErrorMessage(prepared.get());
        PgExec(pg, undo);
        ThrowEngineText(message.constData());
    }
    TStatementInfo info;
    const TPgResult described(Pq().PQdescribePrepared(pg, "velmora_describe"), Pq().PQclear);
    if (PgOk(described)) {
        QStringList columnNames;
        for (int i = 0; i < Pq().PQnfields(described.get()); ++i)
            columnNames << QString::fromUtf8(Pq().PQfname(described.get(), i));
        columnNames = ColumnSpellings(columnNames, sql);
        for (int i = 0; i < Pq().PQnfields(described.get()); ++i) {
            // The type modifier holds a character column's length + 4, a numeric's precision and scale.
            const int mod = Pq().PQfmod(described.get(), i);
            const int oid = int(Pq().PQftype(described.get(), i));
            const int length = oid == 1700 || mod < 4 ? 0 : mod - 4;
            const int scale = oid == 1700 && mod >= 4 ? (mod - 4) & 0xffff : -1;
            info.Columns.push_back(ResultColumn(columnNames[i], dbinternal::PgColumnType(oid, length, scale)));
        }
    }
    // The plan tells a statement that writes; planning it runs nothing. A plan that fails (a value that only
    // fails when the statement runs) tells nothing, and the statement would fail when run anyway.
    QString args;
    for (int i = 0; i < names.size(); ++i) args += (i ? ", NULL" : "NULL");
    const QByteArray explain = "EXPLAIN (FORMAT JSON) EXECUTE velmora_describe" + (names.isEmpty() ? QByteArray() : "(" + args.toUtf8() + ")");
    const TPgResult plan = PgExec(pg, explain.constData());
    if (PgOk(plan) && Pq().PQntuples(plan.get()) > 0)
        info.Writes = PlanWrites(QJsonDocument::fromJson(QByteArray(Pq().PQgetvalue(plan.get(), 0, 0))).array());
    // The report role may read every table: a privilege it lacks is one to change them.
    else if (plan && qstrcmp(Pq().PQresultErrorField(plan.get(), PG_DIAG_SQLSTATE), "42501") == 0)
        info.Writes = true;
    PgExec(pg, undo);
    PgExec(pg, "DEALLOCATE velmora_describe");
    if (!own) PgExec(pg, "RELEASE SAVEPOINT velmora_describe");
    if (!PgOk(described)) ThrowEngineText(Pq().PQresultErrorMessage(described.get()));
    return info;
}

} // namespace

TConnectionProfile ReadOnlyProfileOf(const QSqlDatabase &db)
{
    TConnectionProfile p;
    p.ReadOnly = true;
    if (db.driverName() == "QSQLITE") {
        const QString file = db.databaseName();
        if (file.isEmpty() || file == ":memory:" || file.startsWith("file:") || !QFileInfo::exists(file))
            throw EDatabaseError("The database is not a file that a second, read-only connection can open");
        p.Engine = TEngine::SQLite;
        p.Database = file;
        return p;
    }
    if (db.driverName() == "QPSQL") {
        p.Engine = TEngine::PostgreSQL;
        p.Host = db.hostName();
        p.Port = db.port() > 0 ? db.port() : 0;
        p.Database = db.databaseName();
        p.UserName = ReportRoleName(db.userName());
        p.Password = ReportRolePassword(db.userName(), db.password());
        ReadTlsOptions(db.connectOptions(), p);   // the report's connection is as encrypted and verified
        return p;
    }
    throw EDatabaseError(QString("A read-only connection cannot be opened on a %1 database").arg(db.driverName()));
}

TStatementInfo DescribeStatement(TSQLConnection &connection, const QString &sql)
{
    if (!connection.Connected()) connection.Open();
    const QVariant handle = connection.Database().driver()->handle();
    if (connection.Engine() == TEngine::SQLite) {
        sqlite3 *db = NativeHandle<sqlite3>(handle, "sqlite3*");
        if (!db) throw EDatabaseError("The SQLite connection gives no handle to describe a statement with");
        return DescribeSqlite(db, sql);
    }
    PGconn *pg = NativeHandle<PGconn>(handle, "pg_conn*");
    if (!pg) throw EDatabaseError("The PostgreSQL connection gives no handle to describe a statement with");
    return DescribePg(pg, sql);
}

bool PreparedStatementWrites(const QSqlQuery &prepared)
{
    const QVariant h = prepared.result() ? prepared.result()->handle() : QVariant();
    sqlite3_stmt *stmt = NativeHandle<sqlite3_stmt>(h, "sqlite3_stmt*");
    return stmt && !sqlite3_stmt_readonly(stmt);
}

bool IsReadOnlyRefusal(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // PostgreSQL: read_only_sql_transaction; insufficient_privilege, for the report role that may read every table
    // and do nothing else
    if (code == "25006" || code == "42501") return true;
    bool number = false;
    const int sqlite = code.toInt(&number);
    // SQLite: the read-only file, or the read-only connection's authorizer
    return number && ((sqlite & 0xff) == SQLITE_READONLY || (sqlite & 0xff) == SQLITE_AUTH);
}

void ResumeReadOnly(TSQLConnection &connection)
{
    if (!connection.Connected() || !connection.Profile().ReadOnly || connection.Engine() != TEngine::PostgreSQL) return;
    PGconn *pg = NativeHandle<PGconn>(connection.Database().driver()->handle(), "pg_conn*");
    if (!pg) return;
    // Qt may not have read the failed statement's last result yet.
    while (Pq().PQtransactionStatus(pg) == PQTRANS_ACTIVE)
        if (PGresult *r = Pq().PQgetResult(pg)) Pq().PQclear(r);
        else break;
    if (Pq().PQtransactionStatus(pg) != PQTRANS_INERROR) return;
    PgExec(pg, "ROLLBACK");
    if (!PgOk(PgExec(pg, "BEGIN TRANSACTION READ ONLY"))) ThrowEngineText(Pq().PQerrorMessage(pg));
}

QString ReportRoleName(const QString &loginRole) { return loginRole + "_report"; }

QString ReportRolePassword(const QString &loginRole, const QString &password)
{
    if (password.isEmpty()) return {};   // a server that trusts the workstation asks for none
    return QString::fromLatin1(QMessageAuthenticationCode::hash(("velmora report role " + loginRole).toUtf8(),
                                                                password.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::OmitTrailingEquals));
}

struct TStatementGuard::TState
{
    PGcancel *Cancel = nullptr;
    std::mutex Mutex;
    std::condition_variable Done;
    bool Finished = false;
    std::thread Watch;
};

TStatementGuard::TStatementGuard(TSQLConnection &connection, int timeoutMs)
{
    if (timeoutMs <= 0 || connection.Engine() != TEngine::PostgreSQL || !connection.Connected()) return;
    PGconn *pg = NativeHandle<PGconn>(connection.Database().driver()->handle(), "pg_conn*");
    if (!pg) return;
    FState = std::make_unique<TState>();
    FState->Cancel = Pq().PQgetCancel(pg);
    if (!FState->Cancel) return;
    // A little after the server's own timeout, which says so itself when it is still in force.
    const auto limit = std::chrono::milliseconds(timeoutMs) + std::chrono::milliseconds(500);
    FState->Watch = std::thread([s = FState.get(), limit] {
        std::unique_lock lock(s->Mutex);
        if (s->Done.wait_for(lock, limit, [s] { return s->Finished; })) return;
        char error[256];
        Pq().PQcancel(s->Cancel, error, sizeof error);
    });
}

TStatementGuard::~TStatementGuard()
{
    if (!FState) return;
    {
        std::lock_guard lock(FState->Mutex);
        FState->Finished = true;
    }
    FState->Done.notify_all();
    if (FState->Watch.joinable()) FState->Watch.join();
    if (FState->Cancel) Pq().PQfreeCancel(FState->Cancel);
}

bool IsStatementTimeout(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code == "57014") return true;   // PostgreSQL: query_canceled
    bool number = false;
    const int sqlite = code.toInt(&number);
    return number && (sqlite & 0xff) == SQLITE_INTERRUPT;
}
