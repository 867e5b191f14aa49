// The main query as the browser runs it: count rule, window checks, paging
// through a non-unique sort, sort names from General.ini.
#include "CollectionFixture.h"

#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionPaging.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "database/FDConnection.h"
#include "framework/IniFile.h"
#include "support/TestPaths.h"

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

class TestCollectionMainDataSet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesReturnEveryRecordOnce();
    void pageIsInSortOrder();
    void countComesFromStatisticsWithoutFilter();
    void narrowerFilterGoesBackToFirstPage();
    void forgedSortFieldNeverReachesSql();
    void closedConnectionDoesNothing();

private:
    CollectionFilterState FreshState();
    std::unique_ptr<TFDConnection> FConnection;
};

void TestCollectionMainDataSet::initTestCase()
{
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

CollectionFilterState TestCollectionMainDataSet::FreshState()
{
    CollectionFilterState state;
    ResetQuickFilter(state.panel, 1000);
    return state;
}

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
        main.SetDataSetMain(state, lookup, 1000, true, -1);
        for (;;) {
            CachedDataSet &rows = main.tabCollectionList();
            pageSizes << main.FRecCountView;
            QCOMPARE(rows.RecordCount(), int(main.FRecCountView));
            for (int row = 0; row < rows.RecordCount(); ++row)
                ++seen[rows.ValueAt(row, rows.FieldIndex("ID")).toInt()];
            if (!PagingNext(state.panel.window, main.FRecCount, 1000))
                break;
            main.SetDataSetMain(state, lookup, 1000, false, -1);
        }
        QCOMPARE(pageSizes, (QList<qint64>{1000, 1000, 500}));
        QCOMPARE(seen.size(), 2500);
        QCOMPARE(seen.firstKey(), 1);
        QCOMPARE(seen.lastKey(), 2500);
        for (int times : std::as_const(seen))
            QCOMPARE(times, 1);
    }
}

void TestCollectionMainDataSet::pageIsInSortOrder()
{
    // The rows come from the database unordered; the local index orders the page.
    CollectionMainDataSet main(*FConnection);
    main.FSortFields = {"NAME"};
    main.FSortDescFields = {"NAME"};
    CollectionFilterState state = FreshState();
    state.panel.window = {1000, 2000};
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
    CachedDataSet &rows = main.tabCollectionList();
    QCOMPARE(rows.RecordCount(), 1000);
    QPair<QString, int> last{"Stamp 9", 0};
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QPair<QString, int> now{rows.Value("NAME").toString(), rows.Value("ID").toInt()};
        QVERIFY(now.first < last.first || (now.first == last.first && now.second > last.second));
        last = now;
    }
    // 833 records "Stamp 2" come first; record 1001 is the 168th "Stamp 1" (IDs 1, 4, 7, ...).
    rows.First();
    QCOMPARE(rows.Value("NAME").toString(), QString("Stamp 1"));
    QCOMPARE(rows.Value("ID").toInt(), 502);
}

void TestCollectionMainDataSet::countComesFromStatisticsWithoutFilter()
{
    // A statistics row that disagrees with the table shows which one was read.
    FConnection->ExecSQL("UPDATE VRL_STATISTICS SET REC_COUNT = 2600 WHERE ID = 1");
    CollectionMainDataSet main(*FConnection);
    CollectionFilterState state = FreshState();
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
    QCOMPARE(main.FRecCount, qint64(2600));
    QVERIFY(main.FWhere.isEmpty());

    state.panel.year.from = 1950;
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
    QCOMPARE(main.FRecCount, qint64(25));
    QCOMPARE(main.FRecCountView, qint64(25));
    QVERIFY(main.FMainFilterActive);

    // A count handed in by the caller is taken as it is.
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, false, 40);
    QCOMPARE(main.FRecCount, qint64(40));
    FConnection->ExecSQL("UPDATE VRL_STATISTICS SET REC_COUNT = 2500 WHERE ID = 1");
}

void TestCollectionMainDataSet::narrowerFilterGoesBackToFirstPage()
{
    CollectionMainDataSet main(*FConnection);
    CollectionFilterState state = FreshState();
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
        IniFile ini(folder + "/General.ini");
        ini.WriteString("Collection", "MAIN_DATASET_SORT_FIELDS", "NAME; DROP TABLE X;SERIES");
        ini.WriteString("Collection", "MAIN_DATASET_SORT_DESC_FIELDS", "SERIES");
        QVERIFY(ini.UpdateFile());
    }
    IniFile ini(folder + "/General.ini");
    CollectionMainDataSet main(*FConnection);
    main.FSortFields = ini.ReadString("Collection", "MAIN_DATASET_SORT_FIELDS", "NAME").split(';');
    main.FSortDescFields = ini.ReadString("Collection", "MAIN_DATASET_SORT_DESC_FIELDS", "").split(';');
    CollectionFilterState state = FreshState();
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
    QCOMPARE(main.FOrderBy, QString(" ORDER BY COL.NAME,COL.SERIES DESC ,COL.ID"));
    QCOMPARE(main.tabCollectionList().IndexFields(), (QStringList{"NAME", "SERIES", "ID"}));
    QCOMPARE(FConnection->ExecSQLScalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'X'").toInt(), 1);
}

void TestCollectionMainDataSet::closedConnectionDoesNothing()
{
    TFDConnection closed(QStringLiteral("closed"));
    CollectionMainDataSet main(closed);
    CollectionFilterState state = FreshState();
    main.SetDataSetMain(state, SqlParameterLookup(closed), 1000, true, -1);
    QVERIFY(!main.tabCollectionList().Active());
    QCOMPARE(main.FRecCount, qint64(0));
}

QTEST_GUILESS_MAIN(TestCollectionMainDataSet)
#include "tst_collectionmaindataset.moc"
