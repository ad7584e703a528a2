// The key service: its own connection, kept for the thread and never the caller's, the names as the database has them, keys that two
// programs never share.

#include "DbError.h"
#include "Procedures.h"
#include "TNextPK.h"
#include "TestDatabase.h"

#include <set>
#include <thread>

using testsupport::TDbTest;

namespace {

class TNextPKDbTest : public TDbTest
{
protected:
    void TearDown() override
    {
        RegisterKeyProcedures();   // undo the spies
        TDbTest::TearDown();
    }

    int Sessions()
    {
        // Client sessions only: the server's own autovacuum workers also connect to a database that was just filled.
        return Conn()
            .ExecScalar("SELECT COUNT(*) FROM pg_stat_activity "
                        "WHERE datname = current_database() AND backend_type = 'client backend'")
            .toInt();
    }
};

} // namespace

TEST_F(TNextPKDbTest, KeysAreDrawnOnOneConnectionOfTheServiceKeptOpenForTheThread)
{
    const int a = TNextPK::GetNextReceiptNo();
    const int before = Engine() == TEngine::PostgreSQL ? Sessions() : 0;
    for (int i = 0; i < 20; ++i) EXPECT_GT(TNextPK::GetNextReceiptNo(), a + i);
    const int first = TNextPK::GetNextAdmissionPK();
    EXPECT_GT(TNextPK::GetNextAdmissionPK(), first);
    if (Engine() != TEngine::PostgreSQL) return;
    EXPECT_EQ(Sessions(), before);   // no connection more than the one the first key opened
    // A connection the server dropped is replaced by the next draw, which still gets its key.
    Conn().ExecScalar("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                      "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    EXPECT_GT(TNextPK::GetNextAdmissionPK(), first + 1);
}

TEST_F(TNextPKDbTest, ProceduresAreCalledByTheirNamesLetterForLetter)
{
    QStringList called;
    for (const char *name : {"dbo.NEX_ALERGY_ITEMID", "dbo.NEXT_INVENTORYTXPK", "dbo.Next_SCIPProtocolPK", "dbo.NEXT_PCLAIMPK"})
        RegisterStoredProcedure(name, [&called, name](TProcContext &ctx) {
            called << name;
            ctx.SetReturnValue(5);
        });
    TNextPK::GetNextAlergyItemID();
    TNextPK::GetNextInventroryTXPK();
    TNextPK::GetNextSCIPProtocolPK();
    TNextPK::GetNextPClaimPK();
    EXPECT_EQ(called, (QStringList{"dbo.NEX_ALERGY_ITEMID", "dbo.NEXT_INVENTORYTXPK", "dbo.Next_SCIPProtocolPK", "dbo.NEXT_PCLAIMPK"}));
}

TEST_F(TNextPKDbTest, AProcedureThatYieldsNoKeyIsAnError)
{
    RegisterStoredProcedure("dbo.NEXT_RECEIPTNO", [](TProcContext &) {});   // ends without a value: 0
    EXPECT_THROW(TNextPK::GetNextReceiptNo(), EDatabaseError);
}

TEST_F(TNextPKDbTest, AnUnreachableDatabaseReachesTheCaller)
{
    TNextPK::GetNextTransactionPK();   // the service's connection is open on the old profile
    TConnectionProfile p = Db().Profile();
    if (p.Engine == TEngine::SQLite) p.Database += ".missing";
    else p.Database = "velmora_no_such_database";
    SetConnectionProfile(p);
    EXPECT_THROW(TNextPK::GetNextTransactionPK(), EDatabaseError);
}

TEST_F(TNextPKDbTest, TheCallersOpenTransactionDoesNotHoldTheCounter)
{
    TSQLConnection window(dgMain);
    TDBTransaction tx(window);
    if (Engine() == TEngine::SQLite) {
        // Drawn before the write transaction, as the rule is; drawn inside it is refused at once, not after the
        // busy timeout has run out on the lock this program holds itself.
        try {
            TNextPK::GetNextInvoiceNo();
            ADD_FAILURE() << "a key was drawn inside the caller's write transaction";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message().startsWith("This program already holds a write transaction")) << e.Message().toStdString();
        }
        return;
    }
    const int key = TNextPK::GetNextInvoiceNo();
    tx.Rollback();
    EXPECT_GT(TNextPK::GetNextInvoiceNo(), key);
}

TEST_F(TNextPKDbTest, EightConnectionsDrawingAtOnceNeverShareAKey)
{
    std::vector<std::vector<int>> keys(8);
    std::vector<std::string> errors(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            try {
                for (int i = 0; i < 500; ++i) keys[t].push_back(TNextPK::GetNextInvoiceNo());
            } catch (const std::exception &e) {
                errors[t] = e.what();
            }
        });
    for (auto &th : threads) th.join();
    std::set<int> all;
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(errors[t], "");
        all.insert(keys[t].begin(), keys[t].end());
    }
    EXPECT_EQ(all.size(), 4000u);
}
