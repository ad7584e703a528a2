#include "TFileLogger.h"

#include "Format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/syscall.h>
#include <unistd.h>
#endif

// ---- TEvent

void TEvent::Set()
{
    // Notified under the lock: a waiter that frees the event can only run once Set has let go of it.
    std::lock_guard<std::mutex> lock(FMutex);
    FSet = true;
    FSignal.notify_all();
}

void TEvent::Reset()
{
    std::lock_guard<std::mutex> lock(FMutex);
    FSet = false;
}

bool TEvent::IsSet() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FSet;
}

// ---- TMyBaseThread

TMyBaseThread::TMyBaseThread(bool) {}

TMyBaseThread::~TMyBaseThread()
{
    if (FThread.joinable()) FThread.join();
}

void TMyBaseThread::Start()
{
    if (!FThread.joinable()) FThread = std::thread([this] { Execute(); });
}

bool TMyBaseThread::ThreadStart()
{
    FFinishedEvent.reset(NewEvent());
    FShouldFinishEvent.reset(NewEvent());
    return CreateResources();
}

bool TMyBaseThread::ThreadStop(bool AWaitTillFinished)
{
    bool result = false;
    if (FFinishedEvent) {
        FShouldFinishEvent->Set();
        if (!AWaitTillFinished) return false;   // the thread still uses its events; they go with it
        WaitForAny({FFinishedEvent.get()});
        result = true;
        FShouldFinishEvent.reset();
        FFinishedEvent.reset();
    }
    FreeResources();
    return result;
}

void TMyBaseThread::Lock() { FCriticalSection->lock(); }
void TMyBaseThread::Unlock() { FCriticalSection->unlock(); }

bool TMyBaseThread::CreateResources()
{
    FCriticalSection = std::make_unique<std::mutex>();
    return true;
}

bool TMyBaseThread::FreeResources()
{
    FCriticalSection.reset();
    return true;
}

int TMyBaseThread::WaitForAny(std::initializer_list<TEvent *> events)
{
    std::unique_lock<std::mutex> lock(FSignalMutex);
    int found = -1;
    FSignal.wait(lock, [&] {
        int i = 0;
        for (TEvent *e : events) {
            if (e->FSet) {
                found = i;
                return true;
            }
            ++i;
        }
        return false;
    });
    return found;
}

// ---- TFileLogger

namespace {

std::atomic<TFileLogger *> TheLogger{nullptr};

const char *const Tags[] = {"", " FATAL - ", " ERROR - ", " WARN  - ", " INFO  - ", " DEBUG - "};

unsigned CurrentThreadId()
{
#ifdef Q_OS_WIN
    return unsigned(GetCurrentThreadId());
#else
    return unsigned(syscall(SYS_gettid));
#endif
}

} // namespace

QString TFileLogger::LogFileName()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QDir(docs).filePath(program + ".log");
}

QString TFileLogger::FormatLine(int level, const QString &text)
{
    return FormatDateTime("yyyy-mmm-dd hh:nn:ss.zzz", Now(), LocaleFormatSettings()) + " "
           + QString::asprintf("[0x%.8X/0x%.8X]", unsigned(QCoreApplication::applicationPid()), CurrentThreadId())
           + Tags[level] + text;
}

TFileLogger &TFileLogger::Instance()
{
    TFileLogger *logger = TheLogger.load();
    if (!logger) {
        logger = new TFileLogger(true);
        TheLogger.store(logger);
        logger->Start();
    }
    return *logger;
}

TFileLogger::TFileLogger(bool CreateSuspended) : TMyBaseThread(CreateSuspended)
{
    ThreadStart();
    FLogLevel = 5;
    FLogFile = LogFileName();
    FLogMessageQueue = std::make_unique<std::deque<QString>>();
}

TFileLogger::~TFileLogger()
{
    if (FinishedEvent()) {   // not stopped through CloseLog: stop the thread before the queue goes
        Terminate();
        ThreadStop(true);
    }
}

bool TFileLogger::CreateResources()
{
    if (!TMyBaseThread::CreateResources()) return false;
    FLogEvent.reset(NewEvent());
    return true;
}

bool TFileLogger::FreeResources()
{
    FLogEvent.reset();
    return TMyBaseThread::FreeResources();
}

void TFileLogger::LogLine(int level, const QString &text)
{
    if (FLogLevel < level) return;
    Lock();
    try {
        FLogMessageQueue->push_back(FormatLine(level, text));
        FLogEvent->Set();
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TFileLogger::LogLines(const QStringList &lines)
{
    if (FLogLevel < 5) return;
    Lock();
    try {
        for (const QString &l : lines) FLogMessageQueue->push_back(FormatLine(5, l));
        FLogEvent->Set();
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TFileLogger::Execute()
{
    TEvent *shouldFinish = ShouldFinishEvent();
    TEvent *logEvent = FLogEvent.get();
    while (!Terminated()) {
        if (WaitForAny({shouldFinish, logEvent}) == 0) {
            Info("Queue Processor Received Should Finish Event");
            break;
        }
        logEvent->Reset();
        Flush();
    }
    Flush();
    FinishedEvent()->Set();
}

void TFileLogger::Flush()
{
    auto batch = std::make_unique<std::deque<QString>>();
    Lock();
    std::swap(batch, FLogMessageQueue);
    Unlock();
    // Outside the lock: callers never wait for the disk.
    const QFileInfo info(FLogFile);
    if (!info.exists() || info.size() > 4194304) QFile::remove(FLogFile);
    QDir().mkpath(info.absolutePath());
    QFile file(FLogFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;   // lost; the next flush tries again
    for (const QString &line : *batch) file.write((line + '\n').toLocal8Bit());
    file.close();
}

void TFileLogger::Fatal(const QString &AValue) { Instance().LogLine(1, AValue); }
void TFileLogger::Error(const QString &AValue) { Instance().LogLine(2, AValue); }
void TFileLogger::Warn(const QString &AValue) { Instance().LogLine(3, AValue); }
void TFileLogger::Info(const QString &AValue) { Instance().LogLine(4, AValue); }
void TFileLogger::Debug(const QString &AValue) { Instance().LogLine(5, AValue); }
void TFileLogger::Fatal(const QStringList &AValue) { Instance().LogLines(AValue); }
void TFileLogger::Error(const QStringList &AValue) { Instance().LogLines(AValue); }
void TFileLogger::Warn(const QStringList &AValue) { Instance().LogLines(AValue); }
void TFileLogger::Info(const QStringList &AValue) { Instance().LogLines(AValue); }
void TFileLogger::Debug(const QStringList &AValue) { Instance().LogLines(AValue); }

void TFileLogger::CloseLog()
{
    TFileLogger *logger = TheLogger.load();
    if (!logger) return;
    logger->Terminate();
    logger->ThreadStop(true);
    delete logger;
    TheLogger.store(nullptr);
}
