#pragma once
// The application object of every program and test program: QApplication whose event delivery shows an
// exception that escaped a handler (ShowException, Guard.h) instead of ending the program. A program's main
// needs nothing else:
//
//   int main(int argc, char **argv)
//   {
//       TApplication app(argc, argv);
//       return RunMyProgram(QApplication::arguments().mid(1));
//   }

#include <QApplication>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

// Reading the font configuration, listing the installed fonts and finding the application font's stand-ins are
// the largest single steps of a start, and the first text measured waits for them. Begun before the application
// object is made, they run beside the display's, the database's and the window's set-up. The font database is
// locked while it fills, so a text measured early waits for it as it would have waited for its own reading.
class TFontPreload
{
public:
    TFontPreload();
    ~TFontPreload();
    TFontPreload(const TFontPreload &) = delete;
    TFontPreload &operator=(const TFontPreload &) = delete;

protected:
    void ApplicationReady();   // Qt's font database may be filled from now on
    void Finish();             // waits for the reading; before the application object goes

private:
    void Run();
    void StartAwayFromThisCore();
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FReady = false, FCancelled = false;
    std::thread FThread;
#ifdef Q_OS_LINUX
    cpu_set_t FAllowed{};
    bool FMoved = false;
#endif
};

class TApplication : private TFontPreload, public QApplication
{
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;
    bool notify(QObject *AReceiver, QEvent *AEvent) override;
    // Until the fonts are read nothing may change the process's environment: the reading reads it, and test
    // programs change it for every test.
    void WaitForFonts() { Finish(); }
};
