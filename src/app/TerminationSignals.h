#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the UI thread, so
// that a logout or a kill ends the program the way closing its window does.
// The handler only writes a byte to a pipe; a socket notifier reads it in
// the event loop. One instance per process.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject *parent = nullptr);
    ~TTerminationSignals() override;

    // Takes the signals (back). The database engine puts handlers of its own
    // on SIGTERM and SIGINT when it first opens a file, which shut its
    // connections down under the program's feet: arm again after that.
    void Arm();

    // True once one of the signals arrived.
    bool Received() const { return FReceived; }

signals:
    void Requested();

private:
    void ReadPipe();

    QSocketNotifier *FNotifier = nullptr;
    bool FReceived = false;
};
