#pragma once
// The report explorer's own main data module: start-up (command line or machine key, at most three connection
// attempts, sign-in against the report right), the one connection of the program, the rights record, the report
// template store's keys, the billing period start and the report log.
//
//   kestaview::TdmMain dm(nullptr, arguments);   // the whole start-up runs here
//   if (!dm.Connected() || dm.Terminated()) return 0;
//
// A parent program hands the connection values over in the environment (G8); -u -p -d -h typed by a person
// are read as well, and -i names the suite's settings file as for every program.

#include "ClientDataSet.h"
#include "KestaSecurity.h"
#include "SQLConnection.h"
#include "TDateTime.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace kestaview {

// The four connection values and how they were read.
struct TConnectionValues
{
    QString UserName, Password, Database, Host;
};

// The command line's values (after those a parent program put in the environment); -x and other unknown
// arguments are skipped alone.
TConnectionValues ReadCommandLine(const QStringList &AArguments);
// Whether the values are enough to connect: a database always; for a server engine a host and a user too.
bool ConnectionValuesComplete(const TConnectionValues &AValues);
// The machine key "Software\Tolvar\DBParams" (its password stored as AES text), else the suite's machine
// settings (group DB, or the -i settings file).
TConnectionValues MachineConnectionValues();

class TdmMain : public QObject
{
    Q_OBJECT
public:
    // Runs the start-up with the arguments (the program itself not among them).
    TdmMain(QObject *AOwner, const QStringList &AArguments);
    ~TdmMain() override;

    TSQLConnection *dbADO() const { return FdbADO.get(); }
    bool Connected() const { return FdbADO && FdbADO->Connected(); }
    // Start-up ended the program: no connection, or no user with the report right.
    bool Terminated() const { return FTerminated; }

    TKestaSecurityControl MySecurity{};
    TClientDataSet cdsSystemUsers;
    TClientDataSet cdsSystem;
    TClientDataSet cdsModuleConfig;

    int NextFolderPK();
    int NextItemPK();
    // PERIODSTART of the practice row, read afresh; -1 when NULL.
    TDateTime PeriodStart();
    QString InitialCatalog() const { return FDatabaseName; }
    static bool CanShowDB();
    static QString GetDBParamFromRegistry(const QString &AParamName);
    QString GetBillingProviderList(int ABillingProviderPK);

    bool DebugLoggingOn() const { return FDebug; }
    bool ResetLog() const { return FResetLog; }
    QString MyDocumentsDir() const { return FMyDocuments; }
    QString DatabaseName() const { return FDatabaseName; }
    QString HostName() const { return FHostName; }
    int UserID() const { return FUserID; }

    // ---- the start-up's steps, for the program block and the tests
    QString AttemptUserLogIn();
    QString GetTrustDomain();
    void ReadModuleConfig();
    void ResetReportLog();

private:
    void DataModuleCreate(const QStringList &AArguments);
    void Connect(const TConnectionValues &AValues);
    void SignIn();
    void LoadRights();

    std::unique_ptr<TSQLConnection> FdbADO;
    QString FMyDocuments, FDatabaseName, FHostName, sDBUserName, sDBPassword;
    bool FDebug = false, FResetLog = false, FTerminated = false;
    int FUserID = 0;
};

// The program's data module while it runs.
extern TdmMain *dmMain;

// The report log: "<documents>/Rpt_<user>.log".
QString ReportLogFileName();
// Appends "<short date> <long time>: <text>" when logging is switched on. False when the file could not be
// written; true when logging is off.
bool WriteReportLog(const QString &AText);

} // namespace kestaview
