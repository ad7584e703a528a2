#pragma once
// The installation's secrets, kept in a machine settings store of their own and shared by every program of the
// installation: the pass phrase of the stored encrypted texts, the key of the PIN hash, and the pass phrase of
// the old password transform.
//
// Several accounts of one workstation run the suite, so the store is a file its owner writes and the group of
// those accounts reads (nobody else): set-up (velmora-db) gives it to that group; an account joins the suite by
// joining the group. An account that cannot read the store is told so (InstallationSecretsProblem), and nothing
// it does replaces the secrets of the installation.

#include <QByteArray>
#include <QString>

// Machine key of the secrets and its values.
extern const char *const SecretsKey;              // "SOFTWARE\Tolvar\VelmoraSecrets", a store of its own
extern const char *const AesPassPhraseValue;      // "AesPassPhrase"
extern const char *const PinHashKeyValue;         // "PinHashKey"
extern const char *const PasswordPassPhraseValue; // "PasswordPassPhrase"

// A random 38-character secret of the installation. Read from the machine settings; when missing, created
// there by the first program that can write the machine settings (the file is then readable by its group and
// by nobody else). False when it cannot be read, or is missing and cannot be created; never creates a secret
// while the store exists but cannot be read.
bool GetInstallationSecret(const QString &AValueName, QByteArray &ASecret);

// Why this account cannot read the installation's secrets, with the file and what to do; empty when it can
// (a missing store that this account may create counts as readable).
QString InstallationSecretsProblem();

// Set-up: gives the secrets store to the group of the accounts that run the suite (empty: the file's group stays)
// and makes it readable by that group, writable by its owner only, hidden from everybody else. False with the
// reason in AError.
bool ShareInstallationSecrets(const QString &AGroup, QString &AError);
// The secrets store's file (it may not exist yet).
QString InstallationSecretsFile();

// The old password transform's pass phrase: the machine setting, else its long-standing default.
QByteArray GetPasswordPassPhrase();
