#include "TdmWardbook.h"

#include "TdmMain.h"

TdmWardbook::TdmWardbook(TdmMain &AMain, QObject *AOwner) : QObject(AOwner), FMain(AMain) { DataModuleCreate(); }

void TdmWardbook::DataModuleCreate()
{
    FMain.SignInWithGateRight([](const TSecurityControl &s) { return int(s.CaseManagerData); });
}
