#include "TDataServices.h"

#include "DbError.h"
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
        TSQLQuery q(*MainConnection);
        q.SetSQL("SELECT 1");
        q.Open();
        return true;
    } catch (const EDatabaseError &) {
    }
    MainConnection->Close();
    MainConnection->Open();
    return false;
}

TKeepAlive::TKeepAlive(QObject *parent) : QObject(parent)
{
    FTimer.setInterval(1000);
    connect(&FTimer, &QTimer::timeout, this, [] { CheckConnection(); });
}

void TKeepAlive::Start() { FTimer.start(); }
void TKeepAlive::Stop() { FTimer.stop(); }
