#pragma once
// The installation's secrets, kept in a machine settings store of their own (a file readable by its owner only)
// and shared by every program of the installation: the pass phrase of the stored encrypted texts, the key of
// the PIN hash, and the pass phrase of the old password transform.

#include <QByteArray>
#include <QString>

// Machine key of the secrets and its values.
extern const char *const SecretsKey;              // "SOFTWARE\Tolvar\VelmoraSecrets", a store of its own
extern const char *const AesPassPhraseValue;      // "AesPassPhrase"
extern const char *const PinHashKeyValue;         // "PinHashKey"
extern const char *const PasswordPassPhraseValue; // "PasswordPassPhrase"

// A random 38-character secret of the installation. Read from the machine settings; when missing, created
// there by the first program that can write the machine settings (the file is then made readable by its owner
// only). False when it is missing and cannot be created.
bool GetInstallationSecret(const QString &AValueName, QByteArray &ASecret);

// The old password transform's pass phrase: the machine setting, else its long-standing default.
QByteArray GetPasswordPassPhrase();
