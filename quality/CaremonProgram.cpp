#include "CaremonProgram.h"

#include "CommonRoutines.h"
#include "TdmCaremon.h"
#include "TdmMain.h"
#include "TfmCaremonMain.h"

#include <QApplication>

TCaremonProgram::TCaremonProgram() = default;

TCaremonProgram::~TCaremonProgram()
{
    FMainWindow.reset();
    FCaremon.reset();
    FMain.reset();
}

bool TCaremonProgram::Start(const QStringList &AArguments)
{
    SetApplicationName("Caremon");
    QApplication::setApplicationName("Caremon");
    FMain = std::make_unique<TdmMain>(nullptr, AArguments);
    if (FMain->Terminated()) return false;
    FCaremon = std::make_unique<TdmCaremon>(*FMain);
    if (FMain->Terminated()) return false;
    FMainWindow = std::make_unique<TfmCaremonMain>();
    FMainWindow->SetProgramArguments(AArguments);
    return true;
}

int TCaremonProgram::Run()
{
    FMainWindow->show();
    return QApplication::exec();
}

int RunCaremonProgram(const QStringList &AArguments)
{
    return RunProgramBlock([&] {
        TCaremonProgram program;
        return program.Start(AArguments) ? program.Run() : 0;
    });
}
