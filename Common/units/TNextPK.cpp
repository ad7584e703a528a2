#include "TNextPK.h"

#include "DbError.h"
#include "Procedures.h"

TNextPK::TNextPK(const QString &AStoredProcName)
    : FConnection(std::make_unique<TSQLConnection>(dgMain)),
      FProc(std::make_unique<TSQLStoredProc>(*FConnection, "dbo." + AStoredProcName))
{
    RegisterDatabaseProcedures();
    FProc->Params().Add("@RETURN_VALUE", ftInteger, ptResult);
}

TNextPK::~TNextPK()
{
    FProc.reset();
    FConnection.reset();
}

int TNextPK::GetNextPrimaryKey()
{
    FConnection->Open();
    try {
        FProc->ExecProc();
    } catch (...) {
        FConnection->Close();
        throw;
    }
    FConnection->Close();
    const int key = FProc->ParamByName("@RETURN_VALUE").AsInteger();
    if (key <= 0) throw EDatabaseError(QString("%1 returned no key").arg(FProc->StoredProcName()));
    return key;
}

int TNextPK::Fetch(const char *procedure)
{
    TNextPK next(QString::fromLatin1(procedure));
    return next.GetNextPrimaryKey();
}
