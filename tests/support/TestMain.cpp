// Test programs run headless: Qt's offscreen platform unless a display is asked for.
#include "TApplication.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}

// Font configuration keeps caches for the life of the process; they are not ours to free.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }
