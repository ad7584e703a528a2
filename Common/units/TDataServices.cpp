#include "TDataServices.h"

#include "DbError.h"
#include "Dialogs.h"
#include "Guard.h"
#include "Procedures.h"

TSQLConnection *MainConnection = nullptr;

TDatabaseGroup TDataServices::GroupOf(const QString &ADatabaseName)
{
    if (ADatabaseName == "VELDACORE" || ADatabaseName == "VEILDACORE") return dgMain;
    if (ADatabaseName == "VelmoraPatientData") return dgPatientData;
    throw EDatabaseError(QString("Unknown connection definition '%1'").arg(ADatabaseName));
}

std::unique_ptr<TSQLConnection> TDataServices::GetConnection(const QString &ADatabaseName, const QString &, const QString &,
                                                             const QString &, const QString &)
{
    RegisterDatabaseProcedures();   // the data classes' procedures must be there before their first call
    return TSQLConnection::ForGroup(GroupOf(ADatabaseName));
}

std::unique_ptr<TSQLQuery> TDataServices::GetQuery(TSQLConnection &AConnection)
{
    return std::make_unique<TSQLQuery>(AConnection);
}

std::unique_ptr<TClientDataSet> TDataServices::GetClientDataSet(TSQLConnection &AConnection)
{
    return std::make_unique<TClientDataSet>(&AConnection);
}

bool CheckConnection()
{
    if (!MainConnection) return false;
    try {
        MainConnection->Ping();
        return true;
    } catch (const EDatabaseError &) {
    }
    MainConnection->Close();
    MainConnection->Open();
    return false;
}

const char *const LostConnectionText =
    "The connection to the database was lost: %1\n\n"
    "What you have typed stays on screen. Your next action that uses the database (a save, a search) connects "
    "again, or tells you why it cannot.";

TKeepAlive::TKeepAlive(QObject *parent) : QObject(parent)
{
    FTimer.setInterval(1000);
    connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

void TKeepAlive::Start() { FTimer.start(); }
void TKeepAlive::Stop() { FTimer.stop(); }

void TKeepAlive::Tick()
{
    if (FChecking) return;
    FChecking = true;
    try {
        CheckConnection();
        FLost = false;
    } catch (const std::exception &e) {
        if (!FLost) {
            FLost = true;
            RunGuarded([&] { MessageDlg(QString(LostConnectionText).arg(ExceptionText(e)), mtWarning, mbOK); });
        }
    }
    FChecking = false;
}
