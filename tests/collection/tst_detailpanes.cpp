// The rows behind the browser's detail panes and the cumulative sums, read
// from a real collection file.
#include "CollectionFixture.h"

#include "collection/BrowserQuantitiesView.h"
#include "collection/CumulativeSums.h"
#include "collection/QuantityStatuses.h"
#include "collection/RecordDetailSets.h"
#include "collection/StatusPaneLists.h"
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Records 1 and 2 share country, series and year; 3 has a country but no year or series; 4 has a
// year but no country or series. The sums expected below are worked out from these rows, so a new
// row can change several tests. The blank in 'Mint ' of holding 1 is intended.
const char *const Rows = R"(
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (1, 'Austria');
INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR, COU_ID, COU_NAME, SERIES, DENOMINATION) VALUES (1, 'Zeppelin', 1931, 1, 'Austria', 'Air''s', '2 S');
INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR, COU_ID, COU_NAME, SERIES, DENOMINATION) VALUES (2, 'Glider', 1931, 1, 'Austria', 'Air''s', '1 S');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME) VALUES (3, 'Lonely', 1, 'Austria');
INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR) VALUES (4, 'Nowhere', 1950);
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CONDITION, GUM_CONDITION) VALUES (1, 1, 0, 'Mint', 'MNH');
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CONDITION, GUM_CONDITION) VALUES (2, 2, 0, 'Used', NULL);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CONDITION, GUM_CONDITION, QUANTITY_HAVE, VALUE_PRICE) VALUES (1, 1, 'Mint ', 'MNH', 2, 1.5);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CONDITION, GUM_CONDITION, QUANTITY_HAVE, VALUE_PRICE) VALUES (2, 1, 'Mint', 'MNH', 1, 4);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CONDITION, QUANTITY_SELL, VALUE_SELL) VALUES (3, 2, 'Fine', 4, 2.5);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CONDITION, QUANTITY_SELL, VALUE_SELL) VALUES (4, 4, 'Used', 0, 9);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_QUANTITY, PURCHASE_SUM) VALUES (1, 1, 2, 10);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_QUANTITY, PURCHASE_SUM) VALUES (2, 1, 1, 5);
INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, SALE_QUANTITY, SALE_SUM) VALUES (1, 4, 0, 3);
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (1, 'Birds');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (2, 'Aviation');
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (1, 1, 1);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (2, 2, 1);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (3, 2, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (101, 1, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (102, 1, 7);
INSERT INTO VRL_IMAGE (ID, COL_ID, POS, NAME) VALUES (1, 1, 2, 'back');
INSERT INTO VRL_IMAGE (ID, COL_ID, POS, NAME) VALUES (2, 1, 1, 'front');
)";

// Reads by row number on a const set, so the current row stays where it is; NULL comes out as an
// empty string.
QStringList Column(const CachedDataSet &set, const char *field)
{
    QStringList values;
    const int index = set.FieldIndex(QLatin1String(field));
    for (int row = 0; row < set.RecordCount(); ++row)
        values << set.ValueAt(row, index).toString();
    return values;
}

}

// All tests share one database file and one connection, and QtTest runs them in the order
// declared. That order matters: builtInStatusesFollowTheQuantities removes a status link of record
// 1 which linkedSeriesKeywordsImagesAndStatuses still expects.
class TestDetailPanes : public QObject {
    Q_OBJECT

    QString FPath;
    std::unique_ptr<TFDConnection> FConnection;

private slots:
    void initTestCase()
    {
        FPath = CreateCollectionFixture(QStringLiteral("detailpanes"), QString::fromLatin1(Rows));
        QVERIFY(!FPath.isEmpty());
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("detailpanes"));
        FConnection->SetDatabase(FPath);
        FConnection->Open();
    }
    void cleanupTestCase() { FConnection.reset(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // Year 0 counts as no year, and without a name the heading stays empty even if there is a
    // year.
    void headingOfNameAndYear_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("year");
        QTest::addColumn<QString>("heading");
        QTest::newRow("both") << QVariant("Zeppelin") << QVariant(1931) << "Zeppelin (1931)";
        QTest::newRow("no year") << QVariant("Zeppelin") << QVariant() << "Zeppelin";
        QTest::newRow("year 0") << QVariant("Zeppelin") << QVariant(0) << "Zeppelin";
        QTest::newRow("no name") << QVariant() << QVariant(1931) << "";
    }
    void headingOfNameAndYear()
    {
        QFETCH(QVariant, name);
        QFETCH(QVariant, year);
        QTEST(DetailHeading(name, year), "heading");
    }

    void quantitiesMergeHoldingsIntoTheKinds()
    {
        BrowserQuantitiesView view(*FConnection);
        view.LoadQuantitiesView(1, false);
        CachedDataSet &rows = view.cdsQuantitesShow;
        // One holding of "Mint"/"MNH" fills the kind's row (the other's
        // condition has a trailing blank), the second sits above the kinds.
        QCOMPARE(Column(rows, "POS"), QStringList({"-1", "1", "2"}));
        // The first row is the holding above the kinds, so mid(1) leaves the two kinds.
        QCOMPARE(Column(rows, "CONDITION").mid(1), QStringList({"Mint", "Used"}));
        // No holding is "Used": its row has no ID, yet shows the quantity as 0 and not as empty.
        QCOMPARE(Column(rows, "ID").at(2), QString());
        // Sorted, since this step only asks that both holdings appear in the first two rows.
        QStringList filled = Column(rows, "ID").mid(0, 2);
        filled.sort();
        QCOMPARE(filled, QStringList({"1", "2"}));
        QCOMPARE(Column(rows, "QUANTITY_HAVE").at(2), QStringLiteral("0"));
        QCOMPARE(rows.RecNo(), 1);

        view.SetHideEmpty(true);
        // The empty "Used" row is gone and the two holdings remain, 2 above 1.
        QCOMPARE(Column(rows, "ID"), QStringList({"2", "1"}));
        // A holding without a kind of its own.
        view.LoadQuantitiesView(2, true);
        QCOMPARE(Column(rows, "CONDITION"), QStringList({"Fine"}));
        QCOMPARE(Column(rows, "POS"), QStringList({"-1"}));
        // Record 0 stands for no record: the rows are emptied and the query is closed.
        view.LoadQuantitiesView(0, false);
        QVERIFY(rows.IsEmpty());
        QVERIFY(!view.tabQuantites.Active());
    }

    void linkedSeriesKeywordsImagesAndStatuses()
    {
        RecordDetailSets sets(*FConnection);
        // The series name holds a quote: it reaches the engine bound.
        sets.OpenLinkedSeries(2, 1, QStringLiteral("Air's"), QStringLiteral("Glider  (1931)"));
        // Both records of country 1 and series Air's, Glider first although its ID is the higher
        // one.
        QCOMPARE(Column(sets.tabSeries, "NAME"), QStringList({"Glider", "Zeppelin"}));
        QCOMPARE(Column(sets.tabSeries, "NAME_YEAR").value(0), QStringLiteral("Glider  (1931)"));
        // Another record of the listed series keeps the rows, even one below the first.
        int opens = 0;
        // Counts real openings, which the row contents alone could not show.
        sets.tabSeries.AfterOpen = [&opens](CachedDataSet &) { ++opens; };
        sets.OpenLinkedSeries(1, 1, QStringLiteral("Air's"), QStringLiteral("Zeppelin  (1931)"));
        QCOMPARE(opens, 0);
        // A new name of the record is read again, the series the same.
        FConnection->ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET NAME = 'Glider II' WHERE ID = 2"));
        // Compared with the first call for record 2, only the heading differs, and that is enough
        // for a new read.
        sets.OpenLinkedSeries(2, 1, QStringLiteral("Air's"), QStringLiteral("Glider II  (1931)"));
        QCOMPARE(opens, 1);
        QCOMPARE(Column(sets.tabSeries, "NAME"), QStringList({"Glider II", "Zeppelin"}));
        // The old name goes back, as the file is shared with the other tests.
        FConnection->ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET NAME = 'Glider' WHERE ID = 2"));
        sets.tabSeries.AfterOpen = nullptr;
        // Without a series the list holds just the record itself, although records 1 and 2 are in
        // the same country.
        sets.OpenLinkedSeries(3, 1, QVariant(), QStringLiteral("Lonely  ()"));
        QCOMPARE(Column(sets.tabSeries, "NAME"), QStringList({"Lonely"}));
        // The same goes for a missing country: the series name alone does not bring in records 1
        // and 2.
        sets.OpenLinkedSeries(4, QVariant(), QStringLiteral("Air's"), QString());
        QCOMPARE(Column(sets.tabSeries, "NAME"), QStringList({"Nowhere"}));

        // Sorted by name, not by link: Birds was linked first.
        QCOMPARE(sets.OpenKeywordsOfRecord(1), QStringLiteral("Aviation, Birds"));
        QCOMPARE(sets.OpenKeywordsOfRecord(3), QString());

        sets.OpenImageFlagsOfRecord(1);
        QVERIFY(sets.HasAdditionalImages());
        sets.SetDataSetImages(1);
        // POS decides the order: front has the higher ID but position 1.
        QCOMPARE(Column(sets.tabImages, "NAME"), QStringList({"front", "back"}));
        sets.OpenImageFlagsOfRecord(2);
        QVERIFY(!sets.HasAdditionalImages());

        QCOMPARE(sets.StatusesOfRecord(1), QList<qint64>({2, 7}));
        QVERIFY(sets.StatusesOfRecord(3).isEmpty());
        StatusPaneLists pane(*FConnection);
        pane.Open();
        QCOMPARE(Column(pane.tabStatusGroup, "NAME").mid(0, 2), QStringList({"Status", "Custom Tags"}));
    }

    // Purchases are read once per record; a forced read sees a new row.
    void purchasesReopenOnlyForAnotherRecord()
    {
        RecordDetailSets sets(*FConnection);
        sets.OpenPurchasesOfRecord(1);
        sets.OpenSalesOfRecord(1);
        int opens = 0;
        // Set after the first opening, so a count of 0 means that the second call read nothing.
        sets.tabPurchases.AfterOpen = [&opens](CachedDataSet &) { ++opens; };
        sets.OpenPurchasesOfRecord(1);
        QCOMPARE(opens, 0);
        // Purchases of 10 and 5 for 2 + 1 pieces give a sum of 15 and an average of 15 / 3 = 5;
        // with no sales the balance is 0 - 15.
        const TradePaneTotals totals = ComputeTradePaneTotals(sets.tabPurchases, sets.tabSales);
        QCOMPARE(totals.purchaseSum, 15.0);
        QCOMPARE(totals.purchaseAverage, 5.0);
        QCOMPARE(totals.balance, -15.0);

        sets.OpenSalesOfRecord(4);
        // A sale without quantity counts as one piece.
        QCOMPARE(ComputeTradePaneTotals(sets.tabPurchases, sets.tabSales).saleAverage, 3.0);
        // True forces the read although the record is the same.
        sets.OpenPurchasesOfRecord(1, true);
        QCOMPARE(opens, 1);
        sets.OpenPurchasesOfRecord(0);
        QVERIFY(!sets.tabPurchases.Active());
    }

    void cumulativeSumsByKeywordsAndCountry()
    {
        CachedDataSet set(QStringLiteral("tabCumulative"));
        OpenCumulativeSet(set, *FConnection, CumulativeByKeywords, QString());
        // A record counts once per keyword; records without keyword drop out.
        QCOMPARE(Column(set, "NAME"), QStringList({"Aviation", "Birds"}));
        QCOMPARE(Column(set, "SUM_QUANTITY_HAVE"), QStringList({"3", "3"}));
        // Value is price times quantity per holding: 2 * 1.5 + 1 * 4 = 7 for record 1, which has
        // both keywords.
        QCOMPARE(Column(set, "SUM_VALUE_PRICE"), QStringList({"7", "7"}));
        // Record 2 offers 4 pieces at 2.5 and is linked to Aviation only, hence 10 and 0.
        QCOMPARE(Column(set, "SUM_VALUE_SELL"), QStringList({"10", "0"}));

        OpenCumulativeSet(set, *FConnection, 0, QString());
        // Record 4 has no country and falls into the undefined group, whose leading blanks sort it
        // before the names.
        QCOMPARE(Column(set, "NAME"), QStringList({"  [UNDEFINED]", "Austria"}));
        QCOMPARE(Column(set, "SUM_SALE_SUM"), QStringList({"3", "0"}));
        // Record 1 has two holdings and two purchases; joined directly, its 15 would be counted
        // twice and give 30.
        QCOMPARE(Column(set, "SUM_PURCHASE_SUM"), QStringList({"0", "15"}));
        // Freshly loaded sums must not look like edits waiting to be saved.
        QVERIFY(!set.UpdatesPending());

        // The browser's filter restricts both queries.
        const QString where = QStringLiteral(" WHERE (COL.ISSUED_YEAR = 1931)");
        // Dimension 2 groups by year of issue; the filter refers to the alias COL, which the
        // queries therefore have to provide.
        OpenCumulativeSet(set, *FConnection, 2, where);
        QCOMPARE(Column(set, "NAME"), QStringList({"1931"}));
        CachedDataSet totals(QStringLiteral("tabCumulativeTotal"));
        OpenCumulativeTotals(totals, *FConnection, QString());
        QCOMPARE(totals.Value(QStringLiteral("SUM_VALUE_SELL")).toDouble(), 10.0);
        // Sales of 3 less purchases of 15.
        QCOMPARE(totals.Value(QStringLiteral("SUM_SALE_PURCHASE_SUM")).toDouble(), -12.0);
        OpenCumulativeTotals(totals, *FConnection, where);
        // The only sale belongs to record 4 of 1950, which the filter leaves out.
        QCOMPARE(totals.Value(QStringLiteral("SUM_SALE_SUM")).toDouble(), 0.0);
        QCOMPARE(totals.Value(QStringLiteral("SUM_QUANTITY_HAVE")).toLongLong(), 3);
    }

    void everyCumulativeDimensionRuns()
    {
        CachedDataSet set(QStringLiteral("tabCumulative"));
        // Runs each dimension's SQL once with a filter; the number of fields must not depend on
        // the dimension.
        for (int dimension = 0; dimension < CumulativeDimensionCount; ++dimension) {
            OpenCumulativeSet(set, *FConnection, dimension, QStringLiteral(" WHERE (COL.ID > 0)"));
            QVERIFY2(!set.IsEmpty(), qPrintable(QString::number(dimension)));
            QCOMPARE(set.FieldCount(), 12);
        }
    }

    void builtInStatusesFollowTheQuantities()
    {
        // Record 2 has 4 pieces to sell and none in hand, so only the last flag is set.
        QCOMPARE(StoredQuantityFlags(*FConnection, 2), (QuantityFlags{false, false, false, true}));
        // A holding to sell 0 calls for nothing.
        QCOMPARE(StoredQuantityFlags(*FConnection, 4), QuantityFlags{});
        BrowserQuantitiesView view(*FConnection);
        view.LoadQuantitiesView(1, false);
        // Here the flags come from the rows the view has loaded, and for record 1 only the first
        // is set.
        QCOMPARE(FlagsOfHoldings(view.tabQuantites), (QuantityFlags{true, false, false, false}));

        const QuantityFlags haveAndSell{true, false, false, true};
        // Record 3 starts without status links, so the links found below come from this call.
        SetQuantitesChangeStatusesByID(*FConnection, 3, haveAndSell);
        const QuantityStatusTexts texts = StatusTextsOfFlags(haveAndSell);
        // The numbers follow the position of the flags: the first gives 1, the fourth gives 4.
        QCOMPARE(texts.ids, QStringLiteral("1,4"));
        QCOMPARE(texts.names, QStringLiteral("Have,Sell"));
        QSqlQuery links(FConnection->Db());
        // New links must be marked in SYNC and carry a GUID of 38 characters, which is 36 plus the
        // braces; sorting by SYS_INDEX fixes the order for the comparison.
        QVERIFY(links.exec(QStringLiteral("SELECT S.SYS_INDEX, L.SYNC, CHAR_LENGTH(L.UNIQUE_GUID) FROM VRL_COL_STA_LINK L "
                                          "JOIN VRL_STATUS S ON S.ID = L.STA_ID WHERE L.COL_ID = 3 ORDER BY 1")));
        QStringList rows;
        while (links.next())
            rows << QStringLiteral("%1 %2 %3").arg(links.value(0).toInt()).arg(links.value(1).toInt()).arg(links.value(2).toInt());
        QCOMPARE(rows, QStringList({"1 1 38", "4 1 38"}));
        // Setting them again adds nothing; no quantity removes both.
        SetQuantitesChangeStatusesByID(*FConnection, 3, haveAndSell);
        QCOMPARE(FConnection->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE COL_ID = 3")).toInt(), 2);
        // Empty braces give flags that are all false, so both links have to go.
        SetQuantitesChangeStatusesByID(*FConnection, 3, {});
        QCOMPARE(FConnection->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE COL_ID = 3")).toInt(), 0);
        QCOMPARE(StatusTextsOfFlags({}).ids, QString());

        // Only the built-in statuses follow: the coloured one stays.
        SetQuantitesChangeStatusesByID(*FConnection, 1, {});
        RecordDetailSets sets(*FConnection);
        // Record 1 began with statuses 2 and 7; clearing the flags took away 2 only.
        QCOMPARE(sets.StatusesOfRecord(1), QList<qint64>({7}));
    }
};

QTEST_MAIN(TestDetailPanes)
#include "tst_detailpanes.moc"
