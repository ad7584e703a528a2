// Test programs run headless: Qt's offscreen platform unless a display is asked for.
#include "TApplication.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QThreadPool>
#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {
void Install();
bool KeepSystemLocale = false;   // set by the programs of the locale tests (KeepSystemLocale.cpp)
} // namespace testsupport

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QV4_FORCE_INTERPRETER", "1");   // the script engine's JIT and the sanitizers do not mix
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);   // as the programs: an exception that escapes an event handler is shown
    // Tests compare the text a US workstation shows; the locale tests take the machine's locale and type what
    // its users type.
    if (!testsupport::KeepSystemLocale) QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setOrganizationName("Tolvar");
    testsupport::Install();
#ifdef __SANITIZE_ADDRESS__
    {
        // Font configuration leaks a little while it reads its files, once per process. It reads them here, where
        // the leak checker looks away: matching a leak against a suppression makes the checker read every
        // library's symbols, which costs a test program more than most of its tests.
        __lsan::ScopedDisabler fontFiles;
        QFontDatabase::families();
    }
#endif
    const int result = RUN_ALL_TESTS();
    // The leak check runs here, with every thread at rest, not while the process exits: the checker can crash on a
    // thread that is still ending as it starts. What the program still holds is reachable here as it is then.
    QThreadPool::globalInstance()->waitForDone();
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();
#endif
    return result;
}

// Font configuration keeps caches for the life of the process; they are not ours to free.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }
