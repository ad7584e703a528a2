#include "ProgramLauncher.h"
#include "TestSupport.h"

#include <QFile>
#include <QtTest/QTest>
#include <gtest/gtest.h>

TEST(ProgramLauncher, ConnectionSwitchesMoveIntoTheEnvironmentAndTheRestStaysInOrder)
{
    const TProgramLaunch launch = ChildProgramLaunch(
        "/opt/velmora/Kestaview",
        {"-i", "/etc/velmora/demo file.ini", "-u", "clerk", "-p", "s3 cret", "-d", "velmora", "-h", "db1:5432",
         "-x", "-p"});
    EXPECT_EQ(launch.Program, "/opt/velmora/Kestaview");
    EXPECT_EQ(launch.Arguments, QStringList({"-i", "/etc/velmora/demo file.ini", "-x"}));
    const QMap<QString, QString> expected{{"VELMORA_DB_USER", "clerk"},
                                          {"VELMORA_DB_PASSWORD", ""},   // a later -p wins; last on the line, empty
                                          {"VELMORA_DB_DATABASE", "velmora"},
                                          {"VELMORA_DB_HOST", "db1:5432"}};
    EXPECT_EQ(launch.Environment, expected);

    const TProgramLaunch plain = ChildProgramLaunch("/opt/velmora/Stokvar", {});
    EXPECT_TRUE(plain.Arguments.isEmpty());
    EXPECT_TRUE(plain.Environment.isEmpty());
}

TEST(ProgramLauncher, AProgramFileIsNamedThePlatformsWay)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(ProgramFilePath("C:/Velmora", "Stokvar"), "C:\\Velmora\\Stokvar.exe");
#else
    EXPECT_EQ(ProgramFilePath("/opt/velmora", "Stokvar"), "/opt/velmora/Stokvar");
#endif
}

#ifndef Q_OS_WIN
TEST(ProgramLauncher, StartsAProgramWithItsArgumentsWholeAndTheEnvironmentAdded)
{
    const QString out = testsupport::TempDir() + "/out.txt";
    TProgramLaunch launch;
    launch.Program = "/bin/sh";
    launch.Arguments = {"-c", "printf '%s|%s|%s' \"$1\" \"$VELMORA_DB_PASSWORD\" \"$HOME\" > \"$2\"", "sh",
                        "demo file.ini", out};
    launch.Environment.insert(ConnectionPasswordVariable, "s3 cret");
    ASSERT_TRUE(StartProgram(launch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(out).size() > 0; }, 5000));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The caller's own environment comes along.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "demo file.ini|s3 cret|" + qEnvironmentVariable("HOME"));

    launch.Program = testsupport::TempDir() + "/no-such-program";
    EXPECT_FALSE(StartProgram(launch));
}
#endif
