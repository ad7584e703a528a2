#include "TCryptoAPI.h"

#include "CryptoSupport.h"
#include "InstallationSecrets.h"
#include "OpenSsl.h"

#include <QIODevice>

using namespace cryptosupport;

namespace {

struct TPKeyFree { void operator()(EVP_PKEY *k) const { Ssl().EVP_PKEY_free(k); } };
struct TBioFree { void operator()(BIO *b) const { Ssl().BIO_free(b); } };

enum class TAesResult { Ok, BadData, Failed };

TAesResult Aes(bool encrypt, const QByteArray &passPhrase, const QByteArray &in, QByteArray &out)
{
    const QByteArray key = Digest("SHA256", passPhrase);
    const unsigned char iv[16] = {};
    TCipherCtxPtr ctx(Ssl().EVP_CIPHER_CTX_new());
    if (!ctx || !Ssl().EVP_CipherInit_ex2(ctx.get(), Cipher("AES-256-CBC"),
                                    reinterpret_cast<const unsigned char *>(key.constData()), iv, encrypt ? 1 : 0,
                                    nullptr))
        return TAesResult::Failed;
    QByteArray buf(in.size() + 32, '\0');
    auto *o = reinterpret_cast<unsigned char *>(buf.data());
    int len = 0, fin = 0;
    if (!Ssl().EVP_CipherUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char *>(in.constData()),
                          int(in.size())))
        return TAesResult::Failed;
    if (!Ssl().EVP_CipherFinal_ex(ctx.get(), o + len, &fin)) return encrypt ? TAesResult::Failed : TAesResult::BadData;
    buf.truncate(len + fin);
    out = buf;
    return TAesResult::Ok;
}

bool AesPassPhrase(QByteArray &phrase) { return GetInstallationSecret(AesPassPhraseValue, phrase); }

// The whole stream from its start.
QByteArray ReadAll(QIODevice *d)
{
    d->seek(0);
    return d->readAll();
}

bool HexDigest(const char *name, QIODevice *aData, QString &aText)
{
    aText.clear();
    if (!aData || aData->size() == 0) return false;
    try {
        aText = QString::fromLatin1(Digest(name, ReadAll(aData)).toHex().toUpper());
        return true;
    } catch (const ECryptoError &) {
        return false;
    }
}

// RC4 is symmetric: encryption and decryption are one operation.
bool Rc4Stream(QIODevice *aKey, QIODevice *aSource, QIODevice *aTarget)
{
    if (!aKey || aKey->size() == 0 || !aSource || !aTarget) return false;
    const QByteArray key = Digest("MD5", ReadAll(aKey));   // 16 bytes, RC4's default key length
    TCipherCtxPtr ctx(Ssl().EVP_CIPHER_CTX_new());
    if (!ctx || !Ssl().EVP_EncryptInit_ex2(ctx.get(), Cipher("RC4"), reinterpret_cast<const unsigned char *>(key.constData()),
                                     nullptr, nullptr))
        throw ECryptoError(OpenSslError("Deriving the key"));
    aSource->seek(0);
    unsigned char out[1024];
    while (!aSource->atEnd()) {
        const QByteArray block = aSource->read(sizeof out);
        if (block.isEmpty()) break;
        int len = 0;
        if (!Ssl().EVP_EncryptUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char *>(block.constData()),
                               int(block.size())))
            throw ECryptoError(OpenSslError("Encrypting a block"));
        if (aTarget->write(reinterpret_cast<const char *>(out), len) != len)
            throw ECryptoError(QString("Writing a block failed: %1").arg(aTarget->errorString()));
    }
    aTarget->seek(0);
    return aTarget->size() > 0;
}

std::unique_ptr<QBuffer> NewBuffer(const QByteArray &data)
{
    auto b = std::make_unique<QBuffer>();
    b->setData(data);
    b->open(QIODevice::ReadWrite);
    return b;
}

QByteArray Blob(int (*write)(BIO *, const EVP_PKEY *), const EVP_PKEY *key)
{
    std::unique_ptr<BIO, TBioFree> bio(Ssl().BIO_new(Ssl().BIO_s_mem()));
    if (!bio || write(bio.get(), key) <= 0) throw ECryptoError(OpenSslError("Exporting the key"));
    char *p = nullptr;
    const long n = Ssl().BIO_ctrl(bio.get(), BIO_CTRL_INFO, 0, &p);
    return QByteArray(p, n);
}

} // namespace

int TCryptoAPI::aesEncryptString(const QString &AInput, QString &AOutput)
{
    QByteArray phrase, cipher;
    if (!AesPassPhrase(phrase)) return NTE_BAD_KEYSET;
    if (Aes(true, phrase, AInput.toUtf8(), cipher) != TAesResult::Ok) return NTE_FAIL;
    AOutput = Base64Lines(cipher);
    return 0;
}

int TCryptoAPI::aesDecryptString(const QString &AInput, QString &AOutput)
{
    QByteArray cipher, plain;
    if (!DecodeBase64(AInput, cipher)) return NTE_BAD_DATA;
    if (cipher.isEmpty() || cipher.size() % 16 != 0) return NTE_BAD_LEN;
    QByteArray phrase;
    if (!AesPassPhrase(phrase)) return NTE_BAD_KEYSET;
    switch (Aes(false, phrase, cipher, plain)) {
    case TAesResult::Ok: AOutput = QString::fromUtf8(plain); return 0;
    case TAesResult::BadData: return NTE_BAD_DATA;
    case TAesResult::Failed: break;
    }
    return NTE_FAIL;
}

bool TCryptoAPI::rsaMakeMD5Hash(QIODevice *aData, QString &aText) { return HexDigest("MD5", aData, aText); }
bool TCryptoAPI::rsaMakeSHAHash(QIODevice *aData, QString &aText) { return HexDigest("SHA1", aData, aText); }

bool TCryptoAPI::rsaCryptStream(QIODevice *aKey, QIODevice *aSourceStream, QIODevice *aTargetStream)
{
    return Rc4Stream(aKey, aSourceStream, aTargetStream);
}

bool TCryptoAPI::rsaDecryptStream(QIODevice *aKey, QIODevice *aSourceStream, QIODevice *aTargetStream)
{
    return Rc4Stream(aKey, aSourceStream, aTargetStream);
}

bool TCryptoAPI::rsaMakeKeys(std::unique_ptr<QBuffer> &aPrivate, std::unique_ptr<QBuffer> &aPublic)
{
    aPrivate.reset();
    aPublic.reset();
    std::unique_ptr<EVP_PKEY, TPKeyFree> key(Ssl().EVP_PKEY_Q_keygen(LibraryContext(), nullptr, "RSA", size_t(1024)));
    if (!key) return false;
    // Both blobs are made before either stream is handed out.
    const QByteArray priv = Blob(Ssl().i2b_PrivateKey_bio, key.get());
    const QByteArray pub = Blob(Ssl().i2b_PublicKey_bio, key.get());
    aPrivate = NewBuffer(priv);
    aPublic = NewBuffer(pub);
    return true;
}

bool TCryptoAPI::rsaKeyToBase64(QIODevice *aKey, QString &aText)
{
    if (!aKey) return false;
    aText = Base64Lines(ReadAll(aKey));
    return true;
}

bool TCryptoAPI::rsaBase64ToKey(const QString &aText, std::unique_ptr<QBuffer> &aKey)
{
    aKey.reset();
    QByteArray data;
    if (aText.isEmpty() || !DecodeBase64(aText, data)) return false;
    aKey = NewBuffer(data);
    return true;
}
