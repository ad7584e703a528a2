#pragma once
// Encryption of stored texts (AES-256), digests, RC4 streams and RSA key pairs in the key-blob form of the
// original platform, over OpenSSL.

#include <QBuffer>
#include <QString>
#include <memory>
#include <stdexcept>

class QIODevice;

// A failure of the cryptographic library, or of an operation that cannot report it otherwise.
class ECryptoError : public std::runtime_error
{
public:
    explicit ECryptoError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Result codes of the AES text functions (the original platform's codes for the same failures).
constexpr int NTE_BAD_LEN = int(0x80090004u);    // not a whole number of cipher blocks
constexpr int NTE_BAD_DATA = int(0x80090005u);   // not Base64, or the padding does not check
constexpr int NTE_BAD_KEYSET = int(0x80090016u); // the installation's pass phrase is not available
constexpr int NTE_FAIL = int(0x80090020u);       // the cryptographic library failed

class TCryptoAPI
{
public:
    // AES-256-CBC under the SHA-256 of the installation's pass phrase, zero IV, PKCS#7 padding, over the UTF-8
    // bytes of the text; the result is Base64 broken into lines of 76 characters by CR LF. 0 on success, else
    // an NTE_ code; AOutput is assigned only on success.
    static int aesEncryptString(const QString &AInput, QString &AOutput);
    static int aesDecryptString(const QString &AInput, QString &AOutput);

    // Upper-case hexadecimal digest of the whole stream; false (and empty text) for an absent or empty stream.
    static bool rsaMakeMD5Hash(QIODevice *aData, QString &aText);
    static bool rsaMakeSHAHash(QIODevice *aData, QString &aText);

    // RC4 of the source into the target, keyed with the MD5 of the key stream (128 bits). False when the key is
    // absent or empty or a stream is absent, or when nothing was written; throws ECryptoError on failure.
    static bool rsaCryptStream(QIODevice *aKey, QIODevice *aSourceStream, QIODevice *aTargetStream);
    static bool rsaDecryptStream(QIODevice *aKey, QIODevice *aSourceStream, QIODevice *aTargetStream);

    // A new 1024-bit RSA exchange key pair as PRIVATEKEYBLOB and PUBLICKEYBLOB streams, rewound.
    static bool rsaMakeKeys(std::unique_ptr<QBuffer> &aPrivate, std::unique_ptr<QBuffer> &aPublic);
    static bool rsaKeyToBase64(QIODevice *aKey, QString &aText);
    // False, and no stream, for empty text or text that is not Base64.
    static bool rsaBase64ToKey(const QString &aText, std::unique_ptr<QBuffer> &aKey);
};
