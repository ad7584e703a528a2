#include "InstallationSecrets.h"

#include "CryptoSupport.h"
#include "TRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

const char *const SecretsKey = "SOFTWARE\\Tolvar\\VelmoraSecrets";
const char *const AesPassPhraseValue = "AesPassPhrase";
const char *const PinHashKeyValue = "PinHashKey";
const char *const PasswordPassPhraseValue = "PasswordPassPhrase";

namespace {

constexpr int SecretLength = 38;
// Owner writes, the group of the suite's accounts reads, nobody else.
constexpr auto SharedPermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;

bool ReadSecret(TRegistry &reg, const QString &name, QByteArray &secret)
{
    const QString text = reg.ReadString(name);
    if (text.isEmpty()) return false;
    secret = text.toUtf8();
    return true;
}

// Whether this process may read the file: the effective user decides, as it does for the read itself.
bool MayRead(const QString &file)
{
#ifndef Q_OS_WIN
    return ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), R_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(file).isReadable();
#endif
}

QString AccountName()
{
#ifndef Q_OS_WIN
    if (const passwd *pw = ::getpwuid(::geteuid())) return QString::fromLocal8Bit(pw->pw_name);
#endif
    return qEnvironmentVariable("USERNAME", qEnvironmentVariable("USER"));
}

QString GroupOf(const QString &file)
{
#ifndef Q_OS_WIN
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) == 0)
        if (const group *g = ::getgrgid(st.st_gid)) return QString::fromLocal8Bit(g->gr_name);
#endif
    return QFileInfo(file).group();
}

} // namespace

QString InstallationSecretsFile() { return TRegistry::StoreFileName(HKEY_LOCAL_MACHINE, SecretsKey); }

bool GetInstallationSecret(const QString &AValueName, QByteArray &ASecret)
{
    {
        TRegistry reader(false);
        reader.RootKey = HKEY_LOCAL_MACHINE;
        if (reader.OpenKeyReadOnly(SecretsKey) && ReadSecret(reader, AValueName, ASecret)) return true;
    }
    // A store this account cannot read is the installation's all the same: a secret made here would part this
    // account's data from everybody else's.
    const QString storeFile = InstallationSecretsFile();
    if (QFileInfo::exists(storeFile) && !MayRead(storeFile)) return false;
    TRegistry writer;
    writer.RootKey = HKEY_LOCAL_MACHINE;
    if (!writer.OpenKey(SecretsKey, true)) return false;
    const QString file = writer.FileName();
#ifndef Q_OS_WIN
    // Two programs starting together must not each create a different secret.
    QLockFile lock(file + ".secrets.lock");   // QSettings takes "<file>.lock" itself
    if (!lock.tryLock(10000)) return false;
#endif
    writer.CloseKey();
    if (!writer.OpenKey(SecretsKey, true)) return false;
    if (ReadSecret(writer, AValueName, ASecret)) return true;
#ifndef Q_OS_WIN
    // Shared with the group before the secret is in it: QSettings keeps the permissions of the file it replaces.
    if (!QFile::exists(file)) {
        QFile empty(file);
        if (!empty.open(QIODevice::WriteOnly)) return false;
    }
    QFile::setPermissions(file, SharedPermissions);
#endif
    const QString secret = cryptosupport::RandomText(SecretLength);
    writer.WriteString(AValueName, secret);
    if (!writer.CloseKey()) return false;
    ASecret = secret.toUtf8();
    return true;
}

QString InstallationSecretsProblem()
{
    QByteArray secret;
    if (GetInstallationSecret(AesPassPhraseValue, secret)) return {};
    const QString file = QDir::toNativeSeparators(InstallationSecretsFile());
    if (QFileInfo::exists(file))
        return QString("The installation's secrets file %1 cannot be read by the account \"%2\".\nAsk the "
                       "administrator to add the account to the group \"%3\" of that file (README, \"Shared "
                       "workstations\"), then start the program again.")
            .arg(file, AccountName(), GroupOf(file));
    return QString("The installation's secrets file %1 does not exist, and the account \"%2\" cannot create it.\n"
                   "Ask the administrator to run the set-up (velmora-db) first.")
        .arg(file, AccountName());
}

bool ShareInstallationSecrets(const QString &AGroup, QString &AError)
{
    const QString file = InstallationSecretsFile();
    if (!QFileInfo::exists(file)) {
        AError = QString("The installation's secrets file %1 does not exist.").arg(QDir::toNativeSeparators(file));
        return false;
    }
#ifndef Q_OS_WIN
    if (!AGroup.isEmpty()) {
        const group *g = ::getgrnam(AGroup.toLocal8Bit().constData());
        if (!g) {
            AError = QString("There is no group \"%1\" on this machine.").arg(AGroup);
            return false;
        }
        if (::chown(QFile::encodeName(file).constData(), uid_t(-1), g->gr_gid) != 0) {
            AError = QString("The secrets file %1 cannot be given to the group \"%2\": %3")
                         .arg(QDir::toNativeSeparators(file), AGroup, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
    }
#endif
    if (!QFile::setPermissions(file, SharedPermissions)) {
        AError = QString("The permissions of the secrets file %1 cannot be set.").arg(QDir::toNativeSeparators(file));
        return false;
    }
    return true;
}

QByteArray GetPasswordPassPhrase()
{
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    QByteArray phrase;
    if (reg.OpenKeyReadOnly(SecretsKey) && ReadSecret(reg, PasswordPassPhraseValue, phrase)) return phrase;
    return "MarbleKitesDriftOverQuietHarborsAtDusk";
}
