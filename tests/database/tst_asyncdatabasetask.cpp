// Background database work on a connection of its own: answers arrive on the
// caller's thread, only the latest request is answered, failures are told.
#include "database/AsyncDatabaseTask.h"
#include "database/FDConnection.h"
#include "support/FirebirdTestDb.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

// The test functions share one database file, made once in initTestCase, because the statements
// they run only read it.
class TestAsyncDatabaseTask : public QObject {
    Q_OBJECT

    QString FPath;

private slots:
    void initTestCase()
    {
        FPath = FirebirdTestDb::createTempDatabase(
            QStringLiteral("Async"), QStringLiteral("CREATE TABLE T (ID INTEGER);\nCOMMIT;\n"
                                                    "INSERT INTO T VALUES (1);\nINSERT INTO T VALUES (2);\n"));
        QVERIFY(!FPath.isEmpty());
    }

    // A failOnWarning setting ends with the test function that made it, so it is renewed before
    // each one.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void latestRequestAloneIsAnswered()
    {
        AsyncDatabaseTask task;
        QSignalSpy answered(&task, &AsyncDatabaseTask::Answered);
        QThread *workThread = nullptr;
        task.Start(FPath, [](TFDConnection &connection) {
            // The sleep keeps this request unfinished while the second Start replaces it.
            QThread::msleep(200);
            return connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T"));
        });
        task.Start(FPath, [&workThread](TFDConnection &connection) {
            workThread = QThread::currentThread();
            // MAX(ID) is 2, so this request yields 42 while the replaced one would yield 2; the
            // value tells which of them was answered.
            return connection.ExecSQLScalar(QStringLiteral("SELECT MAX(ID) + 40 FROM T"));
        });
        QVERIFY(task.Pending());
        QVERIFY(answered.wait(10000));
        // The extra 300 ms outlast the first request's 200 ms sleep, so a late answer to it would
        // still be counted below.
        QTest::qWait(300);
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered.at(0).at(0).toInt(), 42);
        QVERIFY(workThread && workThread != QThread::currentThread());
        QVERIFY(!task.Pending());
    }

    void cancelledRequestIsDropped()
    {
        AsyncDatabaseTask task;
        QSignalSpy answered(&task, &AsyncDatabaseTask::Answered);
        task.Start(FPath, [](TFDConnection &connection) {
            QThread::msleep(100);
            return connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T"));
        });
        task.Cancel();
        QVERIFY(!task.Pending());
        // wait() returns false when time runs out without a signal, which is the wanted result;
        // 500 ms is well past the worker's 100 ms sleep.
        QVERIFY(!answered.wait(500));
    }

    // A superseded or abandoned statement stops in the engine instead of
    // running to its end.
    void runningStatementIsCancelled_data()
    {
        QTest::addColumn<bool>("superseded");
        QTest::newRow("newer request") << true;
        QTest::newRow("task destroyed") << false;
    }

    void runningStatementIsCancelled()
    {
        QFETCH(bool, superseded);
        // The join has no condition, so n rows make n^4 combinations: 100 rows would already give
        // 100 million to count. Being static, the string is usable in the lambda without a
        // capture.
        static const QString slow =
            QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D");
        // Set on the worker thread and polled on this one, hence atomic. It stands outside the
        // inner block so that it outlives the task whose lambda refers to it.
        std::atomic<bool> started{false};
        QElapsedTimer clock;
        {
            AsyncDatabaseTask task;
            QSignalSpy answered(&task, &AsyncDatabaseTask::Answered);
            task.Start(FPath, [&started](TFDConnection &connection) {
                started = true;
                return connection.ExecSQLScalar(slow);
            });
            QTRY_VERIFY(started);
            // The flag is set just before the statement is sent; the pause gives the engine time
            // to be working on it.
            QTest::qWait(200);
            clock.start();
            // Otherwise the task goes with its statement running.
            if (superseded) {
                task.Start(FPath, [](TFDConnection &connection) {
                    return connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM T"));
                });
                QVERIFY(answered.wait(10000));
                QCOMPARE(answered.size(), 1);
                QCOMPARE(answered.at(0).at(0).toInt(), 2);
            }
        }
        // Measured after the inner block has closed, so the time the task's destructor takes is
        // included.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    void failuresAreTold_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sql");
        // An empty path stands for the shared test database, so that only the statement is at
        // fault in this row.
        QTest::newRow("bad statement") << QString() << "SELECT NOTHING FROM NOWHERE";
        QTest::newRow("missing file") << "/nonexistent/folder/none.fdb" << "SELECT 1 FROM RDB$DATABASE";
    }

    void failuresAreTold()
    {
        QFETCH(QString, path);
        QFETCH(QString, sql);
        AsyncDatabaseTask task;
        QSignalSpy answered(&task, &AsyncDatabaseTask::Answered);
        QSignalSpy failed(&task, &AsyncDatabaseTask::Failed);
        task.Start(path.isEmpty() ? FPath : path,
                   [sql](TFDConnection &connection) { return connection.ExecSQLScalar(sql); });
        QVERIFY(failed.wait(10000));
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QCOMPARE(answered.size(), 0);
        QVERIFY(!task.Pending());
    }
};

QTEST_GUILESS_MAIN(TestAsyncDatabaseTask)
#include "tst_asyncdatabasetask.moc"
