#include "CommonRoutines.h"
#include "Preferences.h"
#include "TIniFile.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetApplicationName("Schedule");
        PreferencesFolder = testsupport::TempDir() + "/prefs";
        CurrentUserSID = "S-1-22-1-1000";
    }
    void TearDown() override
    {
        PreferencesFolder.clear();
        CurrentUserSID.clear();
    }
};
} // namespace

TEST_F(PreferencesTest, RegistryUntilTheFolderExistsThenTheIniFile)
{
    ASSERT_TRUE(WriteSetting("Login", "UserName", "JDOE"));
    ASSERT_TRUE(WriteIntegerSetting("View", "Color", 255));
    EXPECT_EQ(ReadSetting("Login", "UserName"), "JDOE");
    EXPECT_EQ(ReadIntegerSetting("View", "Color"), 255);
    EXPECT_EQ(ReadSetting("Login", "Missing"), "");
    EXPECT_EQ(ReadIntegerSetting("View", "Missing"), -1);
    EXPECT_EQ(ReadIntegerSetting("NoSuchSection", "Missing"), -1);
    EXPECT_TRUE(QFile::exists(testsupport::TempDir() + "/user/Tolvar/Schedule.conf"));

    ASSERT_TRUE(QDir().mkpath(PreferencesFolder));
    EXPECT_EQ(ReadSetting("Login", "UserName"), "");   // registry values are no longer read
    EXPECT_EQ(ReadIntegerSetting("View", "Color"), 0);   // missing in the INI file
    ASSERT_TRUE(WriteSetting("Login", "UserName", "ASMITH"));
    ASSERT_TRUE(WriteIntegerSetting("View", "Color", -5));
    EXPECT_EQ(ReadSetting("Login", "UserName"), "ASMITH");
    EXPECT_EQ(ReadIntegerSetting("View", "Color"), -5);
    TIniFile ini(PreferencesFolder + "/Schedule.ini");
    EXPECT_EQ(ini.ReadString("Login", "UserName", ""), "ASMITH");
    EXPECT_EQ(ReadRegistrySetting("Login", "UserName"), "JDOE");
}

TEST_F(PreferencesTest, UnusableSid)
{
    CurrentUserSID = "NULL";
    EXPECT_FALSE(WriteSetting("Login", "UserName", "JDOE"));
    EXPECT_FALSE(WriteIntegerSetting("View", "Color", 1));
    CurrentUserSID = "S-1-22-1-1000";
    ASSERT_TRUE(WriteSetting("Login", "UserName", "JDOE"));
    ASSERT_TRUE(WriteIntegerSetting("View", "Color", 1));
    CurrentUserSID = "NULL";
    EXPECT_EQ(ReadSetting("Login", "UserName"), "");
    EXPECT_EQ(ReadIntegerSetting("View", "Color"), -1);
}

TEST_F(PreferencesTest, AFileThatCannotBeWritten)
{
    ASSERT_TRUE(QDir().mkpath(PreferencesFolder + "/Schedule.ini"));   // a folder where the file should be
    EXPECT_FALSE(WriteSetting("Login", "UserName", "JDOE"));
    EXPECT_EQ(ReadSetting("Login", "UserName"), "");
}
