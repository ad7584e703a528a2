#include "TSettings.h"

#include "TCryptoAPI.h"
#include "TIniFile.h"
#include "TRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

QString SettingsFileName;
TSettingsVariant SettingsVariant = svProgram;

namespace {
const char *const DBSettingsKey = "SOFTWARE\\Tolvar\\Velmora\\DBSettings\\";
}

TSettings::TSettings(const QString &AIniFileName, TSettingsVariant AVariant) : FIniFile(AIniFileName), FVariant(AVariant)
{
    // Whether the -i file exists is decided here, once: a file created later does not switch this object.
    if (FIniFile.isEmpty() && FVariant == svProgram && QFileInfo(SettingsFileName).isFile()) {
        FUseINI = true;
        FIniFile = SettingsFileName;
    }
    if (FIniFile.isEmpty()) FIniFile = QDir(QCoreApplication::applicationDirPath()).filePath("ParserSetting.ini");
}

std::vector<TSettings::TGroup> TSettings::Groups()
{
    std::vector<TGroup> g = {
        {"DB", &FUserName, &FPassword, &FDatabase, &FHost, &FEngine, &FSslMode, &FSslRootCert},
        {"PatientDataDB", &FPatientDataUserName, &FPatientDataPassword, &FPatientDataDatabase, &FPatientDataHost,
         &FPatientDataEngine, &FPatientDataSslMode, &FPatientDataSslRootCert},
    };
    if (FVariant == svReportExplorer)
        g.push_back({"TempDataDB", &FTempDataUserName, &FTempDataPassword, &FTempDataDatabase, &FTempDataHost,
                     &FTempDataEngine, &FTempDataSslMode, &FTempDataSslRootCert});
    return g;
}

bool TSettings::Load()
{
    FLoadError.clear();
    if (FUseINI)
        LoadFromIniFile();
    else if (!LoadFromRegistry() && FVariant == svReportExplorer)
        LoadFromIniFile();
    return FLoadError.isEmpty();
}

// No stored password is an empty one; a stored text that does not decrypt leaves the password empty and is
// reported, never taken from another group.
void TSettings::ReadPassword(const TGroup &AGroup, const QString &AStored)
{
    AGroup.Password->clear();
    if (AStored.isEmpty()) return;
    const int result = TCryptoAPI::aesDecryptString(AStored, *AGroup.Password);
    if (result == 0) return;
    AGroup.Password->clear();
    if (result == NTE_BAD_KEYSET)
        FLoadError += QString("The stored password of %1 cannot be read without the installation's secrets.\n")
                          .arg(AGroup.Section);
    else
        FLoadError += QString("The stored password of %1 could not be decrypted: it was stored by another "
                              "installation, or it is damaged.\n").arg(AGroup.Section);
}

void TSettings::ReadGroup(const TGroup &AGroup, const std::function<QString(const char *)> &ARead)
{
    *AGroup.UserName = ARead("UserName");
    ReadPassword(AGroup, ARead("Password"));
    *AGroup.Database = ARead("Database");
    *AGroup.Host = ARead("Host");
    *AGroup.Engine = ARead("Engine");
    *AGroup.SslMode = ARead("SSLMode");
    *AGroup.SslRootCert = ARead("SSLRootCert");
}

void TSettings::WriteGroup(const TGroup &AGroup, const QString &AStoredPassword,
                           const std::function<void(const char *, const QString &)> &AWrite)
{
    AWrite("UserName", *AGroup.UserName);
    AWrite("Password", AStoredPassword);
    AWrite("Database", *AGroup.Database);
    AWrite("Host", *AGroup.Host);
    AWrite("Engine", *AGroup.Engine);
    AWrite("SSLMode", *AGroup.SslMode);
    AWrite("SSLRootCert", *AGroup.SslRootCert);
}

bool TSettings::LoadFromRegistry()
{
    for (const TGroup &g : Groups()) {
        TRegistry reg(false);
        reg.RootKey = HKEY_LOCAL_MACHINE;
        if (!reg.OpenKeyReadOnly(DBSettingsKey + QString(g.Section))) {
            if (FVariant == svReportExplorer) return false;
            continue;   // the group keeps its values
        }
        ReadGroup(g, [&](const char *name) { return reg.ReadString(name); });
    }
    return true;
}

void TSettings::LoadFromIniFile()
{
    if (!QFileInfo(FIniFile).isFile()) return;
    TIniFile ini(FIniFile);
    if (!ini.Error().isEmpty()) {
        FLoadError += ini.Error() + '\n';
        return;
    }
    for (const TGroup &g : Groups()) {
        ReadGroup(g, [&](const char *name) { return ini.ReadString(g.Section, name, QString()); });
    }
}

bool TSettings::EncryptPasswords(std::vector<QString> &AStored)
{
    for (const TGroup &g : Groups()) {
        QString text;
        if (TCryptoAPI::aesEncryptString(*g.Password, text) != 0) return false;
        AStored.push_back(text);
    }
    return true;
}

bool TSettings::Save()
{
    std::vector<QString> stored;
    if (!EncryptPasswords(stored)) return false;
    return SaveToRegistry(stored) || SaveToIniFile(stored);
}

bool TSettings::SaveToFile()
{
    std::vector<QString> stored;
    return EncryptPasswords(stored) && SaveToIniFile(stored);
}

bool TSettings::SaveToRegistry(const std::vector<QString> &AStoredPasswords)
{
    const auto groups = Groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        TRegistry reg;
        reg.RootKey = HKEY_LOCAL_MACHINE;
        if (!reg.OpenKey(DBSettingsKey + QString(groups[i].Section), true)) return false;
        WriteGroup(groups[i], AStoredPasswords[i], [&](const char *name, const QString &v) { reg.WriteString(name, v); });
        if (!reg.CloseKey()) return false;
    }
    return true;
}

bool TSettings::SaveToIniFile(const std::vector<QString> &AStoredPasswords)
{
    TIniFile ini(FIniFile);
    const auto groups = Groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        WriteGroup(groups[i], AStoredPasswords[i],
                   [&](const char *name, const QString &v) { ini.WriteString(groups[i].Section, name, v); });
    }
    return ini.UpdateFile();
}

namespace {
std::unique_ptr<TSettings> &SharedSettings()
{
    static std::unique_ptr<TSettings> settings;
    return settings;
}
} // namespace

TSettings &GetSettings()
{
    auto &settings = SharedSettings();
    if (!settings) {
        settings = std::make_unique<TSettings>(QString(), SettingsVariant);
        settings->Load();
    }
    return *settings;
}

void FreeSettings() { SharedSettings().reset(); }
