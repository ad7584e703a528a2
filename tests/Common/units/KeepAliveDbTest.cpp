// The keep-alive losing its database: the program goes on with what is on screen, the user is told once, and a
// later database action connects again.

#include "ClientDataSet.h"
#include "DbError.h"
#include "TDataServices.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TKeepAliveDbTest : public testsupport::TDbTest
{
protected:
    void TearDown() override
    {
        MainConnection = nullptr;
        FServer.reset();
        TDbTest::TearDown();
    }
    // The database goes away: the embedded file is moved off; the server refuses connections and ends ours.
    void LoseDatabase(TSQLConnection &AMain)
    {
        const QString database = Db().Profile().Database;
        if (Engine() == TEngine::SQLite) {
            ASSERT_TRUE(QFile::rename(database, database + ".away"));
            return;
        }
        Server().ExecSQL(QString("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(database));
        const int pid = AMain.ExecScalar("SELECT pg_backend_pid()").toInt();
        Conn().ExecScalar("SELECT pg_terminate_backend(:P)", {{"P", pid}});
    }
    void BringDatabaseBack()
    {
        const QString database = Db().Profile().Database;
        if (Engine() == TEngine::SQLite) ASSERT_TRUE(QFile::rename(database + ".away", database));
        else Server().ExecSQL(QString("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(database));
    }
    // The server's own database: a database cannot bar connections to itself.
    TSQLConnection &Server()
    {
        if (!FServer) {
            TConnectionProfile p = Db().Profile();
            p.Database = "postgres";
            FServer = std::make_unique<TSQLConnection>(p);
            FServer->Open();
        }
        return *FServer;
    }
    std::unique_ptr<TSQLConnection> FServer;
};

} // namespace

TEST_F(TKeepAliveDbTest, ALostDatabaseIsToldOnceAndTheNextActionConnectsAgain)
{
    TSQLConnection main(dgMain);
    main.Open();
    MainConnection = &main;
    QLineEdit note;   // what the user was typing when the database went
    note.setText("Called about the March statement");
    note.show();

    TKeepAlive keepAlive;
    keepAlive.Start();
    keepAlive.Tick();
    EXPECT_FALSE(keepAlive.Lost());
    LoseDatabase(main);
    // The timer runs on in the event loop: the program does not end, and the user is told once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keepAlive.Lost(); }, 20000));
    keepAlive.Tick();
    keepAlive.Tick();
    ASSERT_EQ(testsupport::Shown().size(), 1u);
    const QString told = testsupport::Shown()[0].Text;
    EXPECT_TRUE(told.startsWith("The connection to the database was lost: ")) << told.toStdString();
    EXPECT_TRUE(told.contains("What you have typed stays on screen.")) << told.toStdString();
    EXPECT_FALSE(told.contains("SELECT")) << told.toStdString();
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(note.text(), "Called about the March statement");

    // An action while the database is away says why it cannot.
    TClientDataSet patients(&main);
    patients.SetCommandText("SELECT COUNT(*) AS N FROM PATIENT");
    EXPECT_THROW(patients.Open(), EDatabaseError);

    BringDatabaseBack();
    patients.Open();   // the next action connects again
    EXPECT_EQ(patients.FieldByName("N").AsInteger(), 0);
    keepAlive.Tick();
    EXPECT_FALSE(keepAlive.Lost());
    EXPECT_EQ(testsupport::Shown().size(), 1u);
    keepAlive.Stop();
}
