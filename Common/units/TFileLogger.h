#pragma once
// The program's log: callers format a line and queue it; one background thread, started by the first log
// call, appends the queued lines to <Documents>/<program>.log. A log file over 4 MiB is deleted before the next
// write. CloseLog writes what is queued and stops the thread.
//
//   TFileLogger::Info("SELECT ... FROM CODESET ...");
//   TFileLogger::Error(e.Message());
//
// Line: "2025-Jan-14 07:30:05.123 [0x00001A2B/0x00001A2C] INFO  - text" (local time with the locale's short
// month name, process and thread ids in hexadecimal, the level's tag, the text).

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// A manual-reset event of a thread; the events of one thread share its signal so it can wait for either.
class TEvent
{
public:
    TEvent(std::mutex &mutex, std::condition_variable &signal) : FMutex(mutex), FSignal(signal) {}
    void Set();
    void Reset();
    bool IsSet() const;

private:
    friend class TMyBaseThread;
    std::mutex &FMutex;
    std::condition_variable &FSignal;
    bool FSet = false;
};

// A thread with the means to be asked to finish and to report that it has finished.
class TMyBaseThread
{
public:
    explicit TMyBaseThread(bool CreateSuspended = true);
    virtual ~TMyBaseThread();   // waits until Execute has returned

    void Start();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // Creates the events and the subclass's resources; false when that failed.
    bool ThreadStart();
    // Asks the thread to finish; waits for it when asked to (true when it finished). Frees the resources.
    bool ThreadStop(bool AWaitTillFinished);
    void Lock();
    void Unlock();

protected:
    virtual void Execute() = 0;
    virtual bool CreateResources();
    virtual bool FreeResources();
    // Waits for the first of the events to be set; its position in the list.
    int WaitForAny(std::initializer_list<TEvent *> events);
    TEvent *ShouldFinishEvent() const { return FShouldFinishEvent.get(); }
    TEvent *FinishedEvent() const { return FFinishedEvent.get(); }
    TEvent *NewEvent() { return new TEvent(FSignalMutex, FSignal); }

private:
    std::unique_ptr<std::mutex> FCriticalSection;
    std::mutex FSignalMutex;
    std::condition_variable FSignal;
    std::unique_ptr<TEvent> FShouldFinishEvent;
    std::unique_ptr<TEvent> FFinishedEvent;
    std::thread FThread;
    std::atomic<bool> FTerminated{false};
};

class TFileLogger : public TMyBaseThread
{
public:
    static void Fatal(const QString &AValue);
    static void Error(const QString &AValue);
    static void Warn(const QString &AValue);
    static void Info(const QString &AValue);
    static void Debug(const QString &AValue);
    // Every line of the list, each tagged DEBUG, whatever the level named.
    static void Fatal(const QStringList &AValue);
    static void Error(const QStringList &AValue);
    static void Warn(const QStringList &AValue);
    static void Info(const QStringList &AValue);
    static void Debug(const QStringList &AValue);
    // Writes what is queued, stops the thread and frees the logger; a later log call starts a new one.
    static void CloseLog();

    // <Documents>/<program file name without its extension>.log
    static QString LogFileName();
    // One formatted line (without the line break), as the logger writes it.
    static QString FormatLine(int level, const QString &text);

    explicit TFileLogger(bool CreateSuspended);
    ~TFileLogger() override;
    void Flush();

protected:
    void Execute() override;
    bool CreateResources() override;
    bool FreeResources() override;

private:
    static TFileLogger &Instance();
    void LogLine(int level, const QString &text);
    void LogLines(const QStringList &lines);

    std::unique_ptr<std::deque<QString>> FLogMessageQueue;
    int FLogLevel = 5;
    QString FLogFile;
    std::unique_ptr<TEvent> FLogEvent;
};
