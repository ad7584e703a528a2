#include "TIniFile.h"
#include "TSettings.h"
#include "TestSupport.h"
#include "UnitsTestHelpers.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString DBKey = "SOFTWARE\\Tolvar\\Velmora\\DBSettings\\DB";
const QString PatientKey = "SOFTWARE\\Tolvar\\Velmora\\DBSettings\\PatientDataDB";

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { SettingsFileName.clear(); }
    void TearDown() override { SettingsFileName.clear(); }
    QString Dir() const { return testsupport::TempDir(); }
};

} // namespace

TEST_F(SettingsTest, RegistryModeWhenTheSettingsFileIsMissing)
{
    SettingsFileName = Dir() + "/missing.ini";
    WriteMachine(DBKey, {{"UserName", "sa"}, {"Password", Enc("pw")}, {"Database", "velmora"}, {"Host", "db1"}});
    TSettings s("");
    EXPECT_FALSE(s.UseINI());
    EXPECT_TRUE(s.IniFile().endsWith("/ParserSetting.ini"));
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.UserName(), "sa");
    EXPECT_EQ(s.Password(), "pw");
    EXPECT_EQ(s.Database(), "velmora");
    EXPECT_EQ(s.Host(), "db1");
    // The registry holds no patient-data group: those fields stay empty.
    EXPECT_EQ(s.PatientDataUserName(), "");
    EXPECT_EQ(s.PatientDataHost(), "");
}

TEST_F(SettingsTest, RegistryModeNeverReadsTheSettingsFile)
{
    const QString file = Dir() + "/other.ini";
    WriteTextFile(file, "[PatientDataDB]\nUserName=fromfile\n");
    WriteMachine(DBKey, {{"UserName", "sa"}});
    TSettings s(file);   // a named file is where Save falls back to, not a source
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.UserName(), "sa");
    EXPECT_EQ(s.PatientDataUserName(), "");
}

TEST_F(SettingsTest, SettingsFileMode)
{
    SettingsFileName = Dir() + "/test.ini";
    WriteTextFile(SettingsFileName, ("[DB]\nUserName=sa\nPassword=" + Enc("secret") + "\nDatabase=velmora\n"
                                     "Engine=PostgreSQL\n[PatientDataDB]\nUserName=pd\nHost=pdhost\n").toUtf8());
    WriteMachine(DBKey, {{"UserName", "registry"}});
    TSettings s("");
    EXPECT_TRUE(s.UseINI());
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.UserName(), "sa");
    EXPECT_EQ(s.Password(), "secret");
    EXPECT_EQ(s.Host(), "");   // no "Host" key in the section
    EXPECT_EQ(s.PatientDataHost(), "pdhost");
    EXPECT_EQ(s.PatientDataPassword(), "");
    EXPECT_EQ(s.Engine(), "PostgreSQL");
    EXPECT_EQ(s.PatientDataEngine(), "");   // absent: the embedded default

    // Created later, the file does not switch an object made before it.
    SettingsFileName = Dir() + "/later.ini";
    TSettings before("");
    WriteTextFile(SettingsFileName, "[DB]\nUserName=later\n");
    EXPECT_FALSE(before.UseINI());
}

TEST_F(SettingsTest, SaveToTheMachineSettingsAndBack)
{
    TSettings s(Dir() + "/fallback.ini");
    s.SetUserName("sa");
    s.SetPassword("p@ss word");
    s.SetDatabase("velmora");
    s.SetHost("db1:5433");
    s.SetEngine("PostgreSQL");
    s.SetSslMode("verify-full");
    s.SetSslRootCert("/etc/velmora/server-ca.crt");
    s.SetPatientDataUserName("pd");
    s.SetPatientDataPassword("pdpw");
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(QFileInfo::exists(Dir() + "/fallback.ini"));

    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKeyReadOnly(DBKey));
    EXPECT_NE(reg.ReadString("Password"), "p@ss word");   // stored encrypted
    reg.CloseKey();

    TSettings t("");
    ASSERT_TRUE(t.Load());
    EXPECT_EQ(t.Password(), "p@ss word");
    EXPECT_EQ(t.Host(), "db1:5433");
    EXPECT_EQ(t.Engine(), "PostgreSQL");
    EXPECT_EQ(t.SslMode(), "verify-full");
    EXPECT_EQ(t.SslRootCert(), "/etc/velmora/server-ca.crt");
    EXPECT_EQ(t.PatientDataSslMode(), "");
    EXPECT_EQ(t.PatientDataPassword(), "pdpw");
    EXPECT_EQ(t.PatientDataEngine(), "");
}

TEST_F(SettingsTest, SaveFallsBackToTheSettingsFile)
{
    BlockMachineDBSettings();
    const QString file = Dir() + "/fallback.ini";
    TSettings s(file);
    s.SetUserName("sa");
    s.SetPassword("pw");
    s.SetHost("db1");
    ASSERT_TRUE(s.Save());
    ASSERT_TRUE(QFileInfo::exists(file));

    SettingsFileName = file;
    TSettings t("");
    ASSERT_TRUE(t.UseINI());
    ASSERT_TRUE(t.Load());
    EXPECT_EQ(t.UserName(), "sa");
    EXPECT_EQ(t.Password(), "pw");
    EXPECT_EQ(t.Host(), "db1");
    EXPECT_TRUE(TIniFile(file).ReadString("DB", "Password", "").size() == 24);   // encrypted
}

TEST_F(SettingsTest, APasswordThatDoesNotDecryptIsReportedNotBorrowed)
{
    WriteMachine(DBKey, {{"UserName", "sa"}, {"Password", Enc("good")}});
    WriteMachine(PatientKey, {{"UserName", "pd"}, {"Password", "plain text"}});
    TSettings s("");
    EXPECT_FALSE(s.Load());
    EXPECT_EQ(s.Password(), "good");
    EXPECT_EQ(s.PatientDataPassword(), "");   // not the main group's password
    EXPECT_EQ(s.PatientDataUserName(), "pd");
    EXPECT_TRUE(s.LoadError().contains("PatientDataDB"));
}

TEST_F(SettingsTest, ReportExplorerVariant)
{
    const QString file = Dir() + "/explorer.ini";
    WriteTextFile(file, ("[DB]\nUserName=filedb\n[PatientDataDB]\nUserName=filepd\n[TempDataDB]\nUserName=filetmp\n"
                         "Password=" + Enc("tmppw") + "\n").toUtf8());
    SettingsFileName = file;   // the explorer has no settings-file mode
    WriteMachine(DBKey, {{"UserName", "regdb"}});
    WriteMachine(PatientKey, {{"UserName", "regpd"}});
    TSettings s(file, svReportExplorer);
    EXPECT_FALSE(s.UseINI());
    ASSERT_TRUE(s.Load());
    // TempDataDB is missing from the machine settings, so the file is read for all three groups.
    EXPECT_EQ(s.UserName(), "filedb");
    EXPECT_EQ(s.TempDataUserName(), "filetmp");
    EXPECT_EQ(s.TempDataPassword(), "tmppw");

    WriteMachine("SOFTWARE\\Tolvar\\Velmora\\DBSettings\\TempDataDB", {{"UserName", "regtmp"}});
    TSettings r(file, svReportExplorer);
    ASSERT_TRUE(r.Load());
    EXPECT_EQ(r.UserName(), "regdb");
    EXPECT_EQ(r.TempDataUserName(), "regtmp");
}

TEST_F(SettingsTest, GetSettingsLoadsOnce)
{
    WriteMachine(DBKey, {{"UserName", "first"}});
    TSettings &s = GetSettings();
    EXPECT_EQ(s.UserName(), "first");
    WriteMachine(DBKey, {{"UserName", "second"}});
    EXPECT_EQ(&GetSettings(), &s);
    EXPECT_EQ(GetSettings().UserName(), "first");
    FreeSettings();
    EXPECT_EQ(GetSettings().UserName(), "second");
    FreeSettings();
}
