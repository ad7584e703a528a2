#include "ManagerProgram.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "TdmMain.h"
#include "TdmManager.h"
#include "TfmManagerMain.h"

#include <QApplication>

TManagerProgram::TManagerProgram() = default;

TManagerProgram::~TManagerProgram()
{
    FMainWindow.reset();
    FManager.reset();
    FMain.reset();
}

bool TManagerProgram::Start(const QStringList &AArguments)
{
    // "-t" (test mode) is accepted and changes nothing: the command line reader passes over it.
    SetApplicationName("Management");
    QApplication::setApplicationName("Management Module");
    FMain = std::make_unique<TdmMain>(nullptr, AArguments);
    if (FMain->Terminated()) return false;
    FManager = std::make_unique<TdmManager>(*FMain);
    if (FMain->Terminated() || FMain->MySecurity.ManagementModule <= 0) return false;
    FMainWindow = std::make_unique<TfmManagerMain>();
    return true;
}

int TManagerProgram::Run()
{
    FMainWindow->show();
    return QApplication::exec();
}

int RunManagerProgram(const QStringList &AArguments)
{
    return RunProgramBlock([&] {
        TManagerProgram program;
        return program.Start(AArguments) ? program.Run() : 0;
    });
}
