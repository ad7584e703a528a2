// Test programs of the layers that must not reach a window: no widget library, a core application only.
#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));   // the text a US workstation shows
    return RUN_ALL_TESTS();
}
