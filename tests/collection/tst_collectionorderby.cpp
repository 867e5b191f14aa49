/*
 * Checks the ORDER BY text built from two lists: the names to sort by and the names among them
 * that run descending. The data function fills one table row per case, and Qt Test calls the check
 * once per row, comparing the whole string, so spaces and commas count too.
 */
#include "collection/CollectionOrderBy.h"

#include <QtTest>

class TestCollectionOrderBy : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }
    void orderBy_data();
    void orderBy();
};

void TestCollectionOrderBy::orderBy_data()
{
    QTest::addColumn<QStringList>("sort");
    QTest::addColumn<QStringList>("desc");
    QTest::addColumn<QString>("expected");

    // With nothing to sort by, the ID alone still gives the records a fixed order.
    QTest::newRow("none") << QStringList() << QStringList() << " ORDER BY COL.ID";
    // Names match after trimming and in either case, so "cou_id " pairs with " COU_ID". The
    // country sorts by its name, not by its number.
    QTest::newRow("country desc") << QStringList{"cou_id "} << QStringList{" COU_ID"}
                                  << " ORDER BY COL.COU_NAME DESC ,COL.ID DESC ";
    QTest::newRow("sum then name") << QStringList{"SUM_VALUE_CATALOG", "NAME"} << QStringList{"sum_value_catalog"}
                                   << " ORDER BY Q.SUM_VALUE_CATALOG DESC ,COL.NAME,COL.ID";
    // The closing ID copies the direction of the last term, not the first: NAME runs descending,
    // ISSUED_YEAR ascending, so ID ascends.
    QTest::newRow("ID follows the last term") << QStringList{"NAME", "ISSUED_YEAR"} << QStringList{"NAME"}
                                              << " ORDER BY COL.NAME DESC ,COL.ISSUED_YEAR,COL.ID";
    QTest::newRow("purchase and sale sums") << QStringList{"SUM_PURCHASE_SUM", "SUM_SALE_SUM"} << QStringList()
                                            << " ORDER BY P.SUM_PURCHASE_SUM,S.SUM_SALE_SUM,COL.ID";
    QTest::newRow("computed names") << QStringList{"INDEX_AUTO_SHOW", "STATUS_CUSTOM", "NAME_YEAR"} << QStringList()
                                    << " ORDER BY INDEX_AUTO_SHOW,STATUS_CUSTOM,NAME_YEAR,COL.ID";
    // An ID already in the list is not added again and keeps its own direction.
    QTest::newRow("id already last") << QStringList{"NAME_SORT", "ID"} << QStringList{"ID"}
                                     << " ORDER BY COL.NAME_SORT,COL.ID DESC ";
    // Only a whole known name gets into the SQL; a qualified, unknown or empty one is left out
    // without stopping the rest.
    QTest::newRow("forged names dropped")
        << QStringList{"NAME; DROP TABLE X", "IMAGE", "COL.NAME", "MICHEL_NUMBER_K", ""} << QStringList()
        << " ORDER BY COL.MICHEL_NUMBER_K,COL.ID";
}

void TestCollectionOrderBy::orderBy()
{
    QFETCH(QStringList, sort);
    QFETCH(QStringList, desc);
    QFETCH(QString, expected);
    QCOMPARE(BuildCollectionOrderBy(sort, desc), expected);
}

QTEST_GUILESS_MAIN(TestCollectionOrderBy)
#include "tst_collectionorderby.moc"
