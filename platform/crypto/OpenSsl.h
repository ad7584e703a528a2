#pragma once
// OpenSSL's crypto library, loaded when something is first encrypted, hashed or drawn at random: most starts of a
// program need none of it, and loading it with the program cost every start about a millisecond.

#include "RuntimeLibrary.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#define VELMORA_OPENSSL_FUNCTIONS(X)                                                                                  \
    X(BIO_ctrl) X(BIO_free) X(BIO_new) X(BIO_s_mem) X(CRYPTO_memcmp) X(ERR_clear_error) X(ERR_error_string_n)       \
    X(ERR_get_error) X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_CTX_set_key_length)                  \
    X(EVP_CIPHER_fetch) X(EVP_CipherFinal_ex) X(EVP_CipherInit_ex2) X(EVP_CipherUpdate) X(EVP_EncryptInit_ex2)      \
    X(EVP_EncryptUpdate) X(EVP_PKEY_Q_keygen) X(EVP_PKEY_free) X(EVP_Q_digest) X(EVP_sha256) X(HMAC)                \
    X(OSSL_LIB_CTX_new) X(OSSL_PROVIDER_load) X(PKCS5_PBKDF2_HMAC) X(RAND_priv_bytes_ex) X(i2b_PrivateKey_bio)      \
    X(i2b_PublicKey_bio)

namespace cryptosupport {

struct TOpenSsl
{
    VELMORA_OPENSSL_FUNCTIONS(VELMORA_RUNTIME_MEMBER)
};

// Loads the library on the first call; throws ECryptoError when it is not installed.
const TOpenSsl &Ssl();

} // namespace cryptosupport
