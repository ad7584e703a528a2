#pragma once
// The chart program's start and stop: the main data module (connection), the chart data module (sign-in with
// the gate right CaseManagerData), then the main window once and the message loop.
//
//   TWardbookProgram program;
//   if (program.Start(arguments)) result = program.Run();

#include <QStringList>
#include <memory>

class TdmMain;
class TdmWardbook;
class TfmWardbookMain;

class TWardbookProgram
{
public:
    TWardbookProgram();
    ~TWardbookProgram();   // the main window goes first, then the data modules

    // Everything before the message loop; false when the program must end: no connection, or no user signed in
    // with the chart right.
    bool Start(const QStringList &AArguments);
    int Run();

    TfmWardbookMain *MainWindow() const { return FMainWindow.get(); }
    TdmMain *Main() const { return FMain.get(); }

private:
    std::unique_ptr<TdmMain> FMain;
    std::unique_ptr<TdmWardbook> FWardbook;
    std::unique_ptr<TfmWardbookMain> FMainWindow;
};

// The whole program block: start, run, and close the log whatever happened. AArguments without the program.
int RunWardbookProgram(const QStringList &AArguments);
