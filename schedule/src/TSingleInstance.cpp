#include "TSingleInstance.h"

#include "PlatformFacts.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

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
            if (!client->canReadLine()) return;
            const QString path = QString::fromUtf8(client->readLine()).trimmed();
            if (path.compare(FProgramPath, Qt::CaseInsensitive) == 0 && OnBringForward) OnBringForward();
        });
    }
}
