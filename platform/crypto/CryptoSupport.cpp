#include "CryptoSupport.h"

#include "OpenSsl.h"

#include <memory>

namespace cryptosupport {

const TOpenSsl &Ssl()
{
    static const TOpenSsl api = [] {
        TOpenSsl api;
        QString error;
        if (!OpenRuntimeLibrary("libcrypto.so.3", {VELMORA_OPENSSL_FUNCTIONS(VELMORA_RUNTIME_ENTRY)}, error))
            throw ECryptoError("The OpenSSL crypto library cannot be loaded: " + error);
        return api;
    }();
    return api;
}

namespace {

struct TContext
{
    OSSL_LIB_CTX *Ctx = nullptr;
    EVP_CIPHER *Aes = nullptr;
    EVP_CIPHER *Rc4 = nullptr;
    QString Error;
};

// Built once; lives until the process ends.
const TContext &Context()
{
    static const TContext ctx = [] {
        TContext c;
        c.Ctx = Ssl().OSSL_LIB_CTX_new();
        if (!c.Ctx || !Ssl().OSSL_PROVIDER_load(c.Ctx, "legacy") || !Ssl().OSSL_PROVIDER_load(c.Ctx, "default")) {
            c.Error = OpenSslError("Loading the OpenSSL providers");
            return c;
        }
        c.Aes = Ssl().EVP_CIPHER_fetch(c.Ctx, "AES-256-CBC", nullptr);
        c.Rc4 = Ssl().EVP_CIPHER_fetch(c.Ctx, "RC4", nullptr);
        if (!c.Aes || !c.Rc4) c.Error = OpenSslError("Fetching the ciphers");
        return c;
    }();
    return ctx;
}

} // namespace

void TCipherCtxFree::operator()(EVP_CIPHER_CTX *c) const { Ssl().EVP_CIPHER_CTX_free(c); }

QByteArray Digest(const char *name, const QByteArray &data)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    size_t len = 0;
    if (!Ssl().EVP_Q_digest(LibraryContext(), name, nullptr, data.constData(), size_t(data.size()), md, &len))
        throw ECryptoError(OpenSslError("Hashing"));
    return QByteArray(reinterpret_cast<const char *>(md), qsizetype(len));
}

OSSL_LIB_CTX *LibraryContext()
{
    const TContext &c = Context();
    if (!c.Error.isEmpty()) throw ECryptoError(c.Error);
    return c.Ctx;
}

const EVP_CIPHER *Cipher(const char *name)
{
    LibraryContext();
    const TContext &c = Context();
    if (qstrcmp(name, "RC4") == 0) return c.Rc4;
    if (qstrcmp(name, "AES-256-CBC") == 0) return c.Aes;
    throw ECryptoError(QString("Cipher %1 is not available").arg(name));
}

QByteArray Rc4(const QByteArray &key, const QByteArray &data)
{
    TCipherCtxPtr ctx(Ssl().EVP_CIPHER_CTX_new());
    QByteArray out(data.size(), '\0');
    int len = 0;
    // RC4's default key length is 16 bytes: any other length is set before the key.
    const bool ok = ctx && Ssl().EVP_EncryptInit_ex2(ctx.get(), Cipher("RC4"), nullptr, nullptr, nullptr)
                    && Ssl().EVP_CIPHER_CTX_set_key_length(ctx.get(), int(key.size()))
                    && Ssl().EVP_EncryptInit_ex2(ctx.get(), nullptr,
                                           reinterpret_cast<const unsigned char *>(key.constData()), nullptr, nullptr)
                    && (data.isEmpty()
                        || Ssl().EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                                             reinterpret_cast<const unsigned char *>(data.constData()),
                                             int(data.size())));
    if (!ok) throw ECryptoError(OpenSslError("RC4"));
    return out;
}

QString Base64(const QByteArray &data) { return QString::fromLatin1(data.toBase64()); }

QString Base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0) out += "\r\n";
        out += b64.mid(i, 76);
    }
    return QString::fromLatin1(out);
}

bool DecodeBase64(const QString &text, QByteArray &data)
{
    QByteArray in;
    in.reserve(text.size());
    for (QChar c : text) {
        if (c == '\r' || c == '\n') continue;
        if (c.unicode() > 127) return false;
        in += char(c.unicode());
    }
    if (in.size() % 4 != 0) return false;
    auto r = QByteArray::fromBase64Encoding(in, QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return false;
    data = *r;
    return true;
}

QByteArray RandomBytes(int length)
{
    QByteArray b(length, '\0');
    if (Ssl().RAND_priv_bytes_ex(LibraryContext(), reinterpret_cast<unsigned char *>(b.data()), size_t(length), 0) != 1)
        throw ECryptoError(OpenSslError("Random numbers"));
    return b;
}

QString RandomText(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    while (text.size() < length) {
        for (unsigned char b : RandomBytes(length)) {
            // 248 = 4 x 62: bytes above it would favour the first letters.
            if (b < 248 && text.size() < length) text += QChar::fromLatin1(alphabet[b % 62]);
        }
    }
    return text;
}

QString OpenSslError(const char *what)
{
    const unsigned long e = Ssl().ERR_get_error();
    Ssl().ERR_clear_error();
    char buf[256] = "unknown error";
    if (e) Ssl().ERR_error_string_n(e, buf, sizeof buf);
    return QString("%1 failed: %2").arg(what, buf);
}

} // namespace cryptosupport
