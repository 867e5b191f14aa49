// The main query as the browser runs it: count rule, counts that follow the
// page, window checks, paging through a non-unique sort, sort names from
// General.ini.
#include "CollectionFixture.h"

#include "collection/AsyncRecordCount.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionOrderBy.h"
#include "collection/CollectionPageRead.h"
#include "collection/CollectionPageReader.h"
#include "collection/CollectionPaging.h"
#include "collection/CollectionWhere.h"
#include "collection/PageStatusLists.h"
#include "collection/SqlParameterLookup.h"
#include "database/FDConnection.h"
#include "framework/IniFile.h"
#include "framework/TarnTypes.h"
#include "support/QuitCatcher.h"
#include "support/TestPaths.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// 2,500 records whose names take three values only, with holdings on some.
const char *const kRows = R"(
CREATE TABLE X (ID INTEGER);
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 2500) DO
  BEGIN
    INSERT INTO VRL_COLLECTION (ID, NAME, SERIES, ISSUED_YEAR) VALUES (:I, 'Stamp ' || MOD(:I * 7, 3), 'S' || MOD(:I, 5), 1900 + MOD(:I, 100));
    IF (MOD(:I, 4) = 0) THEN
      INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE) VALUES (:I, :I, MOD(:I, 3));
    I = I + 1;
  END
END^
SET TERM ; ^
)";

}

// The tests share one file and one connection, so those that change the data put it back: by a
// rollback, by deleting the links they added, or by resetting the statistics row.
class TestCollectionMainDataSet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pagesReturnEveryRecordOnce();
    void pageIsInSortOrder();
    void typedPageByIdIsTheRecordsAtItsPositions();
    void countComesFromStatisticsWithoutFilter();
    void narrowerFilterGoesBackToFirstPage();
    void forgedSortFieldNeverReachesSql();
    void closedConnectionDoesNothing();
    void pagesByKeyAfterChangesBetweenPages_data();
    void pagesByKeyAfterChangesBetweenPages();
    void searchCountFollowsThePage();
    void statusCountFollowsThePage();
    void statusCountsAndListsMatchTheRecords_data();
    void statusCountsAndListsMatchTheRecords();
    void pageReadInTheBackgroundGivesWayToANewerBuild();
    void failedBackgroundReadIsReported();
    void quitWhileAPageIsReadReachesTheProgram();

private:
    // The helper and the connection stand outside the slots section, because Qt Test would run a
    // private slot without arguments as a test.
    CollectionFilterState FreshState();
    std::unique_ptr<TFDConnection> FConnection;
};

void TestCollectionMainDataSet::initTestCase()
{
    // Built once for the whole class because of its 2,500 records.
    const QString path = CreateCollectionFixture(QStringLiteral("collection_main"), QString::fromUtf8(kRows));
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
}

void TestCollectionMainDataSet::cleanupTestCase()
{
    FConnection.reset();
}

void TestCollectionMainDataSet::init()
{
    // The setting ends with each test function, so it is made here and not in initTestCase(). The
    // pattern matches any text, so one warning is enough to fail a test.
    QTest::failOnWarning(QRegularExpression(".*"));
}

// Gives a state without filters, with the window on the first 1000 records. SetDataSetMain can
// move that window, so each test works on its own state.
CollectionFilterState TestCollectionMainDataSet::FreshState()
{
    CollectionFilterState state;
    ResetQuickFilter(state.panel, 1000);
    return state;
}

// Names repeat some 833 times, so sorting by NAME alone would leave the order of equal names open,
// and records could appear on two pages or on none. The test pages to the end and counts how often
// each ID is shown.
void TestCollectionMainDataSet::pagesReturnEveryRecordOnce()
{
    const SqlParameterLookup lookup(*FConnection);
    for (const QStringList &desc : {QStringList(), QStringList{"NAME", "SUM_QUANTITY_HAVE"}}) {
        CollectionMainDataSet main(*FConnection);
        main.FSortFields = {"NAME", "SUM_QUANTITY_HAVE"};
        main.FSortDescFields = desc;
        CollectionFilterState state = FreshState();
        QMap<int, int> seen;
        QList<qint64> pageSizes;
        // The first build passes true and the pages after it false. The -1 says that the caller
        // has no count to hand in.
        main.SetDataSetMain(state, lookup, 1000, true, -1);
        for (;;) {
            CachedDataSet &rows = main.tabCollectionList();
            pageSizes << main.FRecCountView;
            QCOMPARE(rows.RecordCount(), int(main.FRecCountView));
            for (int row = 0; row < rows.RecordCount(); ++row)
                ++seen[rows.ValueAt(row, rows.FieldIndex("ID")).toInt()];
            // Moves the window one page on and returns false when there is no further page, which
            // here ends the loop after the third.
            if (!PagingNext(state.panel.window, main.FRecCount, 1000))
                break;
            main.SetDataSetMain(state, lookup, 1000, false, -1);
        }
        // 1000 + 1000 + 500 covers the 2,500 records, so the last page must be cut to what is
        // left.
        QCOMPARE(pageSizes, (QList<qint64>{1000, 1000, 500}));
        // 2,500 different IDs from 1 to 2500 leave no room for a gap, and the loop below rules out
        // repeats.
        QCOMPARE(seen.size(), 2500);
        QCOMPARE(seen.firstKey(), 1);
        QCOMPARE(seen.lastKey(), 2500);
        for (int times : std::as_const(seen))
            QCOMPARE(times, 1);
    }
}

// A page by position must not be mistaken for a range of IDs. With IDs missing, the record after
// the first 1,200 has an ID above 1201.
void TestCollectionMainDataSet::typedPageByIdIsTheRecordsAtItsPositions()
{
    // Gaps in the IDs, as deletes leave them.
    FConnection->StartTransaction();
    // Runs on each way out, a failed check included, so the deletes don't reach the other tests.
    // Declared before the dataset, it rolls back after the dataset is gone.
    const auto rollback = qScopeGuard([this] { FConnection->Rollback(); });
    // Multiples of 4 are spared because those are the records with holdings. 357 IDs divide by 7
    // and 89 of them by 28, so 268 go and 2,232 stay, enough for a window up to 1700.
    FConnection->ExecSQL("DELETE FROM VRL_COLLECTION WHERE MOD(ID, 7) = 0 AND MOD(ID, 4) <> 0");
    CollectionMainDataSet main(*FConnection);
    // With both sort lists empty the ID alone decides the order, as in the query compared against.
    main.FSortFields = {};
    main.FSortAscFields = {};
    CollectionFilterState state = FreshState();
    state.panel.window = {1200, 1700};
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 500, true, -1);
    QList<qint64> expected;
    QSqlQuery query(FConnection->Db());
    // SKIP counts rows, which makes this the plain definition of the page. It runs on the same
    // connection and so sees the uncommitted deletes as well.
    QVERIFY(query.exec("SELECT FIRST 500 SKIP 1200 ID FROM VRL_COLLECTION ORDER BY ID"));
    while (query.next())
        expected << query.value(0).toLongLong();
    QList<qint64> shown;
    CachedDataSet &rows = main.tabCollectionList();
    for (int row = 0; row < rows.RecordCount(); ++row)
        shown << rows.ValueAt(row, rows.FieldIndex("ID")).toLongLong();
    QCOMPARE(shown, expected);
}

void TestCollectionMainDataSet::pageIsInSortOrder()
{
    // The rows come from the database unordered; the local index orders the page.
    // 833 records "Stamp 2" come first (IDs 2498, 2495, ...); record 1001 is
    // the 168th "Stamp 1" from the top (IDs 2500, 2497, ...).
    const struct {
        PagingWindow window;
        QString firstName;
        int firstId;
    } pages[] = {{{0, 1000}, "Stamp 2", 2498}, {{1000, 2000}, "Stamp 1", 1999}};
    for (const auto &page : pages) {
        CollectionMainDataSet main(*FConnection);
        main.FSortFields = {"NAME"};
        main.FSortDescFields = {"NAME"};
        CollectionFilterState state = FreshState();
        state.panel.window = page.window;
        main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
        CachedDataSet &rows = main.tabCollectionList();
        QCOMPARE(rows.RecordCount(), 1000);
        // "Stamp 9" sorts after every name in the file, so the first row passes the descending
        // check without a special case.
        QPair<QString, int> last{"Stamp 9", 0};
        // Walks with the cursor, so the rows come in the order of the local index that the test is
        // about.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const QPair<QString, int> now{rows.Value("NAME").toString(), rows.Value("ID").toInt()};
            // Equal names run by ID the way the name runs, as the database pages them.
            QVERIFY(now.first < last.first || (now.first == last.first && now.second < last.second));
            last = now;
        }
        // The loop leaves the cursor behind the last row, so it has to go back before the first
        // row is read.
        rows.First();
        QCOMPARE(rows.Value("NAME").toString(), page.firstName);
        QCOMPARE(rows.Value("ID").toInt(), page.firstId);
    }
}

void TestCollectionMainDataSet::countComesFromStatisticsWithoutFilter()
{
    // A statistics row that disagrees with the table shows which one was read.
    FConnection->ExecSQL("UPDATE VRL_STATISTICS SET REC_COUNT = 2600 WHERE ID = 1");
    CollectionMainDataSet main(*FConnection);
    CollectionFilterState state = FreshState();
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
    // 2600 can come from the statistics row alone, as the table has 2,500 records. Without a
    // filter the table isn't counted.
    QCOMPARE(main.FRecCount, qint64(2600));
    QVERIFY(main.FWhere.isEmpty());

    // A start year without an end year means that one year: records 50, 150, ... 2450 have 1950,
    // which makes 25. From 1950 onwards it would be 1,250.
    state.panel.year.from = 1950;
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
    QCOMPARE(main.FRecCount, qint64(25));
    QCOMPARE(main.FRecCountView, qint64(25));
    QVERIFY(main.FMainFilterActive);

    // A count handed in by the caller is taken as it is.
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, false, 40);
    // 25 records match, so 40 shows that the handed-in number wasn't checked against the table.
    QCOMPARE(main.FRecCount, qint64(40));
    // Later tests expect 2,500 as the unfiltered count, which is read from this row.
    FConnection->ExecSQL("UPDATE VRL_STATISTICS SET REC_COUNT = 2500 WHERE ID = 1");
}

void TestCollectionMainDataSet::narrowerFilterGoesBackToFirstPage()
{
    CollectionMainDataSet main(*FConnection);
    CollectionFilterState state = FreshState();
    // The third page of the full list lies behind the 834 matches of the search. Keeping it would
    // show an empty page, so the window must go back to the start.
    state.panel.window = {2000, 3000};
    state.panel.search = {"Stamp 1", 1, SearchMode::BeginsWith};
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
    QCOMPARE(main.FRecCount, qint64(834));
    QCOMPARE(state.panel.window, (PagingWindow{0, 1000}));
    QCOMPARE(main.tabCollectionList().RecordCount(), 834);

    // A typed window that ends before it starts never reaches FIRST/SKIP.
    state.panel.window = {600, 100};
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, false, -1);
    QCOMPARE(state.panel.window, (PagingWindow{0, 1000}));
    QCOMPARE(main.tabCollectionList().RecordCount(), 834);
}

void TestCollectionMainDataSet::forgedSortFieldNeverReachesSql()
{
    const QString folder = TestPaths::freshFolder("ini");
    {
        // Writing happens in a scope of its own, and UpdateFile() puts the entries on disk before
        // a second IniFile reads them.
        IniFile ini(folder + "/General.ini");
        ini.WriteString("Collection", "MAIN_DATASET_SORT_FIELDS", "NAME; DROP TABLE X;SERIES");
        ini.WriteString("Collection", "MAIN_DATASET_SORT_DESC_FIELDS", "SERIES");
        QVERIFY(ini.UpdateFile());
    }
    IniFile ini(folder + "/General.ini");
    CollectionMainDataSet main(*FConnection);
    // Splitting at ';' gives "NAME", " DROP TABLE X" and "SERIES". The middle one is no known
    // column and must be dropped, while the two around it still sort.
    main.FSortFields = ini.ReadString("Collection", "MAIN_DATASET_SORT_FIELDS", "NAME").split(';');
    main.FSortDescFields = ini.ReadString("Collection", "MAIN_DATASET_SORT_DESC_FIELDS", "").split(';');
    CollectionFilterState state = FreshState();
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
    // The ID is appended as the last term to make the order unique. It takes the direction of the
    // last sort field, here DESC from SERIES.
    QCOMPARE(main.FOrderBy, QString(" ORDER BY COL.NAME,COL.SERIES DESC ,COL.ID DESC "));
    // The local index must use the same fields as the statement, or the rows would be shown in
    // another order than they were paged in.
    QCOMPARE(main.tabCollectionList().IndexFields(), (QStringList{"NAME", "SERIES", "ID"}));
    // X was created with the fixture for this check: the forged entry names it, and it must still
    // be there.
    QCOMPARE(FConnection->ExecSQLScalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'X'").toInt(), 1);
}

// The connection is neither given a file nor opened. The build has to return before it runs a
// query, leaving the dataset closed and the count 0.
void TestCollectionMainDataSet::closedConnectionDoesNothing()
{
    TFDConnection closed(QStringLiteral("closed"));
    CollectionMainDataSet main(closed);
    CollectionFilterState state = FreshState();
    main.SetDataSetMain(state, SqlParameterLookup(closed), 1000, true, -1);
    QVERIFY(!main.tabCollectionList().Active());
    QCOMPARE(main.FRecCount, qint64(0));
}

namespace {

// 2,500 records, three names that some write in lower case, every seventh
// without a year.
const char *const kKeysetRows = R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 2500) DO
  BEGIN
    INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR)
      VALUES (:I, IIF(MOD(:I, 5) = 0, 'stamp ', 'Stamp ') || MOD(:I * 7, 3), IIF(MOD(:I, 7) = 0, NULL, 1900 + MOD(:I, 100)));
    I = I + 1;
  END
END^
SET TERM ; ^
)";

// Returns the first column in the order of the query. A query without rows gives an empty list, so
// callers that use first() or last() need one that finds something.
QList<qint64> Column(TFDConnection &connection, const QString &sql)
{
    QList<qint64> values;
    QSqlQuery query(connection.Db());
    query.exec(sql);
    while (query.next())
        values << query.value(0).toLongLong();
    return values;
}

}

// The sorts cover what makes a key hard to continue from: names that differ in case, NULL years,
// descending order, and two fields running in opposite directions.
void TestCollectionMainDataSet::pagesByKeyAfterChangesBetweenPages_data()
{
    QTest::addColumn<QStringList>("sort");
    QTest::addColumn<QStringList>("desc");
    QTest::newRow("name") << QStringList{"NAME"} << QStringList{};
    QTest::newRow("name descending") << QStringList{"NAME"} << QStringList{"NAME"};
    QTest::newRow("year with NULLs, then name descending") << QStringList{"ISSUED_YEAR", "NAME"} << QStringList{"NAME"};
    QTest::newRow("year descending") << QStringList{"ISSUED_YEAR"} << QStringList{"ISSUED_YEAR"};
}

void TestCollectionMainDataSet::pagesByKeyAfterChangesBetweenPages()
{
    // Between two pages a record is added behind the pages seen and one ahead
    // is deleted: by key every remaining record shows once, by SKIP one would
    // show twice.
    QFETCH(QStringList, sort);
    QFETCH(QStringList, desc);
    // Static, so the four data rows share one file. Each pass adds one record and deletes one,
    // which keeps the total at 2,500 but changes the IDs, so the expected list is read anew each
    // time.
    static const QString path = CreateCollectionFixture(QStringLiteral("collection_keyset"), QString::fromUtf8(kKeysetRows));
    QVERIFY(!path.isEmpty());
    TFDConnection connection(QStringLiteral("keyset"));
    connection.SetDatabase(path);
    connection.Open();
    const SqlParameterLookup lookup(connection);
    const QString orderBy = BuildCollectionOrderBy(sort, desc);
    // Static for the same reason: the file keeps the records added by earlier passes, so an ID
    // can't be used twice. 10000 lies above all seeded IDs.
    static qint64 nextId = 10000;

    for (const bool forward : {true, false}) {
        CollectionMainDataSet main(connection);
        main.FSortFields = sort;
        main.FSortDescFields = desc;
        CollectionFilterState state = FreshState();
        const QList<qint64> all = Column(connection, "SELECT ID FROM VRL_COLLECTION");
        // Backward paging starts at the end, where the last page has 500 of its 1000 places
        // filled.
        state.panel.window = forward ? PagingWindow{0, 1000} : PagingWindow{2000, 3000};
        main.SetDataSetMain(state, lookup, 1000, true, -1);
        QCOMPARE(main.FRecCount, qint64(all.size()));

        QMap<qint64, int> seen;
        auto see = [&] {
            CachedDataSet &rows = main.tabCollectionList();
            for (int row = 0; row < rows.RecordCount(); ++row)
                ++seen[rows.ValueAt(row, rows.FieldIndex("ID")).toLongLong()];
        };
        see();
        // The edge in the database's order: the page's local index may order
        // names that differ only in case another way.
        const QList<qint64> window = Column(connection, CollectionMainStatement(state.panel.window, {}, orderBy));
        // The outermost record of the page just seen: the first one going forward, the last one
        // going back. The added record copies its name and year, so it sorts among the records
        // already passed.
        const qint64 edge = forward ? window.first() : window.last();
        // Position 1500 is on the second page and 500 on the first, so in either direction the
        // record to be deleted hasn't been loaded yet.
        const qint64 ahead = Column(connection, CollectionMainStatement(forward ? PagingWindow{1500, 1501} : PagingWindow{500, 501},
                                                                       {}, orderBy)).first();
        const qint64 added = nextId++;
        connection.ExecSQL("INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR) SELECT ?, NAME, ISSUED_YEAR FROM VRL_COLLECTION WHERE ID = ?",
                           {added, edge});
        connection.ExecSQL("DELETE FROM VRL_COLLECTION WHERE ID = ?", {ahead});

        // Paging continues with false and -1, so the pages follow on from the ones before instead
        // of starting a new list.
        while (forward ? PagingNext(state.panel.window, main.FRecCount, 1000)
                       : PagingPrior(state.panel.window, main.FRecCount, 1000)) {
            main.SetDataSetMain(state, lookup, 1000, false, -1);
            see();
        }
        QVERIFY(!seen.contains(ahead));
        QVERIFY(!seen.contains(added));
        // One fewer than at the start: the deleted record was never shown, and the added one isn't
        // part of the list taken before the changes.
        QCOMPARE(seen.size(), all.size() - 1);
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QString("record %1 shown %2 times").arg(it.key()).arg(it.value())));
    }
}

// With a counter attached, the page is there first and the total arrives later by signal. The test
// also covers a second request, a changed filter and a search narrow enough to be counted at once.
void TestCollectionMainDataSet::searchCountFollowsThePage()
{
    AsyncRecordCount counter;
    QSignalSpy counted(&counter, &AsyncRecordCount::Counted);
    CollectionMainDataSet main(*FConnection, &counter);
    // Over every record: few kept candidates would be counted with the page.
    main.FNarrowSearch = false;
    CollectionFilterState state = FreshState();
    state.panel.search = {"Stamp 1", 1, SearchMode::BeginsWith};
    state.panel.window = {0, 500};
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 500, true, -1);
    // The total is still open while the 500 rows are already loaded, which is the point of
    // counting apart from the page.
    QVERIFY(main.FRecCountPending);
    QCOMPARE(main.tabCollectionList().RecordCount(), 500);
    QCOMPARE(SetNumberOfRecordsCaption(true, main.FRecCount, main.FRecCountView, 0, true).itemsCount,
             QString("of counting..."));
    // Waiting runs the event loop, which the signal needs to get through. Taking the entry out
    // with takeFirst() leaves the spy empty for the checks that follow.
    QVERIFY(counted.wait(10000));
    QCOMPARE(counted.takeFirst().at(0).toLongLong(), qint64(834));

    // Only the latest request is answered.
    CollectionFilterState other = FreshState();
    other.panel.year.from = 1950;
    // The second Start follows at once and replaces this request. Its answer would be 834, the one
    // expected below is 25.
    counter.Start(FConnection->Database(), main.FWhere);
    counter.Start(FConnection->Database(), BuildCollectionWhere(other, SqlParameterLookup(*FConnection)));
    QVERIFY(counted.wait(10000));
    // Gives a late answer to the replaced request time to show up before the number of signals is
    // checked.
    QTest::qWait(200);
    QCOMPARE(counted.size(), 1);
    QCOMPARE(counted.takeFirst().at(0).toLongLong(), qint64(25));

    // A filter that changes another way drops a count under way.
    counter.Start(FConnection->Database(), main.FWhere);
    // The year filter is counted directly, so the search count under way no longer belongs to what
    // is shown. Its 834 arriving later would overwrite the 25.
    main.SetDataSetMain(other, SqlParameterLookup(*FConnection), 500, true, -1);
    QVERIFY(!main.FRecCountPending);
    QTest::qWait(500);
    QVERIFY(counted.isEmpty());
    QCOMPARE(main.FRecCount, qint64(25));

    // Through the kept search texts, few candidates are counted with the page.
    CollectionMainDataSet narrowed(*FConnection, &counter);
    state.panel.window = {0, 500};
    narrowed.SetDataSetMain(state, SqlParameterLookup(*FConnection), 500, true, -1);
    QVERIFY(!narrowed.FRecCountPending);
    // The total is 834 although the page holds 500, so all matches were counted and not just the
    // rows loaded.
    QCOMPARE(narrowed.FRecCount, qint64(834));
    QCOMPARE(narrowed.tabCollectionList().RecordCount(), 500);
}

void TestCollectionMainDataSet::statusCountFollowsThePage()
{
    FConnection->ExecSQL("INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) SELECT ID, ID, 2 FROM VRL_COLLECTION "
                         "WHERE MOD(ID, 3) = 0");
    // Removes the links however the test ends. The fixture itself has none, so deleting all of
    // them restores the file.
    const auto unlink = qScopeGuard([this] { FConnection->ExecSQL("DELETE FROM VRL_COL_STA_LINK"); });
    AsyncRecordCount counter;
    QSignalSpy counted(&counter, &AsyncRecordCount::Counted);
    CollectionMainDataSet main(*FConnection, &counter);
    CollectionFilterState state = FreshState();
    state.statusTree = {2};
    state.panel.window = {0, 500};
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 500, true, -1);
    QVERIFY(main.FRecCountPending);
    QCOMPARE(main.tabCollectionList().RecordCount(), 500);
    QVERIFY(counted.wait(10000));
    // 2500 / 3 rounds down to 833, the number of records that got the status.
    QCOMPARE(counted.takeFirst().at(0).toLongLong(), qint64(833));

    // Every status again: the count is read at once.
    state.statusTree = {StatusTreeAll};
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 500, true, -1);
    QVERIFY(!main.FRecCountPending);
    QCOMPARE(main.FRecCount, qint64(2500));
}

// A yearFrom of 0 stands for no year filter. The combinations matter because a record with two
// ticked statuses, or one without any, is easily counted twice or missed.
void TestCollectionMainDataSet::statusCountsAndListsMatchTheRecords_data()
{
    QTest::addColumn<QList<qint64>>("ticked");
    QTest::addColumn<int>("yearFrom");
    QTest::newRow("one status") << QList<qint64>{2} << 0;
    QTest::newRow("two statuses, records with both counted once") << QList<qint64>{2, 3} << 0;
    QTest::newRow("undefined") << QList<qint64>{StatusTreeUndefined} << 0;
    QTest::newRow("undefined and a status") << QList<qint64>{StatusTreeUndefined, 3} << 0;
    QTest::newRow("a status beside a year filter") << QList<qint64>{2, 3} << 1950;
}

// 833 records have status 2, 500 have 3 and 166 have both. Ticking both must therefore give 833 +
// 500 - 166 = 1167, and undefined the other 1333. The result is compared with a plain count over
// the same condition, then the rows with the lists loaded for their IDs.
void TestCollectionMainDataSet::statusCountsAndListsMatchTheRecords()
{
    QFETCH(QList<qint64>, ticked);
    QFETCH(int, yearFrom);
    // Every third record is Have, every fifth Wish: records 15, 30, ... carry both.
    FConnection->ExecSQL("INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) SELECT ID, ID, 2 FROM VRL_COLLECTION "
                         "WHERE MOD(ID, 3) = 0");
    // The link IDs are moved up by 10000, since the links above already use the record IDs as
    // their own.
    FConnection->ExecSQL("INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) SELECT 10000 + ID, ID, 3 FROM VRL_COLLECTION "
                         "WHERE MOD(ID, 5) = 0");
    const auto unlink = qScopeGuard([this] { FConnection->ExecSQL("DELETE FROM VRL_COL_STA_LINK"); });
    AsyncRecordCount counter;
    QSignalSpy counted(&counter, &AsyncRecordCount::Counted);
    CollectionMainDataSet main(*FConnection, &counter);
    CollectionFilterState state = FreshState();
    state.statusTree = ticked;
    state.panel.window = {0, 500};
    if (yearFrom)
        state.panel.year.from = yearFrom;
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 500, true, -1);
    QVERIFY(counted.wait(10000));
    const qint64 truth = FConnection->ExecSQLScalar(CollectionCountStatement(main.FWhere)).toLongLong();
    // Guards against a condition that matches nothing, where two zeros would agree and prove
    // nothing.
    QVERIFY2(truth > 0, qPrintable(main.FWhere));
    QCOMPARE(counted.takeFirst().at(0).toLongLong(), truth);

    // The page's rows are the first of the sort, each with its own statuses.
    CachedDataSet &page = main.tabCollectionList();
    QList<qint64> expectedIds;
    QSqlQuery first(FConnection->Db());
    // NAME and then ID is the order of a dataset whose sort fields weren't set. FWhere brings its
    // own WHERE, so it is simply appended.
    QVERIFY(first.exec("SELECT FIRST 500 COL.ID FROM VRL_COLLECTION COL" + main.FWhere + " ORDER BY COL.NAME, COL.ID"));
    while (first.next())
        expectedIds << first.value(0).toLongLong();
    QCOMPARE(page.RecordCount(), expectedIds.size());
    const QHash<qint64, RecordStatusLists> lists = LoadPageStatusLists(*FConnection, expectedIds);
    int withStatuses = 0;
    for (int row = 0; row < page.RecordCount(); ++row) {
        const qint64 id = page.ValueAt(row, page.FieldIndex("ID")).toLongLong();
        QCOMPARE(id, expectedIds.at(row));
        const RecordStatusLists own = lists.value(id);
        withStatuses += own.systemNames.isEmpty() ? 0 : 1;
        QCOMPARE(page.ValueAt(row, page.FieldIndex("STATUS_NAME")).toString(), own.systemNames);
        QCOMPARE(page.ValueAt(row, page.FieldIndex("STATUS_ID")).toString(), own.systemIndexes);
    }
    // Two empty lists would also compare as equal. At least one row must therefore have a status,
    // except when undefined alone is ticked, where no row may have one.
    QCOMPARE(withStatuses > 0, ticked != QList<qint64>{StatusTreeUndefined});
}

// Reading in another thread lets the event loop turn in the middle of a build, so a second build
// can start inside the first. The newer one has to win, and the older one must not put its rows
// over it.
void TestCollectionMainDataSet::pageReadInTheBackgroundGivesWayToANewerBuild()
{
    CollectionPageReader reader;
    CollectionMainDataSet main(*FConnection, nullptr, &reader);
    const SqlParameterLookup lookup(*FConnection);
    CollectionFilterState all = FreshState();
    CollectionFilterState year = FreshState();
    year.panel.year.from = 1950;
    // The event loop turns while the page is read; a build started then wins.
    bool turnedMeanwhile = false;
    // The timer can't fire before an event loop runs, and the first to run is the one inside the
    // SetDataSetMain call below. FInProgress read there proves that the builds really overlap.
    QTimer::singleShot(0, this, [&] {
        turnedMeanwhile = main.FInProgress;
        main.SetDataSetMain(year, lookup, 1000, true, -1);
    });
    main.SetDataSetMain(all, lookup, 1000, true, -1);
    QVERIFY(turnedMeanwhile);
    QVERIFY(!main.FInProgress);
    // The outer call asked for all 2,500 records and returns last. A total of 25 shows that it
    // dropped its own result.
    QCOMPARE(main.FRecCount, qint64(25));
    QCOMPARE(main.tabCollectionList().RecordCount(), 25);

    // Changes not yet committed are seen only by their own connection.
    FConnection->StartTransaction();
    const auto rollback = qScopeGuard([this] { FConnection->Rollback(); });
    // Record 1 moves from 1901 to 1950, making 26 matches. The reader's connection couldn't see
    // this before the commit, so during a transaction the page has to be read on the dataset's own
    // connection.
    FConnection->ExecSQL("UPDATE VRL_COLLECTION SET ISSUED_YEAR = 1950 WHERE ID = 1");
    main.SetDataSetMain(year, lookup, 1000, true, -1);
    QCOMPARE(main.FRecCount, qint64(26));
    QCOMPARE(main.tabCollectionList().RecordCount(), 26);
}

void TestCollectionMainDataSet::failedBackgroundReadIsReported()
{
    CollectionPageReader reader;
    CollectionPageRequest request;
    request.window = {0, 1000};
    request.pageSize = 1000;
    request.countFirst = true;
    request.keyset.Prepare(QString(), CollectionSortTerms({"NAME"}, {}), true);
    // The folder is new and empty, so the path is valid but no database is there to open.
    const QString missing = TestPaths::freshFolder(QStringLiteral("no_database")) + QStringLiteral("/none.fdb");
    // The error arises while reading in the background and must come out of Read() as an exception
    // in the caller, instead of being lost or leaving the caller waiting.
    QVERIFY_THROWS_EXCEPTION(EError, reader.Read(missing, request));

    // The next read on the file is answered as usual.
    const std::optional<CollectionPageRead> page = reader.Read(FConnection->Database(), request);
    QVERIFY(page.has_value());
    // The count covers the whole table, because countFirst is set, while the rows stop at the page
    // size of 1000.
    QCOMPARE(page->recCount, qint64(2500));
    QCOMPARE(page->rows.Rows.size(), 1000);
}

void TestCollectionMainDataSet::quitWhileAPageIsReadReachesTheProgram()
{
    // The last window closed and its quit waits; a build starts before the
    // application's loop has taken it.
    CollectionPageReader reader;
    CollectionMainDataSet main(*FConnection, nullptr, &reader);
    const SqlParameterLookup lookup(*FConnection);
    CollectionFilterState all = FreshState();
    const QuitCatcher application;
    // postEvent queues the event and takes ownership of it. It stays there until a loop runs, and
    // that is the one inside the build below.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    main.SetDataSetMain(all, lookup, 1000, true, -1);
    // The local loop must pass the quit on once. If it swallowed it, the program would keep
    // running without a window.
    QCOMPARE(application.quits, 1);
    QVERIFY(!main.FInProgress);
    // The build was given up, so no half-loaded page may be left open.
    QVERIFY(!main.tabCollectionList().Active());

    // The reader stays usable for the next build.
    main.SetDataSetMain(all, lookup, 1000, true, -1);
    // The quit was used up by the first build, so this one runs through and loads a full page.
    QCOMPARE(main.tabCollectionList().RecordCount(), 1000);
}

QTEST_GUILESS_MAIN(TestCollectionMainDataSet)
#include "tst_collectionmaindataset.moc"
