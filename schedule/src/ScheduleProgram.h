#pragma once
// The scheduling program's start and stop: one copy per program file, the main data module (connection), the
// scheduling data module (sign-in), then the main window and the message loop.
//
//   TScheduleProgram program;
//   if (program.Start(arguments)) result = program.Run();

#include <QStringList>
#include <memory>

class TSingleInstance;
class TdmMain;
class TdmSchedule;
class TfmSchedulerMain;

class TScheduleProgram
{
public:
    TScheduleProgram();
    ~TScheduleProgram();   // the main window goes first, then the data modules

    // Everything before the message loop; false when the program must end: another copy runs (it was brought
    // forward), no connection, or no user signed in with the Scheduler right.
    bool Start(const QStringList &AArguments);
    int Run();

    TfmSchedulerMain *MainWindow() const { return FMainWindow.get(); }

private:
    std::unique_ptr<TSingleInstance> FInstance;
    std::unique_ptr<TdmMain> FMain;
    std::unique_ptr<TdmSchedule> FSchedule;
    std::unique_ptr<TfmSchedulerMain> FMainWindow;
};

// The whole program block. AArguments without the program.
int RunScheduleProgram(const QStringList &AArguments);
