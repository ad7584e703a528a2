#pragma once
// Program-wide values of a running program, and the small formatters, date and SSN routines every window uses.

#include "Currency.h"
#include "TDateTime.h"

#include <QString>
#include <cstdint>

// ---- program-wide values (one set per process)

extern QString CurrentUserSID;      // SID text of the operating-system account; "NULL" marks an unusable one
extern QString CurrentUserName;     // the account name at start-up, the signed-in user's name after sign-in
extern QString CurrentUserDomain;   // the account's domain
extern QString PreferencesFolder;   // the signed-in user's preferences folder
extern int DefaultDepartment;       // the billing program's default department key

// The deliverable's application name ("Billing", "Schedule", "Reporting", ...), which names its preferences
// file and key. Each program sets it at start; a report library uses its host program's.
QString ApplicationName();
void SetApplicationName(const QString &AName);

// ---- dates

// Whole years on ADate: the largest n for which ADate less n x 12 calendar months is on or after the birth
// date; 0 when the birth date is not before ADate.
int GetAgeInYears(TDateTime ABirthDate, TDateTime ADate);
TDateTime DateOnly(TDateTime AValue);       // the date part
TDateTime TimeToMinute(TDateTime AValue);   // the time of day to the whole minute, no date part
// The date in the user's short date format.
QString FormatShortDate(TDateTime AValue);

struct TSQLTimeStamp
{
    int16_t Year = 0;
    uint16_t Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    uint32_t Fractions = 0;   // milliseconds
};
TSQLTimeStamp MakeSQLTimeStamp(TDateTime AValue);

// ---- texts

QString FormatPersonName(const QString &ALastName, const QString &AFirstName, const QString &AMiddleName);
// The trimmed first part, then the separator and each further part that is not blank, trimmed. A blank first
// part still leaves the separator before the next part.
QString JoinNonEmpty(const QString &A1, const QString &A2, const QString &A3, const QString &A4, const QString &A5,
                     const QString &ASeparator);
QString FormatICD9DiagnosisCode(const QString &ACode);   // "." after the third character
QString FormatICD9ProcedureCode(const QString &ACode);   // "." after the second character
QString GetTypeOfServiceDescription(const QString &ACode);
// The account number of an admission: "<patient>-<first three letters of the first name>-<admission>".
QString MakeRecordNumber(int APatientPK, const QString &AFirstName, int AAdmissionPK);
// "&", ">", "<" and "%" as markup entities.
QString EscapeMarkup(const QString &AText);

Currency RoundToHundred(Currency AValue);   // to whole cents, halves away from zero
QString IfThenStr(bool AFlag, const QString &ATrue, const QString &AFalse);
int IfThenInt(bool AFlag, int ATrue, int AFalse);

// ---- social security numbers

QString FormatSSN(const QString &AValue);   // "123-45-6789" for nine characters, else the trimmed text
// Exactly nine ASCII digits; else false with "Is Not 9 Characters." or "Invalid Characters." in AMessage.
bool ValidateSSN(const QString &AValue, QString &AMessage);
// A National Provider Identifier: ten digits whose last is the Luhn check digit of the first nine behind the
// prefix 80840 (the health industry number of the card issuer standard).
bool IsValidNPI(const QString &AValue);

// The stored form of a value (an SSN): empty for a blank value, else the AES text of the value as given.
// Throws ECryptoError when the installation's pass phrase is not available, so nothing is stored in its place.
QString EncryptValue(const QString &AValue);
// The plain text of a stored value: empty for a blank value, and empty with *AOk false when it does not decrypt.
QString DecryptValue(const QString &AValue, bool *AOk = nullptr);
