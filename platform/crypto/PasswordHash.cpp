#include "PasswordHash.h"

#include "CryptoSupport.h"
#include "InstallationSecrets.h"
#include "OpenSsl.h"

#include <QStringList>

using namespace cryptosupport;

namespace {

const QString HashPrefix = "pbkdf2-sha256";
constexpr int SaltLength = 16;
constexpr int HashLength = 32;
// Stored counts beyond this are refused rather than run: a tampered row must not stall the sign-in.
constexpr int MaxIterations = 10000000;

QByteArray Pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QByteArray out(length, '\0');
    if (Ssl().PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          Ssl().EVP_sha256(), length, reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw ECryptoError(OpenSslError("PBKDF2"));
    return out;
}

// Windows-1252, the ANSI code page the old transform was computed in; characters outside it become "?".
QByteArray ToAnsi(const QString &text)
{
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        char b = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b = char(u);
        } else {
            for (int i = 0; i < 32; ++i)
                if (high[i] == u) b = char(0x80 + i);
        }
        out += b;
    }
    return out;
}

} // namespace

QString HashPassword(const QString &APassword, int AIterations)
{
    const QByteArray salt = RandomBytes(SaltLength);
    const QByteArray hash = Pbkdf2(APassword.toUtf8(), salt, AIterations, HashLength);
    return QString("%1$%2$%3$%4").arg(HashPrefix).arg(AIterations).arg(Base64(salt), Base64(hash));
}

bool IsPasswordHash(const QString &AStored) { return AStored.startsWith(HashPrefix + '$'); }

bool VerifyPassword(const QString &APassword, const QString &AStored)
{
    const QStringList parts = AStored.split('$');
    if (parts.size() != 4 || parts[0] != HashPrefix) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    QByteArray salt, hash;
    if (!ok || iterations < 1 || iterations > MaxIterations || !DecodeBase64(parts[2], salt)
        || !DecodeBase64(parts[3], hash) || salt.isEmpty() || hash.size() < 16 || hash.size() > 64)
        return false;
    const QByteArray computed = Pbkdf2(APassword.toUtf8(), salt, iterations, int(hash.size()));
    return Ssl().CRYPTO_memcmp(computed.constData(), hash.constData(), size_t(hash.size())) == 0;
}

QString EncodePassword(const QString &APassword)
{
    const QByteArray key = Digest("SHA1", GetPasswordPassPhrase());
    return Base64(Rc4(key, ToAnsi(APassword)));
}

bool VerifyLegacyPassword(const QString &APassword, const QString &AStored)
{
    return !AStored.isEmpty() && !IsPasswordHash(AStored) && EncodePassword(APassword) == AStored;
}

bool KeyedHash(const QString &AValue, QString &AHash)
{
    QByteArray key;
    if (!GetInstallationSecret(PinHashKeyValue, key)) return false;
    const QByteArray data = AValue.toUtf8();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!Ssl().HMAC(Ssl().EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
              size_t(data.size()), md, &len))
        throw ECryptoError(OpenSslError("HMAC"));
    AHash = Base64(QByteArray(reinterpret_cast<const char *>(md), int(len)));
    return true;
}
