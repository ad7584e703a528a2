#include "DbError.h"
#include "Preferences.h"
#include "StartupTestHelpers.h"
#include "TdmMain.h"
#include "TestSupport.h"
#include "TfmDBParams.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetStartupState(); }
    void TearDown() override { ResetStartupState(); }
    QString Missing() const { return testsupport::TempDir() + "/missing.db"; }
};

struct TDialogValues
{
    QString UserName, Password, Database, Host;
};

// Expects the database login dialog next: records what it shows and answers with the given button.
void ExpectLoginDialog(TDialogValues *AShown, bool AOk)
{
    testsupport::OnModal([=](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        if (AShown)
            *AShown = {f.ebUserName->text(), f.ebPassword->text(), f.ebDatabase->text(), f.ebHost->text()};
        (AOk ? f.btnOK : f.btnCancel)->click();
        return f.result();
    });
}

} // namespace

TEST(CommandLine, SwitchesTakeTheNextArgument)
{
    struct TCase
    {
        QStringList Args;
        QString User, Password, Database, Host, SettingsFile;
        bool HasSettingsFile;
    };
    const TCase cases[] = {
        {{}, "", "", "", "", "", false},
        {{"-u", " sa ", "-p", "pw", "-d", "velmora", "-h", "db1"}, "sa", "pw", "velmora", "db1", "", false},
        // An argument that is no switch is skipped on its own.
        {{"extra", "-u", "sa"}, "sa", "", "", "", "", false},
        // The last switch gets empty text; a later switch overwrites an earlier one.
        {{"-h", "db1", "-u", "a", "-u", "b", "-h"}, "b", "", "", "", "", false},
        // Switches are exact and case-sensitive; a switch's value is taken even when it looks like a switch.
        {{"-U", "x", "-d", "-h", "-i", "/tmp/a.ini"}, "", "", "-h", "", "/tmp/a.ini", true},
    };
    for (const TCase &c : cases) {
        const TCommandLine cl = ParseCommandLine(c.Args);
        const QString args = c.Args.join(' ');
        EXPECT_EQ(cl.UserName, c.User) << args.toStdString();
        EXPECT_EQ(cl.Password, c.Password) << args.toStdString();
        EXPECT_EQ(cl.Database, c.Database) << args.toStdString();
        EXPECT_EQ(cl.Host, c.Host) << args.toStdString();
        EXPECT_EQ(cl.SettingsFile, c.SettingsFile) << args.toStdString();
        EXPECT_EQ(cl.HasSettingsFile, c.HasSettingsFile) << args.toStdString();
    }
}

TEST(CommandLine, ConnectionValuesFromAParentProgramYieldToTypedSwitches)
{
    qputenv("VELMORA_DB_USER", "clerk");
    qputenv("VELMORA_DB_PASSWORD", "s3cret");
    qputenv("VELMORA_DB_HOST", "db1");
    const TCommandLine inherited = ParseCommandLine({"-i", "/tmp/a.ini"});
    const TCommandLine typed = ParseCommandLine({"-u", "nurse", "-p", ""});
    for (const char *name : {"VELMORA_DB_USER", "VELMORA_DB_PASSWORD", "VELMORA_DB_HOST"}) qunsetenv(name);
    EXPECT_EQ(inherited.UserName, "clerk");
    EXPECT_EQ(inherited.Password, "s3cret");
    EXPECT_EQ(inherited.Host, "db1");
    EXPECT_EQ(inherited.Database, "");
    EXPECT_EQ(typed.UserName, "nurse");
    EXPECT_EQ(typed.Password, "");
    EXPECT_EQ(typed.Host, "db1");
}

TEST_F(StartupTest, ProfileFromTheParameterLines)
{
    const QStringList mssql = {"SchemaOverride=sa.dbo", "DriverName=MSSQL", "HostName=db1:5433", "DataBase=velmora",
                               "User_Name=clerk", "Password=p=w", "BlobSize=-1"};
    TConnectionProfile p = ProfileFromConnectionParams(mssql);
    EXPECT_EQ(p.Engine, TEngine::SQLite);   // no engine in the machine settings
    EXPECT_EQ(p.Host, "db1:5433");
    EXPECT_EQ(p.Database, "velmora");
    EXPECT_EQ(p.UserName, "clerk");
    EXPECT_EQ(p.Password, "p=w");

    WriteMachine(DBSettingsKey, {{"Engine", "PostgreSQL"}});
    FreeSettings();
    p = ProfileFromConnectionParams({"UserName=sysdba", "Password=m", "DataBase=fb1:C:\\data\\velmora.fdb"});
    EXPECT_EQ(p.Engine, TEngine::PostgreSQL);
    EXPECT_EQ(p.Host, "fb1");
    EXPECT_EQ(p.Database, "C:\\data\\velmora.fdb");
    EXPECT_EQ(p.UserName, "sysdba");

    WriteMachine(DBSettingsKey, {{"Engine", "Oracle"}});
    FreeSettings();
    EXPECT_THROW(ProfileFromConnectionParams(mssql), EDatabaseError);
}

TEST_F(StartupTest, MissingHostTakesAllFourValuesFromTheMachineSettings)
{
    WriteMachine(DBSettingsKey, {{"UserName", "mu"}, {"Password", Enc("mpw")}, {"Database", Missing()}, {"Host", "mh"}});
    struct TCase
    {
        QStringList Args;
        TDialogValues Expected;
    };
    const TCase cases[] = {
        {{"-u", "cu", "-d", "/cmd.db", "-p", "cp"}, {"mu", "mpw", Missing(), "mh"}},
        {{"-u", "cu", "-d", "/cmd.db", "-p", "cp", "-h"}, {"mu", "mpw", Missing(), "mh"}},
        {{"-u", "cu", "-d", Missing() + "2", "-p", "cp", "-h", "ch"}, {"cu", "cp", Missing() + "2", "ch"}},
    };
    for (const TCase &c : cases) {
        testsupport::ClearShown();
        TDialogValues shown;
        ExpectLoginDialog(&shown, false);
        TdmMain dm(nullptr, c.Args);
        EXPECT_TRUE(dm.Terminated());
        EXPECT_EQ(testsupport::Shown().size(), 1u);
        const QString args = c.Args.join(' ');
        EXPECT_EQ(shown.UserName, c.Expected.UserName) << args.toStdString();
        EXPECT_EQ(shown.Password, c.Expected.Password) << args.toStdString();
        EXPECT_EQ(shown.Database, c.Expected.Database) << args.toStdString();
        EXPECT_EQ(shown.Host, c.Expected.Host) << args.toStdString();
    }
}

TEST_F(StartupTest, ThreeFailuresShowThreeMessagesAndTwoDialogsAndSaveNothing)
{
    WriteMachine(DBSettingsKey, {{"UserName", "mu"}, {"Password", Enc("mpw")}, {"Database", Missing()}, {"Host", "mh"}});
    ExpectLoginDialog(nullptr, true);
    ExpectLoginDialog(nullptr, true);
    TdmMain dm(nullptr, QStringList{});
    EXPECT_TRUE(dm.Terminated());
    EXPECT_EQ(dm.dbMain() && dm.dbMain()->Connected(), false);
    EXPECT_EQ(MainConnection, nullptr);
    ASSERT_EQ(testsupport::Shown().size(), 3u);
    for (const TShownMessage &m : testsupport::Shown()) EXPECT_TRUE(m.Text.contains("missing.db")) << m.Text.toStdString();
    for (const char *key : {"HostName", "DataBase", "User_Name", "Password"}) EXPECT_EQ(ReadSetting("MSSQLParams", key), "");
    EXPECT_FALSE(dm.Timer1.Active());
}

// The machine settings' TLS values reach the server connection; the login dialog shows the mode, and the mode typed
// there is the next attempt's.
TEST_F(StartupTest, TheTlsModeOfTheMachineSettingsAndOfTheLoginDialogReachTheConnection)
{
    WriteMachine(DBSettingsKey, {{"UserName", "app"}, {"Database", "velmora"}, {"Host", "127.0.0.1:1"},
                                 {"Engine", "PostgreSQL"}, {"SSLMode", "verify-full"}, {"SSLRootCert", "/etc/ca.crt"}});
    QString shownMode;
    testsupport::OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        EXPECT_EQ(ConnectionProfile().SslMode, "verify-full");
        EXPECT_EQ(ConnectionProfile().SslRootCert, "/etc/ca.crt");
        shownMode = f.cbSslMode->isVisibleTo(&f) ? f.cbSslMode->currentText() : QString();
        f.cbSslMode->setEditable(true);
        f.cbSslMode->setEditText("sometimes");
        f.btnOK->click();
        return f.result();
    });
    ExpectLoginDialog(nullptr, false);
    TdmMain dm(nullptr, QStringList{});
    EXPECT_TRUE(dm.Terminated());
    EXPECT_EQ(shownMode, "verify-full");
    EXPECT_EQ(ConnectionProfile().SslMode, "sometimes");   // the second attempt's, refused before connecting
    ASSERT_EQ(testsupport::Shown().size(), 2u);
    EXPECT_TRUE(testsupport::Shown()[1].Text.startsWith("The TLS mode \"sometimes\" is not known"))
        << testsupport::Shown()[1].Text.toStdString();
}

TEST_F(StartupTest, TheStartupLogNamesTheSettingsButNeverThePassword)
{
    const QString ini = testsupport::TempDir() + "/site.ini";
    // A new account has no documents folder: the log makes it.
    ASSERT_TRUE(QFileInfo(StartupLogFileName()).absolutePath().startsWith(qEnvironmentVariable("HOME")));
    QDir(QFileInfo(StartupLogFileName()).absolutePath()).removeRecursively();
    ExpectLoginDialog(nullptr, false);
    TdmMain dm(nullptr, {"-i", ini, "-u", "clerk", "-p", "Sup3r-Secret", "-d", Missing(), "-h", "db1"});
    EXPECT_EQ(SettingsFileName, ini);
    QFile log(StartupLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << StartupLogFileName().toStdString();
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(StartupLogFileName().endsWith("/Billing_" + CurrentUserName + ".log"));
    EXPECT_TRUE(text.contains(": Settings INI = " + ini + "\n"));
    EXPECT_TRUE(text.contains(": Settings INI DB = " + Missing() + "\n"));
    EXPECT_FALSE(text.contains("Sup3r-Secret"));
}

TEST_F(StartupTest, ABadDatabaseFileIsNamedAndOnlyTheFileIsAskedFor)
{
    const QString dir = testsupport::TempDir();
    WriteTextFile(dir + "/letter.txt", "Dear patient, your statement is enclosed. This file is a letter, not a database.");
    WriteTextFile(dir + "/empty.db", "");
    const struct
    {
        QString Path;
        const char *Says;
    } cases[] = {
        {Missing(), "does not exist.\nName the right file in the settings, or restore the file from a backup."},
        {dir + "/letter.txt", "is not a database of this program.\nName the right file in the settings"},
        {dir + "/empty.db", "is not a database of this program."},
    };
    for (const auto &c : cases) {
        FreeSettings();
        WriteMachine(DBSettingsKey, {{"Database", c.Path}});   // no engine named: an embedded file
        testsupport::ClearShown();
        bool serverAsked = true;
        testsupport::OnModal([&](QDialog &d) {
            auto &f = dynamic_cast<TfmDBParams &>(d);
            serverAsked = f.ebHost->isVisibleTo(&f) || f.ebUserName->isVisibleTo(&f) || f.ebPassword->isVisibleTo(&f);
            EXPECT_TRUE(f.ebDatabase->isVisibleTo(&f));
            f.btnCancel->click();
            return f.result();
        });
        TdmMain dm(nullptr, QStringList{});
        EXPECT_TRUE(dm.Terminated());
        EXPECT_FALSE(serverAsked) << c.Path.toStdString();
        ASSERT_EQ(testsupport::Shown().size(), 1u);
        const QString told = testsupport::Shown()[0].Text;
        EXPECT_TRUE(told.contains(c.Path)) << told.toStdString();
        EXPECT_TRUE(told.contains(c.Says)) << told.toStdString();
    }
    // A server database asks for the server.
    FreeSettings();
    WriteMachine(DBSettingsKey, {{"Database", "velmora"}, {"Host", "127.0.0.1:1"}, {"Engine", "PostgreSQL"}});
    bool serverAsked = false;
    testsupport::OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        serverAsked = f.ebHost->isVisibleTo(&f) && f.ebUserName->isVisibleTo(&f);
        f.btnCancel->click();
        return f.result();
    });
    TdmMain server(nullptr, QStringList{});
    EXPECT_TRUE(serverAsked);
}
