#include "TdmMain.h"
#include "DateText.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Guard.h"
#include "InstallationSecrets.h"
#include "Schema.h"
#include "Dialogs.h"
#include "Format.h"
#include "PlatformFacts.h"
#include "Preferences.h"
#include "ProgramLauncher.h"
#include "Procedures.h"
#include "TDBParamsFactory.h"
#include "TFileLogger.h"
#include "StartupDialogs.h"
#include "TSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

TdmMain *dmMain = nullptr;

namespace {

// The engine a settings value names: empty is the embedded default.
TEngine EngineOf(const QString &AValue)
{
    TEngine engine = TEngine::SQLite;
    if (!AValue.trimmed().isEmpty() && !TryEngineFromName(AValue, engine))
        throw EDatabaseError(QString("The database engine \"%1\" of the machine settings is not known; use SQLite "
                                     "or PostgreSQL.").arg(AValue.trimmed()));
    return engine;
}

// Whether the machine settings name an embedded database file (the default) for the main database.
bool EmbeddedMainDatabase(const TSettings &ASettings)
{
    TEngine engine = TEngine::SQLite;
    if (TryEngineFromName(ASettings.Engine(), engine)) return engine == TEngine::SQLite;
    return ASettings.Engine().trimmed().isEmpty();
}

// Stored passwords and Social Security numbers that cannot be read are told at start-up, never taken as empty.
void ReportUnreadableSecrets(const TSettings &ASettings)
{
    QStringList problems;
    const QString secrets = InstallationSecretsProblem();
    if (!secrets.isEmpty()) problems << "Stored passwords and Social Security numbers cannot be read.\n" + secrets;
    if (!ASettings.LoadError().isEmpty()) problems << ASettings.LoadError().trimmed();
    if (problems.isEmpty()) return;
    const QString text = problems.join("\n\n");
    WriteStartupLog(QString(text).replace('\n', ' '));
    MessageDlg(text, mtWarning, mbOK);
}

std::unique_ptr<TdmMain> &LibraryModule()
{
    static std::unique_ptr<TdmMain> module;
    return module;
}

} // namespace

// ---------------------------------------------------------------- dictionaries

void TDictionaryList::Add(int ADictionaryType, const QString &ASpellingFile, const QString &AGrammerFile)
{
    FItems.push_back(std::make_unique<TDictionaryItem>(ADictionaryType, ASpellingFile, AGrammerFile));
}

// ---------------------------------------------------------------- command line and profile

TCommandLine ParseCommandLine(const QStringList &AArguments)
{
    TCommandLine cl;
    // A parent program of the suite hands its connection switches over in the environment; typed switches win.
    cl.UserName = qEnvironmentVariable(ConnectionUserVariable).trimmed();
    cl.Password = qEnvironmentVariable(ConnectionPasswordVariable).trimmed();
    cl.Database = qEnvironmentVariable(ConnectionDatabaseVariable).trimmed();
    cl.Host = qEnvironmentVariable(ConnectionHostVariable).trimmed();
    for (int i = 0; i < AArguments.size(); ++i) {
        const QString arg = AArguments[i].trimmed();
        QString *target = nullptr;
        if (arg == "-u") target = &cl.UserName;
        else if (arg == "-p") target = &cl.Password;
        else if (arg == "-d") target = &cl.Database;
        else if (arg == "-h") target = &cl.Host;
        else if (arg == "-i") {
            target = &cl.SettingsFile;
            cl.HasSettingsFile = true;
        }
        if (!target) continue;
        *target = i + 1 < AArguments.size() ? AArguments[i + 1].trimmed() : QString();
        ++i;
    }
    return cl;
}

TConnectionProfile ProfileFromConnectionParams(const QStringList &AParams)
{
    QMap<QString, QString> values;
    for (const QString &line : AParams) {
        const int eq = line.indexOf('=');
        if (eq > 0) values.insert(line.left(eq), line.mid(eq + 1));
    }
    TConnectionProfile p;
    p.Engine = EngineOf(GetSettings().Engine());
    p.SslMode = GetSettings().SslMode();
    p.SslRootCert = GetSettings().SslRootCert();
    p.Password = values.value("Password");
    if (values.contains("HostName")) {
        p.Host = values.value("HostName");
        p.Database = values.value("DataBase");
        p.UserName = values.value("User_Name");
    } else {
        // The InterBase and Firebird set: "DataBase=<host>:<database>".
        const QString hostAndDatabase = values.value("DataBase");
        const int colon = hostAndDatabase.indexOf(':');
        p.Host = hostAndDatabase.left(colon);
        p.Database = hostAndDatabase.mid(colon + 1);
        p.UserName = values.value("UserName");
    }
    return p;
}

// ---------------------------------------------------------------- program block

int RunProgramBlock(const std::function<int()> &ABlock)
{
    int result = 0;
    try {
        result = ABlock();
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        result = 1;
    }
    TFileLogger::CloseLog();
    return result;
}

// ---------------------------------------------------------------- start-up log

QString StartupLogFileName()
{
    const QString program = ApplicationName().section('.', 0, 0);
    return QDir(GetSpecialFolderPath(CSIDL_PERSONAL)).filePath(program + "_" + CurrentUserName + ".log");
}

void WriteStartupLog(const QString &AText)
{
    const QString name = StartupLogFileName();
    QDir().mkpath(QFileInfo(name).absolutePath());   // a new account has no documents folder yet
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QString line = DateText(now.date(), locale) + " "
                         + locale.toString(now.time(), QLocale::LongFormat) + ": " + AText + "\n";
    f.write(line.toUtf8());
}

// ---------------------------------------------------------------- the module

TdmMain::TdmMain(QObject *AOwner) : TdmMain(AOwner, QCoreApplication::arguments().mid(1)) {}

TdmMain::TdmMain(QObject *AOwner, bool ADll)
    : TdmMain(AOwner, ADll ? QStringList() : QCoreApplication::arguments().mid(1), ADll)
{
}

TdmMain::TdmMain(QObject *AOwner, const QStringList &AArguments) : TdmMain(AOwner, AArguments, false) {}

TdmMain::TdmMain(QObject *AOwner, const QStringList &AArguments, bool ADll) : QObject(AOwner), FDll(ADll)
{
    CreateComponents();
    if (!FDll) {
        try {
            DataModuleCreate(AArguments);
        } catch (...) {
            Release();   // no destructor runs for a module that was never made
            throw;
        }
    }
    if (!dmMain) dmMain = this;
}

TdmMain::~TdmMain() { Release(); }

void TdmMain::Release()
{
    Timer1.Stop();
    if (MainConnection && MainConnection == FdbMain.get()) MainConnection = nullptr;
    if (dmMain == this) dmMain = nullptr;
}

void TdmMain::CreateComponents()
{
    cdsSystem.SetCommandText("SELECT * FROM PRACTICE_SYSTEM");
    cdsDept.SetCommandText("SELECT COUNT(*) AS DEPTCOUNT FROM DEPARTMENT WHERE DEPARTMENTPK = :PK");
    cdsSystemUsers.SetCommandText("SELECT * FROM TBL_SYSTEMUSERS WHERE UserName = :USERNAME");
    cdsDictionary.SetCommandText("SELECT * FROM DICTIONARY");
    cdsBillingProviderList.SetCommandText("SELECT BILLINGPROVIDERPK FROM BILLINGPROVIDER "
                                          "WHERE BILLINGPROVIDERPK = :PK OR PARENTPROVIDER = :PK "
                                          "ORDER BY BILLINGPROVIDERPK");
    cdsPreferencesINI.SetCommandText("SELECT UserID, PreferencesINI FROM TBL_SYSTEMUSERS WHERE UserName = :USERNAME");
    cdsPreferencesINI.SetUpdateTableName("TBL_SYSTEMUSERS");
}

void TdmMain::DataModuleCreate(const QStringList &AArguments)
{
    QString account, domain;
    CurrentUserSID = GetCurrentUserSid(account, domain);
    CurrentUserName = account;
    CurrentUserDomain = domain;

    const TCommandLine cl = ParseCommandLine(AArguments);
    QString host = cl.Host, database = cl.Database, user = cl.UserName, password = cl.Password;
    if (cl.HasSettingsFile) SettingsFileName = cl.SettingsFile;
    const TSettings &settings = GetSettings();
    ReportUnreadableSecrets(settings);
    if (database.isEmpty() || host.isEmpty() || user.isEmpty()) {
        user = settings.UserName();
        password = settings.Password();
        database = settings.Database();
        host = settings.Host();
    }
    // Never the password: the log is a plain file in the user's documents.
    WriteStartupLog("Settings INI = " + SettingsFileName);
    WriteStartupLog("Settings INI DB = " + database);

    int failures = 0;
    bool usedDialog = false;
    while (!FdbMain || !FdbMain->Connected()) {
        try {
            SetConnectionParams(host, database, user, password);
        } catch (const std::exception &e) {
            ShowMessage(ExceptionText(e));
            if (++failures >= 3) break;
            if (FdbMain) FdbMain->Close();
            usedDialog = true;
            // The TLS mode typed holds for this session; the machine settings keep the administrator's.
            QString sslMode = settings.SslMode();
            if (!AskConnectionParams(user, password, database, host, EmbeddedMainDatabase(settings), &sslMode)) break;
            GetSettings().SetSslMode(sslMode);
        }
    }
    if (!FdbMain || !FdbMain->Connected()) {
        Terminate();
        return;
    }
    if (usedDialog && !TDBParamsFactory::SaveConnectionParams(host, database, user, password))
        WriteStartupLog("The connection values entered could not be saved.");

    // The chart's data classes reach the patient-data database through the process's profile of that group.
    if (!settings.PatientDataDatabase().trimmed().isEmpty()) {
        try {
            TConnectionProfile p;
            p.Engine = EngineOf(settings.PatientDataEngine());
            p.Host = settings.PatientDataHost();
            p.Database = settings.PatientDataDatabase();
            p.UserName = settings.PatientDataUserName();
            p.Password = settings.PatientDataPassword();
            p.SslMode = settings.PatientDataSslMode();
            p.SslRootCert = settings.PatientDataSslRootCert();
            SetConnectionProfile(p, dgPatientData);
        } catch (const EDatabaseError &e) {
            WriteStartupLog("PatientDataDB: " + e.Message());
        }
    }

    const QString ownDomain = CurrentUserDomain.trimmed();
    FDomainTrusted = !ownDomain.isEmpty() && ownDomain == GetTrustDomain();
    if (!DebuggerPresent()) Timer1.Start();
}

void TdmMain::SetConnectionParams(QString &AHostName, QString &ADatabaseName, QString &AUserName, QString &APassword)
{
    const auto params = TDBParamsFactory::GetConnectionParams(AHostName, ADatabaseName, AUserName, APassword);
    FHostName = AHostName;
    FDatabaseName = ADatabaseName;
    FDBUserName = AUserName;
    FDBPassword = APassword;
    if (!params)
        throw EDatabaseError(QString("The database platform %1 has no connection.").arg(TDBParamsFactory::DatabasePlatform()));
    ConnectWith(ProfileFromConnectionParams(*params));
    if (StoredSchemaVersion(*FdbMain) == 0) {
        // An empty file, another program's database, a server database nobody set up: not ours to open.
        const TConnectionProfile profile = FdbMain->Profile();
        FdbMain->Close();
        if (profile.Engine == TEngine::SQLite)
            throw EDatabaseError(FileProblemText(TFileProblem::NotADatabase, profile.Database));
        throw EDatabaseError(QString("The database %1 is not a database of this program (it has none of its "
                                     "tables).\nName the right database in the settings, or ask the administrator "
                                     "to create it (velmora-db).").arg(profile.Describe()));
    }
    // The schema is known by its version row; an older database is brought up to date here.
    try {
        const int version = UpgradeSchema(*FdbMain, TDatabaseKind::Main);
        if (version != CurrentSchemaVersion)
            WriteStartupLog(QString("Schema version %1 brought up to %2").arg(version).arg(CurrentSchemaVersion));
    } catch (...) {
        FdbMain->Close();
        throw;
    }
    MainConnection = FdbMain.get();
    RegisterDatabaseProcedures();
}

void TdmMain::ConnectWith(const TConnectionProfile &AProfile)
{
    if (MainConnection && MainConnection == FdbMain.get()) MainConnection = nullptr;
    const auto datasets = {&cdsSystem, &cdsDept, &cdsSystemUsers, &cdsDictionary, &cdsBillingProviderList,
                           &cdsPreferencesINI};
    for (TClientDataSet *cds : datasets) {
        cds->Close();
        cds->SetConnection(nullptr);
    }
    SetConnectionProfile(AProfile, dgMain);
    FdbMain = std::make_unique<TSQLConnection>(dgMain);
    FdbMain->Open();
    for (TClientDataSet *cds : datasets) cds->SetConnection(FdbMain.get());
}

void TdmMain::OpenPracticeRow()
{
    if (cdsSystem.Active()) cdsSystem.Refresh();
    else cdsSystem.Open();
}

QString TdmMain::GetTrustDomain()
{
    OpenPracticeRow();
    return cdsSystem.IsEmpty() ? QString() : cdsSystem.FieldByName("TRUSTDOMAIN").AsString().trimmed();
}

TDateTime TdmMain::PeriodStart()
{
    OpenPracticeRow();
    if (cdsSystem.IsEmpty() || cdsSystem.FieldByName("PERIODSTART").IsNull()) return -1;
    return cdsSystem.FieldByName("PERIODSTART").AsDateTime();
}

TDateTime TdmMain::LastPeriodStart()
{
    const TDateTime start = PeriodStart();
    if (start == -1) return -1;
    int year, month, day;
    DecodeDate(start, year, month, day);
    return month == 1 ? EncodeDate(year - 1, 12, 1) : EncodeDate(year, month - 1, 1);
}

// ---------------------------------------------------------------- sign-in

QString TdmMain::AttemptUserLogIn() { return AskSignIn(); }

bool TdmMain::LoadUserSecurity()
{
    FUserID = ReadUserSecurity(cdsSystemUsers, CurrentUserName, MySecurity);
    PreferencesFolder = GetPreferencesINI(CurrentUserName);
    return true;
}

bool TdmMain::SignInWithGateRight(const TGateRight &AGate, bool ACancelEnds)
{
    // A member of the trusted domain is known by its account: no dialog.
    if (FDomainTrusted) LoadUserSecurity();
    if (AGate(MySecurity) > 0) return true;
    for (int attempt = 0; attempt < 3; ++attempt) {
        CurrentUserName = AttemptUserLogIn();
        LoadUserSecurity();
        if (AGate(MySecurity) <= 0) ShowPermissionDenied();
        if (ACancelEnds && CurrentUserName.trimmed().isEmpty()) break;
        if (AGate(MySecurity) > 0) return true;
    }
    Terminate();
    return false;
}

bool TdmMain::ChooseDefaultDepartment()
{
    const QString stored = ReadSetting("Billing", "DefaultDepartment");
    DefaultDepartment = StrToIntDef(stored, -1);
    if (DefaultDepartment <= 0 || !DeptExists(DefaultDepartment)) DefaultDepartment = AskDepartment();
    if (DefaultDepartment > 0) {
        // Written only when it changed: the store is flushed to disk on every write.
        const QString department = QString::number(DefaultDepartment);
        if (stored != department) WriteSetting("Billing", "DefaultDepartment", department);
        return true;
    }
    dbMain()->Close();
    Terminate();
    return false;
}

bool TdmMain::SwitchUser(const QString &AUserName, const TGateRight &AGate)
{
    TSecurityControl rights{};
    ReadUserSecurity(cdsSystemUsers, AUserName, rights);
    if (AGate(rights) <= 0) {
        ShowPermissionDenied();
        return false;
    }
    // Nothing of the previous user stays: rights, user id and preferences folder are the new user's.
    FUserID = ReadUserSecurity(cdsSystemUsers, AUserName, rights);
    CurrentUserName = AUserName;
    MySecurity = rights;
    PreferencesFolder = GetPreferencesINI(AUserName);
    return true;
}

// ---------------------------------------------------------------- services

bool TdmMain::DeptExists(int ADepartmentPK)
{
    cdsDept.Close();
    cdsDept.ParamByName("PK").SetAsInteger(ADepartmentPK);
    cdsDept.Open();
    const int count = cdsDept.FieldByName("DEPTCOUNT").AsInteger();
    cdsDept.Close();
    return count > 0;
}

QString TdmMain::GetBillingProviderList(int ABillingProviderPK)
{
    cdsBillingProviderList.Close();
    cdsBillingProviderList.ParamByName("PK").SetAsInteger(ABillingProviderPK);
    cdsBillingProviderList.Open();
    QStringList keys;
    for (cdsBillingProviderList.First(); !cdsBillingProviderList.Eof(); cdsBillingProviderList.Next())
        keys << cdsBillingProviderList.FieldByName("BILLINGPROVIDERPK").AsString();
    cdsBillingProviderList.Close();
    return keys.join(',');
}

QString TdmMain::GetPreferencesINI(const QString &AUserName)
{
    cdsPreferencesINI.Close();
    cdsPreferencesINI.ParamByName("USERNAME").SetAsString(AUserName);
    cdsPreferencesINI.Open();
    const QString value =
        cdsPreferencesINI.RecordCount() == 1 ? cdsPreferencesINI.FieldByName("PreferencesINI").AsString() : QString();
    cdsPreferencesINI.Close();
    return value;
}

void TdmMain::SetPreferencesINI(const QString &AUserName, const QString &AValue)
{
    cdsPreferencesINI.Close();
    cdsPreferencesINI.ParamByName("USERNAME").SetAsString(AUserName);
    cdsPreferencesINI.Open();
    if (cdsPreferencesINI.RecordCount() == 1) {
        cdsPreferencesINI.Edit();
        cdsPreferencesINI.FieldByName("PreferencesINI").SetAsString(AValue);
        cdsPreferencesINI.Post();
        if (cdsPreferencesINI.ApplyUpdates(0) != 0) {
            const QString why = cdsPreferencesINI.ApplyErrors().front().Message;
            cdsPreferencesINI.CancelUpdates();
            cdsPreferencesINI.Close();
            throw EDatabaseError(why);
        }
        PreferencesFolder = AValue;
    }
    cdsPreferencesINI.Close();
}

void TdmMain::GetDictionaries()
{
    const auto writeFile = [](const QString &name, const QByteArray &data) {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
            throw std::runtime_error(QString("The dictionary file %1 cannot be written: %2")
                                         .arg(QDir::toNativeSeparators(name), f.errorString())
                                         .toStdString());
    };
    cdsDictionary.Close();
    cdsDictionary.Open();
    DictionaryList.Clear();
    for (cdsDictionary.First(); !cdsDictionary.Eof(); cdsDictionary.Next()) {
        const QString key = cdsDictionary.FieldByName("DICTIONARYPK").AsString();
        const QString spelling = GetTempDirectory() + key + "spell.dic";
        QString grammar = GetTempDirectory() + key + "gram.aff";
        QFile::remove(spelling);
        QFile::remove(grammar);
        writeFile(spelling, cdsDictionary.FieldByName("SPELLING").AsBytes());
        const TField &grammarBlob = cdsDictionary.FieldByName("GRAMMER");
        if (grammarBlob.IsNull()) grammar.clear();
        else writeFile(grammar, grammarBlob.AsBytes());
        DictionaryList.Add(cdsDictionary.FieldByName("DICTIONARYTYPE").AsInteger(), spelling, grammar);
    }
    cdsDictionary.Close();
}

void TdmMain::UpdateQuantityOnHand(int ACodeSetPK, int AQuantityUsed)
{
    FdbMain->ExecSQL("UPDATE CODESET SET QUANTITYONHAND = COALESCE(QUANTITYONHAND, 0) - :QTY WHERE CODESETPK = :PK",
                     {{"QTY", AQuantityUsed}, {"PK", ACodeSetPK}});
}

// ---------------------------------------------------------------- library mode

int LibraryDBConnect(const QString &AParams, const TSecurityControl *ASecurity)
{
    LibraryDBDisconnect();
    // The library reads the same machine settings as its program, the settings file named with -i included.
    if (SettingsFileName.isEmpty()) {
        const TCommandLine cl = ParseCommandLine(QCoreApplication::arguments().mid(1));
        if (cl.HasSettingsFile) SettingsFileName = cl.SettingsFile;
    }
    auto module = std::make_unique<TdmMain>(nullptr, true);
    const QStringList lines = QString(AParams).replace("\r\n", "\n").split('\n', Qt::SkipEmptyParts);
    module->ConnectWith(ProfileFromConnectionParams(lines));
    RegisterDatabaseProcedures();
    QString account, domain;
    GetCurrentUserSid(account, domain);
    module->SetUserName(account);
    CopySecurity(module->MySecurity, ASecurity);
    LibraryModule() = std::move(module);
    return LibraryModule()->dbMain()->Connected() ? 1 : 0;
}

int LibraryDBDisconnect()
{
    LibraryModule().reset();
    return 1;
}

int ExportDBConnect(const char16_t *AParams, const void *ASecurity) noexcept
{
    try {
        return LibraryDBConnect(AParams ? QString::fromUtf16(AParams) : QString(),
                                static_cast<const TSecurityControl *>(ASecurity));
    } catch (const std::exception &e) {
        MessageDlg(ExceptionText(e), mtError, mbOK);
    } catch (...) {
        MessageDlg("The report library could not connect to the database.", mtError, mbOK);
    }
    return 0;
}

int ExportDBDisconnect() noexcept
{
    try {
        return LibraryDBDisconnect();
    } catch (...) {
        return 0;
    }
}
