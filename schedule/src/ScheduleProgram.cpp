#include "ScheduleProgram.h"

#include "CommonRoutines.h"
#include "PlatformFacts.h"
#include "ReportScriptFunctions.h"
#include "ScheduleWindows.h"
#include "TSingleInstance.h"
#include "TdmMain.h"
#include "TdmSchedule.h"
#include "TfmSchedulerMain.h"

#include <QApplication>

TScheduleProgram::TScheduleProgram() = default;

TScheduleProgram::~TScheduleProgram()
{
    FMainWindow.reset();
    FSchedule.reset();
    FMain.reset();
    FInstance.reset();
}

bool TScheduleProgram::Start(const QStringList &AArguments)
{
    SetApplicationName("Schedule");
    QApplication::setApplicationName("Scheduler");
    FInstance = std::make_unique<TSingleInstance>(QCoreApplication::applicationFilePath());
    if (!FInstance->Claim()) return false;
    FMain = std::make_unique<TdmMain>(nullptr, AArguments);
    if (FMain->Terminated()) return false;
    FSchedule = std::make_unique<TdmSchedule>(*FMain);
    if (FMain->Terminated() || FMain->MySecurity.Scheduler <= 0) return false;
    // The schedule printouts call the same script functions as the report explorer.
    RegisterReportScriptFunctions();
    InstallScheduleWindows();
    FMainWindow = std::make_unique<TfmSchedulerMain>();
    FMainWindow->SetProgramArguments(AArguments);
    // With a debugger attached the running copy does not come forward.
    if (DebuggerPresent()) FInstance->StopListening();
    else FInstance->OnBringForward = [this] { FMainWindow->BringForward(); };
    return true;
}

int TScheduleProgram::Run()
{
    FMainWindow->show();
    return QApplication::exec();
}

int RunScheduleProgram(const QStringList &AArguments)
{
    return RunProgramBlock([&] {
        TScheduleProgram program;
        return program.Start(AArguments) ? program.Run() : 0;
    });
}
