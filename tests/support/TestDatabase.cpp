#include "TestDatabase.h"

#include "DbError.h"
#include "Procedures.h"
#include "SQLQuery.h"
#include "TestSupport.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace testsupport {

namespace {
QAtomicInteger<int> Counter;

TConnectionProfile ServerProfile()
{
    TConnectionProfile p = TConnectionProfile::FromConnInfo(qEnvironmentVariable("VELMORA_TEST_PG"));
    if (p.Database.isEmpty()) p.Database = "postgres";
    return p;
}

// A database with the schema, made once per server and schema, which each test's database copies: running the
// schema's statements one by one is most of a test's time on a server. The name carries a digest of those
// statements, so a changed schema gets a template of its own.
QString SchemaTemplate(TSQLConnection &server, TDatabaseKind kind)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(QByteArray::number(CurrentSchemaVersion));
    for (const QString &statement : SchemaCreationStatements(kind, TEngine::PostgreSQL)) digest.addData(statement.toUtf8());
    const QString name = QString("velmora_template_%1_%2")
                             .arg(kind == TDatabaseKind::Main ? "main" : "patientdata",
                                  QString::fromLatin1(digest.result().toHex().left(16)));
    const auto exists = [&] {
        return server.ExecScalar("SELECT COUNT(*) FROM pg_database WHERE datname = :N", {{"N", name}}).toInt() > 0;
    };
    if (exists()) return name;
    // Test programs running side by side make it one at a time, under a name of its own until it is whole.
    QLockFile lock(QString("/tmp/velmora-test-template-%1.lock").arg(server.Profile().Port));
    if (!lock.lock()) throw EDatabaseError("The schema template's lock file could not be taken.");
    if (exists()) return name;
    const QString making = QString("velmora_making_%1").arg(QCoreApplication::applicationPid());
    server.ExecSQL(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(making));
    server.ExecSQL(QString("CREATE DATABASE %1").arg(making));
    {
        TConnectionProfile profile = server.Profile();
        profile.Database = making;
        TSQLConnection conn(profile);
        conn.Open();
        CreateSchema(conn, kind);
    }
    server.ExecSQL(QString("ALTER DATABASE %1 RENAME TO %2").arg(making, name));
    return name;
}
} // namespace

bool UsePostgreSQL() { return !qEnvironmentVariableIsEmpty("VELMORA_TEST_PG"); }

QString QueryPlan(TSQLConnection &conn, const QString &sql, const TParamValues &params)
{
    const bool pg = conn.Engine() == TEngine::PostgreSQL;
    if (pg) conn.ExecSQL("SET enable_seqscan = off");
    TSQLQuery q(conn);
    if (pg) {
        // PostgreSQL prepares no EXPLAIN: the values go into the text.
        QString text = sql;
        for (const auto &[name, value] : params) {
            QString literal = value.IsNull() ? "NULL" : value.Data.toString();
            if (value.Type == ftDateTime) literal = "TIMESTAMP '" + DbDateTimeText(value.Data.toDouble()) + "'";
            else if (value.Type == ftString) literal = "'" + literal.replace("'", "''") + "'";
            text.replace(QRegularExpression("(?<!:):" + name + "\\b", QRegularExpression::CaseInsensitiveOption), literal);
        }
        q.SetSQL("EXPLAIN " + text);
    } else {
        q.SetSQL("EXPLAIN QUERY PLAN " + sql);
        for (const auto &[name, value] : params) q.ParamByName(name).SetValue(value);
    }
    QStringList lines;
    for (q.Open(); !q.Eof(); q.Next()) lines << q.Fields(q.FieldCount() - 1).AsString();
    q.Close();
    if (pg) conn.ExecSQL("RESET enable_seqscan");
    return lines.join('\n');
}

TTestDatabase::TTestDatabase(TDatabaseKind kind, bool withSchema)
{
    RegisterDatabaseProcedures();
    if (UsePostgreSQL()) {
        FProfile = ServerProfile();
        FPgName = QString("velmora_test_%1_%2_%3")
                      .arg(QCoreApplication::applicationPid())
                      .arg(++Counter)
                      .arg(QRandomGenerator::global()->bounded(1000000));
        TSQLConnection server(FProfile);
        server.Open();
        if (withSchema)
            server.ExecSQL(QString("CREATE DATABASE %1 TEMPLATE %2").arg(FPgName, SchemaTemplate(server, kind)));
        else
            server.ExecSQL(QString("CREATE DATABASE %1").arg(FPgName));
        FProfile.Database = FPgName;
    } else {
        FProfile.Engine = TEngine::SQLite;
        FProfile.Database = TempDir() + QString("/test%1.db").arg(++Counter);
        FProfile.CreateIfMissing = true;
        FProfile.BusyTimeoutMs = 60000;
    }
    if (withSchema) {
        TSQLConnection conn(FProfile);
        conn.Open();
        if (FProfile.Engine == TEngine::PostgreSQL)
            conn.ExecSQL("UPDATE SCHEMAVERSION SET APPLIED = :D", {{"D", DateTimeValue(Now())}});   // made now, as a new one
        else
            CreateSchema(conn, kind);
        // Report queries sign in as the report role, as on a clinic's server. The role is the server's, shared by
        // every test database: test programs running side by side change it one at a time, or the server
        // refuses the second change of the same role ("tuple concurrently updated"). Each database's grants to it
        // need no turn.
        if (FProfile.Engine == TEngine::PostgreSQL) {
            {
                // A fixed folder: each test program has a temporary folder of its own.
                QLockFile lock(QString("/tmp/velmora-test-report-role-%1.lock").arg(FProfile.Port));
                if (!lock.lock()) throw EDatabaseError("The report role's lock file could not be taken.");
                SetUpReportRoleItself(conn, FProfile.UserName, FProfile.Password);
            }
            GrantReportRoleOnThisDatabase(conn, FProfile.UserName);
        }
    } else if (FProfile.Engine == TEngine::SQLite) {
        TSQLConnection conn(FProfile);
        conn.Open();
        conn.ExecSQL("PRAGMA journal_mode = WAL");
    }
    FProfile.CreateIfMissing = false;
    SetConnectionProfile(FProfile, kind == TDatabaseKind::Main ? dgMain : dgPatientData);
}

TTestDatabase::~TTestDatabase()
{
    ClearConnectionProfiles();
    if (FPgName.isEmpty()) return;
    try {
        TConnectionProfile server = ServerProfile();
        TSQLConnection conn(server);
        conn.Open();
        conn.ExecSQL(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FPgName));
    } catch (const EDatabaseError &e) {
        ADD_FAILURE() << "Could not drop the test database: " << e.Message().toStdString();
    }
}

std::unique_ptr<TSQLConnection> TTestDatabase::Connect() const
{
    auto c = std::make_unique<TSQLConnection>(FProfile);
    c->Open();
    return c;
}

void TDbTest::SetUp()
{
    FDb = std::make_unique<TTestDatabase>();
    FConn = FDb->Connect();
}

void TDbTest::TearDown()
{
    FConn.reset();
    FDb.reset();
}

} // namespace testsupport
