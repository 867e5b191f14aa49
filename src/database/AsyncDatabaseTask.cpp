#include "database/AsyncDatabaseTask.h"

#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QMetaObject>

namespace {

// The attachment is opened and closed in the worker thread as the driver
// requires; none stays open between requests, so nothing holds the file when
// the program switches, backs up or restores it.
QVariant RunOnOwnConnection(const QString &databasePath, const AsyncDatabaseTask::Work &work)
{
    static std::atomic<int> serial{0};
    TFDConnection connection(QStringLiteral("AsyncDatabaseTask%1").arg(++serial));
    connection.SetDatabase(databasePath);
    connection.Open();
    return work(connection);
}

}

AsyncDatabaseTask::AsyncDatabaseTask(QObject *parent) : QObject(parent)
{
    FWorker = new QObject;
    FWorker->moveToThread(&FThread);
    connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    FThread.start();
}

AsyncDatabaseTask::~AsyncDatabaseTask()
{
    FThread.quit();
    FThread.wait();
}

void AsyncDatabaseTask::Start(const QString &databasePath, Work work)
{
    const quint64 request = ++FRequest;
    FPending = true;
    QMetaObject::invokeMethod(FWorker, [this, request, databasePath, work = std::move(work)] {
        if (request != FRequest)
            return;   // a newer request waits behind this one
        QVariant result;
        QString error;
        try {
            result = RunOnOwnConnection(databasePath, work);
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
