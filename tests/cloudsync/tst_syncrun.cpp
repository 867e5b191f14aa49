// Synchronisation runs of two real collection files through the fake cloud.
#include "SyncPairFixture.h"
#include "support/FailOnWarning.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// SYNC is read along with the content to show the marks. Sorting by GUID gives both files the same
// order whatever their local IDs are.
const QString recordsOf = QStringLiteral("SELECT UNIQUE_GUID, NAME, SYNC FROM VRL_COLLECTION ORDER BY UNIQUE_GUID");

// What both files must agree on, by GUID.
const QStringList sharedContent = {
    QStringLiteral("SELECT UNIQUE_GUID, NAME FROM VRL_COLLECTION ORDER BY UNIQUE_GUID"),
    QStringLiteral("SELECT L.UNIQUE_GUID, C.UNIQUE_GUID, K.NAME FROM VRL_COL_KEY_LINK L JOIN VRL_COLLECTION C ON "
                   "C.ID = L.COL_ID JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID ORDER BY L.UNIQUE_GUID"),
    QStringLiteral("SELECT Q.UNIQUE_GUID, C.UNIQUE_GUID, Q.QUANTITY_HAVE FROM VRL_COLLECTION_QUANTITES Q JOIN "
                   "VRL_COLLECTION C ON C.ID = Q.COL_ID ORDER BY Q.UNIQUE_GUID"),
    QStringLiteral("SELECT P.UNIQUE_GUID, C.UNIQUE_GUID, CAST(P.PURCHASE_VALUE AS NUMERIC(9, 2)) FROM "
                   "VRL_COLLECTION_PURCHASES P JOIN VRL_COLLECTION C ON C.ID = P.COL_ID ORDER BY P.UNIQUE_GUID"),
    QStringLiteral("SELECT I.UNIQUE_GUID, C.UNIQUE_GUID, CAST(I.IMAGE AS VARCHAR(20)) FROM VRL_IMAGE I JOIN "
                   "VRL_COLLECTION C ON C.ID = I.COL_ID ORDER BY I.UNIQUE_GUID"),
    QStringLiteral("SELECT UNIQUE_GUID, NAME FROM VRL_KEYWORDS WHERE SYS IS DISTINCT FROM 1 ORDER BY UNIQUE_GUID")};

// Rows still marked, and logged deletions, each tagged with a letter for its source. There is no
// ORDER BY because the expected result is an empty list.
const QString pendingRows = QStringLiteral(
    "SELECT 'C', UNIQUE_GUID FROM VRL_COLLECTION WHERE SYNC = 1 UNION ALL "
    "SELECT 'Q', UNIQUE_GUID FROM VRL_COLLECTION_QUANTITES WHERE SYNC = 1 UNION ALL "
    "SELECT 'K', UNIQUE_GUID FROM VRL_COL_KEY_LINK WHERE SYNC = 1 UNION ALL "
    "SELECT 'D', RECORD_UNIQUE_GUID FROM VRL_SYNC_DELETE_LOG");

// SYNC is 0, so none of these rows is marked before a test changes it. The fixed GUIDs let later
// statements name the same record in either file.
const QString startRows = QStringLiteral(
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (1, 'R-EDIT', 'To edit', 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2, 'R-DEL', 'To delete', 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (3, 'R-KEEP', 'Kept', 0);\n");

// A's new record with two keywords, a holding, a purchase and a picture;
// one record edited, one deleted.
const QString aChanges = QStringLiteral(
    "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, SYNC) VALUES (50, 'K-1', 'Ships', 1);\n"
    "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, SYNC) VALUES (51, 'K-2', 'Trains', 1);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-NEW', 'New stamp', 1);\n"
    "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID, SYNC) VALUES (60, 'KL-1', 50, 10, 1);\n"
    "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID, SYNC) VALUES (61, 'KL-2', 51, 10, 1);\n"
    "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, QUANTITY_HAVE, SYNC) VALUES (70, 'Q-1', 10, 2, 1);\n"
    "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, PURCHASE_VALUE, SYNC) VALUES (80, 'PU-1', 10, 12.5, 1);\n"
    "INSERT INTO VRL_IMAGE (ID, UNIQUE_GUID, COL_ID, POS, COLNECT_ADD, IMAGE, SYNC) VALUES (90, 'I-1', 10, 1, 0, 'picture', 1);\n"
    "UPDATE VRL_COLLECTION SET NAME = 'Edited', SYNC = 1 WHERE UNIQUE_GUID = 'R-EDIT';\n"
    "DELETE FROM VRL_COLLECTION WHERE UNIQUE_GUID = 'R-DEL';\n");

// Counts from the last clear_log on, so clear the log first to measure particular runs.
int callCount(FakeCloudApi &fake, const QString &path)
{
    return int(fake.callsTo(path).size());
}

}

// Changes two collection files with plain SQL, lets each synchronise through a fake cloud, and
// reads the rows back. A's run must come before B's, since B can only receive what A has uploaded;
// changes made at B need the reverse order. The tests share one fake cloud server, and init
// empties its folder and call log before each of them. Rows are compared by GUID and content, and
// the run results also show what was exported, what was deleted and which problems arose.
class TestSyncRun : public QObject {
    Q_OBJECT

    FakeCloudApi FCloud;
    // Only the last of the four flags is set. The first test passes it to each run because its
    // data holds a picture; the other tests run with the default options.
    const SyncRunOptions withImages{false, false, false, true};

private slots:
    void initTestCase() { QVERIFY(FCloud.start()); }

    void init()
    {
        failOnAnyWarning();
        // The server outlives the single test, so files left by an earlier pair would otherwise be
        // there for the next one to find.
        FCloud.control({{"op", "remove"}, {"path", "/Orvanta"}});
        FCloud.control({{"op", "clear_log"}});
    }

    // Runs after each test, so a request the fake cloud refused fails a test even when its rows
    // came out right.
    void cleanup() { QCOMPARE(FCloud.refusedCalls(), QStringList()); }

    // Changes travel from A to B and back, by GUID; a third run of each
    // moves nothing and leaves no mark.
    void changesTravelBothWays()
    {
        SyncPair pair(FCloud, startRows);
        // The edit and the new rows carry SYNC = 1, while the deleted record leaves no row to
        // mark; pendingRows looks for deletions in VRL_SYNC_DELETE_LOG instead.
        pair.A.sql(aChanges);
        QCOMPARE(pair.A.run(nullptr, withImages).Result, SyncRunResult::Outcome::Finished);
        const SyncRunResult atB = pair.B.run(nullptr, withImages);
        QCOMPARE(atB.Result, SyncRunResult::Outcome::Finished);
        QVERIFY(atB.DataChanged);
        QCOMPARE(atB.Problems, QStringList());
        // R-DEL is gone and R-EDIT has its new name. SYNC is NULL rather than 1 at B, so what came
        // from A is not waiting to be sent back.
        QCOMPARE(pair.B.rows(recordsOf),
                 (QStringList{"R-EDIT|Edited|<null>", "R-KEEP|Kept|<null>", "R-NEW|New stamp|<null>"}));

        // Covers a changed child row (quantity 2 becomes 5), a deleted link, a deleted record and
        // a new one. ID 2000 stays clear of the small IDs written for A.
        pair.B.sql("UPDATE VRL_COLLECTION_QUANTITES SET QUANTITY_HAVE = 5, SYNC = 1 WHERE UNIQUE_GUID = 'Q-1';\n"
                   "DELETE FROM VRL_COL_KEY_LINK WHERE UNIQUE_GUID = 'KL-2';\n"
                   "DELETE FROM VRL_COLLECTION WHERE UNIQUE_GUID = 'R-KEEP';\n"
                   "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2000, 'R-FROM-B', 'From B', 1);\n");
        // B goes first this time, so that its upload is there when A runs.
        QCOMPARE(pair.B.run(nullptr, withImages).Result, SyncRunResult::Outcome::Finished);
        QCOMPARE(pair.A.run(nullptr, withImages).Result, SyncRunResult::Outcome::Finished);

        // Both files have now run twice. Clearing the log here makes the counts below cover the
        // third runs alone.
        FCloud.control({{"op", "clear_log"}});
        QCOMPARE(pair.A.run(nullptr, withImages).Result, SyncRunResult::Outcome::Finished);
        QCOMPARE(pair.B.run(nullptr, withImages).Result, SyncRunResult::Outcome::Finished);
        // An upload here would mean that a file sent something again, perhaps a change it had just
        // imported. Other calls are not restricted.
        QCOMPARE(callCount(FCloud, "/2/files/upload"), 0);
        QCOMPARE(callCount(FCloud, "/2/files/download"), 0);

        // sharedContent holds six queries, at 0 to 5, so the appended pendingRows is result 6.
        // Adding a shared query moves that index.
        const QList<QStringList> a = FirebirdTestDb::isqlRowSetList(pair.A.Path, sharedContent + QStringList{pendingRows});
        const QList<QStringList> b = FirebirdTestDb::isqlRowSetList(pair.B.Path, sharedContent + QStringList{pendingRows});
        // Equality alone would also hold if both files had lost the same row, so the checks below
        // pin the values. The keyword list at index 5 is compared only between the files.
        QCOMPARE(a, b);
        QCOMPARE(a.at(0), (QStringList{"R-EDIT|Edited", "R-FROM-B|From B", "R-NEW|New stamp"}));
        // KL-2, the link to 'Trains', was deleted at B and is gone from A as well.
        QCOMPARE(a.at(1), QStringList{"KL-1|R-NEW|Ships"});
        QCOMPARE(a.at(2), QStringList{"Q-1|R-NEW|5"});
        // 12.5 reads as 12.50 because the query casts the value to NUMERIC(9, 2).
        QCOMPARE(a.at(3), QStringList{"PU-1|R-NEW|12.50"});
        QCOMPARE(a.at(4), QStringList{"I-1|R-NEW|picture"});
        QCOMPARE(a.at(6), QStringList());
    }


    // A built-in condition deleted on A (the list editor allows it) is gone
    // on B, its holdings kept without it, as a user's condition would be.
    void builtInConditionDeletionTravels()
    {
        // SYS = 1 makes it a built-in entry. Both files get the same ID and GUID, as they would
        // hold the same built-in condition.
        const QString condition = QStringLiteral(
            "INSERT INTO VRL_CONDITIONS (ID, UNIQUE_GUID, NAME, SYS, SYS_INDEX, POS) "
            "VALUES (30, '{5C0E3A51-0000-4000-8000-000000000003}', 'Very Fine (VF)', 1, 3, 3);\n");
        SyncPair pair(FCloud);
        pair.A.sql(condition);
        // The holding refers to the condition twice, by CON_ID and by its name in CONDITION, so
        // the deletion has to clear both.
        pair.B.sql(condition + "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME) VALUES (40, 'R-VF', 'Fine one');\n"
                               "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, CON_ID, CONDITION) "
                               "VALUES (41, 'Q-VF', 40, 30, 'Very Fine (VF)');\n");
        pair.A.sql("DELETE FROM VRL_CONDITIONS WHERE ID = 30;\n");
        QCOMPARE(pair.A.run().Result, SyncRunResult::Outcome::Finished);
        const SyncRunResult atB = pair.B.run();
        QCOMPARE(atB.Problems, QStringList());
        // Exactly one deletion is imported: the condition. The holding that used it is not deleted
        // with it.
        QCOMPARE(atB.Imported.Deletions, 1);
        const auto [conditions, holdings] = FirebirdTestDb::isqlRowSets(
            pair.B.Path, {"SELECT COUNT(*) FROM VRL_CONDITIONS WHERE ID = 30",
                          "SELECT UNIQUE_GUID, CON_ID, CONDITION FROM VRL_COLLECTION_QUANTITES"});
        QCOMPARE(conditions, QStringList{"0"});
        // The holding survives with CON_ID NULL and CONDITION an empty text, which is why nothing
        // follows the last bar.
        QCOMPARE(holdings, QStringList{"Q-VF|<null>|"});
    }

    // A link to a catalogue keyword that B's catalogue refresh has not
    // brought yet arrives with the record, the keyword placed by its number
    // and name; B's own refresh later finds it by that number.
    void linkToAKeywordThePartnerLacksArrives()
    {
        SyncPair pair(FCloud);
        // Only the record and its link are marked. The keyword has no SYNC value, so it can reach
        // B only by way of the link.
        pair.A.sql("INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, NAME_EN, UNIQUE_NUMBER, SYS) "
                   "VALUES (70, '{KW-SPACE-A}', 'Space Travel', 'Space Travel', 4242, 1);\n"
                   "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (71, 'R-SPACE', 'Rocket', 1);\n"
                   "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID, SYNC) VALUES (72, 'KL-SPACE', 70, 71, 1);\n");
        QCOMPARE(pair.A.run().Result, SyncRunResult::Outcome::Finished);
        const SyncRunResult atB = pair.B.run();
        QCOMPARE(atB.Problems, QStringList());
        // The joins return a row only if the link found both its record and its keyword at B.
        // Number 4242 and SYS 1 show that the keyword arrived as a catalogue entry, not as a
        // user's own.
        QCOMPARE(pair.B.rows("SELECT L.UNIQUE_GUID, C.UNIQUE_GUID, K.NAME, K.UNIQUE_NUMBER, K.SYS FROM VRL_COL_KEY_LINK L "
                             "JOIN VRL_COLLECTION C ON C.ID = L.COL_ID JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID"),
                 QStringList{"KL-SPACE|R-SPACE|Space Travel|4242|1"});
        // Nothing of it goes back.
        QCOMPARE(pair.B.run().RecordsExported, 0);
        QCOMPARE(pair.A.rows("SELECT COUNT(*) FROM VRL_KEYWORDS WHERE UNIQUE_NUMBER = 4242"), QStringList{"1"});
    }
};

QTEST_GUILESS_MAIN(TestSyncRun)
#include "tst_syncrun.moc"
