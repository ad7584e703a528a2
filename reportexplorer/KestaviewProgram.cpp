#include "KestaviewProgram.h"

#include "CommonRoutines.h"
#include "KestaviewScripting.h"
#include "TdmKestaview.h"
#include "TdmMain.h"
#include "TfmReportsMain.h"
#include "TfmSpreadSheetPicker.h"
#include "TrbPrintPreview.h"

#include <QApplication>

TKestaviewProgram::TKestaviewProgram() = default;

TKestaviewProgram::~TKestaviewProgram()
{
    FMainWindow.reset();
    if (FPreviewers) RegisterPreviewers(true);
    FMain.reset();
}

bool TKestaviewProgram::Start(const QStringList &AArguments)
{
    SetApplicationName("Reporting");
    QApplication::setApplicationName("Custom Reporter");
    FMain = std::make_unique<kestaview::TdmMain>(nullptr, AArguments);
    if (!FMain->Connected() || FMain->Terminated()) return false;
    InstallKestaviewScripting();
    InstallSpreadsheetHooks();
    RegisterPreviewers();
    FPreviewers = true;
    FMainWindow = std::make_unique<TfmReportsMain>();
    return true;
}

int TKestaviewProgram::Run()
{
    FMainWindow->showMaximized();
    return QApplication::exec();
}

int RunKestaviewProgram(const QStringList &AArguments)
{
    return RunProgramBlock([&] {
        TKestaviewProgram program;
        return program.Start(AArguments) ? program.Run() : 0;
    });
}
