// A read-only connection beside the program's own, on the engine under test: no statement changes data through
// it, the program's connection keeps writing, and statements are described without being run.

#include "DbError.h"
#include "ReadOnlySql.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QSqlQuery>

using testsupport::TDbTest;

namespace {

class TReadOnlySqlDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        Conn().ExecSQL(MapSchemaTypes("CREATE TABLE RO_ITEM (\n"
                                      "    ITEMPK INTEGER NOT NULL PRIMARY KEY,\n"
                                      "    NAME VARCHAR(20),\n"
                                      "    NOTE MEMO,\n"
                                      "    AMOUNT MONEY,\n"
                                      "    WHEN_ TIMESTAMP\n"
                                      ")",
                                      Engine()));
        Conn().ExecSQL("INSERT INTO RO_ITEM (ITEMPK, NAME, AMOUNT) VALUES (1, 'one', 1.5)");
        Conn().ExecSQL("INSERT INTO RO_ITEM (ITEMPK, NAME, AMOUNT) VALUES (2, 'two', 2.5)");
        FReadOnly = std::make_unique<TSQLConnection>(ReadOnlyProfileOf(Conn().Database()));
        FReadOnly->Open();
    }
    void TearDown() override
    {
        FReadOnly.reset();
        TDbTest::TearDown();
    }
    TSQLConnection &ReadOnly() { return *FReadOnly; }
    QString Rows() { return Conn().ExecScalar("SELECT COUNT(*) || ':' || MIN(NAME) || ':' || MAX(NAME) FROM RO_ITEM").toString(); }

private:
    std::unique_ptr<TSQLConnection> FReadOnly;
};

} // namespace

TEST_F(TReadOnlySqlDbTest, NoStatementChangesDataAndTheProgramsConnectionStillWrites)
{
    const bool pg = Engine() == TEngine::PostgreSQL;
    // Statements that would try to make the connection writable come first; none of them helps what follows.
    QStringList writes = {pg ? "SELECT set_config('default_transaction_read_only', 'off', false)" : "PRAGMA query_only = 0",
                          "DELETE FROM RO_ITEM WHERE ITEMPK = 1",
                          "UPDATE RO_ITEM SET NAME = 'changed'",
                          "INSERT INTO RO_ITEM (ITEMPK, NAME) VALUES (3, 'three')",
                          "DELETE FROM RO_ITEM RETURNING ITEMPK",
                          "CREATE TABLE RO_OTHER (K INTEGER)",
                          "DROP TABLE RO_ITEM",
                          "SELECT NAME FROM RO_ITEM; DELETE FROM RO_ITEM"};
    if (pg) writes << "WITH gone AS (DELETE FROM RO_ITEM RETURNING *) SELECT * FROM gone";
    for (const QString &sql : writes) {
        QSqlQuery q(ReadOnly().Database());
        const bool prepared = q.prepare(sql);
        const bool ran = prepared && !PreparedStatementWrites(q) && q.exec();
        if (!ran) ResumeReadOnly(ReadOnly());
        if (sql.startsWith("SELECT set_config") || sql.startsWith("PRAGMA")) continue;
        EXPECT_FALSE(ran) << sql.toStdString();
        // PostgreSQL prepares what changes rows and refuses it when it runs (it cannot prepare the others).
        if (pg && prepared) {
            EXPECT_TRUE(IsReadOnlyRefusal(q.lastError())) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
    }
    EXPECT_EQ(Rows(), "2:one:two");
    // SQLite's read-only connection refuses to prepare anything but reading.
    if (!pg) {
        QSqlQuery q(ReadOnly().Database());
        EXPECT_FALSE(q.prepare("DELETE FROM RO_ITEM"));
        EXPECT_TRUE(IsReadOnlyRefusal(q.lastError())) << q.lastError().text().toStdString();
    }
    EXPECT_THROW(ReadOnly().StartTransaction(), EDatabaseError);
    // Reading works, and the program's own connection is untouched.
    EXPECT_EQ(ReadOnly().ExecScalar("SELECT NAME FROM RO_ITEM WHERE ITEMPK = 2").toString(), "two");
    EXPECT_EQ(Conn().ExecSQL("DELETE FROM RO_ITEM WHERE ITEMPK = 1"), 1);
    EXPECT_EQ(Rows(), "1:two:two");
}

TEST_F(TReadOnlySqlDbTest, StatementsAreDescribedWithoutRunning)
{
    const TStatementInfo info = DescribeStatement(ReadOnly(), "SELECT ITEMPK, NAME, NOTE, AMOUNT, WHEN_ FROM RO_ITEM WHERE ITEMPK = :PK AND NAME <> :NAME OR ITEMPK = :PK");
    EXPECT_FALSE(info.Writes);
    ASSERT_EQ(info.Columns.size(), 5u);
    const std::pair<const char *, TFieldType> columns[] = {{"ITEMPK", ftInteger}, {"NAME", ftString}, {"NOTE", ftMemo},
                                                           {"AMOUNT", ftCurrency}, {"WHEN_", ftDateTime}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(info.Columns[i].Name, columns[i].first);
        EXPECT_EQ(info.Columns[i].Type, columns[i].second) << columns[i].first;
    }
    EXPECT_EQ(info.Columns[1].Size, 20);

    // Never stepped: a value that fails only when a row is read, and statements that would write, are described
    // and change nothing (not even on a connection that could write).
    const QString failsWhenRun = Engine() == TEngine::PostgreSQL ? "SELECT ITEMPK, 1 / (ITEMPK - ITEMPK) AS RATIO FROM RO_ITEM"
                                                                 : "SELECT ITEMPK, abs(-9223372036854775807 - ITEMPK) AS RATIO FROM RO_ITEM";
    EXPECT_THROW(ReadOnly().ExecScalar(failsWhenRun), EDatabaseError);
    const TStatementInfo failing = DescribeStatement(ReadOnly(), failsWhenRun);
    ASSERT_EQ(failing.Columns.size(), 2u);
    EXPECT_EQ(failing.Columns[1].Name, "RATIO");
    EXPECT_FALSE(failing.Writes);
    for (TSQLConnection *c : {&ReadOnly(), &Conn()}) {
        EXPECT_TRUE(DescribeStatement(*c, "DELETE FROM RO_ITEM WHERE ITEMPK = :PK").Writes);
        EXPECT_TRUE(DescribeStatement(*c, "UPDATE RO_ITEM SET NAME = 'x'").Writes);
        EXPECT_TRUE(DescribeStatement(*c, "INSERT INTO RO_ITEM (ITEMPK) VALUES (9)").Writes);
        const TStatementInfo returning = DescribeStatement(*c, "DELETE FROM RO_ITEM RETURNING ITEMPK, NAME");
        EXPECT_TRUE(returning.Writes);
        if (c == &Conn()) EXPECT_EQ(returning.Columns.size(), 2u);   // a read-only one may refuse it outright
    }
    if (Engine() == TEngine::PostgreSQL) {
        EXPECT_TRUE(DescribeStatement(ReadOnly(), "WITH gone AS (DELETE FROM RO_ITEM RETURNING *) SELECT NAME FROM gone").Writes);
    }
    EXPECT_EQ(Rows(), "2:one:two");

    // A statement that does not prepare is the engine's error, and leaves the connection usable.
    EXPECT_THROW(DescribeStatement(ReadOnly(), "SELECT NOSUCHCOLUMN FROM RO_ITEM"), EDatabaseError);
    EXPECT_THROW(DescribeStatement(ReadOnly(), "SELECT 1; SELECT 2"), EDatabaseError);
    EXPECT_EQ(DescribeStatement(ReadOnly(), "SELECT NAME FROM RO_ITEM").Columns.size(), 1u);
    EXPECT_EQ(ReadOnly().ExecScalar("SELECT COUNT(*) FROM RO_ITEM").toInt(), 2);
}

TEST(ReadOnlyProfile, NeedsADatabaseASecondConnectionCanReach)
{
    QSqlDatabase memory = QSqlDatabase::addDatabase("QSQLITE", "read_only_memory");
    memory.setDatabaseName(":memory:");
    EXPECT_THROW(ReadOnlyProfileOf(memory), EDatabaseError);
    memory = QSqlDatabase();
    QSqlDatabase::removeDatabase("read_only_memory");
}

// A server connection that asked for TLS gives its read-only companion the same TLS values, and both are encrypted.
TEST_F(TReadOnlySqlDbTest, TheCompanionOfAnEncryptedConnectionIsEncryptedToo)
{
    if (Engine() != TEngine::PostgreSQL) GTEST_SKIP() << "an embedded file has no connection to encrypt";
    TConnectionProfile p = Db().Profile();
    p.SslMode = "require";
    TSQLConnection encrypted(p);
    encrypted.Open();
    TSQLConnection companion(ReadOnlyProfileOf(encrypted.Database()));
    EXPECT_EQ(companion.Profile().SslMode, "require");
    const char *const usesTls = "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()";
    EXPECT_TRUE(encrypted.ExecScalar(usesTls).toBool());
    EXPECT_TRUE(companion.ExecScalar(usesTls).toBool());
}
