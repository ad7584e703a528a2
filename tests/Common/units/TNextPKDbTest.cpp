// The key service: every call on a connection of its own, the names as the database has them, keys that two
// programs never share.

#include "DbError.h"
#include "Procedures.h"
#include "TNextPK.h"
#include "TestDatabase.h"

#include <QElapsedTimer>
#include <QThread>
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
        return Conn().ExecScalar("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()").toInt();
    }
};

} // namespace

TEST_F(TNextPKDbTest, EachCallDrawsANewKeyOnAConnectionClosedAfterwards)
{
    const int before = Engine() == TEngine::PostgreSQL ? Sessions() : 0;
    const int a = TNextPK::GetNextReceiptNo();
    const int b = TNextPK::GetNextReceiptNo();
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    if (Engine() == TEngine::PostgreSQL) {
        // A server process ends a moment after its client has gone.
        for (int i = 0; i < 200 && Sessions() > before; ++i) QThread::msleep(10);
        EXPECT_EQ(Sessions(), before);
    }
    const int first = TNextPK::GetNextAdmissionPK();
    EXPECT_GT(TNextPK::GetNextAdmissionPK(), first);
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
        // Drawn before the write transaction, as the rule is; drawn inside it is refused at once, not after a wait.
        QElapsedTimer t;
        t.start();
        EXPECT_THROW(TNextPK::GetNextInvoiceNo(), EDatabaseError);
        EXPECT_LT(t.elapsed(), 5000);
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
