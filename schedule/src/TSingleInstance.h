#pragma once
// One running copy of a program per program file and user. The first copy listens on a local socket named
// after the program's file name (without its folder) and the user; a second copy started with the same file
// name finds it, sends its full program path and ends. The first copy comes forward only when that path is its
// own (compared without regard to case), so a copy of the same name from another folder ends without bringing
// it forward. A socket left behind by a copy that crashed answers nobody and is taken over, so it never blocks
// the next start.
//
//   TSingleInstance instance(QCoreApplication::applicationFilePath());
//   if (!instance.Claim()) return 0;                     // another copy runs: it was told, this one ends
//   instance.OnBringForward = [&] { ActivateMainWindow(); };

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QLocalServer;
class QSocketNotifier;

class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit TSingleInstance(const QString &AProgramPath, QObject *AParent = nullptr);
    ~TSingleInstance() override;

    // True when this is the only copy (it now listens); false when another copy answered (it got this path).
    bool Claim();
    // Stops listening (a debugger attached: the first copy does not come forward).
    void StopListening();
    bool Listening() const;
    QString ServerName() const { return FServerName; }

    // Called in the first copy when a second one of the same path started.
    std::function<void()> OnBringForward;

    // The socket name of a program file for the current user.
    static QString ServerNameFor(const QString &AProgramPath);

private:
    void Accept();
    void Told(const QString &APath);
    QString FProgramPath;
    QString FServerName;
#ifdef Q_OS_UNIX
    // The socket itself (Qt's local sockets would load the network library at every start for it).
    struct TClient
    {
        QSocketNotifier *Notifier = nullptr;
        QByteArray Received;
    };
    void Read(int AClient);
    void Drop(int AClient);
    int FListener = -1;
    QByteArray FSocketFile;
    QSocketNotifier *FNotifier = nullptr;
    std::map<int, TClient> FClients;
#else
    QLocalServer *FServer = nullptr;
#endif
};
