#pragma once

#include <QObject>
#include <QString>
#include <QThread>

// Counts the records a WHERE clause lets through on a connection of its own
// in a worker thread, so that the window shows the page while the engine
// counts. Only the latest request is answered: a result that arrives after
// another Start or a Cancel is dropped.
class AsyncRecordCount : public QObject {
    Q_OBJECT
public:
    explicit AsyncRecordCount(QObject *parent = nullptr);
    ~AsyncRecordCount() override;

    // Starts counting over the database file, among the search's candidates
    // when it has them; replaces any running request.
    void Start(const QString &databasePath, const QString &where, const QString &candidates = {});
    // The same with the count's own statement (one value, the count).
    void StartStatement(const QString &databasePath, const QString &countSql);
    // Drops the running request's result (the filter changed another way).
    void Cancel();
    bool Pending() const { return FPending; }

signals:
    void Counted(qint64 count);
    void Failed(const QString &message);

private:
    void Deliver(quint64 request, qint64 count, const QString &error);

    QThread FThread;
    QObject *FWorker = nullptr;   // lives in FThread: the counts run in its events
    quint64 FRequest = 0;
    bool FPending = false;
};
