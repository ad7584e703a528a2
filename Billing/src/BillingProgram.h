#pragma once
// The billing program's start and stop: the main window first, then the main data module (connection), then
// the billing data module (sign-in, default department), then the message loop.
//
//   TBillingProgram program;
//   if (program.Start(arguments)) result = program.Run();

#include <QStringList>
#include <memory>

class TdmBilling;
class TdmMain;
class TfmBillingMain;

class TBillingProgram
{
public:
    TBillingProgram();
    ~TBillingProgram();   // the main window goes first, then the data modules

    // Everything before the message loop; false when the program must end without running: no connection, or
    // no user signed in with the billing right and a department.
    bool Start(const QStringList &AArguments);
    // Shows the main window and runs the message loop; its exit code.
    int Run();

    TfmBillingMain *MainWindow() const { return FMainWindow.get(); }
    TdmMain *Main() const { return FMain.get(); }

private:
    std::unique_ptr<TdmMain> FMain;
    std::unique_ptr<TdmBilling> FBilling;
    std::unique_ptr<TfmBillingMain> FMainWindow;
};

// The whole program block: start, run, and close the log whatever happened. AArguments without the program.
int RunBillingProgram(const QStringList &AArguments);
