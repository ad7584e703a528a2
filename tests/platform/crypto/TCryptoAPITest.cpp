#include "CryptoTestHelpers.h"
#include "TCryptoAPI.h"
#include "TRegistry.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// A pass phrase of the test installation, and texts encrypted under it with the openssl command line
// (aes-256-cbc, key = SHA-256 of the pass phrase, zero IV), Base64 at 76 characters per line.
const char *const TestPassPhrase = "Vx7Kq2RmTz9LpWc4NbHs8JdYf3GaUe6XiOk1Qv";

QString Encrypt(const QString &text)
{
    QString out;
    EXPECT_EQ(TCryptoAPI::aesEncryptString(text, out), 0);
    return out;
}

QBuffer *Stream(QBuffer &b, const QByteArray &data)
{
    b.setData(data);
    b.open(QIODevice::ReadWrite);
    return &b;
}

} // namespace

TEST(AesText, MatchesStandardAes256Cbc)
{
    SetMachineSecret(AesPassPhraseValue, TestPassPhrase);
    EXPECT_EQ(Encrypt("123456789"), "OWOVdu97RBQYGFH39BPPAg==");
    EXPECT_EQ(Encrypt(""), "ldStd9O7yzbsaM7hHuotSg==");
    const QString longText = QString::fromUtf8("Ünïcödé Straße 12 — Zürich, café au lait ©2024!!");
    const QString expected = "khHBfcdK8OGy3B2S+VvKJk2qHSmR2dyU1bxO/tHE5m96XHwulJUB4QijcsxM5ucgAQbOCi/8YFwb\r\n"
                             "X53HxnepjQ==";
    EXPECT_EQ(Encrypt(longText), expected);
    QString back;
    ASSERT_EQ(TCryptoAPI::aesDecryptString(expected, back), 0);
    EXPECT_EQ(back, longText);
}

TEST(AesText, LengthsAndLineBreaks)
{
    struct { int Bytes; int Chars; bool Break; } cases[] = {
        {0, 24, false}, {9, 24, false}, {15, 24, false}, {16, 44, false}, {47, 64, false}, {48, 90, true},
    };
    for (const auto &c : cases) {
        const QString text(c.Bytes, 'x');
        const QString enc = Encrypt(text);
        EXPECT_EQ(enc.size(), c.Chars) << c.Bytes;
        EXPECT_EQ(enc.contains("\r\n"), c.Break) << c.Bytes;
        if (c.Break) {
            EXPECT_EQ(enc.indexOf("\r\n"), 76);
        }
        QString back = "unchanged";
        ASSERT_EQ(TCryptoAPI::aesDecryptString(enc, back), 0) << c.Bytes;
        EXPECT_EQ(back, text);
    }
}

TEST(AesText, FailuresLeaveTheOutputAlone)
{
    SetMachineSecret(AesPassPhraseValue, TestPassPhrase);
    QString out = "before";
    EXPECT_NE(TCryptoAPI::aesDecryptString("", out), 0);
    EXPECT_NE(TCryptoAPI::aesDecryptString("not base64 at all!", out), 0);
    EXPECT_NE(TCryptoAPI::aesDecryptString("QUJD", out), 0);                     // 3 bytes: not a block
    // One zero block decrypts under the test phrase to text ending in 0xF4: the padding does not check.
    EXPECT_EQ(TCryptoAPI::aesDecryptString("AAAAAAAAAAAAAAAAAAAAAA==", out), NTE_BAD_DATA);
    EXPECT_EQ(out, "before");
}

TEST(AesText, PassPhraseIsCreatedOnceAndReadableByItsGroupOnly)
{
    const QString enc = Encrypt("abc");
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKeyReadOnly(SecretsKey));
    const QString phrase = reg.ReadString(AesPassPhraseValue);
    EXPECT_EQ(phrase.size(), 38);
    for (QChar c : phrase) EXPECT_TRUE(c.unicode() < 128 && c.isLetterOrNumber());
    // The accounts that run the suite share one group; only the owner writes, nobody else reads.
    const auto others = QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(reg.FileName()) & others, 0);
    EXPECT_TRUE(QFile::permissions(reg.FileName()) & QFile::ReadGroup);
    reg.CloseKey();
    QString back;
    ASSERT_EQ(TCryptoAPI::aesDecryptString(enc, back), 0);   // a second use reads the same phrase
    EXPECT_EQ(back, "abc");
}

TEST(AesText, NoPassPhraseAndNoWritableMachineScope)
{
    // The machine scope below a plain file can be neither read nor created.
    QFile blocker(testsupport::TempDir() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, blocker.fileName() + "/machine");
    QString out = "before";
    EXPECT_EQ(TCryptoAPI::aesEncryptString("x", out), NTE_BAD_KEYSET);
    EXPECT_EQ(out, "before");
}

TEST(Digests, Md5AndSha1OfStreams)
{
    QBuffer empty, abc;
    QString text = "x";
    EXPECT_FALSE(TCryptoAPI::rsaMakeMD5Hash(Stream(empty, ""), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(TCryptoAPI::rsaMakeMD5Hash(nullptr, text));
    Stream(abc, "abc")->seek(2);   // hashed from the start whatever the position
    ASSERT_TRUE(TCryptoAPI::rsaMakeMD5Hash(&abc, text));
    EXPECT_EQ(text, "900150983CD24FB0D6963F7D28E17F72");
    ASSERT_TRUE(TCryptoAPI::rsaMakeSHAHash(&abc, text));
    EXPECT_EQ(text, "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(Rc4Streams, RoundTripAcrossBlocks)
{
    QByteArray plain;
    for (int i = 0; i < 3000; ++i) plain += char(i * 7);
    QBuffer key, src, enc, dec;
    Stream(key, "the key");
    ASSERT_TRUE(TCryptoAPI::rsaCryptStream(&key, Stream(src, plain), Stream(enc, {})));
    EXPECT_EQ(enc.pos(), 0);
    EXPECT_EQ(enc.data().size(), plain.size());
    EXPECT_NE(enc.data(), plain);
    ASSERT_TRUE(TCryptoAPI::rsaDecryptStream(&key, &enc, Stream(dec, {})));
    EXPECT_EQ(dec.data(), plain);

    QBuffer emptyKey, target;
    EXPECT_FALSE(TCryptoAPI::rsaCryptStream(Stream(emptyKey, ""), &src, &target));
    EXPECT_FALSE(TCryptoAPI::rsaCryptStream(&key, &src, nullptr));
}

TEST(RsaKeys, BlobsAndTheirBase64)
{
    std::unique_ptr<QBuffer> priv, pub;
    ASSERT_TRUE(TCryptoAPI::rsaMakeKeys(priv, pub));
    ASSERT_TRUE(priv && pub);
    // BLOBHEADER: type, version 2, reserved, key-exchange algorithm 0xA400; then RSA2 / RSA1 and 1024 bits.
    const QByteArray p = priv->data(), q = pub->data();
    EXPECT_EQ(p.left(8), QByteArray::fromHex("0702000000a40000"));
    EXPECT_EQ(p.mid(8, 4), "RSA2");
    EXPECT_EQ(q.left(8), QByteArray::fromHex("0602000000a40000"));
    EXPECT_EQ(q.mid(8, 4), "RSA1");
    EXPECT_EQ(q.mid(12, 4), QByteArray::fromHex("00040000"));
    EXPECT_EQ(priv->pos(), 0);

    QString text;
    ASSERT_TRUE(TCryptoAPI::rsaKeyToBase64(priv.get(), text));
    std::unique_ptr<QBuffer> back;
    ASSERT_TRUE(TCryptoAPI::rsaBase64ToKey(text, back));
    EXPECT_EQ(back->data(), p);
    EXPECT_FALSE(TCryptoAPI::rsaKeyToBase64(nullptr, text));
    EXPECT_FALSE(TCryptoAPI::rsaBase64ToKey("", back));
    EXPECT_FALSE(back);
    EXPECT_FALSE(TCryptoAPI::rsaBase64ToKey("*** not base64 ***", back));
    EXPECT_FALSE(back);
}
