#pragma once
// The machine settings: user name, password, database, host and engine of each database group, kept in the
// machine settings key "SOFTWARE\Tolvar\Velmora\DBSettings" or in a settings file (INI). Passwords are held in
// clear in memory and stored as AES text. The engine ("Engine": "SQLite", the default when empty, or
// "PostgreSQL") is kept as the text stored; a PostgreSQL host may carry a port ("host:port"). A server connection
// may ask for TLS ("SSLMode", the driver's sslmode) and name the certificate authority that signed the server's
// certificate ("SSLRootCert", a file), which "verify-ca" and "verify-full" check the server against.

#include <QString>
#include <functional>
#include <vector>

// The report explorer's settings have a third group (the temporary-data database), no settings-file mode, and
// read the settings file when a group is missing from the machine settings.
enum TSettingsVariant { svProgram, svReportExplorer };

class TSettings
{
public:
    // An empty AIniFileName takes the file named by SettingsFileName when it exists (settings-file mode), else
    // "ParserSetting.ini" in the program's folder.
    explicit TSettings(const QString &AIniFileName, TSettingsVariant AVariant = svProgram);

    // Fills the credentials. False when a stored password does not decrypt: that password is left empty and
    // LoadError says which.
    bool Load();
    // Writes the credentials to the machine settings, or to the settings file when the machine settings cannot
    // be written. False when neither could be written, or a password could not be encrypted (nothing written).
    bool Save();
    // Writes the credentials to the settings file alone (the set-up tool's settings file for a workstation).
    bool SaveToFile();
    QString LoadError() const { return FLoadError; }

    bool UseINI() const { return FUseINI; }
    QString IniFile() const { return FIniFile; }

    QString UserName() const { return FUserName; }
    QString Password() const { return FPassword; }
    QString Database() const { return FDatabase; }
    QString Host() const { return FHost; }
    QString Engine() const { return FEngine; }
    QString SslMode() const { return FSslMode; }
    QString SslRootCert() const { return FSslRootCert; }
    QString PatientDataUserName() const { return FPatientDataUserName; }
    QString PatientDataPassword() const { return FPatientDataPassword; }
    QString PatientDataDatabase() const { return FPatientDataDatabase; }
    QString PatientDataHost() const { return FPatientDataHost; }
    QString PatientDataEngine() const { return FPatientDataEngine; }
    QString PatientDataSslMode() const { return FPatientDataSslMode; }
    QString PatientDataSslRootCert() const { return FPatientDataSslRootCert; }
    QString TempDataUserName() const { return FTempDataUserName; }
    QString TempDataPassword() const { return FTempDataPassword; }
    QString TempDataDatabase() const { return FTempDataDatabase; }
    QString TempDataHost() const { return FTempDataHost; }
    QString TempDataEngine() const { return FTempDataEngine; }
    void SetUserName(const QString &v) { FUserName = v; }
    void SetPassword(const QString &v) { FPassword = v; }
    void SetDatabase(const QString &v) { FDatabase = v; }
    void SetHost(const QString &v) { FHost = v; }
    void SetEngine(const QString &v) { FEngine = v; }
    void SetSslMode(const QString &v) { FSslMode = v; }
    void SetSslRootCert(const QString &v) { FSslRootCert = v; }
    void SetPatientDataUserName(const QString &v) { FPatientDataUserName = v; }
    void SetPatientDataPassword(const QString &v) { FPatientDataPassword = v; }
    void SetPatientDataDatabase(const QString &v) { FPatientDataDatabase = v; }
    void SetPatientDataHost(const QString &v) { FPatientDataHost = v; }
    void SetPatientDataEngine(const QString &v) { FPatientDataEngine = v; }
    void SetTempDataUserName(const QString &v) { FTempDataUserName = v; }
    void SetTempDataPassword(const QString &v) { FTempDataPassword = v; }
    void SetTempDataDatabase(const QString &v) { FTempDataDatabase = v; }
    void SetTempDataHost(const QString &v) { FTempDataHost = v; }
    void SetTempDataEngine(const QString &v) { FTempDataEngine = v; }

private:
    struct TGroup
    {
        const char *Section;
        QString *UserName, *Password, *Database, *Host, *Engine, *SslMode, *SslRootCert;
    };
    std::vector<TGroup> Groups();
    bool LoadFromRegistry();
    void LoadFromIniFile();
    bool SaveToRegistry(const std::vector<QString> &AStoredPasswords);
    bool SaveToIniFile(const std::vector<QString> &AStoredPasswords);
    bool EncryptPasswords(std::vector<QString> &AStored);
    void ReadPassword(const TGroup &AGroup, const QString &AStored);
    void ReadGroup(const TGroup &AGroup, const std::function<QString(const char *)> &ARead);
    static void WriteGroup(const TGroup &AGroup, const QString &AStoredPassword,
                           const std::function<void(const char *, const QString &)> &AWrite);

    bool FUseINI = false;
    QString FIniFile;
    QString FUserName, FPassword, FDatabase, FHost, FEngine, FSslMode, FSslRootCert;
    QString FPatientDataUserName, FPatientDataPassword, FPatientDataDatabase, FPatientDataHost, FPatientDataEngine,
        FPatientDataSslMode, FPatientDataSslRootCert;
    QString FTempDataUserName, FTempDataPassword, FTempDataDatabase, FTempDataHost, FTempDataEngine,
        FTempDataSslMode, FTempDataSslRootCert;
    TSettingsVariant FVariant;
    QString FLoadError;
};

// The settings file named on the command line with -i; empty by default.
extern QString SettingsFileName;
// Which settings GetSettings makes; the report explorer sets svReportExplorer before its first call.
extern TSettingsVariant SettingsVariant;

// The process's machine settings, created and loaded on the first call; later calls return the same object.
TSettings &GetSettings();
// Drops that object, so the next GetSettings reads the settings again (tests start each case afresh).
void FreeSettings();
