#include "TSingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// A program path of its own per test, so parallel runs never meet on one socket.
QString ProgramPath(const QString &AFolder)
{
    const QString name = QString("schedule-%1-%2").arg(QCoreApplication::applicationPid()).arg(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    return QDir::cleanPath(AFolder + "/" + name);
}

// Runs the event loop until ADone or the deadline.
bool WaitFor(const std::function<bool()> &ADone, int AMs = 5000)
{
    QDeadlineTimer deadline(AMs);
    while (!ADone() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ADone();
}

} // namespace

TEST(TSingleInstanceTest, ASecondStartOfTheSameProgramBringsTheFirstForwardAndEnds)
{
    const QString path = ProgramPath("/opt/velmora/bin");
    TSingleInstance first(path);
    ASSERT_TRUE(first.Claim());
    EXPECT_TRUE(first.Listening());
    int forward = 0;
    first.OnBringForward = [&] { ++forward; };

    TSingleInstance second(path);
    EXPECT_FALSE(second.Claim());
    EXPECT_FALSE(second.Listening());
    EXPECT_TRUE(WaitFor([&] { return forward == 1; }));

    // The same file name in another folder ends too, but the first copy stays where it is.
    TSingleInstance elsewhere(ProgramPath("/home/clerk/copy"));
    EXPECT_EQ(elsewhere.ServerName(), first.ServerName());
    EXPECT_FALSE(elsewhere.Claim());
    WaitFor([] { return false; }, 300);   // time for a wrong answer to arrive
    EXPECT_EQ(forward, 1);

    // The path is compared without regard to case.
    TSingleInstance upper(path.toUpper());
    EXPECT_FALSE(upper.Claim());
    EXPECT_TRUE(WaitFor([&] { return forward == 2; }));

    // Once the first copy stops listening, the next start is the only copy.
    first.StopListening();
    TSingleInstance next(path);
    EXPECT_TRUE(next.Claim());
}

#ifdef Q_OS_UNIX
TEST(TSingleInstanceTest, ASocketLeftByACrashedCopyIsTakenOver)
{
    const QString path = ProgramPath("/opt/velmora/bin");
    const QString name = TSingleInstance::ServerNameFor(path);
    // A bound socket file that nobody listens on, as a killed copy leaves it.
    const QByteArray file = QFile::encodeName(QDir::tempPath() + "/" + name);
    QFile::remove(QString::fromLocal8Bit(file));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(file.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, file.constData(), size_t(file.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(file)));

    TSingleInstance restarted(path);
    EXPECT_TRUE(restarted.Claim());
    EXPECT_TRUE(restarted.Listening());
    int forward = 0;
    restarted.OnBringForward = [&] { ++forward; };
    TSingleInstance second(path);
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(WaitFor([&] { return forward == 1; }));

    // Only this account reaches the socket, and it goes with the copy that listened.
    struct stat info{};
    ASSERT_EQ(::stat(file.constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0077, 0u);
    restarted.StopListening();
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(file)));
}
#endif
