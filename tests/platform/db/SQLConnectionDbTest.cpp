// Connections, parameters, types and transactions on the engine under test.

#include "DbError.h"
#include "SQLQuery.h"
#include "SqlExec.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <sqlite3.h>

using testsupport::TDbTest;

namespace {

class TConnectionDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        Conn().ExecSQL(MapSchemaTypes("CREATE TABLE TYPED (\n"
                                      "    TYPEDPK AUTOKEY,\n"
                                      "    NUM INTEGER,\n"
                                      "    NAME VARCHAR(20),\n"
                                      "    NOTE MEMO,\n"
                                      "    WHEN_ TIMESTAMP,\n"
                                      "    FLAG BIT,\n"
                                      "    AMOUNT MONEY,\n"
                                      "    RATE DOUBLE,\n"
                                      "    DATA BLOB\n"
                                      ")",
                                      Engine()));
    }

    void InsertRow(const TParamValues &values)
    {
        Conn().ExecSQL("INSERT INTO TYPED (NUM, NAME, NOTE, WHEN_, FLAG, AMOUNT, RATE, DATA) "
                       "VALUES (:NUM, :NAME, :NOTE, :WHEN_, :FLAG, :AMOUNT, :RATE, :DATA)",
                       values);
    }
};

const TDateTime When = EncodeDateTime(2024, 3, 10, 2, 30, 0, 123);

} // namespace

TEST_F(TConnectionDbTest, EveryTypeComesBackAsItWentInWithItsFieldType)
{
    const QByteArray bytes("\x00\x01\xff'\\", 5);
    InsertRow({{"NUM", -7}, {"NAME", "O'Brien \xc3\xa9"}, {"NOTE", MemoValue(QString(5000, 'x'))}, {"WHEN_", DateTimeValue(When)},
               {"FLAG", true}, {"AMOUNT", Currency::FromRaw(-123456789)}, {"RATE", 0.1}, {"DATA", bytes}});
    InsertRow({{"NUM", NullValue(ftInteger)}, {"NAME", NullValue(ftString)}, {"NOTE", NullValue(ftMemo)},
               {"WHEN_", NullValue(ftDateTime)}, {"FLAG", NullValue(ftBoolean)}, {"AMOUNT", NullValue(ftCurrency)},
               {"RATE", NullValue(ftFloat)}, {"DATA", NullValue(ftBlob)}});

    TSQLQuery q(Conn());
    q.SetSQL("SELECT NUM, NAME, NOTE, WHEN_, FLAG, AMOUNT, RATE, DATA FROM TYPED ORDER BY TYPEDPK");
    q.Open();
    const std::pair<const char *, TFieldType> types[] = {{"NUM", ftInteger}, {"NAME", ftString}, {"NOTE", ftMemo},
                                                         {"WHEN_", ftDateTime}, {"FLAG", ftBoolean}, {"AMOUNT", ftCurrency},
                                                         {"RATE", ftFloat}, {"DATA", ftBlob}};
    for (const auto &[name, type] : types) EXPECT_EQ(q.FieldByName(name).DataType(), type) << name;
    EXPECT_EQ(q.FieldByName("NAME").Size(), 20);
    EXPECT_EQ(q.FieldByName("num").AsInteger(), -7);
    EXPECT_EQ(q.FieldByName("NAME").AsString(), QString::fromUtf8("O'Brien \xc3\xa9"));
    EXPECT_EQ(q.FieldByName("NOTE").AsString().size(), 5000);
    EXPECT_EQ(DateTimeToMSecs(q.FieldByName("WHEN_").AsDateTime()), DateTimeToMSecs(When));
    EXPECT_TRUE(q.FieldByName("FLAG").AsBoolean());
    EXPECT_EQ(q.FieldByName("AMOUNT").AsCurrency(), Currency::FromRaw(-123456789));
    EXPECT_EQ(q.FieldByName("RATE").AsFloat(), 0.1);
    EXPECT_EQ(q.FieldByName("DATA").AsBytes(), bytes);
    q.Next();
    for (const auto &[name, type] : types) EXPECT_TRUE(q.FieldByName(name).IsNull()) << name;
    q.Next();
    EXPECT_TRUE(q.Eof());
}

// Raw rows give each value as the driver does, row after row: text that repeats and text that changes, text
// outside ASCII, empty text apart from NULL, bytes, numbers.
TEST_F(TConnectionDbTest, RawRowsGiveTheDriversValues)
{
    const QByteArray bytes("\x00\x01\xff'\\", 5);
    const char *const names[] = {"Smith", "Smith", "Jones", "\xc3\x81lvarez", "", nullptr, "Smith"};
    int num = 0;
    for (const char *name : names)
        InsertRow({{"NUM", ++num}, {"NAME", name ? TValue(QString::fromUtf8(name)) : NullValue(ftString)},
                   {"NOTE", num % 2 ? MemoValue("memo") : NullValue(ftMemo)}, {"WHEN_", DateTimeValue(When)},
                   {"FLAG", num % 3 == 0}, {"AMOUNT", Currency::FromRaw(num * 12345)}, {"RATE", num / 4.0},
                   {"DATA", num == 2 ? TValue(bytes) : NullValue(ftBlob)}});
    const QString sql = "SELECT NUM, NAME, NOTE, WHEN_, FLAG, AMOUNT, RATE, DATA FROM TYPED ORDER BY TYPEDPK";
    QSqlQuery plain(Conn().Database());
    ASSERT_TRUE(plain.exec(sql));
    TSQLQuery q(Conn());
    q.SetSQL(sql);
    q.SetRawRows(true);
    int rows = 0;
    for (q.Open(); !q.Eof(); q.Next(), ++rows) {
        ASSERT_TRUE(plain.next());
        for (int c = 0; c < 8; ++c) {
            const QVariant raw = q.RawValue(c), driver = plain.value(c);
            SCOPED_TRACE(testing::Message() << "row " << rows << " column " << c);
            EXPECT_EQ(raw.isNull(), driver.isNull());
            if (!driver.isNull()) EXPECT_EQ(raw, driver);
        }
    }
    EXPECT_FALSE(plain.next());
    EXPECT_EQ(rows, 7);
}

// A statement run for what it changes is bound straight onto the engine's statement; a dataset's goes through the
// driver. Both store the same values in the same kinds and fail with the same words.
TEST_F(TConnectionDbTest, AStatementRunForItsChangesStoresAndFailsAsTheDriversWay)
{
    const QString insert = "INSERT INTO TYPED (TYPEDPK, NUM, NAME, NOTE, WHEN_, FLAG, AMOUNT, RATE, DATA) "
                           "VALUES (:PK, :NUM, :NAME, :NOTE, :WHEN_, :FLAG, :AMOUNT, :RATE, :DATA)";
    const std::vector<TParamValues> rows = {
        {{"NUM", -7}, {"NAME", QString::fromUtf8("\xc3\x81lvarez \xf0\x9f\x98\x80")}, {"NOTE", MemoValue(QString(3000, 'x'))},
         {"WHEN_", DateTimeValue(When)}, {"FLAG", true}, {"AMOUNT", Currency::FromRaw(-123456789)}, {"RATE", 0.1},
         {"DATA", QByteArray("\x00\xff", 2)}},
        {{"NUM", TValue(ftInteger, QVariant(5))}, {"NAME", QString()}, {"NOTE", MemoValue("")}, {"WHEN_", NullValue(ftDateTime)},
         {"FLAG", false}, {"AMOUNT", NullValue(ftCurrency)}, {"RATE", TValue(ftFloat, QVariant(qlonglong(3)))},
         {"DATA", QByteArray("")}},
        {{"NUM", NullValue(ftInteger)}, {"NAME", TValue(ftString, QVariant(42))}, {"NOTE", NullValue(ftMemo)},
         {"WHEN_", NullValue()}, {"FLAG", NullValue(ftBoolean)}, {"AMOUNT", Currency(0)}, {"RATE", NullValue()},
         {"DATA", NullValue(ftBlob)}},
    };
    int pk = 0;
    for (const TParamValues &row : rows) {
        TParamValues direct = row, driver = row;
        direct.emplace_back("PK", ++pk);
        driver.emplace_back("PK", 100 + pk);
        Conn().ExecSQL(insert, direct);
        TSQLQuery q(Conn());
        q.SetSQL(insert);
        for (const auto &[name, value] : driver) q.ParamByName(name).SetValue(value);
        q.ExecSQL();
    }
    const QString kinds = Engine() == TEngine::SQLite ? "typeof(NUM) || typeof(NAME) || typeof(NOTE) || typeof(WHEN_) || "
                                                        "typeof(FLAG) || typeof(AMOUNT) || typeof(RATE) || typeof(DATA)"
                                                      : "'-'";
    const QString read = "SELECT NUM, NAME, NOTE, WHEN_, FLAG, AMOUNT, RATE, DATA, " + kinds + " FROM TYPED WHERE TYPEDPK = :PK";
    for (int r = 1; r <= int(rows.size()); ++r) {
        TSQLQuery a(Conn()), b(Conn());
        a.SetSQL(read);
        a.ParamByName("PK").SetAsInteger(r);
        a.Open();
        b.SetSQL(read);
        b.ParamByName("PK").SetAsInteger(100 + r);
        b.Open();
        for (int c = 0; c < a.FieldCount(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            EXPECT_EQ(a.Fields(c).IsNull(), b.Fields(c).IsNull());
            EXPECT_EQ(a.Fields(c).Value(), b.Fields(c).Value());
        }
    }

    // The same key twice: the same words both ways, and the statement runs again afterwards.
    auto refusal = [&](const std::function<void()> &run) {
        try {
            run();
        } catch (const EDatabaseError &e) {
            return e.Message();
        }
        return QString("accepted");
    };
    TParamValues again = rows[0];
    again.emplace_back("PK", 1);
    const QString direct = refusal([&] { Conn().ExecSQL(insert, again); });
    const QString driver = refusal([&] {
        TSQLQuery q(Conn());
        q.SetSQL(insert);
        for (const auto &[name, value] : again) q.ParamByName(name).SetValue(value);
        q.ExecSQL();
    });
    EXPECT_NE(direct, "accepted");
    EXPECT_EQ(direct, driver);
    EXPECT_EQ(refusal([&] { Conn().ExecSQL(insert, {{"PK", 9}}); }), "No value given for parameter 'NUM'");
    again.back().second = 7;
    EXPECT_EQ(Conn().ExecSQL(insert, again), 1);
}

TEST_F(TConnectionDbTest, EmptyTextIsStoredAsTextAndOnlyAnInvalidValueAsNull)
{
    const TParamValues rest = {{"WHEN_", NullValue()}, {"FLAG", NullValue()}, {"AMOUNT", NullValue()}, {"RATE", NullValue()},
                               {"DATA", NullValue()}};
    TParamValues empty = {{"NUM", 1}, {"NAME", QString()}, {"NOTE", MemoValue(QString())}};   // empty, not NULL
    TParamValues null = {{"NUM", 2}, {"NAME", NullValue(ftString)}, {"NOTE", NullValue(ftMemo)}};
    empty.insert(empty.end(), rest.begin(), rest.end());
    null.insert(null.end(), rest.begin(), rest.end());
    InsertRow(empty);
    InsertRow(null);
    for (const char *column : {"NAME", "NOTE"}) {
        const QVariant empty = Conn().ExecScalar(QString("SELECT %1 FROM TYPED WHERE NUM = 1").arg(column));
        EXPECT_TRUE(empty.isValid()) << column;
        EXPECT_EQ(empty.toString(), "") << column;
        EXPECT_FALSE(Conn().ExecScalar(QString("SELECT %1 FROM TYPED WHERE NUM = 2").arg(column)).isValid()) << column;
    }
}

TEST_F(TConnectionDbTest, ComputedColumnsTakeTheTypeOfTheirValues)
{
    InsertRow({{"NUM", 1}, {"NAME", "a"}, {"WHEN_", DateTimeValue(When)}, {"AMOUNT", Currency(5)}, {"NOTE", NullValue()},
               {"FLAG", false}, {"RATE", 1.5}, {"DATA", NullValue()}});
    TSQLQuery q(Conn());
    q.SetSQL("SELECT COUNT(*) AS N, MAX(WHEN_) AS LAST_, NAME || 'x' AS NAMEX, SUM(AMOUNT) AS TOTAL FROM TYPED GROUP BY NAME");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").DataType(), ftInteger);
    EXPECT_EQ(q.FieldByName("LAST_").DataType(), ftDateTime);
    EXPECT_EQ(q.FieldByName("NAMEX").DataType(), ftString);
    EXPECT_EQ(q.FieldByName("NAMEX").AsString(), "ax");
    EXPECT_EQ(q.FieldByName("TOTAL").AsCurrency(), Currency(5));
    EXPECT_EQ(DateTimeToMSecs(q.FieldByName("LAST_").AsDateTime()), DateTimeToMSecs(When));
}

TEST_F(TConnectionDbTest, ARepeatedParameterTakesOneValueAndMayBeNull)
{
    InsertRow({{"NUM", 1}, {"NAME", "Ann"}, {"NOTE", NullValue()}, {"WHEN_", NullValue()}, {"FLAG", NullValue()},
               {"AMOUNT", NullValue()}, {"RATE", NullValue()}, {"DATA", NullValue()}});
    InsertRow({{"NUM", 2}, {"NAME", "Bob"}, {"NOTE", NullValue()}, {"WHEN_", NullValue()}, {"FLAG", NullValue()},
               {"AMOUNT", NullValue()}, {"RATE", NullValue()}, {"DATA", NullValue()}});
    const QString sql = "SELECT COUNT(*) FROM TYPED WHERE (:NAME IS NULL OR NAME = :NAME) AND NUM < :MAX";
    EXPECT_EQ(Conn().ExecScalar(sql, {{"NAME", NullValue()}, {"MAX", 10}}).toInt(), 2);
    EXPECT_EQ(Conn().ExecScalar(sql, {{"NAME", "Bob"}, {"MAX", 10}}).toInt(), 1);
    EXPECT_THROW(Conn().ExecScalar(sql, {{"NAME", "Bob"}}), EDatabaseError);   // :MAX has no value
}

TEST_F(TConnectionDbTest, TransactionsNestAsSavepointsAndRollBackWhenLeftOpen)
{
    std::vector<bool> ends;
    {
        TDBTransaction outer(Conn());
        Conn().OnTransactionEnd([&](bool committed) { ends.push_back(committed); });
        InsertRow({{"NUM", 1}, {"NAME", "kept"}, {"NOTE", NullValue()}, {"WHEN_", NullValue()}, {"FLAG", NullValue()},
                   {"AMOUNT", NullValue()}, {"RATE", NullValue()}, {"DATA", NullValue()}});
        {
            TDBTransaction inner(Conn());
            EXPECT_EQ(Conn().TransactionDepth(), 2);
            Conn().ExecSQL("UPDATE TYPED SET NAME = 'changed'");
        }   // the inner scope rolls back to its savepoint only
        EXPECT_EQ(Conn().ExecScalar("SELECT NAME FROM TYPED").toString(), "kept");
        outer.Commit();
    }
    EXPECT_EQ(ends, std::vector<bool>{true});
    {
        TDBTransaction tx(Conn());
        Conn().ExecSQL("DELETE FROM TYPED");
    }
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM TYPED").toInt(), 1);
    EXPECT_FALSE(Conn().InTransaction());
}

TEST_F(TConnectionDbTest, TheGroupsOpenTransactionIsLentToCallersOnTheSameThread)
{
    TSQLConnection window(dgMain);
    window.Open();
    {
        auto fresh = TSQLConnection::ForGroup(dgMain);
        EXPECT_FALSE(fresh->Borrowed());
    }
    TDBTransaction tx(window);
    {
        auto joined = TSQLConnection::ForGroup(dgMain);
        ASSERT_TRUE(joined->Borrowed());
        joined->Open();
        joined->ExecSQL("INSERT INTO TYPED (NUM) VALUES (1)");
        joined->Close();   // a borrowed connection leaves the transaction alone
    }
    EXPECT_TRUE(window.InTransaction());
    tx.Rollback();
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM TYPED").toInt(), 0);
}

TEST_F(TConnectionDbTest, OnSQLiteASecondWriterOfTheSameThreadIsRefusedAtOnce)
{
    TDBTransaction tx(Conn());
    auto other = Db().Connect();
    if (Engine() == TEngine::SQLite) {
        EXPECT_THROW(other->StartTransaction(), EDatabaseError);
    } else {
        other->StartTransaction();   // PostgreSQL locks rows, not the database
        other->Rollback();
    }
}

TEST_F(TConnectionDbTest, TheCatalogueGivesKeysDefaultsAndTheSchemasSpelling)
{
    const auto pclaimInfo = Conn().TableInfo("pclaim");
    const TTableInfo &pclaim = *pclaimInfo;
    EXPECT_EQ(pclaim.PrimaryKey, QStringList{"PCLAIMPK"});
    ASSERT_TRUE(pclaim.Column("VOIDED"));
    EXPECT_TRUE(pclaim.Column("VOIDED")->NotNull);
    EXPECT_FALSE(pclaim.Column("VOIDED")->DefaultSql.isEmpty());
    EXPECT_TRUE(pclaim.Column("PCLAIMPK")->AutoIncrement);
    EXPECT_EQ(Conn().TableInfo("TBL_ALLERGY")->PrimaryKey, (QStringList{"PatientPK", "ItemID"}));
    EXPECT_THROW(Conn().TableInfo("NO_SUCH_TABLE"), EDatabaseError);

    TSQLQuery q(Conn());
    q.SetSQL("SELECT * FROM RPT_FOLDER");
    q.Open();
    EXPECT_EQ(q.FieldNames(), (QStringList{"FOLDERPK", "DESCRIPT", "PARENTPK", "FOLDERTYPE", "SYS_FLDR", "BINPARENTPK"}));
    q.SetSQL("SELECT folderpk AS FolderKey, descript FROM RPT_FOLDER");
    q.Open();
    EXPECT_EQ(q.FieldNames(), (QStringList{"FolderKey", "DESCRIPT"}));
    // An alias that is also a column of the table keeps the statement's spelling, as SQLite gives it.
    q.SetSQL("SELECT descript AS FolderType, CAST(folderpk AS INTEGER) AS Descript FROM RPT_FOLDER");
    q.Open();
    EXPECT_EQ(q.FieldNames(), (QStringList{"FolderType", "Descript"}));
}

TEST_F(TConnectionDbTest, TheEnginesMessageReachesTheCaller)
{
    Conn().ExecSQL("INSERT INTO TYPED (TYPEDPK, NUM) VALUES (1, 1)");
    try {
        Conn().ExecSQL("INSERT INTO TYPED (TYPEDPK, NUM) VALUES (1, 2)");
        FAIL() << "a duplicate key was accepted";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().contains("UNIQUE", Qt::CaseInsensitive) || e.Message().contains("duplicate"))
            << e.Message().toStdString();
    }
}

TEST_F(TConnectionDbTest, ServerSessionsCompileNoStatement)
{
    if (Engine() != TEngine::PostgreSQL) GTEST_SKIP() << "only a server compiles statements";
    EXPECT_EQ(Conn().ExecScalar("SHOW jit").toString(), "off");
}

TEST_F(TConnectionDbTest, AMissingDatabaseFileIsNotCreated)
{
    TConnectionProfile p;
    p.Database = testsupport::TempDir() + "/missing.db";
    TSQLConnection c(p);
    EXPECT_THROW(c.Open(), EDatabaseError);
    EXPECT_FALSE(QFile::exists(p.Database));
}

TEST_F(TConnectionDbTest, AnErrorCarriesNoStatementAndADroppedServerConnectionIsOpenedAnew)
{
    try {
        Conn().ExecSQL("SELEC NUM FROM TYPED WHERE NAME = :N", {{"N", "x"}});
        FAIL() << "a broken statement ran";
    } catch (const EDatabaseError &e) {
        EXPECT_FALSE(e.Message().contains("FROM TYPED") || e.Message().contains("LINE ")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("syntax error")) << e.Message().toStdString();
    }
    if (Engine() != TEngine::PostgreSQL) return;   // an embedded file has no server to drop it
    auto other = Db().Connect();
    const int pid = other->ExecScalar("SELECT pg_backend_pid()").toInt();
    Conn().ExecScalar("SELECT pg_terminate_backend(:P)", {{"P", pid}});
    try {
        other->ExecScalar("SELECT COUNT(*) FROM TYPED");
        FAIL() << "a dropped connection answered";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().startsWith("The connection to the database was lost: ")) << e.Message().toStdString();
    }
    EXPECT_FALSE(other->Connected());
    EXPECT_EQ(other->ExecScalar("SELECT COUNT(*) FROM TYPED").toInt(), 0);   // the next statement connects anew
}

TEST_F(TConnectionDbTest, ALostConnectionAtBeginCommitOrRollbackIsSaidSo)
{
    auto victim = Db().Connect();
    auto lose = [&] {
        if (Engine() == TEngine::PostgreSQL) {
            Conn().ExecScalar("SELECT pg_terminate_backend(:P)", {{"P", victim->ExecScalar("SELECT pg_backend_pid()").toInt()}});
        } else {   // the file moved away under the open connection
            QFile::rename(Db().Profile().Database, Db().Profile().Database + ".moved");
        }
    };
    auto expectLost = [](const std::function<void()> &action, bool mayBeStored) {
        try {
            action();
            ADD_FAILURE() << "went through on a lost connection";
        } catch (const EConnectionLost &e) {
            EXPECT_TRUE(e.Message().startsWith("The connection to the database was lost")) << e.Message().toStdString();
            EXPECT_EQ(e.OutcomeUnknown(), mayBeStored);
            EXPECT_EQ(e.Message().contains("may have been stored"), mayBeStored) << e.Message().toStdString();
        }
    };

    lose();
    expectLost([&] { victim->StartTransaction(); }, false);
    EXPECT_FALSE(victim->Connected());
    if (Engine() == TEngine::SQLite) return;   // the file is gone: nothing more to reach

    victim->StartTransaction();   // connects anew
    victim->ExecSQL("INSERT INTO TYPED (NAME) VALUES ('sent')");
    lose();
    expectLost([&] { victim->Commit(); }, true);
    EXPECT_FALSE(victim->InTransaction());

    victim->StartTransaction();
    victim->StartTransaction();   // a savepoint inside
    lose();
    expectLost([&] { victim->ExecSQL("INSERT INTO TYPED (NAME) VALUES ('x')"); }, false);
    EXPECT_NO_THROW(victim->Rollback());   // the transaction went with the connection: the real error stays
    expectLost([&] { victim->Commit(); }, false);
    EXPECT_EQ(victim->ExecScalar("SELECT COUNT(*) FROM TYPED").toInt(), 0);
}

namespace {

// Where the engine keeps the connection's prepared statements: SQLite's statement handle of a run, PostgreSQL's
// count of the session's prepared statements.
QString PreparedIdentity(TSQLConnection &conn, const QString &sql, const TParamValues &values)
{
    if (conn.Engine() == TEngine::PostgreSQL)
        return conn.ExecScalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement NOT LIKE '%pg_prepared%' "
                               "AND :X = 1", {{"X", 1}}).toString();
    dbinternal::TCachedRun run(conn, sql, MakeParams(values));
    return QString::number(quintptr(*static_cast<sqlite3_stmt *const *>(run.Query().result()->handle().constData())));
}

// No statement of the connection is left part-way through its rows (which would hold the file's read lock).
bool NoStatementMidway(TSQLConnection &conn)
{
    if (conn.Engine() != TEngine::SQLite) return true;
    sqlite3 *db = *static_cast<sqlite3 *const *>(conn.Database().driver()->handle().constData());
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s)) return false;
    return true;
}

} // namespace

TEST_F(TConnectionDbTest, ARepeatedStatementIsPreparedOnceAndBoundAnewOnEveryRun)
{
    const QString count = "SELECT COUNT(*) FROM TYPED WHERE NUM >= :LOW AND (NAME = :NAME OR :NAME IS NULL)";
    for (int i = 1; i <= 5; ++i)
        Conn().ExecSQL("INSERT INTO TYPED (NUM, NAME) VALUES (:NUM, :NAME)", {{"NUM", i}, {"NAME", i % 2 ? "odd" : "even"}});
    EXPECT_EQ(Conn().ExecScalar(count, {{"LOW", 0}, {"NAME", "odd"}}).toInt(), 3);
    const QString before = PreparedIdentity(Conn(), count, {{"LOW", 0}, {"NAME", "odd"}});
    EXPECT_NE(before, "0");   // still prepared after its run
    // Each run takes its own values, a null among them; the second statement's values come in another order.
    struct TCase { int Low; TValue Name; int Expected; };
    const TCase cases[] = {{1, "odd", 3}, {3, "odd", 2}, {2, TValue(), 4}, {1, "even", 2}, {6, "odd", 0}};
    for (const TCase &c : cases) {
        EXPECT_EQ(Conn().ExecScalar(count, {{"LOW", c.Low}, {"NAME", c.Name}}).toInt(), c.Expected) << c.Low;
        EXPECT_EQ(Conn().ExecScalar(count, {{"NAME", c.Name}, {"LOW", c.Low}}).toInt(), c.Expected) << c.Low;
    }
    EXPECT_EQ(PreparedIdentity(Conn(), count, {{"LOW", 0}, {"NAME", "odd"}}), before);
    EXPECT_EQ(Conn().ExecSQL("UPDATE TYPED SET NAME = :NAME WHERE NUM = :NUM", {{"NAME", "x"}, {"NUM", 1}}), 1);
    EXPECT_EQ(Conn().ExecSQL("UPDATE TYPED SET NAME = :NAME WHERE NUM = :NUM", {{"NAME", "x"}, {"NUM", 9}}), 0);
    EXPECT_THROW(Conn().ExecScalar(count, {{"LOW", 1}}), EDatabaseError);   // a value missing is still refused
    EXPECT_EQ(Conn().ExecScalar(count, {{"LOW", 1}, {"NAME", "x"}}).toInt(), 1);

    // The cache is bounded, and what a run read leaves no statement mid-way.
    for (int i = 0; i < 3 * dbinternal::TStatementCache::Capacity; ++i)
        Conn().ExecScalar(QString("SELECT NUM FROM TYPED WHERE NUM > :N + %1 ORDER BY NUM").arg(i), {{"N", -10}});
    EXPECT_LE(Conn().Statements().Size(), dbinternal::TStatementCache::Capacity);
    EXPECT_TRUE(NoStatementMidway(Conn()));
}

TEST_F(TConnectionDbTest, PreparedStatementsKeepTransactionsSchemaChangesAndReconnectsAsTheyWere)
{
    const QString insert = "INSERT INTO TYPED (NUM, NAME) VALUES (:NUM, :NAME)";
    const QString read = "SELECT NAME FROM TYPED WHERE NUM = :NUM";
    {
        TDBTransaction tx(Conn());
        Conn().ExecSQL(insert, {{"NUM", 1}, {"NAME", "rolled back"}});
        EXPECT_EQ(Conn().ExecScalar(read, {{"NUM", 1}}).toString(), "rolled back");
    }
    EXPECT_FALSE(Conn().ExecScalar(read, {{"NUM", 1}}).isValid());
    // A statement that fails inside a transaction (on a server it ends the transaction's use) runs again after it.
    Conn().ExecSQL("INSERT INTO TYPED (TYPEDPK, NUM, NAME) VALUES (:PK, :NUM, :NAME)", {{"PK", 7}, {"NUM", 2}, {"NAME", "a"}});
    {
        TDBTransaction tx(Conn());
        EXPECT_THROW(Conn().ExecSQL("INSERT INTO TYPED (TYPEDPK, NUM, NAME) VALUES (:PK, :NUM, :NAME)",
                                    {{"PK", 7}, {"NUM", 3}, {"NAME", "b"}}),
                     EDatabaseError);
    }
    Conn().ExecSQL("INSERT INTO TYPED (TYPEDPK, NUM, NAME) VALUES (:PK, :NUM, :NAME)", {{"PK", 8}, {"NUM", 3}, {"NAME", "b"}});
    EXPECT_EQ(Conn().ExecScalar(read, {{"NUM", 3}}).toString(), "b");

    // The table made anew with other columns: a statement prepared before reads the new one.
    Conn().ExecSQL("CREATE TABLE REMADE (A INTEGER)");
    Conn().ExecSQL("INSERT INTO REMADE (A) VALUES (:A)", {{"A", 1}});
    const QString all = "SELECT * FROM REMADE WHERE A = :A";
    EXPECT_EQ(Conn().ExecScalar(all, {{"A", 1}}).toInt(), 1);
    Conn().ExecSQL("DROP TABLE REMADE");
    Conn().ExecSQL("CREATE TABLE REMADE (B VARCHAR(10), A INTEGER)");
    Conn().ExecSQL("INSERT INTO REMADE (B, A) VALUES (:B, :A)", {{"B", "new"}, {"A", 1}});
    EXPECT_EQ(Conn().ExecScalar(all, {{"A", 1}}).toString(), "new");

    // Closed and opened again, or dropped by its server: the next run prepares on the new connection.
    Conn().Close();
    EXPECT_EQ(Conn().ExecScalar(read, {{"NUM", 3}}).toString(), "b");
    if (Engine() != TEngine::PostgreSQL) return;
    auto other = Db().Connect();
    EXPECT_EQ(other->ExecScalar(all, {{"A", 1}}).toString(), "new");
    // Another connection changes the table's columns: the statement prepared here reads them.
    Conn().ExecSQL("ALTER TABLE REMADE ADD COLUMN C INTEGER");
    EXPECT_EQ(other->ExecScalar(all, {{"A", 1}}).toString(), "new");
    Conn().ExecSQL("DROP TABLE REMADE");
    Conn().ExecSQL("CREATE TABLE REMADE (A INTEGER, B VARCHAR(10))");
    Conn().ExecSQL("INSERT INTO REMADE (A, B) VALUES (:A, :B)", {{"A", 1}, {"B", "newer"}});
    EXPECT_EQ(other->ExecScalar(all, {{"A", 1}}).toInt(), 1);
    EXPECT_EQ(other->ExecScalar(read, {{"NUM", 3}}).toString(), "b");
    Conn().ExecScalar("SELECT pg_terminate_backend(:P)", {{"P", other->ExecScalar("SELECT pg_backend_pid()").toInt()}});
    EXPECT_THROW(other->ExecScalar(read, {{"NUM", 3}}), EConnectionLost);
    EXPECT_EQ(other->Statements().Size(), 0);
    EXPECT_EQ(other->ExecScalar(read, {{"NUM", 3}}).toString(), "b");
}

TEST_F(TConnectionDbTest, AllColumnsAreReadAsTheyAreAfterAnotherConnectionAddedOne)
{
    Conn().ExecSQL("CREATE TABLE WIDENED (A INTEGER, B VARCHAR(10))");
    Conn().ExecSQL("INSERT INTO WIDENED (A, B) VALUES (1, 'one')");
    const QString cached = "SELECT * FROM WIDENED WHERE A = :A";
    auto readAll = [&](TSQLConnection &conn, const QString &sql) {
        TSQLQuery q(conn);
        q.SetSQL(sql);
        if (q.Params().Count()) q.ParamByName("A").SetAsInteger(1);
        q.Open();
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i) values << q.Fields(i).AsString();
        return values;
    };
    EXPECT_EQ(Conn().ExecScalar(cached, {{"A", 1}}).toInt(), 1);
    EXPECT_EQ(readAll(Conn(), "SELECT * FROM WIDENED"), (QStringList{"1", "one"}));
    // Another workstation upgrades the table while this one has its statements prepared and its schema read.
    auto other = Db().Connect();
    other->ExecSQL("ALTER TABLE WIDENED ADD COLUMN C VARCHAR(10)");
    other->ExecSQL("UPDATE WIDENED SET C = 'new'");
    EXPECT_EQ(readAll(Conn(), "SELECT * FROM WIDENED"), (QStringList{"1", "one", "new"}));   // not prepared before
    EXPECT_EQ(readAll(Conn(), cached), (QStringList{"1", "one", "new"}));
    EXPECT_EQ(Conn().ExecScalar("SELECT * FROM WIDENED WHERE A = :A ORDER BY A", {{"A", 1}}).toInt(), 1);
    other->ExecSQL("ALTER TABLE WIDENED ADD COLUMN D INTEGER");
    EXPECT_EQ(Conn().ExecScalar(cached, {{"A", 1}}).toInt(), 1);   // the cached statement, prepared anew
    {
        // Inside a transaction the same.
        other->ExecSQL("ALTER TABLE WIDENED ADD COLUMN E INTEGER");
        TDBTransaction tx(Conn());
        EXPECT_EQ(readAll(Conn(), cached).size(), 5);
        Conn().ExecSQL("UPDATE WIDENED SET E = :E", {{"E", 5}});
        EXPECT_EQ(readAll(Conn(), cached).value(4), "5");
        tx.Commit();
    }
}

// The other workstation's change lands between the check of the schema and the statement's first step: the engine
// is kept from preparing the statement again by itself, and the statement is prepared anew instead.
TEST_F(TConnectionDbTest, AColumnAddedJustAsAStatementStartsIsReadToo)
{
    if (Engine() != TEngine::SQLite) return;   // a hook of the embedded engine
    Conn().ExecSQL("CREATE TABLE WIDENED (A INTEGER, B VARCHAR(10))");
    Conn().ExecSQL("INSERT INTO WIDENED (A, B) VALUES (1, 'one')");
    const QString cached = "SELECT * FROM WIDENED WHERE A = :A";
    EXPECT_EQ(Conn().ExecScalar(cached, {{"A", 1}}).toInt(), 1);
    auto other = Db().Connect();
    struct THook
    {
        TSQLConnection *Other;
        QString Column;   // added as the next read of the table starts
    } hook{other.get(), "C"};
    sqlite3 *db = *static_cast<sqlite3 *const *>(Conn().Database().driver()->handle().constData());
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, [](unsigned, void *data, void *stmt, void *) {
        auto *h = static_cast<THook *>(data);
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(stmt));
        if (!h->Column.isEmpty() && sql && QByteArray(sql).startsWith("SELECT * FROM WIDENED")) {
            h->Other->ExecSQL("ALTER TABLE WIDENED ADD COLUMN " + h->Column + " INTEGER");
            h->Column.clear();
        }
        return 0;
    }, &hook);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT * FROM WIDENED");
    q.Open();
    EXPECT_TRUE(hook.Column.isEmpty());
    EXPECT_EQ(q.FieldCount(), 3);
    q.Close();
    hook.Column = "D";
    EXPECT_EQ(Conn().ExecScalar(cached, {{"A", 1}}).toInt(), 1);
    EXPECT_TRUE(hook.Column.isEmpty());
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    TSQLQuery all(Conn());
    all.SetSQL(cached);
    all.ParamByName("A").SetAsInteger(1);
    all.Open();
    EXPECT_EQ(all.FieldCount(), 4);
}
