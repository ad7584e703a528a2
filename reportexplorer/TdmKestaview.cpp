#include "TdmKestaview.h"
#include "DateText.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "PlatformFacts.h"
#include "Preferences.h"
#include "Procedures.h"
#include "StoredProc.h"
#include "TDataServices.h"
#include "SheetFiles.h"
#include "TRegistry.h"
#include "TSettings.h"
#include "TdmMain.h"
#include "TfmDBParams.h"
#include "TfmUserLogin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace kestaview {

TdmMain *dmMain = nullptr;

namespace {

const char *const DBParamsKey = "Software\\Tolvar\\DBParams";
const char *const WorkbookLimitsKey = "Software\\Tolvar\\Velmora\\Workbooks";

TEngine ConfiguredEngine()
{
    TEngine engine = TEngine::SQLite;
    const QString name = GetSettings().Engine().trimmed();
    if (!name.isEmpty() && !TryEngineFromName(name, engine))
        throw EDatabaseError(QString("The database engine \"%1\" of the machine settings is not known; use SQLite "
                                     "or PostgreSQL.").arg(name));
    return engine;
}

int ExecKeyProcedure(TSQLConnection &conn, const char *name)
{
    TSQLStoredProc proc(conn, name);
    proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
    proc.ExecProc();
    return proc.ParamByName("@RETURN_VALUE").AsInteger();
}

} // namespace

TConnectionValues ReadCommandLine(const QStringList &AArguments)
{
    const TCommandLine cl = ParseCommandLine(AArguments);
    if (cl.HasSettingsFile) SettingsFileName = cl.SettingsFile;
    return {cl.UserName, cl.Password, cl.Database, cl.Host};
}

bool ConnectionValuesComplete(const TConnectionValues &AValues)
{
    if (AValues.Database.isEmpty()) return false;
    return ConfiguredEngine() == TEngine::SQLite || (!AValues.Host.isEmpty() && !AValues.UserName.isEmpty());
}

TConnectionValues MachineConnectionValues()
{
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (reg.OpenKeyReadOnly(DBParamsKey)) {
        TConnectionValues v{TdmMain::GetDBParamFromRegistry("UserName"), QString(),
                            TdmMain::GetDBParamFromRegistry("Database"), TdmMain::GetDBParamFromRegistry("Host")};
        bool ok = true;
        v.Password = DecryptValue(TdmMain::GetDBParamFromRegistry("Password"), &ok);
        if (!ok) WriteStartupLog("The stored password of the machine key DBParams could not be decrypted.");
        return v;
    }
    const TSettings &s = GetSettings();
    return {s.UserName(), s.Password(), s.Database(), s.Host()};
}

namespace {

// The machine's limits for workbook files that are opened (see TSheetLimits); a missing value keeps its default.
void ApplyWorkbookLimits()
{
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!reg.OpenKeyReadOnly(WorkbookLimitsKey)) return;
    TSheetLimits limits = SheetLimits();
    int v = 0;
    if (reg.ReadInteger("MaxRows", v) && v > 0) limits.MaxRows = v;
    if (reg.ReadInteger("MaxColumns", v) && v > 0) limits.MaxColumns = v;
    if (reg.ReadInteger("MaxCells", v) && v > 0) limits.MaxCells = v;
    SetSheetLimits(limits);
}

} // namespace

TdmMain::TdmMain(QObject *AOwner, const QStringList &AArguments) : QObject(AOwner)
{
    cdsSystemUsers.SetCommandText("SELECT * FROM TBL_SYSTEMUSERS WHERE UserName = :UserName");
    cdsSystem.SetCommandText("SELECT * FROM PRACTICE_SYSTEM");
    cdsModuleConfig.SetCommandText("SELECT LOGGING, RESETLOG FROM REPORTMODULECONFIG");
    dmMain = this;
    DataModuleCreate(AArguments);
}

TdmMain::~TdmMain()
{
    if (MainConnection && MainConnection == FdbADO.get()) MainConnection = nullptr;
    for (TClientDataSet *cds : {&cdsSystemUsers, &cdsSystem, &cdsModuleConfig}) cds->Close();
    if (FdbADO) FdbADO->Close();
    if (dmMain == this) dmMain = nullptr;
}

void TdmMain::DataModuleCreate(const QStringList &AArguments)
{
    QString account, domain;
    CurrentUserSID = GetCurrentUserSid(account, domain);
    CurrentUserName = account;
    CurrentUserDomain = domain;
    FMyDocuments = GetMyDocumentsFolder();
    if (FMyDocuments.isEmpty()) FMyDocuments = GetSpecialFolderPath(CSIDL_PERSONAL);
    ApplyWorkbookLimits();
    // Workbooks are saved there by default: what killed saves left of them goes.
    if (!FMyDocuments.isEmpty()) RemoveStaleSaveFiles(FMyDocuments);

    TConnectionValues values = ReadCommandLine(AArguments);
    if (!ConnectionValuesComplete(values)) values = MachineConnectionValues();

    for (int failures = 0; !Connected();) {
        try {
            Connect(values);
        } catch (const std::exception &e) {
            // The reason goes to the start-up log only: the dialog that follows is the user's way out.
            WriteStartupLog(QString("Connection attempt failed: %1").arg(QString::fromUtf8(e.what())));
            if (++failures >= 3) break;
            if (FdbADO) FdbADO->Close();
            QString sslMode = GetSettings().SslMode();
            if (ShowDBParamsDialog(values.UserName, values.Password, values.Database, values.Host, false, &sslMode))
                GetSettings().SetSslMode(sslMode);
        }
    }
    if (!Connected()) {
        FTerminated = true;
        return;
    }
    WriteSetting("MSSQLParams", "User_Name", sDBUserName);
    WriteSetting("MSSQLParams", "DataBase", FDatabaseName);
    WriteSetting("MSSQLParams", "HostName", FHostName);
    try {
        WriteSetting("MSSQLParams", "Password", EncryptValue(sDBPassword));
    } catch (const std::exception &e) {
        WriteStartupLog(QString("The database password was not kept: %1").arg(QString::fromUtf8(e.what())));
    }

    SignIn();
    if (FTerminated) return;
    ReadModuleConfig();
    ResetReportLog();
}

void TdmMain::Connect(const TConnectionValues &AValues)
{
    FHostName = AValues.Host;
    FDatabaseName = AValues.Database;
    sDBUserName = AValues.UserName;
    sDBPassword = AValues.Password;
    if (MainConnection && MainConnection == FdbADO.get()) MainConnection = nullptr;
    for (TClientDataSet *cds : {&cdsSystemUsers, &cdsSystem, &cdsModuleConfig}) {
        cds->Close();
        cds->SetConnection(nullptr);
    }
    // The credentials reach the driver through its own settings, never inside a connection string.
    TConnectionProfile p;
    p.Engine = ConfiguredEngine();
    p.Host = AValues.Host;
    p.Database = AValues.Database;
    p.UserName = AValues.UserName;
    p.Password = AValues.Password;
    p.SslMode = GetSettings().SslMode();
    p.SslRootCert = GetSettings().SslRootCert();
    SetConnectionProfile(p, dgMain);
    FdbADO = std::make_unique<TSQLConnection>(dgMain);
    FdbADO->Open();
    for (TClientDataSet *cds : {&cdsSystemUsers, &cdsSystem, &cdsModuleConfig}) cds->SetConnection(FdbADO.get());
    MainConnection = FdbADO.get();
    RegisterDatabaseProcedures();
}

QString TdmMain::GetTrustDomain()
{
    if (cdsSystem.Active()) cdsSystem.Refresh();
    else cdsSystem.Open();
    return cdsSystem.IsEmpty() ? QString() : cdsSystem.FieldByName("TRUSTDOMAIN").AsString().trimmed();
}

QString TdmMain::AttemptUserLogIn()
{
    if (TfmUserLogin::DefaultUserLogin() != -1) {
        const QString name = TfmUserLogin::DefaultUserName();
        WriteStartupLog(QString("Signed in as the machine's automatic default user: \"%1\"").arg(name));
        return name;
    }
    TfmUserLogin dialog(nullptr, true);
    return ShowModal(dialog) == mrOk ? dialog.UserName() : QString();
}

void TdmMain::LoadRights()
{
    FUserID = ReadKestaSecurity(cdsSystemUsers, CurrentUserName, MySecurity);
    // The user's preferences folder, when one is kept, holds the program's per-user settings.
    const QVariant folder = FdbADO->ExecScalar("SELECT PreferencesINI FROM TBL_SYSTEMUSERS WHERE UserID = :ID",
                                               {{"ID", FUserID}});
    PreferencesFolder = FUserID > 0 ? folder.toString() : QString();
}

void TdmMain::SignIn()
{
    const QString ownDomain = CurrentUserDomain.trimmed();
    if (ownDomain.isEmpty() || ownDomain != GetTrustDomain()) CurrentUserName = AttemptUserLogIn();
    for (int pass = 0; pass < 3; ++pass) {
        LoadRights();
        if (MySecurity.ReportAccess < 1) ShowPermissionDenied();
        if (MySecurity.ReportAccess != 0) break;
        if (pass == 2) break;
        CurrentUserName = AttemptUserLogIn();
        if (CurrentUserName.trimmed().isEmpty()) {
            FTerminated = true;
            return;
        }
    }
    if (MySecurity.ReportAccess <= 0) FTerminated = true;
}

void TdmMain::ReadModuleConfig()
{
    if (cdsModuleConfig.Active()) cdsModuleConfig.Refresh();
    else cdsModuleConfig.Open();
    FDebug = !cdsModuleConfig.IsEmpty() && cdsModuleConfig.FieldByName("LOGGING").AsString() == "T";
    FResetLog = !cdsModuleConfig.IsEmpty() && cdsModuleConfig.FieldByName("RESETLOG").AsString() == "T";
}

void TdmMain::ResetReportLog()
{
    const QString log = QDir(FMyDocuments).filePath("Rpt_" + CurrentUserName + ".log");
    if (FResetLog && QFile::exists(log)) QFile::remove(log);
}

int TdmMain::NextFolderPK() { return ExecKeyProcedure(*FdbADO, "NEXT_FOLDERPK"); }

int TdmMain::NextItemPK() { return ExecKeyProcedure(*FdbADO, "NEXT_RPTITEMPK"); }

TDateTime TdmMain::PeriodStart()
{
    if (cdsSystem.Active()) cdsSystem.Refresh();
    else cdsSystem.Open();
    if (cdsSystem.IsEmpty() || cdsSystem.FieldByName("PERIODSTART").IsNull()) return -1;
    return cdsSystem.FieldByName("PERIODSTART").AsDateTime();
}

bool TdmMain::CanShowDB()
{
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    int value = 0;
    return reg.OpenKeyReadOnly(DBParamsKey) && reg.ReadInteger("ShowDB", value) && value != 0;
}

QString TdmMain::GetDBParamFromRegistry(const QString &AParamName)
{
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    return reg.OpenKeyReadOnly(DBParamsKey) ? reg.ReadString(AParamName) : QString();
}

QString TdmMain::GetBillingProviderList(int ABillingProviderPK)
{
    TClientDataSet list(FdbADO.get());
    list.SetCommandText("SELECT BILLINGPROVIDERPK FROM BILLINGPROVIDER\n"
                        "WHERE BILLINGPROVIDERPK = :PK OR PARENTPROVIDER = :PK");
    list.ParamByName("PK").SetAsInteger(ABillingProviderPK);
    list.Open();
    QStringList keys;
    for (list.First(); !list.Eof(); list.Next()) keys << list.FieldByName("BILLINGPROVIDERPK").AsString();
    return keys.join(',');
}

QString ReportLogFileName()
{
    const QString folder = dmMain ? dmMain->MyDocumentsDir() : GetSpecialFolderPath(CSIDL_PERSONAL);
    return QDir(folder).filePath("Rpt_" + CurrentUserName + ".log");
}

bool WriteReportLog(const QString &AText)
{
    if (!dmMain || !dmMain->DebugLoggingOn()) return true;
    QFile f(ReportLogFileName());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QString line = DateText(now.date(), locale) + " "
                         + locale.toString(now.time(), QLocale::LongFormat) + ": " + AText + "\n";
    return f.write(line.toUtf8()) == line.toUtf8().size();
}

} // namespace kestaview
