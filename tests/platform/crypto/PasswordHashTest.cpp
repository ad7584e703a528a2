#include "CryptoTestHelpers.h"
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

// The published RC4, written out here so the transform is checked against something it does not use.
QByteArray ReferenceRc4(const QByteArray &key, const QByteArray &data)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = (unsigned char)i;
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + (unsigned char)key[i % key.size()]) & 255;
        std::swap(s[i], s[j]);
    }
    QByteArray out = data;
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        out[n] = char(data[n] ^ s[(s[i] + s[j]) & 255]);
    }
    return out;
}

QString ReferenceTransform(const QByteArray &phrase, const QByteArray &ansiPassword)
{
    const QByteArray key = QCryptographicHash::hash(phrase, QCryptographicHash::Sha1);
    return QString::fromLatin1(ReferenceRc4(key, ansiPassword).toBase64());
}

} // namespace

TEST(PasswordTransform, IsRc4UnderTheSha1OfThePassPhrase)
{
    const QByteArray phrase = "MarbleKitesDriftOverQuietHarborsAtDusk";
    for (const char *pw : {"a", "secret", "Correct Horse 42", "0123456789abcdefghij"})
        EXPECT_EQ(EncodePassword(pw), ReferenceTransform(phrase, pw)) << pw;
    EXPECT_EQ(EncodePassword(""), "");
    EXPECT_EQ(EncodePassword("secret"), EncodePassword("secret"));
    EXPECT_EQ(EncodePassword("abcdefg").size(), 12);   // 4 x ceil(7 / 3)
    // Computed in the ANSI code page: "é" is one byte, "€" is 0x80.
    EXPECT_EQ(EncodePassword(QString::fromUtf8("café€")), ReferenceTransform(phrase, "caf\xE9\x80"));

    SetMachineSecret(PasswordPassPhraseValue, "AnotherPhraseOfThirtyEightCharacters00");
    EXPECT_EQ(EncodePassword("secret"), ReferenceTransform("AnotherPhraseOfThirtyEightCharacters00", "secret"));
}

TEST(PasswordTransform, LegacyCheckNeverMatchesEmpty)
{
    EXPECT_TRUE(VerifyLegacyPassword("secret", EncodePassword("secret")));
    EXPECT_FALSE(VerifyLegacyPassword("Secret", EncodePassword("secret")));
    EXPECT_FALSE(VerifyLegacyPassword("", ""));
    EXPECT_FALSE(VerifyLegacyPassword("x", HashPassword("x", 1000)));
}

TEST(PasswordHashing, HashAndVerify)
{
    const QString a = HashPassword("s3cret!", 1000), b = HashPassword("s3cret!", 1000);
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_NE(a, b);   // a fresh salt each time
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_TRUE(VerifyPassword("s3cret!", a));
    EXPECT_TRUE(VerifyPassword("s3cret!", b));
    EXPECT_FALSE(VerifyPassword("s3cret", a));
    EXPECT_FALSE(VerifyPassword("", a));
    const QString def = HashPassword(QString::fromUtf8("pässwörd"));
    EXPECT_TRUE(def.startsWith(QString("pbkdf2-sha256$%1$").arg(PasswordHashIterations)));
    EXPECT_TRUE(VerifyPassword(QString::fromUtf8("pässwörd"), def));
}

TEST(PasswordHashing, KnownVectorAndBadStoredForms)
{
    // PBKDF2-HMAC-SHA256("passwd", "salt", 1 iteration), first 32 bytes of the published 64-byte vector.
    const QString known = "pbkdf2-sha256$1$c2FsdA==$"
                          + QString::fromLatin1(QByteArray::fromHex("55ac046e56e3089fec1691c22544b605"
                                                                    "f94185216dde0465e68b9d57c20dacbc")
                                                    .toBase64());
    EXPECT_TRUE(VerifyPassword("passwd", known));
    const QString good = HashPassword("x", 1000);
    for (const QString &stored : {QString(), QString(""), QString("x"), EncodePassword("x"),
                                  QString("pbkdf2-sha256$0$c2FsdA==$AAAA"), QString("pbkdf2-sha256$$$"),
                                  QString("pbkdf2-sha256$99999999$c2FsdA==$") + good.section('$', 3),
                                  good.section('$', 0, 2) + "$not base64!"})
        EXPECT_FALSE(VerifyPassword("x", stored)) << stored.toStdString();
}

TEST(PinHash, KeyedWithTheInstallationKey)
{
    // HMAC-SHA256 of "4321" under this key, computed with the openssl command line.
    SetMachineSecret(PinHashKeyValue, "K3yForPinHashTest0123456789abcdefghijk");
    QString h;
    ASSERT_TRUE(KeyedHash("4321", h));
    EXPECT_EQ(h, "AqzUNDy8O3V554eQ33aNQHF5NBWAMqHceXFD5QasSZw=");
    QString other;
    ASSERT_TRUE(KeyedHash("4322", other));
    EXPECT_NE(other, h);
}
