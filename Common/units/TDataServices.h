#pragma once
// How the programs reach their databases: the connection factory of the data classes (TDataServices), the
// program's main connection (MainConnection) and its keep-alive check.
//
// A connection definition names a database group: "VELDACORE" and "VEILDACORE" the main database,
// "VelmoraPatientData" the chart's patient-data database. Every connection of a group uses the process's
// connection profile of that group (platform/db ConnectionProfile.h); the credentials a caller passes are not
// used. While a connection of the group holds a transaction on this thread, GetConnection hands out that
// connection, so a data class saves inside the window's transaction.

#include "ClientDataSet.h"
#include "SQLConnection.h"
#include "SQLQuery.h"

#include <QObject>
#include <QTimer>
#include <memory>

class TDataServices
{
public:
    // An unopened connection of the definition's database (or the open transaction's, see above).
    static std::unique_ptr<TSQLConnection> GetConnection(const QString &ADatabaseName, const QString &AUserName = QString(),
                                                         const QString &APassword = QString(),
                                                         const QString &ADatabase = QString(),
                                                         const QString &AHost = QString());
    static std::unique_ptr<TSQLQuery> GetQuery(TSQLConnection &AConnection);
    static std::unique_ptr<TClientDataSet> GetClientDataSet(TSQLConnection &AConnection);
    // The database group a definition name reaches; throws for a name that is none of the above.
    static TDatabaseGroup GroupOf(const QString &ADatabaseName);
};

// The main data module's connection, set once it is connected (start-up); null before.
extern TSQLConnection *MainConnection;

// Runs "SELECT 1" on MainConnection: true when that works. Otherwise closes the connection and opens it again
// (an error of the reopening reaches the caller) and returns false.
bool CheckConnection();

// The keep-alive: every second CheckConnection, from start until stopped (start-up switches it on in program mode
// unless a debugger is attached). A lost connection never ends the program: when the database cannot be reached
// again the user is told once (LostConnectionText), what is on screen stays, and the next database action
// connects again or says why it cannot; the checks go on quietly and find the database when it is back.
class TKeepAlive : public QObject
{
    Q_OBJECT
public:
    explicit TKeepAlive(QObject *parent = nullptr);
    void Start();
    void Stop();
    bool Active() const { return FTimer.isActive(); }
    // One check, as the timer runs it. Throws nothing.
    void Tick();
    // The connection was lost and has not been found again since.
    bool Lost() const { return FLost; }

private:
    QTimer FTimer;
    bool FChecking = false;   // a check is running (its message box runs the event loop)
    bool FLost = false;
};

// "The connection to the database was lost: %1 ..." (the reason), what the keep-alive shows.
extern const char *const LostConnectionText;
