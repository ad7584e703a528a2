#pragma once
// The quality program's start and stop: the main data module (connection), the quality data module (sign-in with
// the case-manager-data right), then the main window and the message loop.
//
//   TCaremonProgram program;
//   if (program.Start(arguments)) result = program.Run();

#include <QStringList>
#include <memory>

class TdmCaremon;
class TdmMain;
class TfmCaremonMain;

class TCaremonProgram
{
public:
    TCaremonProgram();
    ~TCaremonProgram();   // the main window goes first, then the data modules

    // Everything before the message loop; false when the program must end: no connection, or no user signed in
    // with the program's right.
    bool Start(const QStringList &AArguments);
    int Run();

    TfmCaremonMain *MainWindow() const { return FMainWindow.get(); }
    TdmMain *Main() const { return FMain.get(); }

private:
    std::unique_ptr<TdmMain> FMain;
    std::unique_ptr<TdmCaremon> FCaremon;
    std::unique_ptr<TfmCaremonMain> FMainWindow;
};

// The whole program block: start, run, and close the log whatever happened. AArguments without the program.
int RunCaremonProgram(const QStringList &AArguments);
