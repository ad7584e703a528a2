#include "TdmChargeSheet.h"

#include "TSecurityControl.h"
#include "TdmMain.h"

TdmChargeSheet *dmChargeSheet = nullptr;
bool ScannerAvailable = false;

TdmChargeSheet::TdmChargeSheet(TdmMain &AMain, QObject *AOwner) : QObject(AOwner), FMain(AMain)
{
    if (!dmChargeSheet) dmChargeSheet = this;
    DataModuleCreate();
}

TdmChargeSheet::~TdmChargeSheet()
{
    if (dmChargeSheet == this) dmChargeSheet = nullptr;
}

void TdmChargeSheet::DataModuleCreate()
{
    // A member of the trusted domain is known by its account: no dialog and no department step.
    if (FMain.DomainTrusted()) FMain.LoadUserSecurity();
    if (FMain.MySecurity.Wardtally > 0) return;
    // A cancelled login is one refused attempt of three; a user who never holds the right ends the program here,
    // before the department is asked.
    if (!FMain.SignInWithGateRight([](const TSecurityControl &s) { return int(s.Wardtally); }, false)) return;
    FMain.ChooseDefaultDepartment();
}
