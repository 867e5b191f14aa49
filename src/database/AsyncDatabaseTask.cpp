/*
 * Runs database work in a worker thread and reports back through queued calls. FRequest numbers
 * the requests: a job compares its number with the latest before it runs and again when its result
 * reaches Deliver, so outdated ones fall away. FRunningHandle, guarded by FRunningLock, lets the
 * owner's thread cancel the statement the worker is busy with.
 */
#include "database/AsyncDatabaseTask.h"

#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QMetaObject>
#include <QSqlDriver>

#include <atomic>

#include <ibase.h>

AsyncDatabaseTask::AsyncDatabaseTask(QObject *parent) : QObject(parent)
{
    FWorker = new QObject;
    FWorker->moveToThread(&FThread);
    connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    FThread.start();
}

AsyncDatabaseTask::~AsyncDatabaseTask()
{
    // The new number makes jobs still queued skip their work, and the cancel shortens the one that
    // runs, so the wait below ends sooner.
    ++FRequest;
    CancelRunningStatement();
    FThread.quit();
    FThread.wait();
}

// The attachment is opened and closed in the worker thread as the driver
// requires; none stays open between requests, so nothing holds the file when
// the program switches, backs up or restores it.
QVariant AsyncDatabaseTask::Run(const QString &databasePath, const Work &work)
{
    static std::atomic<int> serial{0};
    // Qt's connection names are shared by the whole process, so each run takes a new number.
    TFDConnection connection(QStringLiteral("AsyncDatabaseTask%1").arg(++serial));
    connection.SetDatabase(databasePath);
    connection.Open();
    const QVariant handle = connection.Db().driver()->handle();
    {
        QMutexLocker locker(&FRunningLock);
        FRunningHandle = handle.isValid() ? *static_cast<const isc_db_handle *>(handle.constData()) : 0;
    }
    // The handle must be forgotten before the connection closes at the end of Run, on success and
    // on failure alike, or a cancel could use a closed attachment.
    const auto forget = [this] {
        QMutexLocker locker(&FRunningLock);
        FRunningHandle = 0;
    };
    try {
        QVariant result = work(connection);
        forget();
        return result;
    } catch (...) {
        forget();
        throw;
    }
}

void AsyncDatabaseTask::CancelRunningStatement()
{
    // The lock is held through the engine call, so the worker cannot pass forget and close the
    // attachment meanwhile.
    QMutexLocker locker(&FRunningLock);
    if (!FRunningHandle)
        return;
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = FRunningHandle;
    fb_cancel_operation(status, &handle, fb_cancel_raise);
}

// Three quick calls make requests 1, 2 and 3: 1 may be cancelled while it runs, 2 is skipped when
// its turn comes, and only the outcome of 3 passes Deliver.
void AsyncDatabaseTask::Start(const QString &databasePath, Work work)
{
    const quint64 request = ++FRequest;
    CancelRunningStatement();   // its answer would be dropped anyway
    FPending = true;
    QMetaObject::invokeMethod(FWorker, [this, request, databasePath, work = std::move(work)] {
        if (request != FRequest)
            return;   // a newer request waits behind this one
        QVariant result;
        QString error;
        try {
            result = Run(databasePath, work);
        } catch (const EError &e) {
            error = e.message();
        }
        QMetaObject::invokeMethod(this, [this, request, result, error] { Deliver(request, result, error); },
                                  Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void AsyncDatabaseTask::Cancel()
{
    ++FRequest;
    FPending = false;
    CancelRunningStatement();
}

void AsyncDatabaseTask::Deliver(quint64 request, const QVariant &result, const QString &error)
{
    if (request != FRequest)
        return;
    FPending = false;
    if (error.isEmpty())
        emit Answered(result);
    else
        emit Failed(error);
}
