#include "InstallationSecrets.h"

#include "CryptoSupport.h"
#include "TRegistry.h"

#include <QFile>
#include <QLockFile>

const char *const SecretsKey = "SOFTWARE\\Tolvar\\VelmoraSecrets";
const char *const AesPassPhraseValue = "AesPassPhrase";
const char *const PinHashKeyValue = "PinHashKey";
const char *const PasswordPassPhraseValue = "PasswordPassPhrase";

namespace {

constexpr int SecretLength = 38;

bool ReadSecret(TRegistry &reg, const QString &name, QByteArray &secret)
{
    const QString text = reg.ReadString(name);
    if (text.isEmpty()) return false;
    secret = text.toUtf8();
    return true;
}

} // namespace

bool GetInstallationSecret(const QString &AValueName, QByteArray &ASecret)
{
    {
        TRegistry reader(false);
        reader.RootKey = HKEY_LOCAL_MACHINE;
        if (reader.OpenKeyReadOnly(SecretsKey) && ReadSecret(reader, AValueName, ASecret)) return true;
    }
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
    // Private before the secret is in it: QSettings keeps the permissions of the file it replaces.
    if (!QFile::exists(file)) {
        QFile empty(file);
        if (!empty.open(QIODevice::WriteOnly)) return false;
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
#endif
    const QString secret = cryptosupport::RandomText(SecretLength);
    writer.WriteString(AValueName, secret);
    if (!writer.CloseKey()) return false;
    ASecret = secret.toUtf8();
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
