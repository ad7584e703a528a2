#include "TDBParamsFactory.h"

#include "Preferences.h"
#include "TCryptoAPI.h"
#include "TRegistry.h"

#include <stdexcept>

namespace {

struct TPlatform
{
    const char *ConnectionName, *Driver, *DriverFunction, *Library, *VendorLib, *Section;
};

// By platform number; 2 and 4 have no connection.
const TPlatform Platforms[5] = {
    {"IBConnenction", "InterBase", "getSQLDriverINTERBASE", "dbxint.dll", "gds32.dll", "FirebirdParams"},
    {"FBConnenction", "Firebird", "getSQLDriverINTERBASE", "dbxfb.dll", "fbclient.dll", "FirebirdParams"},
    {"", "", "", "", "", ""},
    {"MSSQLConnection", "MSSQL", "getSQLDriverMSSQL", "dbxmss.dll", "oledb", "MSSQLParams"},
    {"", "", "", "", "", ""},
};

const TPlatform &CurrentPlatform() { return Platforms[GetDatabasePlatform()]; }

// Fills what is empty from the saved connection values of the section. The saved user name and password are
// taken together, and only when no user name was given.
void Complete(const QString &ASection, QString &AHostName, QString &ADatabaseName, QString &AUserName,
              QString &APassword)
{
    if (AUserName.trimmed().isEmpty()) {
        AUserName = ReadSetting(ASection, "User_Name").trimmed();
        // Values saved in clear by earlier versions do not decrypt and are used as they are.
        const QString stored = ReadSetting(ASection, "Password");
        QString clear = stored;
        TCryptoAPI::aesDecryptString(stored, clear);
        APassword = clear.trimmed();
    }
    if (AHostName.trimmed().isEmpty()) AHostName = ReadSetting(ASection, "HostName").trimmed();
    if (ADatabaseName.trimmed().isEmpty()) ADatabaseName = ReadSetting(ASection, "DataBase").trimmed();
}

bool Save(const QString &ASection, const QString &AHostName, const QString &ADatabaseName, const QString &AUserName,
          const QString &APassword)
{
    QString stored;
    if (TCryptoAPI::aesEncryptString(APassword, stored) != 0) return false;
    bool ok = WriteSetting(ASection, "HostName", AHostName);
    ok = WriteSetting(ASection, "DataBase", ADatabaseName) && ok;
    ok = WriteSetting(ASection, "User_Name", AUserName) && ok;
    return WriteSetting(ASection, "Password", stored) && ok;
}

} // namespace

int GetDatabasePlatform()
{
    int platform = 3;
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (reg.OpenKeyReadOnly("\\Software\\Tolvar\\") && reg.ValueExists("DatabasePlatform")
        && !reg.ReadInteger("DatabasePlatform", platform))
        platform = -1;
    if (platform < 0 || platform > 4) throw std::runtime_error("Invalid Database Platform");
    return platform;
}

std::optional<QStringList> TDBParamsFactory::GetConnectionParams(QString &AHostName, QString &ADatabaseName,
                                                                 QString &AUserName, QString &APassword)
{
    switch (GetDatabasePlatform()) {
    case 0:
    case 1: return GetFirebirdParams(AHostName, ADatabaseName, AUserName, APassword);
    case 3: return GetMSSQLParams(AHostName, ADatabaseName, AUserName, APassword);
    default: return std::nullopt;
    }
}

QStringList TDBParamsFactory::GetMSSQLParams(QString &AHostName, QString &ADatabaseName, QString &AUserName,
                                             QString &APassword)
{
    Complete("MSSQLParams", AHostName, ADatabaseName, AUserName, APassword);
    return {
        "SchemaOverride=sa.dbo",
        "DriverName=MSSQL",
        "HostName=" + AHostName,
        "DataBase=" + ADatabaseName,
        "User_Name=" + AUserName,
        "Password=" + APassword.trimmed(),
        "BlobSize=-1",
        "ErrorResourceFile=",
        "LocaleCode=0000",
        "MSSQL TransIsolation=ReadCommited",
        "OS Authetication=False",
        "Prepare SQL=False",
        "ConnectTimeout=60",
        "Mars_Connection=False",
    };
}

QStringList TDBParamsFactory::GetFirebirdParams(QString &AHostName, QString &ADatabaseName, QString &AUserName,
                                                QString &APassword)
{
    Complete("FirebirdParams", AHostName, ADatabaseName, AUserName, APassword);
    return {
        "UserName=" + AUserName,
        "Password=" + APassword.trimmed(),
        "DataBase=" + AHostName + ':' + ADatabaseName,
    };
}

bool TDBParamsFactory::SaveConnectionParams(const QString &AHostName, const QString &ADatabaseName,
                                            const QString &AUserName, const QString &APassword)
{
    switch (GetDatabasePlatform()) {
    case 0:
    case 1: return SaveFirebirdParams(AHostName, ADatabaseName, AUserName, APassword);
    case 3: return SaveMSSQLParams(AHostName, ADatabaseName, AUserName, APassword);
    default: return false;
    }
}

bool TDBParamsFactory::SaveMSSQLParams(const QString &AHostName, const QString &ADatabaseName,
                                       const QString &AUserName, const QString &APassword)
{
    return Save("MSSQLParams", AHostName, ADatabaseName, AUserName, APassword);
}

bool TDBParamsFactory::SaveFirebirdParams(const QString &AHostName, const QString &ADatabaseName,
                                          const QString &AUserName, const QString &APassword)
{
    return Save("FirebirdParams", AHostName, ADatabaseName, AUserName, APassword);
}

QString TDBParamsFactory::GetConnectionName() { return CurrentPlatform().ConnectionName; }
QString TDBParamsFactory::GetDriver() { return CurrentPlatform().Driver; }
QString TDBParamsFactory::GetDriverFunction() { return CurrentPlatform().DriverFunction; }
QString TDBParamsFactory::GetLibraryName() { return CurrentPlatform().Library; }
QString TDBParamsFactory::GetVendorLib() { return CurrentPlatform().VendorLib; }
