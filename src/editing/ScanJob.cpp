/*
 * Runs a scan on a worker thread and passes the result through the event loop to finish, which
 * disposes of the thread and emits Finished.
 */
#include "editing/ScanJob.h"

#include <QThread>

ScanJob::ScanJob(ScannerSource &source, QObject *parent) : QObject(parent), FSource(source) {}

ScanJob::~ScanJob()
{
    if (!FThread)
        return;
    FCancel = true;
    FThread->wait();
    delete FThread;
}

void ScanJob::Start(const QString &device, const ScannerSettings &settings)
{
    if (FThread)
        return;
    FCancel = false;
    FThread = QThread::create([this, device, settings] {
        const ScanResult result = FSource.Scan(device, settings, FCancel);
        // Posted to the job: dropped if the job is gone by then.
        QMetaObject::invokeMethod(this, [this, result] { finish(result); }, Qt::QueuedConnection);
    });
    FThread->start();
}

void ScanJob::finish(const ScanResult &result)
{
    // The worker posts its result before its function returns, hence the wait.
    FThread->wait();
    delete FThread;
    // Cleared before the signal, so a slot may call Start again.
    FThread = nullptr;
    emit Finished(result);
}
