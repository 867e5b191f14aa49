#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <functional>

class TFDConnection;

// Runs one piece of database work at a time on an attachment of its own in
// a worker thread, so that the window keeps painting and taking input while
// the engine reads. Only the latest request is answered: a result that
// arrives after another Start or a Cancel is dropped, and the statement it
// runs is cancelled in the engine, as is a running one when the task goes.
class AsyncDatabaseTask : public QObject {
    Q_OBJECT
public:
    using Work = std::function<QVariant(TFDConnection &)>;

    explicit AsyncDatabaseTask(QObject *parent = nullptr);
    ~AsyncDatabaseTask() override;

    // Runs `work` on a connection to the database file; replaces any running
    // request. `work` runs in the worker thread: it must capture its inputs
    // by value and touch nothing of the GUI thread.
    void Start(const QString &databasePath, Work work);
    // Drops the running request's result.
    void Cancel();
    bool Pending() const { return FPending; }

signals:
    void Answered(const QVariant &result);
    void Failed(const QString &message);

private:
    void Deliver(quint64 request, const QVariant &result, const QString &error);
    QVariant Run(const QString &databasePath, const Work &work);
    void CancelRunningStatement();

    QThread FThread;
    QObject *FWorker = nullptr;   // lives in FThread: the work runs in its events
    std::atomic<quint64> FRequest{0};   // read by the worker to skip superseded requests
    bool FPending = false;
    QMutex FRunningLock;
    unsigned int FRunningHandle = 0;   // the worker's attachment while it works, else 0
};
