/*
 * Checks conversion between dates and two text forms, one with separators and one of digits only.
 * Writers are compared with fixed texts, readers are driven by tables, and the last test feeds
 * written text back to the readers. Unreadable text gives a fixed fallback date instead of an
 * invalid one, and the two readers use different fallbacks.
 */
#include "framework/DateFunctions.h"

#include <QRegularExpression>
#include <QTest>

class TestDateFunctions : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void texts()
    {
        QCOMPARE(DateToIsoText(QDate(2023, 3, 7)), QStringLiteral("2023-03-07"));
        QCOMPARE(DateToCompactText(QDate(2023, 3, 7)), QStringLiteral("20230307"));
        // The year is not padded in this form, unlike the fourteen-digit form below, where 987
        // becomes 0987.
        QCOMPARE(DateToIsoText(QDate(987, 12, 1)), QStringLiteral("987-12-01"));
        // Milliseconds are cut, not rounded: 2.999 seconds are written as 02.
        QCOMPARE(DateTimeToCompactText(QDateTime(QDate(2023, 3, 7), QTime(15, 45, 2, 999))),
                 QStringLiteral("20230307154502"));
        QCOMPARE(DateTimeToCompactText(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5))),
                 QStringLiteral("09870102030405"));
    }

    void isoTextToDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("plain") << "2023-03-07" << QDate(2023, 3, 7);
        QTest::newRow("other separators") << "2023/03.07" << QDate(2023, 3, 7);
        QTest::newRow("trailing text") << "2023-03-07 12:00" << QDate(2023, 3, 7);
        QTest::newRow("no such day") << "2023-02-30" << QDate(1899, 12, 31);
        // Each part needs its full width; the missing leading zero is not made up for.
        QTest::newRow("one-digit month") << "2023-3-07" << QDate(1899, 12, 31);
        QTest::newRow("short") << "2023-03" << QDate(1899, 12, 31);
        QTest::newRow("empty") << "" << QDate(1899, 12, 31);
        QTest::newRow("year zero") << "0000-01-01" << QDate(1899, 12, 31);
        // QString::toInt would read "+3" as 3, so the digits have to be checked, not just
        // converted.
        QTest::newRow("signed part") << "2023-+3-07" << QDate(1899, 12, 31);
    }
    void isoTextToDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(IsoTextToDate(text), date);
    }

    void compactTextToDateTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("dateTime");
        // Midnight on 30 December 1899, a day before the fallback of the ISO reader.
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("plain") << "20230307154502" << QDateTime(QDate(2023, 3, 7), QTime(15, 45, 2));
        QTest::newRow("hour 24") << "20230307244502" << zero;
        QTest::newRow("minute 60") << "20230307156002" << zero;
        QTest::newRow("no such day") << "20230229000000" << zero;
        QTest::newRow("letters") << "2023030715450x" << zero;
        QTest::newRow("short") << "202303071545" << zero;
        QTest::newRow("empty") << "" << zero;
    }
    void compactTextToDateTime()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(CompactTextToDateTime(text), dateTime);
    }

    void roundTrip()
    {
        // The moment has no milliseconds, since the text would lose them and the comparison would
        // fail.
        const QDateTime moment(QDate(2026, 12, 31), QTime(23, 59, 59));
        QCOMPARE(CompactTextToDateTime(DateTimeToCompactText(moment)), moment);
        QCOMPARE(IsoTextToDate(DateToIsoText(QDate(2024, 2, 29))), QDate(2024, 2, 29));
    }
};

QTEST_GUILESS_MAIN(TestDateFunctions)
#include "tst_datefunctions.moc"
