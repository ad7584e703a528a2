// An embedded database file that cannot serve: each kind of trouble is told when the file is opened, or at the
// first write when it starts later, with the file's name and what to do.

#include "DbError.h"
#include "SQLConnection.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <unistd.h>

namespace {

// Permissions bind root no more than a read-only file binds its owner's editor: as root, the checks run under the
// identity of the unprivileged account "nobody" for the moment.
class TAsUnprivileged
{
public:
    TAsUnprivileged()
    {
        if (::geteuid() != 0) return;
        FSwitched = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~TAsUnprivileged()
    {
        if (!FSwitched) return;
        if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
    }

private:
    bool FSwitched = false;
};

class TDatabaseFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder every account may enter, for the checks made as another account.
        Dir = testsupport::TempDir() + "/data";
        ASSERT_TRUE(QDir().mkpath(Dir));
        QFile::setPermissions(testsupport::TempDir(), QFile::Permissions(0x7755));
        QFile::setPermissions(Dir, QFile::Permissions(0x7777));
    }
    void TearDown() override { QFile::setPermissions(Dir, QFile::Permissions(0x7777)); }

    // A database file with one table, shared by every account.
    QString MakeDatabase(const QString &name)
    {
        TConnectionProfile p = Profile(Dir + "/" + name);
        p.CreateIfMissing = true;
        TSQLConnection c(p);
        c.Open();
        c.ExecSQL("PRAGMA journal_mode = WAL");
        c.ExecSQL("CREATE TABLE T (K INTEGER PRIMARY KEY, V VARCHAR(10))");
        c.ExecSQL("INSERT INTO T (K, V) VALUES (1, 'one')");
        c.Close();
        QFile::setPermissions(p.Database, QFile::Permissions(0x6666));
        return p.Database;
    }
    static TConnectionProfile Profile(const QString &path)
    {
        TConnectionProfile p;
        p.Database = path;
        p.BusyTimeoutMs = 200;
        return p;
    }
    // The message of what `action` raises; empty when it raises nothing.
    static QString Refusal(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const EDatabaseError &e) {
            return e.Message();
        }
        return {};
    }

    QString Dir;
};

} // namespace

TEST_F(TDatabaseFileTest, EachBadFileIsToldAtOpenWithItsNameAndWhatToDo)
{
    const QString text = Dir + "/notes.txt";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Dear patient, this is a letter and not a database. It is long enough to hold a page header.\n");
    f.close();
    QFile::setPermissions(text, QFile::Permissions(0x6666));
    const QString readOnly = MakeDatabase("readonly.db");
    QFile::setPermissions(readOnly, QFile::Permissions(0x4444));
    const QString folder = Dir + "/closed";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inClosed = folder + "/data.db";
    ASSERT_TRUE(QFile::rename(MakeDatabase("moved.db"), inClosed));
    QFile::setPermissions(folder, QFile::Permissions(0x5555));

    const struct
    {
        QString Path;
        const char *Says;
        const char *WhatToDo;
    } cases[] = {
        {Dir + "/missing.db", "does not exist", "Name the right file in the settings"},
        {Dir, "is not a database file", "Name the database file in the settings"},
        {text, "is not a database of this program", "restore the database from a backup"},
        {readOnly, "is read-only for this account", "Ask the administrator to give the account write access"},
        {inClosed, "The folder of the database file", "write access to the folder"},
    };
    for (const auto &c : cases) {
        TSQLConnection conn(Profile(c.Path));
        QString message;
        {
            TAsUnprivileged other;
            message = Refusal([&] { conn.Open(); });
        }
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(c.Path))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.Says)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.WhatToDo)) << message.toStdString();
        EXPECT_FALSE(conn.Connected());
    }
    EXPECT_FALSE(QFile::exists(Dir + "/missing.db"));   // nothing is created on the way
}

TEST_F(TDatabaseFileTest, ALockedFileIsToldAtOpenAndAtTheFirstWrite)
{
    const QString path = MakeDatabase("locked.db");
    TSQLConnection mine(Profile(path));
    mine.Open();
    {
        // Another program writes: readers go on, the first write waits its time and is told why it cannot.
        TSQLConnection other(Profile(path));
        other.Open();
        other.StartTransaction();
        other.ExecSQL("UPDATE T SET V = 'two'");
        EXPECT_EQ(mine.ExecScalar("SELECT V FROM T").toString(), "one");
        const QString message = Refusal([&] { mine.ExecSQL("UPDATE T SET V = 'three'"); });
        EXPECT_TRUE(message.contains("The database file " + QDir::toNativeSeparators(path) + " is locked by another "
                                     "program."))
            << message.toStdString();
        EXPECT_TRUE(message.contains("try again"));
        other.Rollback();
    }
    EXPECT_EQ(mine.ExecSQL("UPDATE T SET V = 'three'"), 1);   // once the other program is done, it works
    mine.Close();

    // A program that keeps the file to itself locks out even readers: told when the file is opened.
    TSQLConnection exclusive(Profile(path));
    exclusive.Open();
    exclusive.ExecSQL("PRAGMA locking_mode = EXCLUSIVE");
    exclusive.ExecSQL("UPDATE T SET V = 'four'");
    TSQLConnection late(Profile(path));
    const QString message = Refusal([&] { late.Open(); });
    EXPECT_TRUE(message.contains("is locked by another program")) << message.toStdString();
}

TEST_F(TDatabaseFileTest, AConnectionAskedToReadOnlyKeepsTheEnginesWords)
{
    const QString path = MakeDatabase("reports.db");
    TSQLConnection conn(Profile(path));
    conn.Open();
    conn.ExecSQL("PRAGMA query_only = ON");
    const QString message = Refusal([&] { conn.ExecSQL("UPDATE T SET V = 'x'"); });
    EXPECT_TRUE(message.contains("readonly")) << message.toStdString();   // the file is not to blame
    EXPECT_FALSE(message.contains("for this account")) << message.toStdString();
}

TEST_F(TDatabaseFileTest, AFileMovedAwayWhileOpenIsNoticedByThePing)
{
    const QString path = MakeDatabase("moving.db");
    TSQLConnection conn(Profile(path));
    conn.Open();
    conn.Ping();
    ASSERT_TRUE(QFile::rename(path, path + ".away"));
    const QString message = Refusal([&] { conn.Ping(); });
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path) + " is no longer where it was opened"))
        << message.toStdString();
    ASSERT_TRUE(QFile::rename(path + ".away", path));
    conn.Ping();   // the same file is back
}

TEST(DatabaseText, ANulCharacterIsRefusedWithAPlainMessage)
{
    TConnectionProfile p;
    p.Database = testsupport::TempDir() + "/nul.db";
    p.CreateIfMissing = true;
    TSQLConnection conn(p);
    conn.Open();
    conn.ExecSQL("CREATE TABLE T (V VARCHAR(10))");
    try {
        conn.ExecSQL("INSERT INTO T (V) VALUES (:V)", {{"V", QString("a") + QChar(0) + "b"}});
        FAIL() << "a NUL character was stored";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "The text holds a NUL character (code 0), which cannot be stored or searched for. "
                               "Remove it and try again.");
    }
    EXPECT_EQ(conn.ExecScalar("SELECT COUNT(*) FROM T").toInt(), 0);
}

// A server connection's TLS values come from a connection string too; a mode the driver does not know is refused
// with the modes it does, before anything is sent.
TEST(ServerConnectionValues, TheTlsModeIsReadAndAnUnknownOneIsRefused)
{
    TConnectionProfile p = TConnectionProfile::FromConnInfo(
        "host=127.0.0.1 port=1 user=app dbname=velmora sslmode=verify-full sslrootcert=/etc/velmora/ca.crt");
    EXPECT_EQ(p.SslMode, "verify-full");
    EXPECT_EQ(p.SslRootCert, "/etc/velmora/ca.crt");
    // A second connection to the server (a report's, read-only) takes the TLS values from the first one's options.
    p.SslRootCert = "/etc/velmora/it's \\ ca.crt";
    TConnectionProfile second;
    ReadTlsOptions(PgConnectOptions(p), second);
    EXPECT_EQ(second.SslMode, "verify-full");
    EXPECT_EQ(second.SslRootCert, p.SslRootCert);
    EXPECT_TRUE(ValidSslMode("Verify-CA"));
    EXPECT_TRUE(ValidSslMode(""));
    p.SslMode = "sometimes";
    TSQLConnection c(p);
    try {
        c.Open();
        ADD_FAILURE() << "an unknown TLS mode was taken";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "The TLS mode \"sometimes\" is not known; use one of: disable, allow, prefer, require, "
                               "verify-ca, verify-full.");
    }
}
