#include "ChargeSheetProgram.h"

#include "CommonRoutines.h"
#include "ReportScriptFunctions.h"
#include "TSecurityControl.h"
#include "TdmChargeSheet.h"
#include "TdmMain.h"
#include "TfmChargeSheetMain.h"

#include <QApplication>

TChargeSheetProgram::TChargeSheetProgram() = default;

TChargeSheetProgram::~TChargeSheetProgram()
{
    FMainWindow.reset();
    FChargeSheet.reset();
    FMain.reset();
}

bool TChargeSheetProgram::Start(const QStringList &AArguments)
{
    SetApplicationName("ChargeSheet");
    QApplication::setApplicationName("Charge Sheet");
    FMain = std::make_unique<TdmMain>(nullptr, AArguments);
    if (FMain->Terminated()) return false;
    FChargeSheet = std::make_unique<TdmChargeSheet>(*FMain);
    if (FMain->Terminated() || FMain->MySecurity.Wardtally <= 0) return false;
    // Preference cards print from templates that call the same script functions as the report explorer.
    RegisterReportScriptFunctions();
    FMainWindow = std::make_unique<TfmChargeSheetMain>();
    return true;
}

int TChargeSheetProgram::Run()
{
    FMainWindow->show();
    return QApplication::exec();
}

int RunChargeSheetProgram(const QStringList &AArguments)
{
    return RunProgramBlock([&] {
        TChargeSheetProgram program;
        return program.Start(AArguments) ? program.Run() : 0;
    });
}
