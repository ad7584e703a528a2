/*
 * Checks how the platform setting selects a set of connection parameters and how blank values are
 * filled from the saved settings. The tests write settings first and then call the factory, which
 * changes the host, database, user and password variables it is given and returns the finished
 * list. Without a platform setting the SQL Server set is used; platform 1 selects Firebird, and
 * platform 2 has no parameters. Passwords are saved encrypted, but one that does not decrypt is
 * used as it stands.
 */
#include "CommonRoutines.h"
#include "Preferences.h"
#include "TDBParamsFactory.h"
#include "UnitsTestHelpers.h"

#include <gtest/gtest.h>

namespace {

const QString PlatformKey = "\\Software\\Tolvar\\";

void SetPlatform(const QString &value) { WriteMachine(PlatformKey, {{"DatabasePlatform", value}}); }

// Writes the values directly, without the factory's own save, so the password is stored exactly as
// passed. A caller that wants an encrypted one has to pass it through Enc first.
void SaveValues(const QString &section, const QString &host, const QString &db, const QString &user,
                const QString &storedPassword)
{
    WriteSetting(section, "HostName", host);
    WriteSetting(section, "DataBase", db);
    WriteSetting(section, "User_Name", user);
    WriteSetting(section, "Password", storedPassword);
}

class DBParamsTest : public ::testing::Test
{
protected:
    // These values are shared by the whole program and affect where settings are looked up, so
    // each test sets them again instead of relying on what ran before.
    void SetUp() override
    {
        SetApplicationName("Billing");
        PreferencesFolder.clear();
        CurrentUserSID.clear();
    }
};

} // namespace

TEST_F(DBParamsTest, DatabasePlatformSetting)
{
    EXPECT_EQ(TDBParamsFactory::DatabasePlatform(), 3);   // absent
    for (int p : {0, 1, 2, 3, 4}) {
        SetPlatform(QString::number(p));
        EXPECT_EQ(GetDatabasePlatform(), p);
    }
    // Covers a number above the range 0 to 4, one below it, and text that is no number. The
    // message is checked too, which EXPECT_THROW cannot do, hence the try block.
    for (const char *bad : {"7", "-1", "abc"}) {
        SetPlatform(bad);
        try {
            GetDatabasePlatform();
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Invalid Database Platform");
        }
        EXPECT_THROW(TDBParamsFactory::GetDriver(), std::runtime_error);
    }
}

TEST_F(DBParamsTest, SqlServerParameterSetInOrder)
{
    // The factory takes these as variables because it writes the completed values back into them.
    // The blanks around the password show that it is trimmed.
    QString host = "db1", db = "velmora", user = "sa", pw = "  pw  ";
    const auto params = TDBParamsFactory::GetConnectionParams(host, db, user, pw);
    ASSERT_TRUE(params);
    // The whole list is compared, so the order counts as well; other tests here read entries by
    // position. The user name also goes into SchemaOverride, where "sa" becomes "sa.dbo".
    const QStringList expected = {
        "SchemaOverride=sa.dbo", "DriverName=MSSQL", "HostName=db1", "DataBase=velmora", "User_Name=sa",
        "Password=pw", "BlobSize=-1", "ErrorResourceFile=", "LocaleCode=0000",
        "MSSQL TransIsolation=ReadCommited", "OS Authetication=False", "Prepare SQL=False", "ConnectTimeout=60",
        "Mars_Connection=False",
    };
    EXPECT_EQ(*params, expected);
    EXPECT_EQ(TDBParamsFactory::GetConnectionName(), "MSSQLConnection");
    EXPECT_EQ(TDBParamsFactory::GetDriverFunction(), "getSQLDriverMSSQL");
    EXPECT_EQ(TDBParamsFactory::GetLibraryName(), "dbxmss.dll");
    EXPECT_EQ(TDBParamsFactory::GetVendorLib(), "oledb");
}

TEST_F(DBParamsTest, CompletionFromTheSavedValues)
{
    SaveValues("MSSQLParams", " savedhost ", "saveddb", " saveduser ", Enc(" savedpw "));

    // An empty host alone takes only the saved host.
    QString host, db = "velmora", user = "sa", pw = "pw";
    auto params = TDBParamsFactory::GetConnectionParams(host, db, user, pw);
    EXPECT_EQ(host, "savedhost");
    EXPECT_EQ(user, "sa");
    EXPECT_EQ(pw, "pw");
    EXPECT_EQ(params->at(2), "HostName=savedhost");

    // An empty user name takes user name and password together, even when a password was given.
    host = "db1";
    // A single blank counts as empty. User and password belong together, so the given password is
    // replaced as well; otherwise the saved user could be paired with the wrong password.
    user = " ";
    pw = "given";
    params = TDBParamsFactory::GetConnectionParams(host, db, user, pw);
    EXPECT_EQ(user, "saveduser");
    EXPECT_EQ(pw, "savedpw");
    EXPECT_EQ(params->at(4), "User_Name=saveduser");
    EXPECT_EQ(params->at(5), "Password=savedpw");
    EXPECT_EQ(host, "db1");

    // A password saved in clear by an earlier version does not decrypt and is used as it is.
    WriteSetting("MSSQLParams", "Password", "clearpw");
    // The call above filled in the user name. Without clearing it the saved password would not be
    // read at all.
    user.clear();
    params = TDBParamsFactory::GetConnectionParams(host, db, user, pw);
    EXPECT_EQ(params->at(5), "Password=clearpw");
}

TEST_F(DBParamsTest, SaveConnectionParamsRoundTrip)
{
    // The blank inside the password must survive the round trip, since only the ends are trimmed
    // when it is used.
    ASSERT_TRUE(TDBParamsFactory::SaveConnectionParams("h", "d", "u", "p w"));
    EXPECT_EQ(ReadSetting("MSSQLParams", "HostName"), "h");
    EXPECT_EQ(ReadSetting("MSSQLParams", "User_Name"), "u");
    const QString stored = ReadSetting("MSSQLParams", "Password");
    EXPECT_NE(stored, "p w");
    QString clear;
    ASSERT_EQ(TCryptoAPI::aesDecryptString(stored, clear), 0);
    EXPECT_EQ(clear, "p w");
    // Only the section of the current platform is written.
    EXPECT_EQ(ReadSetting("FirebirdParams", "HostName"), "");
}

TEST_F(DBParamsTest, FirebirdAndPlatformsWithoutParameters)
{
    SetPlatform("1");
    SaveValues("FirebirdParams", "fbhost", "/data/velmora.fdb", "SYSDBA", Enc("masterkey"));
    // All four values are blank, so everything comes from the saved section. Firebird takes no
    // separate host entry: it is put in front of the database path, as in
    // "fbhost:/data/velmora.fdb".
    QString host, db, user, pw;
    const auto params = TDBParamsFactory::GetConnectionParams(host, db, user, pw);
    ASSERT_TRUE(params);
    EXPECT_EQ(*params, QStringList({"UserName=SYSDBA", "Password=masterkey", "DataBase=fbhost:/data/velmora.fdb"}));
    EXPECT_EQ(TDBParamsFactory::GetConnectionName(), "FBConnenction");
    EXPECT_EQ(TDBParamsFactory::GetVendorLib(), "fbclient.dll");

    SetPlatform("2");
    // The variables still hold the values filled in above, so the missing result is due to the
    // platform and not to blank input.
    EXPECT_FALSE(TDBParamsFactory::GetConnectionParams(host, db, user, pw));
    EXPECT_FALSE(TDBParamsFactory::SaveConnectionParams("h", "d", "u", "p"));
    EXPECT_EQ(TDBParamsFactory::GetDriver(), "");
}
