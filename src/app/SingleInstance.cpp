#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
constexpr int ConnectTimeoutMs = 2000;

// The user's runtime folder; the temporary folder when there is none, so
// that a missing runtime folder never looks like a running copy.
QString lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir().mkpath(runtime))
        return runtime;
    return QDir::tempPath();
}

}

TSingleInstance::TSingleInstance(const QString &name, QObject *parent) : QObject(parent), FName(name) {}

TSingleInstance::~TSingleInstance()
{
    Release();
}

QString TSingleInstance::LockFileName() const
{
    return lockFolder() + QStringLiteral("/vorelia-") + FName + QLatin1Char('-') + QString::number(::getuid())
           + QStringLiteral(".lock");
}

QString TSingleInstance::ServerName() const
{
    // The socket lies beside the lock, so each user's session has its own.
    // Socket paths are short: a name too long for one takes a plain name in
    // the shared socket folder, kept apart by the user id.
    const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(FName.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const QString beside = lockFolder() + QStringLiteral("/vorelia-") + tag + QStringLiteral(".sock");
    if (beside.toLocal8Bit().size() < 100)
        return beside;
    return QStringLiteral("vorelia-") + tag + QLatin1Char('-') + QString::number(::getuid());
}

bool TSingleInstance::Acquire()
{
    if (FHeld)
        return true;
    FLock = std::make_unique<QLockFile>(LockFileName());
    // A lock of a copy that died is taken over; a running copy's lock never
    // goes stale however long it runs.
    FLock->setStaleLockTime(0);
    if (!FLock->tryLock(0)) {
        if (FLock->error() != QLockFile::LockFailedError)
            qWarning("Vorelia: the lock file %s cannot be created; another copy is assumed to run.",
                     qPrintable(LockFileName()));
        FLock.reset();
        AskFirstToRaise();
        return false;
    }
    FHeld = true;
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a copy that died would block listening; the lock
    // says no copy runs now.
    QLocalServer::removeServer(ServerName());
    if (!FServer->listen(ServerName()))
        qWarning("Vorelia: cannot listen on %s: %s", qPrintable(ServerName()),
                 qPrintable(FServer->errorString()));
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnections);
    return true;
}

void TSingleInstance::Release()
{
    if (FServer) {
        FServer->close();
        delete FServer;
        FServer = nullptr;
    }
    if (FLock) {
        FLock->unlock();
        FLock.reset();
    }
    FHeld = false;
}

void TSingleInstance::AskFirstToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return; // the first copy shows no window yet, or is ending: nothing to bring forward
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectTimeoutMs);
}

void TSingleInstance::AcceptConnections()
{
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        const auto readRequest = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == RaiseRequest)
                    emit RaiseRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, this, [socket, readRequest] {
            readRequest();
            socket->deleteLater();
        });
        readRequest();
    }
}
