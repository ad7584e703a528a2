#include "TSingleInstance.h"

#include "PlatformFacts.h"

#include <QCryptographicHash>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#else
#include <QLocalServer>
#include <QLocalSocket>
#endif

namespace {
constexpr int WaitMs = 1000;
}

TSingleInstance::TSingleInstance(const QString &AProgramPath, QObject *AParent)
    : QObject(AParent), FProgramPath(QFileInfo(AProgramPath).absoluteFilePath()),
      FServerName(ServerNameFor(AProgramPath))
{
}

TSingleInstance::~TSingleInstance() { StopListening(); }

QString TSingleInstance::ServerNameFor(const QString &AProgramPath)
{
    QString account, domain;
    try {
        GetCurrentUserSid(account, domain);
    } catch (const std::exception &) {
        account.clear();
    }
    const QByteArray key = (QFileInfo(AProgramPath).fileName().toLower() + "|" + account).toUtf8();
    return "velmora-" + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

void TSingleInstance::Told(const QString &APath)
{
    if (APath.trimmed().compare(FProgramPath, Qt::CaseInsensitive) == 0 && OnBringForward) OnBringForward();
}

#ifdef Q_OS_UNIX

namespace {

bool AddressOf(const QByteArray &AFile, sockaddr_un &AAddress)
{
    std::memset(&AAddress, 0, sizeof AAddress);
    AAddress.sun_family = AF_UNIX;
    if (size_t(AFile.size()) >= sizeof AAddress.sun_path) return false;
    std::memcpy(AAddress.sun_path, AFile.constData(), size_t(AFile.size()));
    return true;
}

int NewSocket()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return fd;
}

// The running copy's socket, connected; -1 when nobody answers within the wait.
int ConnectTo(const QByteArray &AFile)
{
    sockaddr_un address;
    if (!AddressOf(AFile, address)) return -1;
    const int fd = NewSocket();
    if (fd < 0) return -1;
    const QDeadlineTimer deadline(WaitMs);
    for (;;) {
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) return fd;
        if (errno == EINTR) continue;
        if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            if (::poll(&p, 1, int(deadline.remainingTime())) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0
                && error == 0)
                return fd;
            break;
        }
        // A full backlog: the running copy is busy; asked again until the wait is over.
        if (errno != EAGAIN || deadline.hasExpired()) break;
        QThread::msleep(10);
    }
    ::close(fd);
    return -1;
}

void WriteAll(int AFd, const QByteArray &AData)
{
    const QDeadlineTimer deadline(WaitMs);
    qsizetype done = 0;
    while (done < AData.size()) {
#ifdef MSG_NOSIGNAL
        const ssize_t n = ::send(AFd, AData.constData() + done, size_t(AData.size() - done), MSG_NOSIGNAL);
#else
        const ssize_t n = ::send(AFd, AData.constData() + done, size_t(AData.size() - done), 0);
#endif
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        pollfd p{AFd, POLLOUT, 0};
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || deadline.hasExpired()
            || ::poll(&p, 1, int(deadline.remainingTime())) != 1)
            return;
    }
}

// A listening socket at AFile that only this account may reach: bound in a folder of its own, closed to others,
// then moved into place (so it is never reachable with wider rights). -1 when that fails.
int ListenAt(const QByteArray &AFile)
{
    QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(AFile)).absolutePath()) + "/velmora.XXXXXX";
    if (!::mkdtemp(folder.data())) return -1;
    const QByteArray temporary = folder + "/s";
    sockaddr_un address, target;
    int fd = -1;
    if (AddressOf(AFile, target) && AddressOf(temporary, address)) fd = NewSocket();
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                       && ::listen(fd, 50) == 0 && ::chmod(temporary.constData(), S_IRWXU) == 0
                       && ::rename(temporary.constData(), AFile.constData()) == 0;
    ::unlink(temporary.constData());
    ::rmdir(folder.constData());
    if (bound) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

} // namespace

bool TSingleInstance::Claim()
{
    const QByteArray file = QFile::encodeName(QDir::tempPath() + "/" + FServerName);
    // A running copy answers: hand it our path and end.
    if (const int fd = ConnectTo(file); fd >= 0) {
        WriteAll(fd, FProgramPath.toUtf8() + '\n');
        ::close(fd);
        return false;
    }
    // Nobody answered: a name left by a crashed copy is taken over.
    FListener = ListenAt(file);
    if (FListener < 0) {
        ::unlink(file.constData());
        FListener = ListenAt(file);
    }
    if (FListener >= 0) {
        FSocketFile = file;
        FNotifier = new QSocketNotifier(FListener, QSocketNotifier::Read, this);
        connect(FNotifier, &QSocketNotifier::activated, this, &TSingleInstance::Accept);
    }
    return true;
}

void TSingleInstance::StopListening()
{
    while (!FClients.empty()) Drop(FClients.begin()->first);
    if (FListener < 0) return;
    delete FNotifier;
    FNotifier = nullptr;
    ::close(FListener);
    FListener = -1;
    ::unlink(FSocketFile.constData());
    FSocketFile.clear();
}

bool TSingleInstance::Listening() const { return FListener >= 0; }

void TSingleInstance::Accept()
{
    for (;;) {
        const int client = ::accept(FListener, nullptr, nullptr);
        if (client < 0) {
            if (errno == EINTR) continue;
            return;
        }
        ::fcntl(client, F_SETFD, FD_CLOEXEC);
        ::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK);
        auto *notifier = new QSocketNotifier(client, QSocketNotifier::Read, this);
        FClients[client].Notifier = notifier;
        connect(notifier, &QSocketNotifier::activated, this, [this, client] { Read(client); });
        Read(client);   // what came with the connection
    }
}

void TSingleInstance::Read(int AClient)
{
    const auto it = FClients.find(AClient);
    if (it == FClients.end()) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(AClient, buffer, sizeof buffer, 0);
        if (n > 0) {
            it->second.Received.append(buffer, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const bool ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        // Each whole line is a path; the copy that sent it may be gone already.
        QByteArray &received = it->second.Received;
        QList<QString> paths;
        for (qsizetype end; (end = received.indexOf('\n')) >= 0; received.remove(0, end + 1))
            paths << QString::fromUtf8(received.left(end));
        if (ended) Drop(AClient);
        for (const QString &path : paths) Told(path);
        return;
    }
}

void TSingleInstance::Drop(int AClient)
{
    const auto it = FClients.find(AClient);
    if (it == FClients.end()) return;
    delete it->second.Notifier;
    ::close(AClient);
    FClients.erase(it);
}

#else

bool TSingleInstance::Claim()
{
    // A running copy answers: hand it our path and end.
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (socket.waitForConnected(WaitMs)) {
        socket.write(FProgramPath.toUtf8() + '\n');
        socket.waitForBytesWritten(WaitMs);
        socket.disconnectFromServer();
        return false;
    }
    // Nobody answered: a name left by a crashed copy is taken over.
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(FServerName)) {
        QLocalServer::removeServer(FServerName);
        FServer->listen(FServerName);
    }
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    return true;
}

void TSingleInstance::StopListening()
{
    if (!FServer) return;
    FServer->close();
    delete FServer;
    FServer = nullptr;
}

bool TSingleInstance::Listening() const { return FServer && FServer->isListening(); }

void TSingleInstance::Accept()
{
    while (QLocalSocket *client = FServer ? FServer->nextPendingConnection() : nullptr) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (client->canReadLine()) Told(QString::fromUtf8(client->readLine()));
        });
    }
}

#endif
