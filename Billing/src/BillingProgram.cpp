#include "BillingProgram.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "RegistrationWindows.h"
#include "ReportScriptFunctions.h"
#include "TdmBilling.h"
#include "TdmMain.h"
#include "TfmBillingMain.h"

#include <QApplication>

TBillingProgram::TBillingProgram() = default;
TBillingProgram::~TBillingProgram() = default;

bool TBillingProgram::Start(const QStringList &AArguments)
{
    SetApplicationName("Billing");
    QApplication::setApplicationName("Billing Module");
    InstallBillingRegistrationWindows();
    // The main window exists before anyone signs in, so the font size it reads is the one stored outside any
    // user's preferences folder.
    FMainWindow = std::make_unique<TfmBillingMain>();
    FMainWindow->SetProgramArguments(AArguments);
    FMain = std::make_unique<TdmMain>(nullptr, AArguments);
    if (FMain->Terminated()) return false;
    FBilling = std::make_unique<TdmBilling>(*FMain);
    if (FMain->Terminated() || FMain->MySecurity.BillingModule <= 0) return false;
    // The claim forms and itemized bills this program prints call the same script functions as the report explorer.
    RegisterReportScriptFunctions();
    return true;
}

int TBillingProgram::Run()
{
    FMainWindow->show();
    return QApplication::exec();
}

int RunBillingProgram(const QStringList &AArguments)
{
    return RunProgramBlock([&] {
        TBillingProgram program;
        return program.Start(AArguments) ? program.Run() : 0;
    });
}
