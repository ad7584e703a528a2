#include "TNextPK.h"

#include "DbError.h"
#include "Procedures.h"
#include "SQLConnection.h"
#include "StoredProc.h"

#include <memory>

namespace {

// The key service's connection of this thread, and the main profile it was opened with.
struct TKeyConnection
{
    std::unique_ptr<TSQLConnection> Connection;
    quint64 Generation = 0;
};
thread_local TKeyConnection KeyConnection;

// The thread's key connection, open; a new one when there is none or the main profile changed since. AReused
// tells whether it was opened before this call.
TSQLConnection &OpenKeyConnection(bool &AReused)
{
    TKeyConnection &k = KeyConnection;
    const quint64 generation = ConnectionProfileGeneration(dgMain);
    AReused = k.Connection && k.Connection->Connected() && k.Generation == generation;
    if (!AReused) {
        k.Connection.reset();
        auto connection = std::make_unique<TSQLConnection>(dgMain);
        connection->Open();
        k.Connection = std::move(connection);
        k.Generation = generation;
    }
    return *k.Connection;
}

int DrawKey(TSQLConnection &AConnection, const QString &AProcedure)
{
    TSQLStoredProc proc(AConnection, "dbo." + AProcedure);
    proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
    proc.ExecProc();
    return proc.ParamByName("@RETURN_VALUE").AsInteger();
}

} // namespace

TNextPK::TNextPK(const QString &AStoredProcName) : FStoredProcName(AStoredProcName) { RegisterDatabaseProcedures(); }

int TNextPK::GetNextPrimaryKey()
{
    bool reused = false;
    int key = 0;
    try {
        key = DrawKey(OpenKeyConnection(reused), FStoredProcName);
    } catch (const EDatabaseError &) {
        KeyConnection.Connection.reset();
        if (!reused) throw;
        key = DrawKey(OpenKeyConnection(reused), FStoredProcName);
    }
    if (key <= 0) throw EDatabaseError(QString("dbo.%1 returned no key").arg(FStoredProcName));
    return key;
}

int TNextPK::Fetch(const char *procedure)
{
    TNextPK next(QString::fromLatin1(procedure));
    return next.GetNextPrimaryKey();
}
