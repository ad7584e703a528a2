#pragma once
// The report explorer's program block: its own main data module (connection and sign-in), the previewers, then
// the main window and the message loop.
//
//   TKestaviewProgram program;
//   if (program.Start(arguments)) result = program.Run();

#include <QStringList>
#include <memory>

class TfmReportsMain;
namespace kestaview {
class TdmMain;
}

class TKestaviewProgram
{
public:
    TKestaviewProgram();
    ~TKestaviewProgram();   // the window first, then the previewers and the data module

    // Everything before the message loop; false when the program must end (no connection, no user with the
    // report right).
    bool Start(const QStringList &AArguments);
    int Run();

    TfmReportsMain *MainWindow() const { return FMainWindow.get(); }
    kestaview::TdmMain *Main() const { return FMain.get(); }

private:
    std::unique_ptr<kestaview::TdmMain> FMain;
    std::unique_ptr<TfmReportsMain> FMainWindow;
    bool FPreviewers = false;
};

int RunKestaviewProgram(const QStringList &AArguments);
