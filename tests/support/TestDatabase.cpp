#include "TestDatabase.h"

#include "DbError.h"
#include "Procedures.h"
#include "TestSupport.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QRandomGenerator>

namespace testsupport {

namespace {
QAtomicInteger<int> Counter;

TConnectionProfile ServerProfile()
{
    TConnectionProfile p = TConnectionProfile::FromConnInfo(qEnvironmentVariable("VELMORA_TEST_PG"));
    if (p.Database.isEmpty()) p.Database = "postgres";
    return p;
}
} // namespace

bool UsePostgreSQL() { return !qEnvironmentVariableIsEmpty("VELMORA_TEST_PG"); }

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
        CreateSchema(conn, kind);
        // Report queries sign in as the report role, as on a clinic's server.
        if (FProfile.Engine == TEngine::PostgreSQL) SetUpReportRole(conn, FProfile.UserName, FProfile.Password);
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
