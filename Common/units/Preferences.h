#pragma once
// The signed-in user's preferences, by section and key: the file "<application name>.ini" in the user's
// preferences folder when that folder exists, else the user's settings key "Software\Tolvar\<application
// name>\<section>" (nothing is read or written there while the account's SID is "NULL").

#include <QString>

bool WriteSetting(const QString &ASection, const QString &AKey, const QString &AValue);
QString ReadSetting(const QString &ASection, const QString &AKey);   // empty text when absent
bool WriteIntegerSetting(const QString &ASection, const QString &AKey, int AValue);
// 0 for a missing key in the INI file, -1 in the registry.
int ReadIntegerSetting(const QString &ASection, const QString &AKey);

// The two halves. The Write routines return false when nothing could be written.
bool WriteIniSetting(const QString &ASection, const QString &AKey, const QString &AValue);
bool WriteRegistrySetting(const QString &ASection, const QString &AKey, const QString &AValue);
QString ReadIniSetting(const QString &ASection, const QString &AKey);
QString ReadRegistrySetting(const QString &ASection, const QString &AKey);
bool WriteIniInteger(const QString &ASection, const QString &AKey, int AValue);
bool WriteRegistryInteger(const QString &ASection, const QString &AKey, int AValue);
int ReadIniInteger(const QString &ASection, const QString &AKey);
int ReadRegistryInteger(const QString &ASection, const QString &AKey);
