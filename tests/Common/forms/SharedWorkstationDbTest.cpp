// Two accounts of one workstation run the suite on one installation: each reads the stored password and the
// patients' SSNs through the installation's secrets (shared with the group of the suite's accounts), and each
// keeps its own temporary files, so the second can open a billing note after the first. An account outside the
// group is told why it cannot read the secrets; it never takes them as empty.
//
// The second account is "nobody", run with runuser as scripts/test runs the PostgreSQL server: only root can
// do that, so elsewhere the test is skipped.

#include "CommonRoutines.h"
#include "InstallationSecrets.h"
#include "TIniFile.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr const char *SecondAccount = "nobody";
constexpr const char *SuiteGroup = "nogroup";   // the group of the suite's accounts here: nobody's own

class TSharedWorkstationDbTest : public testsupport::TDbTest
{
protected:
    // Every folder on the way to a file must let other accounts through.
    static bool OthersReach(const QString &path)
    {
        for (QFileInfo f(QFileInfo(path).absolutePath()); !f.isRoot(); f = QFileInfo(f.absolutePath()))
            if (!f.permission(QFile::ExeOther)) return false;
        return true;
    }
    static void Give(const QString &path, QFile::Permissions permissions)
    {
        const group *g = ::getgrnam(SuiteGroup);
        ASSERT_TRUE(g);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), g->gr_gid), 0) << path.toStdString();
        ASSERT_TRUE(QFile::setPermissions(path, permissions)) << path.toStdString();
    }

    // The installation: its secrets for the suite's group, a settings file with a stored password, the database
    // (a file the group may write, or the server), a patient with an SSN and a spelling dictionary.
    void SetUpInstallation()
    {
        const QString root = testsupport::TempDir();
        Give(root, QFile::Permissions(0x7770));
        QByteArray secret;
        ASSERT_TRUE(GetInstallationSecret(AesPassPhraseValue, secret));
        QString error;
        ASSERT_TRUE(ShareInstallationSecrets(SuiteGroup, error)) << error.toStdString();
        for (QString dir = QFileInfo(InstallationSecretsFile()).absolutePath(); dir != root;
             dir = QFileInfo(dir).absolutePath())
            QFile::setPermissions(dir, QFile::Permissions(0x7755));

        const TConnectionProfile &p = Db().Profile();
        if (p.Engine == TEngine::SQLite)
            for (const char *part : {"", "-wal", "-shm"})
                if (QFile::exists(p.Database + part)) Give(p.Database + part, QFile::Permissions(0x6660));
        Ini = root + "/site.ini";
        {
            TIniFile ini(Ini);
            ini.WriteString("DB", "UserName", p.UserName);
            ini.WriteString("DB", "Password", EncryptValue("Shared-Pw1"));
            ini.WriteString("DB", "Database", p.Database);
            ini.WriteString("DB", "Host", p.Port > 0 ? p.Host + ":" + QString::number(p.Port) : p.Host);
            ini.WriteString("DB", "Engine", EngineName(p.Engine));
            ASSERT_TRUE(ini.UpdateFile());
        }
        Give(Ini, QFile::Permissions(0x6640));
        Conn().ExecSQL("INSERT INTO PATIENT (PATIENTPK, LNAME, FNAME, SSN) VALUES (1, 'Doe', 'Jane', :S)",
                       {{"S", EncryptValue("123456789")}});
        Conn().ExecSQL("INSERT INTO DICTIONARY (DICTIONARYPK, DESCRIPT, DICTIONARYTYPE, SPELLING) VALUES "
                       "(1, 'Medical', 0, :S)",
                       {{"S", QByteArray("2\nabdomen\nfemur\n")}});
        // The system's temporary folder, shared by every account as /tmp is.
        Tmp = root + "/tmp";
        ASSERT_TRUE(QDir().mkpath(Tmp));
        ASSERT_TRUE(QFile::setPermissions(Tmp, QFile::Permissions(0x7777)));
        ASSERT_EQ(::chmod(QFile::encodeName(Tmp).constData(), 01777), 0);
    }

    // One session of an account: what the program found, "name=value" per line.
    QStringList Session(const QString &account)
    {
        const passwd *pw = ::getpwnam(account.toLocal8Bit().constData());
        EXPECT_TRUE(pw);
        if (!pw) return {};
        const QString home = testsupport::TempDir() + "/home-" + account;
        QDir().mkpath(home + "/Documents");
        ::chown(QFile::encodeName(home).constData(), pw->pw_uid, pw->pw_gid);
        ::chown(QFile::encodeName(home + "/Documents").constData(), pw->pw_uid, pw->pw_gid);
        const QString helper = QCoreApplication::applicationDirPath() + "/velmora_second_account";
        QStringList args{"HOME=" + home,
                         "XDG_CONFIG_HOME=" + home + "/config",
                         "XDG_CONFIG_DIRS=" + testsupport::TempDir() + "/machine",
                         "XDG_DOCUMENTS_DIR=" + home + "/Documents",
                         "TMPDIR=" + Tmp,
                         helper,
                         "-i",
                         Ini};
        QProcess session;
        if (pw->pw_uid == ::geteuid()) session.start("env", args);
        else session.start("runuser", QStringList{"-u", account, "--", "env"} + args);
        EXPECT_TRUE(session.waitForFinished(120000));
        const QString output = QString::fromUtf8(session.readAllStandardOutput());
        EXPECT_EQ(session.exitCode(), 0) << output.toStdString() << session.readAllStandardError().toStdString();
        return output.split('\n', Qt::SkipEmptyParts);
    }

    static QString Value(const QStringList &lines, const QString &name)
    {
        for (const QString &l : lines)
            if (l.startsWith(name + "=")) return l.mid(name.size() + 1);
        return "(none)";
    }

    QString Ini, Tmp;
};

} // namespace

TEST_F(TSharedWorkstationDbTest, TwoAccountsShareTheSecretsAndKeepTheirOwnFiles)
{
    if (::geteuid() != 0) GTEST_SKIP() << "Running a second account of the machine needs root (scripts/test runs it so).";
    if (!::getpwnam(SecondAccount) || !::getgrnam(SuiteGroup))
        GTEST_SKIP() << "This machine has no account \"nobody\" in a group \"nogroup\".";
    if (!OthersReach(QCoreApplication::applicationDirPath() + "/velmora_second_account"))
        GTEST_SKIP() << "The test programs lie in a folder other accounts cannot enter.";
    SetUpInstallation();

    for (const QString account : {QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name), QString(SecondAccount)}) {
        const QStringList found = Session(account);
        const uid_t uid = ::getpwnam(account.toLocal8Bit().constData())->pw_uid;
        EXPECT_EQ(Value(found, "started"), "yes") << found.join('\n').toStdString();
        EXPECT_EQ(Value(found, "message"), "(none)") << account.toStdString();
        EXPECT_EQ(Value(found, "password"), "Shared-Pw1") << account.toStdString();
        EXPECT_EQ(Value(found, "ssn"), "123456789") << account.toStdString();
        EXPECT_EQ(Value(found, "dictionaries"), "1") << account.toStdString();
        EXPECT_EQ(Value(found, "dictionary"), QString("%1/velmora-%2/1spell.dic").arg(Tmp).arg(uid));
    }

    // An account outside the group is told what keeps it from the secrets, and what to do.
    const group *own = ::getgrgid(::getegid());
    QString error;
    ASSERT_TRUE(ShareInstallationSecrets(QString::fromLocal8Bit(own->gr_name), error)) << error.toStdString();
    const QStringList found = Session(SecondAccount);
    const QString told = Value(found, "message");
    EXPECT_TRUE(told.contains("Stored passwords and Social Security numbers cannot be read.")) << told.toStdString();
    EXPECT_TRUE(told.contains(QString("The installation's secrets file %1 cannot be read by the account \"nobody\".")
                                  .arg(InstallationSecretsFile())))
        << told.toStdString();
    EXPECT_TRUE(told.contains("add the account to the group")) << told.toStdString();
    EXPECT_TRUE(told.contains("The stored password of DB cannot be read")) << told.toStdString();
    EXPECT_EQ(Value(found, "ssn"), "(unreadable)");
    EXPECT_EQ(Value(found, "password"), "");
    // Nothing this account did replaced the installation's secret.
    QByteArray secret;
    ASSERT_TRUE(GetInstallationSecret(AesPassPhraseValue, secret));
    EXPECT_EQ(DecryptValue(EncryptValue("x")), "x");
    EXPECT_EQ(DecryptValue(Conn().ExecScalar("SELECT SSN FROM PATIENT WHERE PATIENTPK = 1").toString()), "123456789");
}
