#pragma once
// The main data module of every program (the report explorer apart) and of the report libraries.
//
// Program mode, created first by the program block:
//   TdmMain main;                        // reads the command line and machine settings, connects (at most
//   if (main.Terminated()) return 1;     // three attempts, the login dialog between them), starts the keep-alive
//   TdmBilling billing(main);            // the program's own sign-in (TdmBilling.h)
//
// Once connected, the process's connection profile (platform/db) holds the values it connected with, so every
// connection the program opens (data classes included) reaches the same database; MainConnection is dbMain().
//
// Library mode: a report library's DBConnect export calls ExportDBConnect, which creates the module with the
// caller's parameter lines and a copy of its rights record; DBDisconnect frees it.

#include "ClientDataSet.h"
#include "ConnectionProfile.h"
#include "SQLConnection.h"
#include "TDataServices.h"
#include "TDateTime.h"
#include "TSecurityControl.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDictionaryItem
{
public:
    TDictionaryItem(int ADictionaryType, const QString &ASpellingFile, const QString &AGrammerFile)
        : DictionaryType(ADictionaryType), SpellingFile(ASpellingFile), GrammerFile(AGrammerFile)
    {
    }
    int DictionaryType;
    QString SpellingFile;
    QString GrammerFile;   // empty when the dictionary has no grammar file
};

class TDictionaryList
{
public:
    int Count() const { return int(FItems.size()); }
    void Add(int ADictionaryType, const QString &ASpellingFile, const QString &AGrammerFile);
    void Clear() { FItems.clear(); }
    int GetDictionaryType(int AIndex) const { return FItems.at(AIndex)->DictionaryType; }
    QString GetSpellingFile(int AIndex) const { return FItems.at(AIndex)->SpellingFile; }
    QString GetGrammerFile(int AIndex) const { return FItems.at(AIndex)->GrammerFile; }

private:
    std::vector<std::unique_ptr<TDictionaryItem>> FItems;
};

// The switches of the command line: pairs of a switch and its value (-u user, -p password, -d database,
// -h host, -i settings file). A later switch overwrites an earlier one; a switch last on the line gets empty text.
struct TCommandLine
{
    QString UserName, Password, Database, Host;
    QString SettingsFile;
    bool HasSettingsFile = false;
};
// AArguments without the program itself. Connection values a parent program put in the environment
// (ProgramLauncher.h) come first; switches on the command line replace them.
TCommandLine ParseCommandLine(const QStringList &AArguments);

// The connection profile of the main database from a parameter set of TDBParamsFactory (the lines TdmMain
// connects with and DBConnect receives); the engine is the machine settings' "Engine" of the group DB. Throws
// EDatabaseError for an engine name that is not known.
TConnectionProfile ProfileFromConnectionParams(const QStringList &AParams);

class TdmMain : public QObject
{
    Q_OBJECT
public:
    // Program mode, with the process's command line.
    explicit TdmMain(QObject *AOwner = nullptr);
    // Library mode when ADll: nothing is read or connected here (see LibraryDBConnect).
    TdmMain(QObject *AOwner, bool ADll);
    // Program mode with the given arguments (the program itself not among them).
    TdmMain(QObject *AOwner, const QStringList &AArguments);
    ~TdmMain() override;

    // ---- components
    TSQLConnection *dbMain() const { return FdbMain.get(); }   // null before the first connection attempt
    TClientDataSet cdsSystem;                // PRACTICE_SYSTEM
    TClientDataSet cdsDept;                  // DEPTCOUNT of the department :PK
    TClientDataSet cdsSystemUsers;           // the user row :USERNAME, for the rights record
    TClientDataSet cdsDictionary;            // DICTIONARY
    TClientDataSet cdsBillingProviderList;   // a billing provider :PK and its sub-providers
    TClientDataSet cdsPreferencesINI;        // UserID, PreferencesINI of the user :USERNAME
    TKeepAlive Timer1;

    TSecurityControl MySecurity{};
    TDictionaryList DictionaryList;

    // ---- state
    bool Dll() const { return FDll; }
    // The program must end: no connection, or a sign-in that failed. The program block checks it.
    bool Terminated() const { return FTerminated; }
    void Terminate() { FTerminated = true; }

    bool DomainTrusted() const { return FDomainTrusted; }
    int UserID() const { return FUserID; }
    QString DatabaseName() const { return FDatabaseName; }
    QString HostName() const { return FHostName; }
    QString DBUserName() const { return FDBUserName; }
    QString DBPassword() const { return FDBPassword; }
    QString UserName() const { return FUserName; }
    void SetUserName(const QString &AValue) { FUserName = AValue; }
    // PERIODSTART of the practice row; -1 when it is NULL.
    TDateTime PeriodStart();
    // Day 1 of the month before PERIODSTART; -1 when it is NULL.
    TDateTime LastPeriodStart();

    // ---- sign-in
    // The name of the user to sign in: the machine's automatic default user, else the one the login dialog
    // accepted; empty when the dialog was cancelled.
    QString AttemptUserLogIn();
    // Loads MySecurity, UserID and the preferences folder for CurrentUserName. Always true.
    bool LoadUserSecurity();
    // The level of the program's gate right in a rights record (BillingModule, ManagementModule ...).
    using TGateRight = std::function<int(const TSecurityControl &)>;
    // The sign-in of a program with one gate right: the trusted domain's account without a dialog, else at most
    // three attempts (AttemptUserLogIn), a refusal shown after each one without the right. A cancelled attempt
    // (unless ACancelEnds is false: it then counts as one refusal) or three refusals terminate the module; true
    // when the signed-in user holds the right.
    bool SignInWithGateRight(const TGateRight &AGate, bool ACancelEnds = true);
    // The program's default department (DefaultDepartment): the setting "Billing"/"DefaultDepartment" while that
    // department exists, else the department look-up's choice, stored back. Without one the main connection
    // closes and the module terminates; false then.
    bool ChooseDefaultDepartment();
    // Switch or Substitute User: the named user becomes the signed-in one when holding the gate right (rights
    // record read again); otherwise the refusal is shown, the previous user stays and the answer is false.
    bool SwitchUser(const QString &AUserName, const TGateRight &AGate);

    // ---- services
    bool DeptExists(int ADepartmentPK);
    // The keys of the billing provider and its sub-providers, joined with ",".
    QString GetBillingProviderList(int ABillingProviderPK);
    QString GetPreferencesINI(const QString &AUserName);
    void SetPreferencesINI(const QString &AUserName, const QString &AValue);
    // Writes each DICTIONARY row's files into the temporary folder and lists them in DictionaryList.
    void GetDictionaries();
    void UpdateQuantityOnHand(int ACodeSetPK, int AQuantityUsed);

private:
    friend int LibraryDBConnect(const QString &, const TSecurityControl *);
    TdmMain(QObject *AOwner, const QStringList &AArguments, bool ADll);
    void Release();
    void CreateComponents();
    void DataModuleCreate(const QStringList &AArguments);
    void SetConnectionParams(QString &AHostName, QString &ADatabaseName, QString &AUserName, QString &APassword);
    void ConnectWith(const TConnectionProfile &AProfile);
    QString GetTrustDomain();
    void OpenPracticeRow();

    std::unique_ptr<TSQLConnection> FdbMain;
    int FUserID = 0;
    QString FUserName;
    bool FDll = false;
    QString FDatabaseName, FHostName, FDBUserName, FDBPassword;
    bool FDomainTrusted = false;
    bool FTerminated = false;
};

// The program's main data module (the first one created); in a report library the one DBConnect created.
extern TdmMain *dmMain;

// The frame of every program block: runs it, shows an error that escaped it (the result is then 1), and closes
// the log whatever happened.
int RunProgramBlock(const std::function<int()> &ABlock);

// Appends "<date> <time>: <text>" to the start-up log, "<application>_<user>.log" in the documents folder.
void WriteStartupLog(const QString &AText);
QString StartupLogFileName();

// ---- library mode

// Creates the library's data module and connects it with the caller's parameter lines (CR LF between them), then
// copies the caller's rights record (all zero when absent). 1 when connected; a connection error is thrown.
int LibraryDBConnect(const QString &AParams, const TSecurityControl *ASecurity);
// Frees the library's data module. 1.
int LibraryDBDisconnect();
// What the report libraries' DBConnect and DBDisconnect exports call: no exception leaves them, a connection
// error is shown and gives 0.
int ExportDBConnect(const char16_t *AParams, const void *ASecurity) noexcept;
int ExportDBDisconnect() noexcept;
