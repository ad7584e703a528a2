#include "PlatformFacts.h"
#include "TestSupport.h"
#include "UnitsTestHelpers.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(PlatformFacts, SidText)
{
    TSid nt;
    nt.IdentifierAuthority[5] = 5;
    nt.SubAuthority = {21, 3623811015u, 3361044348u, 30300820u, 1013};
    EXPECT_EQ(SidToString(&nt), "S-1-5-21-3623811015-3361044348-30300820-1013");
    TSid big;
    big.IdentifierAuthority[1] = 0x12;
    big.IdentifierAuthority[5] = 0xAB;
    big.SubAuthority = {7};
    EXPECT_EQ(SidToString(&big), "S-1-0x0012000000ab-7");
    TSid wide;
    wide.IdentifierAuthority[2] = 1;   // the last four bytes as one number
    EXPECT_EQ(SidToString(&wide), "S-1-16777216");
    TSid bad;
    bad.Revision = 2;
    EXPECT_THROW(SidToString(&bad), std::runtime_error);
    EXPECT_THROW(SidToString(nullptr), std::runtime_error);
}

TEST(PlatformFacts, IdentityOfTheAccount)
{
    QString name, domain = "x";
    const QString sid = GetCurrentUserSid(name, domain);
    EXPECT_EQ(sid, QString("S-1-22-1-%1").arg(geteuid()));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(domain, "");   // an unconfigured machine has no domain

    WriteMachine("\\Software\\Tolvar\\", {{"UserDomain", " CLINIC "}});
    GetCurrentUserSid(name, domain);
    EXPECT_EQ(domain, "CLINIC");
}

TEST(PlatformFacts, FoldersFilesAndVersion)
{
    const QString root = testsupport::TempDir();
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), root + "/home/Documents");
    EXPECT_EQ(GetMyDocumentsFolder(), root + "/home/Documents");
    EXPECT_EQ(GetSpecialFolderPath(0x1a), "");
    EXPECT_EQ(GetTempDirectory(), QDir::tempPath() + QString("/velmora-%1/").arg(geteuid()));
    EXPECT_TRUE(GetTempDirectory().startsWith(root));

    WriteTextFile(root + "/five.txt", "12345");
    EXPECT_EQ(GetFileSizeOf(root + "/five.txt"), 5u);
    EXPECT_EQ(GetFileSizeOf(root + "/missing.txt"), INVALID_FILE_SIZE);
    EXPECT_EQ(GetFileSizeOf(root), INVALID_FILE_SIZE);

    EXPECT_TRUE(QRegularExpression("^Version: \\d+\\.\\d+\\.\\d+\\.\\d+$").match(GetVersionString()).hasMatch());
    EXPECT_FALSE(DebuggerPresent());
}
