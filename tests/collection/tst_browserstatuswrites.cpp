// The browser's direct status writes on a real collection file, read back
// with isql-fb after the program closed it.
#include "CollectionFixture.h"

#include "collection/BrowserStatusWrites.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QtTest>

#include <memory>

namespace {

// Records 1 to 100 and 200; record 1 has Have and Wish, records 1 to 40 the
// custom status "Blue" (ID 8, colour 5), records 50 to 59 Trade.
const char *const kRows = R"(
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX) VALUES (8, 'Blue', 6, 0, 5, 2, 0, NULL);
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 100) DO
  BEGIN
    INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (:I, 'Stamp ' || :I, 0);
    IF (I <= 40) THEN
      INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID, SYNC) VALUES (:I, 8, 0);
    IF (I >= 50 AND I < 60) THEN
      INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID, SYNC) VALUES (:I, 4, 0);
    I = I + 1;
  END
END^
SET TERM ; ^
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (200, 'Plain', 0);
INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID, SYNC) VALUES (1, 2, 0);
INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID, SYNC) VALUES (1, 3, 0);
)";

// Makes the 30th link inserted from now on fail.
const char *const kFailingTrigger = R"(
CREATE GENERATOR TEST_LINK_COUNT;
CREATE EXCEPTION TEST_LINK_FAILS 'link refused';
SET TERM ^ ;
CREATE TRIGGER TEST_LINK_30 FOR VRL_COL_STA_LINK ACTIVE BEFORE INSERT POSITION 5 AS
BEGIN
  IF (GEN_ID(TEST_LINK_COUNT, 1) = 30) THEN EXCEPTION TEST_LINK_FAILS;
END^
SET TERM ; ^
)";

// Both ends are included, so Range(1, 100) gives 100 ids; a start above the end gives an empty
// list.
QList<qint64> Range(qint64 from, qint64 to)
{
    QList<qint64> ids;
    for (qint64 id = from; id <= to; ++id)
        ids << id;
    return ids;
}

}

// The first three tests run in the order they are declared and work on one shared file, so the
// counts expected later include what earlier tests changed. Moving or skipping one shifts those
// numbers.
class TestBrowserStatusWrites : public QObject {
    Q_OBJECT

    QString FPath;
    std::unique_ptr<TFDConnection> FMain;
    std::unique_ptr<TFDConnection> FSecond;
    // Built on both connections, so it has to be gone before they are.
    std::unique_ptr<BrowserStatusWrites> FWrites;

    QString FShared;

    void open(const QString &path)
    {
        FPath = path;
        FMain = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
        FSecond = std::make_unique<TFDConnection>(QStringLiteral("FDConnection2"));
        for (TFDConnection *connection : {FMain.get(), FSecond.get()}) {
            connection->SetDatabase(FPath);
            connection->Open();
        }
        FWrites = std::make_unique<BrowserStatusWrites>(*FMain, *FSecond);
    }

    void close()
    {
        // Frees the writer first, then its connections. Resetting an empty pointer does nothing,
        // so a test may close early to read the file back and cleanup can still call this again.
        FWrites.reset();
        FSecond.reset();
        FMain.reset();
    }

private slots:
    // One file for the tests that follow one another on it.
    void initTestCase()
    {
        FShared = CreateCollectionFixture(QStringLiteral("status_writes"), QString::fromUtf8(kRows));
        QVERIFY(!FShared.isEmpty());
    }
    void cleanup() { close(); }

    void clickTogglesOneLinkOfOneRecord()
    {
        open(FShared);
        // Record 1 starts with Have and Wish. Code 2 removes Wish, and the answer lists the system
        // statuses that are left; its custom status Blue is not among them.
        const BrowserStatusWrites::Toggle wish = FWrites->ToggleSystemStatus(1, QStringLiteral("2"));
        QVERIFY(wish.done);
        QCOMPARE(wish.lists, (StatusListPair{QStringLiteral("1"), QStringLiteral("Have")}));
        // Record 200 has no link yet, so this click adds one. The blanks around the code are
        // ignored.
        const BrowserStatusWrites::Toggle have = FWrites->ToggleSystemStatus(200, QStringLiteral(" 1 "));
        QCOMPARE(have.lists, (StatusListPair{QStringLiteral("1"), QStringLiteral("Have")}));
        const CustomStatus blue{8, QStringLiteral("Blue"), 5};
        // Record 45 lies outside the fixture's Blue and Trade records. The first click adds Blue
        // and reports its colour 5, the second removes it and leaves empty lists.
        QCOMPARE(FWrites->ToggleCustomStatus(45, blue).lists, (StatusListPair{QStringLiteral("5"), QStringLiteral("Blue")}));
        QCOMPARE(FWrites->ToggleCustomStatus(45, blue).lists, StatusListPair{});
        // An empty code, record 0 and the unknown code 7 must all be refused without a write.
        QVERIFY(!FWrites->ToggleSystemStatus(1, QString()).done);
        QVERIFY(!FWrites->ToggleSystemStatus(0, QStringLiteral("1")).done);
        QVERIFY(!FWrites->ToggleSystemStatus(1, QStringLiteral("7")).done);
        QVERIFY(FSecond->Connected());
        close();

        const auto [first, plain, record, blueLinks] = FirebirdTestDb::isqlRowSets(
            FPath, {"SELECT STA_ID FROM VRL_COL_STA_LINK WHERE COL_ID = 1 ORDER BY STA_ID",
                    "SELECT STA_ID, SYNC, IIF(UNIQUE_GUID SIMILAR TO '\\{[0-9A-F-]{36}\\}' ESCAPE '\\', 'braced', UNIQUE_GUID) "
                    "FROM VRL_COL_STA_LINK WHERE COL_ID = 200",
                    "SELECT SYNC FROM VRL_COLLECTION WHERE ID = 200",
                    "SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE COL_ID = 45"});
        // Link 3 was Wish and is gone; Have (2) and Blue (8) remain.
        QCOMPARE(first, (QStringList{QStringLiteral("2"), QStringLiteral("8")}));
        // The new link is marked with SYNC 1 and has a braced id, while the record's own SYNC
        // stays 0 in the check below.
        QCOMPARE(plain, QStringList{QStringLiteral("2|1|braced")});
        QCOMPARE(record, QStringList{QStringLiteral("0")});
        QCOMPARE(blueLinks, QStringList{QStringLiteral("0")});
    }

    void tickLinksOnlyTheRecordsLackingTheStatus()
    {
        open(FShared);
        int alive = 0;
        // Records 1 to 40 already have Blue, so 60 of the 100 receive a new link and the call
        // returns 60.
        QCOMPARE(FWrites->ApplyStatusTick(Range(1, 100), 8, 1, [&] { ++alive; }), 60);
        // After the lookup and after records 1, 31, 61 and 91.
        QCOMPARE(alive, 5);
        // Ticking again finds no record without the status. State 2 in the next line writes
        // nothing either.
        QCOMPARE(FWrites->ApplyStatusTick(Range(1, 100), 8, 1), 0);
        QCOMPARE(FWrites->ApplyStatusTick(Range(1, 100), 8, 2), 0);
        close();
        const auto [counts] = FirebirdTestDb::isqlRowSets(
            FPath, {"SELECT COUNT(*), COUNT(DISTINCT COL_ID), SUM(SYNC) FROM VRL_COL_STA_LINK WHERE STA_ID = 8"});
        // 100 links on 100 different records means no duplicates. The SYNC sum is 60 because just
        // the new links are marked; the 40 old ones keep 0.
        QCOMPARE(counts, QStringList{QStringLiteral("100|100|60")});
    }

    void clearedTickSparesOtherLinks()
    {
        open(FShared);
        // Of the 20 records from 45 to 64, those from 50 to 59 have Trade, so 10 links go.
        QCOMPARE(FWrites->ApplyStatusTick(Range(45, 64), 4, 0), 10);
        close();
        const auto [trade, others] = FirebirdTestDb::isqlRowSets(
            FPath, {"SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE STA_ID = 4",
                    "SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE STA_ID <> 4"});
        QCOMPARE(trade, QStringList{QStringLiteral("0")});
        // 100 Blue links plus the Have links of records 1 and 200, as the earlier tests left them.
        QCOMPARE(others, QStringList{QStringLiteral("102")});
    }

    void failedInsertLeavesNoNewLink()
    {
        // Uses a file of its own, since the trigger would disturb the shared one. The trigger is
        // created after the rows, so the fixture's links are not counted.
        const QString path = CreateCollectionFixture(QStringLiteral("status_tick_fail"),
                                                     QString::fromUtf8(kRows) + QString::fromUtf8(kFailingTrigger));
        QVERIFY(!path.isEmpty());
        open(path);
        QVERIFY_THROWS_EXCEPTION(EError, FWrites->ApplyStatusTick(Range(1, 100), 8, 1));
        // The error must not leave a transaction open on the second connection.
        QVERIFY(!FSecond->InTransaction());
        close();
        const auto [links] = FirebirdTestDb::isqlRowSets(FPath, {"SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE STA_ID = 8"});
        // 29 links had gone in before the 30th was refused. Finding just the 40 from the fixture
        // shows that they were rolled back together.
        QCOMPARE(links, QStringList{QStringLiteral("40")});
    }
};

QTEST_GUILESS_MAIN(TestBrowserStatusWrites)
#include "tst_browserstatuswrites.moc"
