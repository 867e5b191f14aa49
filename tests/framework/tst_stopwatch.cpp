/*
 * Checks the conversion of ticks to milliseconds on fixed numbers, and the start and stop of a
 * watch on the real clock. The conversion takes the frequency as an argument, so it can be tested
 * with clocks other than the nanosecond one the watch itself reports.
 */
#include "framework/TarnStopWatch.h"

#include <QRegularExpression>
#include <QTest>
#include <QThread>

class TestStopWatch : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void millisecondsTruncate_data()
    {
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<qint64>("frequency");
        QTest::addColumn<qint64>("milliseconds");
        QTest::newRow("1.5 s in ns") << qint64(1'500'000'000) << qint64(1'000'000'000) << qint64(1500);
        QTest::newRow("1499.9 ms") << qint64(1'499'900'000) << qint64(1'000'000'000) << qint64(1499);
        // 14,999 ticks at 10 MHz are 1.4999 ms, cut to 1.
        QTest::newRow("odd frequency") << qint64(14'999) << qint64(10'000'000) << qint64(1);
        QTest::newRow("millisecond clock") << qint64(1500) << qint64(1000) << qint64(1500);
        // Multiplying these ticks by 1000 first would give about 1.7e19, beyond the qint64 limit
        // of about 9.2e18.
        QTest::newRow("200 days in ns") << qint64(17'280'000'000'000'000) << qint64(1'000'000'000)
                                        << qint64(17'280'000'000);
    }
    void millisecondsTruncate()
    {
        QFETCH(qint64, ticks);
        QFETCH(qint64, frequency);
        QFETCH(qint64, milliseconds);
        QCOMPARE(TStopWatch::TicksToMilliseconds(ticks, frequency), milliseconds);
    }

    void measuresBetweenStartAndStop()
    {
        TStopWatch watch(true);
        QVERIFY(watch.IsRunning());
        QVERIFY(watch.IsHighResolution());
        QCOMPARE(watch.Frequency(), qint64(1'000'000'000));
        // The watch is running here, yet it reads 0 until Stop has been called.
        QCOMPARE(watch.ElapsedTicks(), qint64(0));
        QThread::msleep(60);
        watch.Stop();
        QVERIFY(!watch.IsRunning());
        const qint64 first = watch.ElapsedMilliseconds();
        // The upper bound is wide because a sleep can overrun on a busy machine.
        QVERIFY2(first >= 60 && first < 60000, QByteArray::number(first));
        QCOMPARE(watch.ElapsedMilliseconds(), first);

        // A second Start measures afresh. If it added to the first run, the result could not be
        // smaller.
        watch.Start();
        watch.Stop();
        QVERIFY(watch.ElapsedMilliseconds() < first);
    }

    void notStartedReadsZero()
    {
        TStopWatch watch;
        QVERIFY(!watch.IsRunning());
        QCOMPARE(watch.ElapsedTicks(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestStopWatch)
#include "tst_stopwatch.moc"
