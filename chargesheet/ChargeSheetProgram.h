#pragma once
// The charge sheet's start and stop: the main data module (connection), the charge sheet's data module (sign-in,
// default department), then the main window and the message loop. There is no single-instance guard.
//
//   TChargeSheetProgram program;
//   if (program.Start(arguments)) result = program.Run();

#include <QStringList>
#include <memory>

class TdmChargeSheet;
class TdmMain;
class TfmChargeSheetMain;

class TChargeSheetProgram
{
public:
    TChargeSheetProgram();
    ~TChargeSheetProgram();   // the main window goes first, then the data modules

    // Everything before the message loop; false when the program must end: no connection, no user signed in with
    // the program's right, or no default department.
    bool Start(const QStringList &AArguments);
    int Run();

    TfmChargeSheetMain *MainWindow() const { return FMainWindow.get(); }
    TdmMain *Main() const { return FMain.get(); }

private:
    std::unique_ptr<TdmMain> FMain;
    std::unique_ptr<TdmChargeSheet> FChargeSheet;
    std::unique_ptr<TfmChargeSheetMain> FMainWindow;
};

// The whole program block: start, run, and close the log whatever happened. AArguments without the program.
int RunChargeSheetProgram(const QStringList &AArguments);
