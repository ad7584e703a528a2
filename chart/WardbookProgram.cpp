#include "WardbookProgram.h"

#include "CommonRoutines.h"
#include "TAdmission.h"
#include "TdmMain.h"
#include "TdmWardbook.h"
#include "TfmWardbookMain.h"

#include <QApplication>

TWardbookProgram::TWardbookProgram() = default;

TWardbookProgram::~TWardbookProgram()
{
    FMainWindow.reset();
    FWardbook.reset();
    FMain.reset();
}

bool TWardbookProgram::Start(const QStringList &AArguments)
{
    SetApplicationName("Wardbook");
    QApplication::setApplicationName("Hospital Chart");
    TAdmission::SetEarlierForm(true);
    FMain = std::make_unique<TdmMain>(nullptr, AArguments);
    if (FMain->Terminated()) return false;
    FWardbook = std::make_unique<TdmWardbook>(*FMain);
    if (FMain->Terminated() || FMain->MySecurity.CaseManagerData < 1) return false;
    FMainWindow = std::make_unique<TfmWardbookMain>();
    return true;
}

int TWardbookProgram::Run()
{
    FMainWindow->show();
    return QApplication::exec();
}

int RunWardbookProgram(const QStringList &AArguments)
{
    return RunProgramBlock([&] {
        TWardbookProgram program;
        return program.Start(AArguments) ? program.Run() : 0;
    });
}
