// The engine's reading of a FLOAT value as typed money, against the
// driver's, on a real Firebird file.
#include "database/DecimalSingleDriver.h"
#include "database/FDConnection.h"
#include "database/SingleDecimalSql.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace FirebirdTestDb;

// All tests share one connection and one table T, which engineDecimals empties at each call, so T
// holds the singles of the latest call.
class TestSingleDecimalSql : public QObject {
    Q_OBJECT

    std::unique_ptr<TFDConnection> FConnection;
    int FNextId = 0;

    // Stores the singles and reads back, by ID, the engine's decimal of each
    // (NaN for NULL), read as DOUBLE PRECISION, which the driver leaves alone.
    QList<double> engineDecimals(const QList<QVariant> &singles)
    {
        // DELETE and inserts share one transaction, which spares a commit per row. A failed
        // statement gives an empty list, so callers compare the size before they index.
        FConnection->StartTransaction();
        FConnection->ExecSQL(QStringLiteral("DELETE FROM T"));
        QSqlQuery insert(FConnection->Db());
        if (!insert.prepare(QStringLiteral("INSERT INTO T (ID, F) VALUES (?, ?)")))
            return {};
        // The ID is the index in the list, so ORDER BY ID returns each decimal at the place of its
        // single.
        for (int i = 0; i < singles.size(); ++i) {
            insert.bindValue(0, i);
            insert.bindValue(1, singles.at(i));
            if (!insert.exec())
                return {};
        }
        insert.finish();
        FConnection->Commit();
        QSqlQuery select(FConnection->Db());
        // Rows are read once from front to back, so the query need not cache the 30,000 of the
        // largest test.
        select.setForwardOnly(true);
        if (!select.exec(QStringLiteral("SELECT %1 FROM T ORDER BY ID").arg(SingleDecimalSql(QStringLiteral("F")))))
            return {};
        QList<double> decimals;
        while (select.next())
            decimals << (select.isNull(0) ? std::nan("") : select.value(0).toDouble());
        return decimals;
    }

    // Copies the bits instead of converting the number, so any pattern can be made, including NaN
    // and the infinities.
    static float singleOfBits(quint32 bits)
    {
        float single;
        std::memcpy(&single, &bits, sizeof single);
        return single;
    }

private slots:
    void init() { failOnAnyWarning(); }

    void initTestCase()
    {
        const QString path =
            createTempDatabase(QStringLiteral("singledecimal"), QStringLiteral("CREATE TABLE T (ID INTEGER, F FLOAT);"));
        QVERIFY(!path.isEmpty());
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
        FConnection->SetDatabase(path);
        FConnection->Open();
    }

    void cleanupTestCase() { FConnection.reset(); }

    // The first column is what is stored, and rounded to a single on the way; the second is the
    // decimal expected back. 1234.56, for example, is held as 1234.56005859375.
    void typedValuesAndEdges_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("decimal");
        // Money as typed, up to the limit of the cents branch.
        QTest::newRow("1234.56") << 1234.56 << 1234.56;
        QTest::newRow("12345.67") << 12345.67 << 12345.67;
        QTest::newRow("0.1") << 0.1 << 0.1;
        QTest::newRow("19.99") << 19.99 << 19.99;
        QTest::newRow("eight digits") << 123456.78 << 123456.78;
        QTest::newRow("negative") << -1234.56 << -1234.56;
        // Singles just below 2^17 = 131072 lie 1/128 apart, closer than a cent, so each amount in
        // cents has its own single. From 2^17 on the step is 1/64 and two amounts can share one.
        QTest::newRow("below 2^17") << 131071.99 << 131071.99;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("minus zero") << -0.0 << 0.0;
        // From 2^17 to 2^24 the shortest whole, tenths or cents.
        QTest::newRow("cents at 2^17") << 171657.62 << 171657.62;
        // Both .62 and .63 are stored as 171657.625, halfway between them, so the even last digit
        // decides and .63 reads back as .62.
        QTest::newRow("cents, a tie to even") << 171657.63 << 171657.62;
        // The step here is 1/32, so .07 is stored as .0625, and .06 is the nearest cent.
        QTest::newRow("cents at 2^18") << 262144.07 << 262144.06;
        // With a step of 1/8, .89 is stored as .875. One decimal place is enough to find that
        // single again, so the result is .9 and not .88.
        QTest::newRow("tenths at 2^20") << 1234567.89 << 1234567.9;
        QTest::newRow("tenths, a tie to even") << 1234567.25 << 1234567.2;
        QTest::newRow("whole below 2^24") << 16777215.0 << 16777215.0;
        QTest::newRow("negative at 2^17") << -171657.62 << -171657.62;
        // Anything else is the single's own value.
        QTest::newRow("three places, exact") << 0.125 << 0.125;
        QTest::newRow("four places") << 0.0125 << double(0.0125f);
        QTest::newRow("2^24 + 2") << 16777218.0 << 16777218.0;
        QTest::newRow("largest single") << double(FLT_MAX) << double(FLT_MAX);
        QTest::newRow("tiny") << 1e-7 << double(1e-7f);
    }

    void typedValuesAndEdges()
    {
        QFETCH(double, typed);
        QFETCH(double, decimal);
        const QList<double> read = engineDecimals({typed});
        QCOMPARE(read.size(), 1);
        // QCOMPARE lets doubles differ by about one part in 10^12, which is still far finer than
        // the error of a single.
        QCOMPARE(read.first(), decimal);
    }

    // The typed null variant is bound as NULL. The SUM afterwards reads the two rows that
    // engineDecimals left in T, so it has to follow that call.
    void nullStaysNull()
    {
        const QList<double> read = engineDecimals({QVariant(QMetaType(QMetaType::Double)), 2.5});
        QCOMPARE(read.size(), 2);
        QVERIFY(std::isnan(read.at(0)));
        QCOMPARE(read.at(1), 2.5);
        QSqlQuery sum(FConnection->Db());
        QVERIFY(sum.exec(QStringLiteral("SELECT SUM(%1) FROM T").arg(SingleDecimalOrZeroSql(QStringLiteral("F")))));
        QVERIFY(sum.next());
        QCOMPARE(sum.value(0).toDouble(), 2.5);
    }

    // Whole cents below 2^17 and any value from there to 2^24 read as the
    // driver reads them; any single at all comes back as the same single.
    void anySingleKeepsItsValue()
    {
        // A fixed seed gives the same numbers in every run, so a failure can be repeated.
        QRandomGenerator random(46);
        QList<QVariant> singles;
        while (singles.size() < 10000) {
            // Random bits spread over all exponents, very small and very large ones too. An
            // exponent of all ones means infinity or NaN, and those are drawn again.
            const float single = singleOfBits(random.generate());
            if (std::isfinite(single))
                singles << double(single);
        }
        // The bound is exclusive: 13107200 cents are 2^17, so the largest amount is 131071.99. The
        // next group runs from there to just below 2^24 with alternating sign.
        for (int i = 0; i < 10000; ++i)
            singles << double(float(random.bounded(13107200) / 100.0));
        // Up to 2^24 the driver's reading too.
        for (int i = 0; i < 10000; ++i)
            singles << double(float((random.bounded(1677721600 - 13107200) + 13107200) / 100.0 * (i % 2 ? 1 : -1)));
        const QList<double> read = engineDecimals(singles);
        QCOMPARE(read.size(), singles.size());
        for (int i = 0; i < singles.size(); ++i) {
            const double stored = singles.at(i).toDouble();
            // Nine digits identify any single and 17 any double, so the message shows exactly
            // which values differ.
            if (float(read.at(i)) != float(stored))
                QFAIL(qPrintable(QStringLiteral("%1 read as %2").arg(stored, 0, 'g', 9).arg(read.at(i), 0, 'g', 17)));
            // The first 10,000 values are arbitrary bits and need only round back to the same
            // single. From index 10000 on they are money amounts, which must match the driver's
            // decimal exactly.
            if (i >= 10000 && read.at(i) != ShortestDecimalOfSingle(stored))
                QFAIL(qPrintable(QStringLiteral("%1 read as %2, the driver reads %3")
                                     .arg(stored, 0, 'g', 9)
                                     .arg(read.at(i), 0, 'g', 17)
                                     .arg(ShortestDecimalOfSingle(stored), 0, 'g', 17)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSingleDecimalSql)
#include "tst_singledecimalsql.moc"
