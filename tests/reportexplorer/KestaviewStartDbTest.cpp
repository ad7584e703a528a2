// What the report explorer receives from a parent program (connection values in the environment) and from a
// person (-u -p -d -h), and the report log.

#include "PlatformFacts.h"
#include "ProgramLauncher.h"
#include "StartupTestHelpers.h"
#include "TdmKestaview.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class KestaviewStartDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, REPORTACCESS) VALUES (1, 'ADMIN', 2)");
        Conn().ExecSQL("INSERT INTO REPORTMODULECONFIG (REPORTMODULECONFIGPK, LOGGING, RESETLOG) VALUES (1, 'T', 'T')");
        // The machine's automatic default user signs in without a dialog.
        WriteMachine(TolvarKey, {{"AutoDefaultUser", "1"}});
    }
    void TearDown() override
    {
        for (const char *v : {ConnectionUserVariable, ConnectionPasswordVariable, ConnectionDatabaseVariable, ConnectionHostVariable})
            qunsetenv(v);
        ResetStartupState();
        TDbTest::TearDown();
    }
};

} // namespace

TEST_F(KestaviewStartDbTest, AParentProgramsConnectionValuesArriveThroughTheEnvironment)
{
    // Only the engine is in the machine settings: the database comes from the parent program.
    TConnectionProfile engineOnly;
    engineOnly.Engine = Db().Profile().Engine;
    WriteMachineSettingsFor(engineOnly);
    const TConnectionProfile &p = Db().Profile();
    qputenv(ConnectionDatabaseVariable, p.Database.toUtf8());
    qputenv(ConnectionHostVariable, SettingsHost(p).toUtf8());
    qputenv(ConnectionUserVariable, p.UserName.toUtf8());
    qputenv(ConnectionPasswordVariable, p.Password.toUtf8());
    kestaview::TdmMain dm(nullptr, {"-x", "-t"});
    ASSERT_TRUE(dm.Connected());
    EXPECT_FALSE(dm.Terminated());
    EXPECT_EQ(dm.DatabaseName(), p.Database);
    EXPECT_EQ(CurrentUserName, "ADMIN");
    EXPECT_EQ(int(dm.MySecurity.ReportAccess), 2);
    EXPECT_GT(dm.NextFolderPK(), 0);
    EXPECT_EQ(dm.PeriodStart(), -1);   // no practice row
}

TEST_F(KestaviewStartDbTest, CommandLineSwitchesAreReadAndUnknownOnesSkippedAlone)
{
    const kestaview::TConnectionValues v = kestaview::ReadCommandLine({"-u", "alice", "-x", "-d", "Billing", "-h", "SRV"});
    EXPECT_EQ(v.UserName, "alice");
    EXPECT_EQ(v.Database, "Billing");
    EXPECT_EQ(v.Host, "SRV");
    EXPECT_TRUE(v.Password.isEmpty());
}

TEST_F(KestaviewStartDbTest, TheReportLogIsResetAtStartAndWrittenWhileLoggingIsOn)
{
    WriteMachineSettingsFor(Db().Profile());
    const QString docs = GetMyDocumentsFolder().isEmpty() ? GetSpecialFolderPath(CSIDL_PERSONAL) : GetMyDocumentsFolder();
    QDir().mkpath(docs);
    {
        QFile old(QDir(docs).filePath("Rpt_ADMIN.log"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old line\n");
    }
    kestaview::TdmMain dm(nullptr, {});
    ASSERT_TRUE(dm.Connected());
    EXPECT_TRUE(dm.DebugLoggingOn());
    EXPECT_FALSE(QFile::exists(kestaview::ReportLogFileName()));
    EXPECT_TRUE(kestaview::WriteReportLog("SELECT 1"));
    QFile log(kestaview::ReportLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).trimmed().endsWith(": SELECT 1"));
}
