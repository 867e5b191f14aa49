// The identity repair before a run, on a real collection file: empty and
// shared GUIDs are renewed and marked, the lowest ID keeping a shared one,
// whether the rows sharing it are pending or not; the notes it read are gone.
#include "SyncFixture.h"
#include "cloudsync/SyncGuidRepair.h"
#include "database/FDConnection.h"

#include <QtTest>

namespace {
const char *const rows =
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (1, 'G-A', 'First', 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2, 'G-A', 'Copy of first', 1);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (3, NULL, 'No GUID', NULL);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (4, '   ', 'Blank GUID', 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (5, 'G-B', 'Old pair', 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (6, 'G-B', 'Old pair', NULL);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (7, 'G-C', 'Changed', 1);\n"
    // The pending row is the lowest: it keeps its GUID, the other row is renewed.
    "INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'P-1', 'Ana', 1);\n"
    "INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME, SYNC) VALUES (11, 'P-1', 'Ana too', NULL);\n"
    "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, SYNC) VALUES (20, '', 7, 0);\n";
}

class TestSyncGuidRepair : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void repair_data()
    {
        QTest::addColumn<bool>("everyRow");
        QTest::addColumn<QStringList>("collection");
        QTest::addColumn<QStringList>("people");
        // A renewed row shows "new": a GUID of its own, marked pending.
        QTest::newRow("later run")
            << false << QStringList{"1|G-A|0", "2|new|1", "3|new|1", "4|new|1", "5|G-B|0", "6|new|1", "7|G-C|1"}
            << QStringList{"10|P-1|1", "11|new|1"};
        QTest::newRow("first export: every row")
            << true << QStringList{"1|G-A|0", "2|new|1", "3|new|1", "4|new|1", "5|G-B|0", "6|new|1", "7|G-C|1"}
            << QStringList{"10|P-1|1", "11|new|1"};
    }

    void repair()
    {
        QFETCH(bool, everyRow);
        QFETCH(QStringList, collection);
        QFETCH(QStringList, people);
        const QString path = CreateSyncFixture(QStringLiteral("Repair"), QString::fromLatin1(rows));
        QVERIFY(!path.isEmpty());
        {
            TFDConnection connection(QStringLiteral("repair"));
            connection.SetDatabase(path);
            connection.Open();
            RepairUniqueGuids(connection, everyRow);
            connection.Close();
        }
        const QString shown = QStringLiteral("SELECT ID, IIF(UNIQUE_GUID STARTING WITH '{' AND CHAR_LENGTH(UNIQUE_GUID) = 38, "
                                             "'new', UNIQUE_GUID), SYNC FROM %1 ORDER BY ID");
        const auto [records, persons, holdings, distinct, notes] = FirebirdTestDb::isqlRowSets(
            path, {shown.arg("VRL_COLLECTION"), shown.arg("VRL_PEOPLE"), shown.arg("VRL_COLLECTION_QUANTITES"),
                   "SELECT COUNT(DISTINCT UNIQUE_GUID), COUNT(*) FROM VRL_COLLECTION WHERE ID IN (2, 3, 4, 6)",
                   "SELECT COUNT(*) FROM VRL_SYNC_SHARED_GUIDS"});
        QCOMPARE(records, collection);
        QCOMPARE(persons, people);
        QCOMPARE(holdings, QStringList{"20|new|1"});
        QCOMPARE(distinct.value(0).section('|', 0, 0), distinct.value(0).section('|', 1, 1));
        QCOMPARE(notes, QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(TestSyncGuidRepair)
#include "tst_syncguidrepair.moc"
