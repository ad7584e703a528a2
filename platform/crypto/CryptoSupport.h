#pragma once
// What the crypto units share: an OpenSSL library context with RC4 available, the system's Base64 text, and
// random text.

#include "TCryptoAPI.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct ossl_lib_ctx_st;
struct evp_cipher_st;
struct evp_cipher_ctx_st;

namespace cryptosupport {

// A library context of its own with the "legacy" provider (RC4) beside "default", so the rest of the process
// keeps OpenSSL's default set-up. Throws ECryptoError when a provider cannot be loaded.
ossl_lib_ctx_st *LibraryContext();
// A cipher of that context by name ("AES-256-CBC", "RC4"); throws when it is not available.
const evp_cipher_st *Cipher(const char *name);

struct TCipherCtxFree { void operator()(evp_cipher_ctx_st *c) const; };
using TCipherCtxPtr = std::unique_ptr<evp_cipher_ctx_st, TCipherCtxFree>;

// RC4 of the data under the key (any key length); throws on failure.
QByteArray Rc4(const QByteArray &key, const QByteArray &data);

// Digest by OpenSSL name ("MD5", "SHA1", "SHA256"); throws ECryptoError on failure.
QByteArray Digest(const char *name, const QByteArray &data);

// Standard Base64 with "=" padding, broken into lines of 76 characters by CR LF (the stored form of encrypted
// text), or on one line.
QString Base64Lines(const QByteArray &data);
QString Base64(const QByteArray &data);
// Decodes Base64, skipping CR and LF; false on any other character outside the alphabet or bad padding.
bool DecodeBase64(const QString &text, QByteArray &data);

// Cryptographically random letters and digits; throws when the generator fails.
QString RandomText(int length);
QByteArray RandomBytes(int length);

// The text of OpenSSL's last error, prefixed with what failed.
QString OpenSslError(const char *what);

} // namespace cryptosupport
