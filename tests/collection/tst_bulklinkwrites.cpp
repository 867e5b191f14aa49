// Keyword and status assignment on a real collection file, read back with
// isql-fb after the program closed it.
#include "CollectionFixture.h"

#include "collection/BulkLinkWrites.h"
#include "database/FDConnection.h"
#include "framework/BusyIndicator.h"
#include "framework/TarnTypes.h"

#include <QtTest>

namespace {

// Keywords 1 to 3; record 1 has keywords 1 and 2, record 2 keywords 2 and 3,
// record 3 keyword 2. Records 1 and 2 have the status Have, record 3 Wish.
// Deletions are logged for partners.
const char *const kRows = R"(
INSERT INTO VRL_SYNC_PARAM_CONFIG (ID, ACTIVE, DELETE_TRIGGERS_ACTIVE) VALUES (1, 1, 1);
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (1, 'Birds');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (2, 'Ships');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (3, 'Trains');
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (1, 'one', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (2, 'two', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (3, 'three', 0);
INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, COL_ID, KEY_ID, SYNC) VALUES (1, '{k11}', 1, 1, 0);
INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, COL_ID, KEY_ID, SYNC) VALUES (2, '{k12}', 1, 2, 0);
INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, COL_ID, KEY_ID, SYNC) VALUES (3, '{k22}', 2, 2, 0);
INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, COL_ID, KEY_ID, SYNC) VALUES (4, '{k23}', 2, 3, 0);
INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, COL_ID, KEY_ID, SYNC) VALUES (5, '{k32}', 3, 2, 0);
INSERT INTO VRL_COL_STA_LINK (ID, UNIQUE_GUID, COL_ID, STA_ID, SYNC) VALUES (1, '{s1}', 1, 2, 0);
INSERT INTO VRL_COL_STA_LINK (ID, UNIQUE_GUID, COL_ID, STA_ID, SYNC) VALUES (2, '{s2}', 2, 2, 0);
INSERT INTO VRL_COL_STA_LINK (ID, UNIQUE_GUID, COL_ID, STA_ID, SYNC) VALUES (3, '{s3}', 3, 3, 0);
ALTER SEQUENCE VRL_COL_KEY_LINK_ID_GEN RESTART WITH 100;
)";

// A new link gets a generated GUID that can't be predicted, so it is shown as 'new'. The seeded
// GUIDs start with "{k", which a hexadecimal GUID can't, so kept and new rows are told apart.
const QString kKeywordLinks = QStringLiteral(
    "SELECT COL_ID, KEY_ID, IIF(UNIQUE_GUID LIKE '{k%', UNIQUE_GUID, 'new'), SYNC FROM VRL_COL_KEY_LINK "
    "ORDER BY COL_ID, KEY_ID");

}

// Each test starts on a new file, runs its writes through write() and then reads links, records
// and the delete log back with isql. StatusListsAfter is tested on plain values, without reading
// the file.
class TestBulkLinkWrites : public QObject {
    Q_OBJECT

    QString FPath;
    // A fixed clock with a time other than midnight, so the expected rows can tell a column that
    // stores the date alone from one that stores the time too.
    const QDateTime FNow{QDate(2026, 3, 4), QTime(5, 6, 7)};

    // Opens the file, hands a ready BulkLinkWrites to the callback and closes the connection on
    // return. The callback must copy its results into variables of the caller, since the writer
    // doesn't outlive this call.
    template <typename Write>
    void write(BulkLinkWrites::Kind kind, Write &&run)
    {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        connection.SetDatabase(FPath);
        connection.Open();
        BulkLinkWrites writes(connection, kind);
        // The clock has to be replaced before the callback runs, because the stamps compared later
        // come from it.
        writes.Now = [this] { return FNow; };
        run(writes);
    }

private slots:
    // Runs before each test function, the rows of the status list test included, so links removed
    // by one test are there again for the next.
    void init()
    {
        FPath = CreateCollectionFixture(QStringLiteral("bulklinks"), QLatin1String(kRows));
        QVERIFY(!FPath.isEmpty());
    }

    // Ticked keyword 1 is added where missing, unticked 2 removed, undecided 3 kept.
    void selectionAddsRemovesAndKeepsExactlyThose()
    {
        QList<qint64> changed;
        write(BulkLinkWrites::Keywords, [&](BulkLinkWrites &writes) {
            NullBusyIndicator busy;
            // The arguments are the records, the links to add, the links to remove, and whether
            // all existing links go first.
            changed = writes.ApplyToSelection({1, 2}, {1}, {2}, false, busy);
        });
        // Record 1 already has keyword 1 but loses 2, and record 2 gains 1 and loses 2, so both
        // count as changed.
        QCOMPARE(changed, (QList<qint64>{1, 2}));
        // One row list comes back for each SELECT, in the order given, so the number of names on
        // the left must match the number of statements.
        const auto [links, records, deleted] = FirebirdTestDb::isqlRowSets(
            FPath, {kKeywordLinks,
                    QStringLiteral("SELECT ID, SYNC, RECORD_LAST_EDIT, RECORD_LAST_COLNECT_DATA_EDIT FROM VRL_COLLECTION ORDER BY ID"),
                    QStringLiteral("SELECT RECORD_UNIQUE_GUID FROM VRL_SYNC_DELETE_LOG ORDER BY 1")});
        // Record 1 goes from {1, 2} to {1} and keeps row {k11} with SYNC 0. Record 2 goes from {2,
        // 3} to {1, 3}, where the added link has SYNC 1. Record 3 wasn't chosen and keeps keyword
        // 2.
        QCOMPARE(links, (QStringList{"1|1|{k11}|0", "2|1|new|1", "2|3|{k23}|0", "3|2|{k32}|0"}));
        // The changed records get both stamps, the first cut to midnight, while their own SYNC
        // stays 0. Record 3 stays without stamps.
        QCOMPARE(records, (QStringList{"1|0|2026-03-04 00:00:00.0000|2026-03-04 05:06:07.0000",
                                       "2|0|2026-03-04 00:00:00.0000|2026-03-04 05:06:07.0000",
                                       "3|0|<null>|<null>"}));
        QCOMPARE(deleted, (QStringList{"{k12}", "{k22}"}));
    }

    // One record: unchanged links keep their row and GUID; only the removed
    // one reaches the delete log.
    void oneRecordWritesOnlyTheDifference()
    {
        bool changed = false;
        // SetRecordLinks takes the complete set the record should end with, not a change to it:
        // {1, 3} against the stored {1, 2} means add 3 and remove 2.
        write(BulkLinkWrites::Keywords, [&](BulkLinkWrites &writes) { changed = writes.SetRecordLinks(1, {1, 3}); });
        QVERIFY(changed);
        // Record 3 already has exactly keyword 2. As changed is true from the first call, the
        // false checked next can come from this call alone.
        write(BulkLinkWrites::Keywords, [&](BulkLinkWrites &writes) { changed = writes.SetRecordLinks(3, {2}); });
        QVERIFY(!changed);
        const auto [links, deleted] = FirebirdTestDb::isqlRowSets(
            FPath, {kKeywordLinks, QStringLiteral("SELECT RECORD_UNIQUE_GUID FROM VRL_SYNC_DELETE_LOG")});
        QCOMPARE(links, (QStringList{"1|1|{k11}|0", "1|3|new|1", "2|2|{k22}|0", "2|3|{k23}|0", "3|2|{k32}|0"}));
        // Deleting and rewriting the whole set would have logged {k11} as well, and partners would
        // then drop a link that still exists.
        QCOMPARE(deleted, QStringList{"{k12}"});
    }

    // Nothing is ticked or unticked here, yet the flag alone must empty the two chosen records.
    // Record 2 keeps its status.
    void removeExistingAloneClearsTheSelectionsStatuses()
    {
        write(BulkLinkWrites::Statuses, [&](BulkLinkWrites &writes) {
            NullBusyIndicator busy;
            // On failure QCOMPARE returns from the lambda, not from the test, so the checks after
            // write() still run.
            QCOMPARE(writes.ApplyToSelection({1, 3}, {}, {}, true, busy), (QList<qint64>{1, 3}));
        });
        const auto [links, records] = FirebirdTestDb::isqlRowSets(
            FPath, {QStringLiteral("SELECT COL_ID, STA_ID FROM VRL_COL_STA_LINK ORDER BY COL_ID"),
                    QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION WHERE RECORD_LAST_EDIT IS NOT NULL OR SYNC <> 0")});
        QCOMPARE(links, QStringList{"2|2"});
        // Clearing statuses leaves the records themselves without a stamp or sync mark, unlike the
        // keyword change above, which stamps them.
        QCOMPARE(records, QStringList{"0"});
    }

    // Status 3 is valid and 2 is to be removed, so parts of the work can succeed before 99 is
    // refused. Seeing the three seeded links again proves that those parts were undone too.
    void aFailingWriteRollsEverythingBack()
    {
        write(BulkLinkWrites::Statuses, [&](BulkLinkWrites &writes) {
            NullBusyIndicator busy;
            // Status 99 does not exist: its link breaks the foreign key.
            QVERIFY_THROWS_EXCEPTION(EError, writes.ApplyToSelection({1, 2}, {3, 99}, {2}, false, busy));
        });
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, QStringLiteral("SELECT COL_ID, STA_ID FROM VRL_COL_STA_LINK ORDER BY ID")),
                 (QStringList{"1|2", "2|2", "3|3"}));
    }

    void statusListsAfterDecisions_data()
    {
        QTest::addColumn<bool>("removeExisting");
        QTest::addColumn<QStringList>("expected");   // STATUS_ID, STATUS_NAME, STATUS_CUSTOM, STATUS_CUSTOM_NAME
        // Start is "1,3" and "5". Have is removed and Wish appended, which gives "3,2". Blue is
        // already listed, so it isn't doubled, and Red is appended to make "5,7".
        QTest::newRow("kept lists") << false << QStringList{"3,2", "Trade,Wish", "5,7", "Blue,Red"};
        // Both lists are emptied first, so Trade is lost although no decision names it. What is
        // ticked is then added: Wish alone, and Blue and Red again.
        QTest::newRow("removed first") << true << QStringList{"2", "Wish", "5,7", "Blue,Red"};
    }

    void statusListsAfterDecisions()
    {
        QFETCH(bool, removeExisting);
        QFETCH(QStringList, expected);
        const RecordStatusLists before{{QStringLiteral("1,3"), QStringLiteral("Have,Trade")},
                                       {QStringLiteral("5"), QStringLiteral("Blue")}};
        // The second value is the decision: 1 ticked, 0 unticked, -1 undecided. The lists carry
        // the fourth value for a system status and the fifth for a custom one, not the first: Red
        // is decided as 9 but listed as 7.
        const QList<StatusDecision> decisions{{2, 0, true, QStringLiteral("1"), -1, QStringLiteral("Have")},
                                              {3, 1, true, QStringLiteral("2"), -1, QStringLiteral("Wish")},
                                              {8, 1, false, {}, 5, QStringLiteral("Blue")},
                                              {9, 1, false, {}, 7, QStringLiteral("Red")},
                                              {10, -1, false, {}, 9, QStringLiteral("Left alone")}};
        const RecordStatusLists after = StatusListsAfter(before, decisions, removeExisting);
        // The four strings are compared as one list, so a failure shows at which position the
        // result differs, and an ID list that no longer matches its name list is noticed.
        QCOMPARE((QStringList{after.system.ids, after.system.names, after.custom.ids, after.custom.names}), expected);
    }
};

QTEST_MAIN(TestBulkLinkWrites)
#include "tst_bulklinkwrites.moc"
