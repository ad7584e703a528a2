#include "TdmCaremon.h"

#include "CommonRoutines.h"
#include "TdmMain.h"

TdmCaremon *dmCaremon = nullptr;

TdmCaremon::TdmCaremon(TdmMain &AMain, QObject *AOwner) : QObject(AOwner), FMain(AMain)
{
    if (!dmCaremon) dmCaremon = this;
    DataModuleCreate();
}

TdmCaremon::~TdmCaremon()
{
    if (dmCaremon == this) dmCaremon = nullptr;
}

void TdmCaremon::DataModuleCreate()
{
    if (FMain.SignInWithGateRight(&TdmCaremon::GateRight)) FMain.SetUserName(CurrentUserName);
}
