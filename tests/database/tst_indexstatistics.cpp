#include "database/FDConnection.h"
#include "database/IndexStatistics.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"

#include <QTest>

using namespace FirebirdTestDb;

namespace {

// A collection of 3,000 records, each linked to one of three statuses, filled
// after its indexes were made, as a collection the program created and then
// imported into.
const char *const FilledAfterItsIndexes = R"(
CREATE TABLE VRL_STATISTICS (ID INTEGER NOT NULL PRIMARY KEY, REC_COUNT INTEGER);
CREATE TABLE VRL_COLLECTION (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20));
CREATE TABLE VRL_COL_STA_LINK (ID INTEGER NOT NULL PRIMARY KEY, COL_ID INTEGER, STA_ID INTEGER);
CREATE INDEX IDX_LINK_COL ON VRL_COL_STA_LINK (COL_ID);
CREATE INDEX IDX_LINK_STA ON VRL_COL_STA_LINK (STA_ID);
CREATE INDEX IDX_NAME ON VRL_COLLECTION (NAME);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 3000) DO BEGIN
    INSERT INTO VRL_COLLECTION VALUES (:I, 'Stamp');
    INSERT INTO VRL_COL_STA_LINK VALUES (:I, :I, MOD(:I, 3));
    I = I + 1;
  END
END^
SET TERM ;^
INSERT INTO VRL_STATISTICS VALUES (1, 3000);
)";

// The browser's status filter, counted.
const char *const StatusFilterPlan =
    "SET PLANONLY ON;\n"
    "SELECT COUNT(*) FROM VRL_COLLECTION COL WHERE (COL.ID IN (SELECT COL_ID FROM VRL_COL_STA_LINK WHERE STA_ID IN (1)));\n";

}

class TestIndexStatistics : public QObject {
    Q_OBJECT

    QString FPath;

    bool due()
    {
        TFDConnection connection(QStringLiteral("due"));
        connection.SetDatabase(FPath);
        connection.Open();
        return IndexStatisticsDue(connection);
    }

private slots:
    void initTestCase()
    {
        FPath = createTempDatabase(QStringLiteral("filled"), QString::fromLatin1(FilledAfterItsIndexes));
        QVERIFY(!FPath.isEmpty());
    }

    void init() { failOnAnyWarning(); }

    // Unmeasured, the planner walks both link indexes for every record; once
    // measured, only the record's own.
    void refreshedFiguresLeadThePlanner()
    {
        const IsqlResult before = runIsql(FPath, QString::fromLatin1(StatusFilterPlan));
        QVERIFY2(before.Output.contains(QLatin1String("INDEX (IDX_LINK_COL, IDX_LINK_STA)")), qPrintable(before.Output));
        QVERIFY(due());
        {
            TFDConnection connection(QStringLiteral("refresh"));
            connection.SetDatabase(FPath);
            connection.Open();
            QCOMPARE(RefreshIndexStatistics(connection), 5);
            QVERIFY(!IndexStatisticsDue(connection));
        }
        const IsqlResult after = runIsql(FPath, QString::fromLatin1(StatusFilterPlan));
        QVERIFY2(after.Output.contains(QLatin1String("INDEX (IDX_LINK_COL)")), qPrintable(after.Output));
        // The records' own column indexes keep their figures.
        QCOMPARE(isqlRows(FPath, "SELECT TRIM(RDB$INDEX_NAME), CAST(RDB$STATISTICS * 3 AS INTEGER) FROM RDB$INDICES "
                                 "WHERE RDB$INDEX_NAME IN ('IDX_LINK_STA', 'IDX_NAME') ORDER BY 1"),
                 QStringList({QStringLiteral("IDX_LINK_STA|1"), QStringLiteral("IDX_NAME|0")}));
    }

    // Measured at 3,000 records, the figures are due again once the kept count
    // is off by more than a tenth; a small collection never needs them.
    void dueByTheKeptCount_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("due");
        QTest::newRow("as measured") << 3000 << false;
        QTest::newRow("a tenth more") << 3300 << false;
        QTest::newRow("grown by more") << 3400 << true;
        QTest::newRow("shrunk by more") << 2600 << true;
        QTest::newRow("small") << 999 << false;
    }

    void dueByTheKeptCount()
    {
        QFETCH(int, records);
        QFETCH(bool, due);
        QVERIFY(runIsql(FPath, QStringLiteral("UPDATE VRL_STATISTICS SET REC_COUNT = %1;").arg(records)).ok());
        QCOMPARE(this->due(), due);
    }

    // A file without the program's tables has nothing to measure.
    void otherDatabaseIsNeverDue()
    {
        const QString other = createTempDatabase(QStringLiteral("other"), QStringLiteral("CREATE TABLE T (ID INTEGER);"));
        QVERIFY(!other.isEmpty());
        TFDConnection connection(QStringLiteral("other"));
        connection.SetDatabase(other);
        connection.Open();
        QVERIFY(!IndexStatisticsDue(connection));
    }
};

QTEST_GUILESS_MAIN(TestIndexStatistics)
#include "tst_indexstatistics.moc"
