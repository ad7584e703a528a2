#include "TIniFile.h"
#include "TRegistry.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>
#include <vector>

TEST(Registry, MachineAndUserKeysMapToTheirScopes)
{
    const QString root = testsupport::TempDir();
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Tolvar\\Velmora\\DBSettings\\DB", true));
    EXPECT_EQ(QFileInfo(reg.FileName()).canonicalFilePath(),
              QFileInfo(root + "/machine/Tolvar/Velmora.conf").canonicalFilePath());
    reg.WriteString("UserName", "sa");
    ASSERT_TRUE(reg.CloseKey());
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tolvar\\", true));
    EXPECT_TRUE(reg.FileName().endsWith("/machine/Tolvar.conf"));
    reg.WriteInteger("DatabasePlatform", 3);
    ASSERT_TRUE(reg.CloseKey());

    TRegistry user;
    ASSERT_TRUE(user.OpenKey("Software\\Tolvar\\Billing\\Login", true));
    EXPECT_TRUE(user.FileName().endsWith("/user/Tolvar/Billing.conf"));
    user.WriteString("UserName", "JDOE");
    ASSERT_TRUE(user.CloseKey());

    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, "Tolvar", "Velmora");
    EXPECT_EQ(machine.value("DBSettings/DB/UserName").toString(), "sa");
    // Neither store shows the other's values.
    EXPECT_FALSE(user.OpenKeyReadOnly("Software\\Tolvar\\Velmora\\DBSettings\\DB"));
    reg.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Tolvar\\Billing\\Login"));
    EXPECT_FALSE(reg.OpenKey("Software\\Tolvar\\Velmora\\DBSettings\\DB\\Missing", false));
}

TEST(Registry, ReadingValues)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Tolvar\\Schedule\\Grid", true));
    reg.WriteString("Host", "server,1433");
    reg.WriteString("Text", "abc");
    reg.WriteInteger("Width", -12);
    ASSERT_TRUE(reg.CloseKey());

    TRegistry r(false);
    ASSERT_TRUE(r.OpenKeyReadOnly("software\\Tolvar\\Schedule\\GRID"));   // names without regard to case
    EXPECT_EQ(r.ReadString("host"), "server,1433");
    int v = 99;
    EXPECT_TRUE(r.ReadInteger("Width", v));
    EXPECT_EQ(v, -12);
    EXPECT_FALSE(r.ReadInteger("Text", v));
    EXPECT_FALSE(r.ReadInteger("Missing", v));
    EXPECT_EQ(v, -12);
    EXPECT_EQ(r.ReadString("Missing"), "");
    EXPECT_FALSE(r.WriteString("Text", "x"));   // opened for reading
}

// Writing over a stored value: whatever was stored before and however often the value is written while the key
// is open, the last value written is what the store holds after closing, under the key's stored spelling.
TEST(Registry, TheLastValueWrittenIsKept)
{
    struct TCase
    {
        const char *Stored;   // null: no value yet
        std::vector<QString> Written;
        QString Expected;
    };
    const std::vector<TCase> cases = {
        {"abc", {"abc"}, "abc"},        {"abc", {"abd"}, "abd"}, {"abc", {""}, ""},
        {"", {""}, ""},                 {nullptr, {""}, ""},     {nullptr, {"abc"}, "abc"},
        {"x", {"y", "x"}, "x"},         {"x", {"x", "y"}, "y"},
    };
    int row = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(row);
        const QString key = QString("Software\\Tolvar\\Schedule\\Kept%1").arg(row++);
        TRegistry reg;
        if (c.Stored) {
            ASSERT_TRUE(reg.OpenKey(key, true));
            reg.WriteString("Value", c.Stored);
            ASSERT_TRUE(reg.CloseKey());
        }
        ASSERT_TRUE(reg.OpenKey(key, true));
        for (const QString &v : c.Written) EXPECT_TRUE(reg.WriteString("VALUE", v));
        ASSERT_TRUE(reg.CloseKey());
        TRegistry r(false);
        ASSERT_TRUE(r.OpenKeyReadOnly(key));
        EXPECT_TRUE(r.ValueExists("Value"));
        EXPECT_EQ(r.ReadString("Value"), c.Expected);
    }
    // A whole number over the same digits as text, and over other digits.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Tolvar\\Schedule\\Number", true));
    reg.WriteString("Width", "7");
    reg.WriteString("Height", "7");
    ASSERT_TRUE(reg.CloseKey());
    ASSERT_TRUE(reg.OpenKey("Software\\Tolvar\\Schedule\\Number", true));
    EXPECT_TRUE(reg.WriteInteger("Width", 7));
    EXPECT_TRUE(reg.WriteInteger("Height", -8));
    ASSERT_TRUE(reg.CloseKey());
    int width = 0, height = 0;
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Tolvar\\Schedule\\Number"));
    EXPECT_TRUE(reg.ReadInteger("Width", width));
    EXPECT_TRUE(reg.ReadInteger("Height", height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, -8);
}

TEST(Registry, UnwritableMachineScope)
{
    QFile blocker(testsupport::TempDir() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, blocker.fileName() + "/machine");
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Tolvar\\Velmora\\DBSettings\\DB", true));
    EXPECT_FALSE(reg.OpenKey("Hardware\\Elsewhere", true));
}

TEST(IniFile, SectionsKeysAndHandWrittenLines)
{
    const QString name = testsupport::TempDir() + "/ParserSetting.ini";
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[db]\r\nusername=sa\r\nHost=server,1433\r\nPort=x12\r\n");
    f.close();
    {
        TIniFile ini(name);
        EXPECT_EQ(ini.ReadString("DB", "UserName", "?"), "sa");
        EXPECT_EQ(ini.ReadString("DB", "Host", ""), "server,1433");
        EXPECT_EQ(ini.ReadString("DB", "Database", "none"), "none");
        EXPECT_EQ(ini.ReadInteger("DB", "Port", 0), 0);
        ini.WriteString("DB", "USERNAME", "admin");   // updates the stored key
        ini.WriteInteger("Login", "Count", 7);
        EXPECT_TRUE(ini.UpdateFile());
    }
    TIniFile again(name);
    EXPECT_EQ(again.ReadString("DB", "UserName", ""), "admin");
    EXPECT_EQ(again.ReadInteger("Login", "Count", 0), 7);
    EXPECT_EQ(again.ReadInteger("login", "COUNT", 0), 7);
}

// QSettings decodes "@Variant(" and "@DateTime(" values with lengths read from the file; such a file is not read,
// however its text spells them, and nothing is written over it.
TEST(IniFile, SerializedValuesAreNotReadInAnySpelling)
{
    const QString name = testsupport::TempDir() + "/Crafted.ini";
    for (const char *line : {"x=@Variant(\\0\\0\\0\\tls-mx7f)", "x=\"\\x40Variant(\\0)\"", "x=\\100DateTime(\\0)",
                             "x=a, @Variant(\\0)", "x=@Var\\\niant(\\0)"}) {
        const QByteArray text = QByteArray("[DB]\nUserName=sa\n") + line + "\n";
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        {
            TIniFile ini(name);
            EXPECT_TRUE(ini.Error().contains("not read")) << line;
            EXPECT_EQ(ini.ReadString("DB", "UserName", "none"), "none") << line;
            ini.WriteString("DB", "UserName", "admin");
            EXPECT_FALSE(ini.UpdateFile()) << line;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), text) << line;
        f.close();
    }
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[DB]\nUserName=clerk@clinic\nPassword=\\x41\\0\n");
    f.close();
    TIniFile ini(name);
    EXPECT_EQ(ini.Error(), "");
    EXPECT_EQ(ini.ReadString("DB", "UserName", ""), "clerk@clinic");
}
