// Whether records wait for synchronisation, on a real collection file: the
// table-by-table check answers as the record condition the export counts by.
#include "SyncFixture.h"
#include "cloudsync/SyncPending.h"
#include "database/FDConnection.h"

#include <QtTest>

// Marks rows as changed in a real collection file and checks two answers about them: the yes or no
// of HasPendingRecordChanges, and whether CountPendingCollectionRecords finds more than zero
// records. Each data row runs one UPDATE inside a transaction, asks both, and rolls back. The rows
// therefore share one file, built at the first row, and do not see each other's marks.
class TestSyncPending : public QObject {
    Q_OBJECT

private slots:
    // Qt drops the pattern at the end of a test function, so it is set again before each one.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void pendingRecordChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("withImages");
        QTest::addColumn<bool>("pending");
        QTest::newRow("nothing changed") << QString() << true << false;
        QTest::newRow("record") << "UPDATE VRL_COLLECTION SET SYNC = 1 WHERE ID = 2" << false << true;
        QTest::newRow("status link") << "UPDATE VRL_COL_STA_LINK SET SYNC = 1" << false << true;
        // The WHERE leaves link KL-2 unmarked. Its COL_ID 99 has no record, so the expected answer
        // rests on KL-1 alone.
        QTest::newRow("keyword link") << "UPDATE VRL_COL_KEY_LINK SET SYNC = 1 WHERE COL_ID = 1" << false << true;
        QTest::newRow("holding") << "UPDATE VRL_COLLECTION_QUANTITES SET SYNC = 1 WHERE COL_ID = 2" << false << true;
        QTest::newRow("purchase") << "UPDATE VRL_COLLECTION_PURCHASES SET SYNC = 1" << false << true;
        QTest::newRow("sale") << "UPDATE VRL_COLLECTION_SALES SET SYNC = 1" << false << true;
        // Same statement as the next row; only withImages differs, so the pair shows that a
        // picture's mark counts only when pictures are synchronised.
        QTest::newRow("picture, pictures not synchronised") << "UPDATE VRL_IMAGE SET SYNC = 1" << false << false;
        QTest::newRow("picture") << "UPDATE VRL_IMAGE SET SYNC = 1" << true << true;
        // COL_ID 99 exists in no VRL_COLLECTION row. The mark is set, yet there is no record to
        // count, so the table check must also answer false.
        QTest::newRow("holding of a deleted record") << "UPDATE VRL_COLLECTION_QUANTITES SET SYNC = 1 WHERE COL_ID = 99"
                                                    << true << false;
        QTest::newRow("keyword link of a deleted record") << "UPDATE VRL_COL_KEY_LINK SET SYNC = 1 WHERE COL_ID = 99"
                                                         << true << false;
    }

    void pendingRecordChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, withImages);
        QFETCH(bool, pending);
        // Static, so the file is built once. Its marks are 0 or, for record 2, NULL, and "nothing
        // changed" expects both to count as not pending.
        static const QString path = CreateSyncFixture(
            QStringLiteral("Pending"),
            QStringLiteral(
                "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (1, 'R1', 'Penny Black', 0);\n"
                "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2, 'R2', 'Two Penny Blue', NULL);\n"
                "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME) VALUES (10, 'K-1', 'Ships');\n"
                "INSERT INTO VRL_COL_STA_LINK (ID, UNIQUE_GUID, COL_ID, STA_ID, SYNC) VALUES (1, 'SL-1', 1, 2, 0);\n"
                "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, COL_ID, KEY_ID, SYNC) VALUES (1, 'KL-1', 1, 10, 0);\n"
                "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, COL_ID, KEY_ID, SYNC) VALUES (2, 'KL-2', 99, 10, 0);\n"
                "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, SYNC) VALUES (1, 'Q-1', 2, 0);\n"
                "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, SYNC) VALUES (2, 'Q-2', 99, 0);\n"
                "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, SYNC) VALUES (1, 'P-1', 1, 0);\n"
                "INSERT INTO VRL_COLLECTION_SALES (ID, UNIQUE_GUID, COL_ID, SYNC) VALUES (1, 'S-1', 2, 0);\n"
                "INSERT INTO VRL_IMAGE (ID, COL_ID, POS, SYNC) VALUES (1, 1, 1, 0);\n"));
        QVERIFY(!path.isEmpty());
        TFDConnection connection(QStringLiteral("pending"));
        connection.SetDatabase(path);
        connection.Open();
        connection.StartTransaction();
        if (!change.isEmpty())
            connection.ExecSQL(change);
        QCOMPARE(HasPendingRecordChanges(connection, withImages), pending);
        // The count is reduced to a yes or no, since the two functions have to agree on that only.
        QCOMPARE(CountPendingCollectionRecords(connection, withImages) > 0, pending);
        // Takes the mark back, so the next row starts from the unmarked file.
        connection.Rollback();
    }
};

QTEST_GUILESS_MAIN(TestSyncPending)
#include "tst_syncpending.moc"
