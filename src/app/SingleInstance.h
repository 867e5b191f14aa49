#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running copy per user. The first copy holds a lock file and listens
// on a local socket; a later copy finds the lock taken, asks the first one
// through the socket to bring its window forward, and ends. A lock that
// cannot be taken for any other reason counts as a running copy too.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // The name tells instances of one program apart (tests use their own).
    explicit TSingleInstance(const QString &name = QStringLiteral("AC452D87-F5D1-43D2-AE1A-A5AADC77AD82"),
                             QObject *parent = nullptr);
    ~TSingleInstance() override;

    // True for the first copy: it now holds the lock and listens. False for
    // a later copy, which has already asked the first one to come forward.
    bool Acquire();
    // Stops listening and gives the lock back (the first copy, at its end).
    void Release();
    bool IsHeld() const { return FHeld; }

    // Where the lock lives and what the socket is called.
    QString LockFileName() const;
    QString ServerName() const;

signals:
    // A later copy was started: show the window the user sees now.
    void RaiseRequested();

private:
    void AskFirstToRaise();
    void AcceptConnections();

    QString FName;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer *FServer = nullptr;
    bool FHeld = false;
};
