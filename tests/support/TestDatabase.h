#pragma once
// A fresh database for each database test: an SQLite file in testsupport::TempDir(), or, when VELMORA_TEST_PG
// holds a libpq-style connection string (scripts/test sets it), a new database on that PostgreSQL server,
// dropped again when the test ends. The process's main connection profile points at it and every stored
// procedure is registered, so the code under test connects as a program would.
//
//   class TMyDbTest : public testsupport::TDbTest {};
//   TEST_F(TMyDbTest, Something) { Conn().ExecSQL(...); }

#include "Schema.h"
#include "SQLConnection.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

bool UsePostgreSQL();

// The engine's plan of the statement, one line per step: EXPLAIN QUERY PLAN on SQLite, EXPLAIN on PostgreSQL with
// sequential scans priced out, so that a test's few rows still show which indexes the statement can use.
QString QueryPlan(TSQLConnection &conn, const QString &sql, const TParamValues &params = {});

class TTestDatabase
{
public:
    explicit TTestDatabase(TDatabaseKind kind = TDatabaseKind::Main, bool withSchema = true);
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase &) = delete;
    TTestDatabase &operator=(const TTestDatabase &) = delete;

    const TConnectionProfile &Profile() const { return FProfile; }
    TEngine Engine() const { return FProfile.Engine; }
    std::unique_ptr<TSQLConnection> Connect() const;   // a new, open connection to the test database

private:
    TConnectionProfile FProfile;
    QString FPgName;
};

class TDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    TSQLConnection &Conn() { return *FConn; }         // open, on the test database
    TTestDatabase &Db() { return *FDb; }
    TEngine Engine() const { return FDb->Engine(); }

private:
    std::unique_ptr<TTestDatabase> FDb;
    std::unique_ptr<TSQLConnection> FConn;
};

} // namespace testsupport
