#pragma once
// How user passwords and PINs are kept.
//
// A password is stored as "pbkdf2-sha256$<iterations>$<salt>$<hash>" (PBKDF2-HMAC-SHA256 over the UTF-8
// password, a random salt per user, salt and hash in Base64). Stored forms of the old reversible transform
// (EncodePassword) are only verified, so that the sign-in can replace them with a hash.
// A PIN that must be unique among users is also kept as a keyed hash (HMAC-SHA256 with the installation's PIN
// key), which is the same for the same PIN and so can be compared and indexed.

#include <QString>

constexpr int PasswordHashIterations = 600000;

// The stored form of a new password, with a fresh salt.
QString HashPassword(const QString &APassword, int AIterations = PasswordHashIterations);
// True when the password matches a stored hash. An empty, malformed or old-transform stored form never matches.
bool VerifyPassword(const QString &APassword, const QString &AStored);
// True when the stored form is a hash of HashPassword (not the old transform).
bool IsPasswordHash(const QString &AStored);

// The old transform: RC4 keyed with the SHA-1 of the password pass phrase, over the password in the Windows
// ANSI code page, in Base64. The empty password gives the empty text.
QString EncodePassword(const QString &APassword);
// True when the stored form is the old transform of the password; an empty stored form never matches.
bool VerifyLegacyPassword(const QString &APassword, const QString &AStored);

// The keyed hash of a PIN, Base64; false when the installation's PIN key is not available.
bool KeyedHash(const QString &AValue, QString &AHash);
