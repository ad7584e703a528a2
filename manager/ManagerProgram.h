#pragma once
// The administration program's start and stop: the main data module (connection), the program's data module
// (sign-in), then the main window and the message loop.
//
//   TManagerProgram program;
//   if (program.Start(arguments)) result = program.Run();

#include <QStringList>
#include <memory>

class TdmMain;
class TdmManager;
class TfmManagerMain;

class TManagerProgram
{
public:
    TManagerProgram();
    ~TManagerProgram();   // the main window goes first, then the data modules

    // Everything before the message loop; false when the program must end: no connection, or no user signed in
    // with the program's right.
    bool Start(const QStringList &AArguments);
    // Shows the main window and runs the message loop; its exit code.
    int Run();

    TfmManagerMain *MainWindow() const { return FMainWindow.get(); }
    TdmMain *Main() const { return FMain.get(); }

private:
    std::unique_ptr<TdmMain> FMain;
    std::unique_ptr<TdmManager> FManager;
    std::unique_ptr<TfmManagerMain> FMainWindow;
};

// The whole program block: start, run, and close the log whatever happened. AArguments without the program.
int RunManagerProgram(const QStringList &AArguments);
