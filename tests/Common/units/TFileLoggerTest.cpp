// The log writer: its line format, the 4 MiB rule and the flush at close.

#include "TFileLogger.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QStringList LogLines()
{
    QFile f(TFileLogger::LogFileName());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void WaitForLines(int count)
{
    for (int i = 0; i < 500 && LogLines().size() < count; ++i) QThread::msleep(10);
}

} // namespace

TEST(FileLogger, ALineCarriesTimeIdsTagAndText)
{
    const QRegularExpression re(R"(^\d{4}-[A-Z][a-z]{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[0x[0-9A-F]{8}/0x[0-9A-F]{8}\](.*)$)");
    const std::pair<int, const char *> tags[] = {{1, " FATAL - "}, {2, " ERROR - "}, {3, " WARN  - "}, {4, " INFO  - "}, {5, " DEBUG - "}};
    for (const auto &[level, tag] : tags) {
        const auto m = re.match(TFileLogger::FormatLine(level, "text"));
        ASSERT_TRUE(m.hasMatch()) << level;
        EXPECT_EQ(m.captured(1), QString(tag) + "text");
    }
    EXPECT_TRUE(TFileLogger::LogFileName().endsWith("/Documents/test_common_units.log"));
}

TEST(FileLogger, CloseWritesEverythingQueuedInOrderAndNothingWithoutALogCall)
{
    TFileLogger::CloseLog();   // no logger yet: nothing happens, no file
    EXPECT_FALSE(QFile::exists(TFileLogger::LogFileName()));

    TFileLogger::Info("first");
    WaitForLines(1);           // the thread has written and waits again
    TFileLogger::Warn("second");
    TFileLogger::Error(QStringList{"a", "b", "c"});
    WaitForLines(5);
    QThread::msleep(50);       // written: the thread waits when it is told to finish
    TFileLogger::CloseLog();
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].endsWith(" INFO  - first"));
    EXPECT_TRUE(lines[1].endsWith(" WARN  - second"));
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(lines[i].contains(" DEBUG - ")) << lines[i].toStdString();
    EXPECT_TRUE(lines[5].endsWith(" INFO  - Queue Processor Received Should Finish Event"));

    TFileLogger::Debug("after close");   // a new logger appends to the same file
    TFileLogger::CloseLog();
    EXPECT_TRUE(LogLines()[6].endsWith(" DEBUG - after close"));
}

TEST(FileLogger, AFileOverFourMebibytesIsStartedAfreshAndOneOfExactlyFourIsKept)
{
    for (const qint64 size : {qint64(4194305), qint64(4194304)}) {
        {
            QFile f(TFileLogger::LogFileName());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(size, 'x'));
        }
        TFileLogger::Info("new batch");
        // Read while the thread still runs: the closing line is a batch of its own and starts a file that the
        // appended batch took over 4 MiB afresh.
        const auto written = [&] { return QFile(TFileLogger::LogFileName()).size() != size; };
        for (int i = 0; i < 500 && !written(); ++i) QThread::msleep(10);
        const qint64 after = QFile(TFileLogger::LogFileName()).size();
        TFileLogger::CloseLog();
        if (size > 4194304) EXPECT_LT(after, 1000) << size;
        else EXPECT_GT(after, size) << size;
    }
}
