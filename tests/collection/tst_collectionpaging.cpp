/*
 * Checks the paging arithmetic, the record count captions and the SQL text of the collection's
 * main and count statements. Two table-driven tests feed windows and record counts to the paging
 * functions with a page size of 1000, and two plain tests compare captions and statements
 * directly. A window is a pair of zero-based offsets whose end is exclusive, so {1000, 2000}
 * covers the 1001st to the 2000th record.
 */
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionPaging.h"

#include <QtTest>

// Lets PagingWindow travel through QVariant, which the test table columns and QFETCH depend on.
Q_DECLARE_METATYPE(PagingWindow)

class TestCollectionPaging : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each table row, and the setting lasts for one test function only,
    // so it has to be made here again and again.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }
    void nextAndPrior_data();
    void nextAndPrior();
    void checkedWindow_data();
    void checkedWindow();
    void captions();
    void statements();
};

void TestCollectionPaging::nextAndPrior_data()
{
    QTest::addColumn<bool>("next");
    QTest::addColumn<PagingWindow>("start");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<PagingWindow>("expected");

    QTest::newRow("next moves") << true << PagingWindow{0, 1000} << qint64(2500) << PagingWindow{1000, 2000};
    // Moving on would start at 3000, past the 2500 records, so the partly filled last page stays.
    QTest::newRow("next on last page") << true << PagingWindow{2000, 3000} << qint64(2500) << PagingWindow{2000, 3000};
    QTest::newRow("next, one page only") << true << PagingWindow{0, 1000} << qint64(800) << PagingWindow{0, 1000};
    // A reversed or negative window is not moved by a page: it falls back to the first page.
    QTest::newRow("next, reversed") << true << PagingWindow{3000, 2000} << qint64(5000) << PagingWindow{0, 1000};
    QTest::newRow("next, negative") << true << PagingWindow{-500, 500} << qint64(5000) << PagingWindow{0, 1000};
    QTest::newRow("prior moves") << false << PagingWindow{2000, 3000} << qint64(5000) << PagingWindow{1000, 2000};
    QTest::newRow("prior on first page") << false << PagingWindow{0, 1000} << qint64(5000) << PagingWindow{0, 1000};
    // A full step back would start at 700 - 1000 = -300, so the result is the whole first page
    // rather than a shorter one.
    QTest::newRow("prior near start") << false << PagingWindow{700, 1700} << qint64(5000) << PagingWindow{0, 1000};
    QTest::newRow("prior, empty window") << false << PagingWindow{1500, 1500} << qint64(5000) << PagingWindow{0, 1000};
}

void TestCollectionPaging::nextAndPrior()
{
    QFETCH(bool, next);
    QFETCH(PagingWindow, start);
    QFETCH(qint64, count);
    QFETCH(PagingWindow, expected);
    // The paging functions change the window in place, so a copy is passed and the start is kept
    // for the comparison below.
    PagingWindow window = start;
    const bool changed = next ? PagingNext(window, count, 1000) : PagingPrior(window, count, 1000);
    QCOMPARE(window, expected);
    // The return value must say whether the window really changed, which includes a repair such as
    // {-500, 500} becoming {0, 1000}.
    QCOMPARE(changed, !(start == expected));
}

void TestCollectionPaging::checkedWindow_data()
{
    QTest::addColumn<PagingWindow>("window");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<PagingWindow>("expected");
    QTest::addColumn<qint64>("inWindow");

    // Offset 2000 lies beyond the 1500 records left by a filter, so the window returns to the
    // first page.
    QTest::newRow("narrower filter") << PagingWindow{2000, 3000} << qint64(1500) << PagingWindow{0, 1000} << qint64(1000);
    // A window running past the end is kept as long as it starts on a record; here 1500 - 1000 =
    // 500 records lie in it.
    QTest::newRow("partial last page") << PagingWindow{1000, 2000} << qint64(1500) << PagingWindow{1000, 2000} << qint64(500);
    QTest::newRow("reversed typed") << PagingWindow{900, 100} << qint64(1500) << PagingWindow{0, 1000} << qint64(1000);
    QTest::newRow("negative typed") << PagingWindow{-1, 10} << qint64(1500) << PagingWindow{0, 1000} << qint64(1000);
    // 1000 records occupy offsets 0 to 999, so a window starting at 1000 would be empty and counts
    // as out of range.
    QTest::newRow("starts at the last match") << PagingWindow{1000, 2000} << qint64(1000) << PagingWindow{0, 1000} << qint64(1000);
    QTest::newRow("empty collection") << PagingWindow{0, 1000} << qint64(0) << PagingWindow{0, 1000} << qint64(0);
}

void TestCollectionPaging::checkedWindow()
{
    QFETCH(PagingWindow, window);
    QFETCH(qint64, count);
    QFETCH(PagingWindow, expected);
    QFETCH(qint64, inWindow);
    const PagingWindow checked = CheckedPagingWindow(window, count, 1000);
    QCOMPARE(checked, expected);
    // The count is taken from the corrected window; with the one passed in, the reversed and
    // negative rows would measure something else.
    QCOMPARE(RecordCountInWindow(checked, count), inWindow);
}

void TestCollectionPaging::captions()
{
    RecordCountCaptions c = SetNumberOfRecordsCaption(true, 1500, 500, 3);
    QCOMPARE(c.showing, QString("Showing 500 of 1500 Records"));
    QCOMPARE(c.selected, QString("3 selected records"));
    QCOMPARE(c.itemsCount, QString("of 1500"));
    QVERIFY(c.itemsCountVisible);

    // When all records fit the window, the "of" part is dropped, and a single selected record gets
    // no selection caption.
    c = SetNumberOfRecordsCaption(true, 800, 800, 1);
    QCOMPARE(c.showing, QString("Showing 800 Records"));
    QVERIFY(c.selected.isEmpty());

    c = SetNumberOfRecordsCaption(true, 0, 0, 0);
    QVERIFY(c.showing.isEmpty());
    QCOMPARE(c.itemsCount, QString("of 0"));

    // With the first argument false, no caption shows, even though there are records and a
    // selection of five.
    c = SetNumberOfRecordsCaption(false, 10, 10, 5);
    QVERIFY(c.showing.isEmpty() && c.selected.isEmpty() && !c.itemsCountVisible);
}

void TestCollectionPaging::statements()
{
    // The window becomes FIRST (end minus start) and SKIP (start), here 2000 - 1000 = 1000 and
    // 1000.
    const QString main = CollectionMainStatement({1000, 2000}, " WHERE (COL.ID > 0)", " ORDER BY COL.NAME,COL.ID");
    QVERIFY(main.startsWith("SELECT FIRST 1000 SKIP 1000  COL.*,   COALESCE(COL.NAME, '')"));
    QVERIFY(main.endsWith("AS S ON (S.COL_ID = COL.ID)  WHERE (COL.ID > 0)  ORDER BY COL.NAME,COL.ID"));
    // Under a condition an order by ID is read by ID, never from a text column's index.
    QVERIFY(CollectionMainStatement({0, 1000}, " WHERE (COL.ID > 0)", " ORDER BY COL.ID DESC ")
                .endsWith("WHERE (COL.ID > 0)  ORDER BY COL.ID + 0 DESC "));
    // An empty condition still leaves its separating space, hence three spaces before ORDER BY.
    // Without a condition the ID gets no "+ 0", so its index stays usable for the order.
    QVERIFY(CollectionMainStatement({0, 1000}, {}, " ORDER BY COL.ID").endsWith("AS S ON (S.COL_ID = COL.ID)   ORDER BY COL.ID"));
    QCOMPARE(CollectionCountStatement(" WHERE (COL.ID > 0)"),
             QString("SELECT   COUNT(COL.ID) AS REC_COUNT FROM   VRL_COLLECTION COL  WHERE (COL.ID > 0)"));
}

QTEST_GUILESS_MAIN(TestCollectionPaging)
#include "tst_collectionpaging.moc"
