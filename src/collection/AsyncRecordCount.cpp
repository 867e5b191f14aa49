/*
 * Runs count statements one after another in a worker thread and reports each result back in the
 * object's own thread. Every request takes a new number from FRequest, which travels with the
 * count and is compared in Deliver. FRequest and FPending are touched only outside the worker's
 * code, so they need no lock.
 */
#include "collection/AsyncRecordCount.h"

#include "collection/CollectionMainQuery.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QMetaObject>

#include <atomic>

namespace {

// Runs one count on an attachment of its own, opened and closed in the
// worker thread as the driver requires; none stays open between counts, so
// nothing holds the file when the program switches, backs up or restores it.
qint64 CountOnOwnConnection(const QString &databasePath, const QString &sql)
{
    // Gives each count its own connection name, even when several objects count at once.
    static std::atomic<int> serial{0};
    TFDConnection connection(QStringLiteral("AsyncRecordCount%1").arg(++serial));
    connection.SetDatabase(databasePath);
    connection.Open();
    return connection.ExecSQLScalar(sql).toLongLong();
}

}

AsyncRecordCount::AsyncRecordCount(QObject *parent) : QObject(parent)
{
    // Created without a parent, since Qt does not move an object that has one to another thread.
    FWorker = new QObject;
    FWorker->moveToThread(&FThread);
    connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    FThread.start();
}

AsyncRecordCount::~AsyncRecordCount()
{
    FThread.quit();
    // Blocks until the count in progress has ended, because its code still uses this object.
    FThread.wait();
}

void AsyncRecordCount::Start(const QString &databasePath, const QString &where, const QString &candidates)
{
    // A blank condition needs no filtering, so the statistics statement serves instead.
    StartStatement(databasePath, where.trimmed().isEmpty() ? CollectionStatisticsCountStatement()
                                                           : CollectionCountStatement(where, candidates));
}

void AsyncRecordCount::StartStatement(const QString &databasePath, const QString &countSql)
{
    const quint64 request = ++FRequest;
    FPending = true;
    QMetaObject::invokeMethod(FWorker, [this, request, databasePath, countSql] {
        qint64 count = -1;
        QString error;
        try {
            count = CountOnOwnConnection(databasePath, countSql);
        } catch (const EError &e) {
            error = e.message();
        }
        // Posted to this object's thread, so the signals are emitted there and not in the worker.
        QMetaObject::invokeMethod(this, [this, request, count, error] { Deliver(request, count, error); },
                                  Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void AsyncRecordCount::Cancel()
{
    // The running count is not interrupted; its number is merely out of date when it returns.
    ++FRequest;
    FPending = false;
}

void AsyncRecordCount::Deliver(quint64 request, qint64 count, const QString &error)
{
    if (request != FRequest)
        return;
    FPending = false;
    // The error text decides, not the count, which stays -1 after a failure.
    if (error.isEmpty())
        emit Counted(count);
    else
        emit Failed(error);
}
