#include "Preferences.h"

#include "CommonRoutines.h"
#include "TIniFile.h"
#include "TRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool UseIniFile() { return !PreferencesFolder.isEmpty() && QFileInfo(PreferencesFolder).isDir(); }

QString IniFileName() { return QDir(PreferencesFolder).filePath(ApplicationName() + ".ini"); }

QString UserKey(const QString &ASection) { return "Software\\Tolvar\\" + ApplicationName() + '\\' + ASection; }

bool SidUsable() { return CurrentUserSID != "NULL"; }

template <typename Write>
bool WriteIni(const QString &ASection, const QString &AKey, Write write)
{
    TIniFile ini(IniFileName());
    write(ini, ASection, AKey);
    return ini.UpdateFile();
}

template <typename Write>
bool WriteRegistry(const QString &ASection, Write write)
{
    if (!SidUsable()) return false;
    TRegistry reg;
    reg.RootKey = HKEY_CURRENT_USER;
    if (!reg.OpenKey(UserKey(ASection), true)) return false;
    write(reg);
    return reg.CloseKey();
}

// The user's key of the section, opened for reading; false when the SID is unusable or the key is missing.
bool OpenForReading(TRegistry &reg, const QString &ASection)
{
    reg.RootKey = HKEY_CURRENT_USER;
    return SidUsable() && reg.OpenKeyReadOnly(UserKey(ASection));
}

} // namespace

bool WriteSetting(const QString &ASection, const QString &AKey, const QString &AValue)
{
    return UseIniFile() ? WriteIniSetting(ASection, AKey, AValue) : WriteRegistrySetting(ASection, AKey, AValue);
}

QString ReadSetting(const QString &ASection, const QString &AKey)
{
    return UseIniFile() ? ReadIniSetting(ASection, AKey) : ReadRegistrySetting(ASection, AKey);
}

bool WriteIntegerSetting(const QString &ASection, const QString &AKey, int AValue)
{
    return UseIniFile() ? WriteIniInteger(ASection, AKey, AValue) : WriteRegistryInteger(ASection, AKey, AValue);
}

int ReadIntegerSetting(const QString &ASection, const QString &AKey)
{
    return UseIniFile() ? ReadIniInteger(ASection, AKey) : ReadRegistryInteger(ASection, AKey);
}

bool WriteIniSetting(const QString &ASection, const QString &AKey, const QString &AValue)
{
    return WriteIni(ASection, AKey, [&](TIniFile &ini, auto &s, auto &k) { ini.WriteString(s, k, AValue); });
}

bool WriteIniInteger(const QString &ASection, const QString &AKey, int AValue)
{
    return WriteIni(ASection, AKey, [&](TIniFile &ini, auto &s, auto &k) { ini.WriteInteger(s, k, AValue); });
}

QString ReadIniSetting(const QString &ASection, const QString &AKey)
{
    return TIniFile(IniFileName()).ReadString(ASection, AKey, QString());
}

int ReadIniInteger(const QString &ASection, const QString &AKey)
{
    return TIniFile(IniFileName()).ReadInteger(ASection, AKey, 0);
}

bool WriteRegistrySetting(const QString &ASection, const QString &AKey, const QString &AValue)
{
    return WriteRegistry(ASection, [&](TRegistry &reg) { reg.WriteString(AKey, AValue); });
}

bool WriteRegistryInteger(const QString &ASection, const QString &AKey, int AValue)
{
    return WriteRegistry(ASection, [&](TRegistry &reg) { reg.WriteInteger(AKey, AValue); });
}

QString ReadRegistrySetting(const QString &ASection, const QString &AKey)
{
    TRegistry reg(false);
    return OpenForReading(reg, ASection) ? reg.ReadString(AKey) : QString();
}

int ReadRegistryInteger(const QString &ASection, const QString &AKey)
{
    TRegistry reg(false);
    int v = -1;
    return OpenForReading(reg, ASection) && reg.ReadInteger(AKey, v) ? v : -1;
}
