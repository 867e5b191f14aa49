// Sums the engine computes from FLOAT values add the values as typed, on a
// real Firebird file: the browser's page and sorted window, the cumulative
// view, a record's sums, the statistics, the export, the report's trade sums
// and the filters on sums.
#include "../collection/CollectionFixture.h"

#include "collection/CollectionMainQuery.h"
#include "collection/CollectionRecordSums.h"
#include "collection/CollectionWhere.h"
#include "collection/CumulativeSums.h"
#include "collection/SqlParameterLookup.h"
#include "database/FDConnection.h"
#include "exchange/ExportRecordSource.h"
#include "exchange/ReportDataSetStatements.h"
#include "exchange/StatisticsSql.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Record 1 (Austria) holds 1234.56 to sell once and 19.99 three times, has
// 1234.56 three times and 12345.67, 0.1 and 123456.78 as its other values;
// bought for 3703.68 and 19.99, sold for 0.1 and 123456.78 to Anna. Record 2
// (Belgium) has one holding of 1234.56 to sell, and no quantities.
const char *const Rows = R"(
INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (1, 'Anna');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_NAME) VALUES (1, 'Alpha', 'Austria');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_NAME) VALUES (2, 'Beta', 'Belgium');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, STAMP_TYPE, QUANTITY_HAVE, QUANTITY_SELL, VALUE_SELL, VALUE_PRICE,
  VALUE_ESTIMATE_VALUE, VALUE_CATALOG, VALUE_CATALOG_2) VALUES (1, 1, 'Mint', 3, 1, 1234.56, 1234.56, 12345.67, 0.1, 123456.78);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, STAMP_TYPE, QUANTITY_HAVE, QUANTITY_SELL, VALUE_SELL, VALUE_PRICE)
  VALUES (2, 1, 'Used', 1, 3, 19.99, 0.1);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, STAMP_TYPE, VALUE_SELL) VALUES (3, 2, 'Mint', 1234.56);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_QUANTITY, PURCHASE_VALUE, PURCHASE_SUM, PEO_ID)
  VALUES (1, 1, 3, 1234.56, 3703.68, 1);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_QUANTITY, PURCHASE_VALUE, PURCHASE_SUM) VALUES (2, 1, 1, 19.99, 19.99);
INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, SALE_QUANTITY, SALE_SUM, PEO_ID) VALUES (1, 1, 1, 0.1, 1);
INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, SALE_QUANTITY, SALE_SUM, PEO_ID) VALUES (2, 1, 1, 123456.78, 1);
)";

using Sums = QList<std::pair<const char *, double>>;

// Record 1's value sums: each value as typed times its quantity.
const Sums RecordOne{{"SUM_VALUE_SELL", 1234.56 + 3 * 19.99},     {"SUM_VALUE_PRICE", 3 * 1234.56 + 0.1},
                     {"SUM_VALUE_ESTIMATE_VALUE", 3 * 12345.67}, {"SUM_VALUE_CATALOG", 3 * 0.1},
                     {"SUM_VALUE_CATALOG_2", 3 * 123456.78},     {"SUM_PURCHASE_SUM", 3703.68 + 19.99},
                     {"SUM_SALE_SUM", 0.1 + 123456.78}};

}

// The values are chosen so that a 32-bit FLOAT cannot hold them exactly: 1234.56 is stored as
// 1234.56005859375, and three times that is 3703.68017578125 instead of 3703.68. A statement that
// adds the stored values without restoring the typed ones fails these comparisons.
class TestTypedValueSums : public QObject {
    Q_OBJECT

    std::unique_ptr<TFDConnection> FConnection;

    // The rows of a statement as column name to value, in its order.
    QList<QVariantMap> rows(const QString &sql)
    {
        QSqlQuery query(FConnection->Db());
        query.setForwardOnly(true);
        // A failed statement gives an empty list and a warning. The warning fails the test because
        // init has set failOnAnyWarning.
        if (!query.exec(sql))
            qWarning("%s", qPrintable(query.lastError().text()));
        QList<QVariantMap> result;
        while (query.next()) {
            QVariantMap row;
            // The map is keyed by column name, so a second column of the same name would replace
            // the first. Firebird returns unquoted names in capitals, which is how the expected
            // sums spell them.
            for (int i = 0; i < query.record().count(); ++i)
                row.insert(query.record().fieldName(i), query.value(i));
            result << row;
        }
        return result;
    }

    // QCOMPARE on doubles allows the last digits of a double, far less than
    // the 0.0001 a single's error leaves in these sums.
    static void compareSums(const QVariantMap &row, const Sums &sums)
    {
        for (const auto &[column, sum] : sums) {
            // A missing column would read as 0.0 and pass wherever 0.0 is expected, so its
            // presence is checked first. A NULL in a column that is there does count as 0.0.
            QVERIFY2(row.contains(QLatin1String(column)), column);
            QCOMPARE(row.value(QLatin1String(column)).toDouble(), sum);
        }
    }

    QString filtered(const ValueFilter &filter)
    {
        CollectionFilterState state;
        // The panel is reset before its one value filter is set, so that filter alone shapes the
        // condition. The result brings its own WHERE and can be appended straight after a FROM
        // clause.
        ResetQuickFilter(state.panel, 1000);
        state.panel.value1 = filter;
        return BuildCollectionWhere(state, SqlParameterLookup(*FConnection));
    }

private slots:
    void init() { failOnAnyWarning(); }

    void initTestCase()
    {
        const QString path = CreateCollectionFixture(QStringLiteral("typedsums"), QString::fromUtf8(Rows));
        QVERIFY(!path.isEmpty());
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
        FConnection->SetDatabase(path);
        FConnection->Open();
    }

    void cleanupTestCase() { FConnection.reset(); }

    void browserPageAndSortedWindow()
    {
        // Asks for record 1 by its ID, so one row is expected although the collection holds two.
        const QList<QVariantMap> page = rows(CollectionPageStatement({1}));
        QCOMPARE(page.size(), 1);
        compareSums(page.first(), RecordOne);
        // A sort on a sum reads the grouped joins instead.
        const QList<QVariantMap> sorted = rows(CollectionMainStatement({0, 10}, QString(), QStringLiteral(" ORDER BY Q.SUM_VALUE_SELL DESC")));
        // Descending by sell sum puts record 1 first: 1234.56 + 3 * 19.99 = 1294.53 against 0 for
        // record 2, whose value of 1234.56 has no quantity to multiply it.
        QCOMPARE(sorted.size(), 2);
        compareSums(sorted.first(), RecordOne);
        compareSums(sorted.last(), {{"SUM_VALUE_SELL", 0.0}, {"SUM_VALUE_PRICE", 0.0}});
    }

    void cumulativeViewAndTotals()
    {
        const CumulativeSumsRead read = ReadCumulativeSums(*FConnection, 0, QString());
        // Turns one fetched row into the same map that rows() gives, so compareSums can check both
        // kinds of result.
        const auto named = [](const TFetchedRows &rows, int row) {
            QVariantMap values;
            for (int i = 0; i < rows.Fields.size(); ++i)
                values.insert(rows.Fields.at(i).Name, rows.Rows.at(row).at(i));
            return values;
        };
        QCOMPARE(read.groups.Rows.size(), 2);
        // The order of the groups is not assumed. With two groups confirmed above, Austria is
        // either the first or the second.
        const int austria = named(read.groups, 0).value(QStringLiteral("NAME")) == QLatin1String("Austria") ? 0 : 1;
        compareSums(named(read.groups, austria), RecordOne);
        QCOMPARE(read.totals.Rows.size(), 1);
        // The totals equal record 1's sell sum because record 2 adds nothing without a quantity.
        // The trade column is sales minus purchases: 123456.88 - 3723.67 = 119733.21.
        compareSums(named(read.totals, 0), {{"SUM_VALUE_SELL", 1234.56 + 3 * 19.99},
                                            {"SUM_SALE_PURCHASE_SUM", 0.1 + 123456.78 - 3703.68 - 19.99}});
    }

    void recordSums()
    {
        QVariantMap read;
        // The sums come in three separate reads. Merged into one map they can be compared with the
        // same list as the browser's row.
        for (const RecordSumGroup group : {RecordSumGroup::Holdings, RecordSumGroup::Purchases, RecordSumGroup::Sales})
            for (const auto &[column, value] : ReadRecordSums(*FConnection, 1, group))
                read.insert(column, value);
        compareSums(read, RecordOne);
        // Record 2 has a holding but no quantities, so its sum comes out as zero.
        QCOMPARE(ReadRecordSums(*FConnection, 2, RecordSumGroup::Holdings).at(4).second.toDouble(), 0.0);
    }

    void statistics()
    {
        // Grouping 1 gives one row for each country, in an order the test does not rely on.
        const QList<QVariantMap> countries = rows(BuildStatisticsSql(1, QString()));
        QCOMPARE(countries.size(), 2);
        const QVariantMap austria = countries.first().value(QStringLiteral("NAME")) == QLatin1String("Austria")
                                        ? countries.first()
                                        : countries.last();
        // SUM_VALUE_SELL means something else here than in the browser: it adds the value of each
        // holding once, 1234.56 + 19.99 = 1254.55. The browser's sum times the quantity is
        // SUM_VALUE_QUANTITY_SELL, 1294.53. Sell values are multiplied by QUANTITY_SELL, the other
        // values by QUANTITY_HAVE.
        compareSums(austria, {{"SUM_VALUE_SELL", 1234.56 + 19.99},
                              {"SUM_VALUE_PRICE", 1234.56 + 0.1},
                              {"SUM_VALUE_CATALOG_2", 123456.78},
                              {"SUM_VALUE_QUANTITY_SELL", 1234.56 + 3 * 19.99},
                              {"SUM_VALUE_QUANTITY_PRICE", 3 * 1234.56 + 0.1},
                              {"SUM_VALUE_QUANTITY_ESTIMATE_VAL", 3 * 12345.67},
                              {"SUM_PURCHASE_SUM", 3703.68 + 19.99},
                              {"SUM_SALE_SUM", 0.1 + 123456.78}});
        // By holding type, and per person.
        const QList<QVariantMap> types = rows(BuildStatisticsSql(20, QString()));
        // Record 1's second holding is the one of type Used, so its sum is 3 * 19.99 = 59.97.
        for (const QVariantMap &type : types)
            if (type.value(QStringLiteral("NAME")) == QLatin1String("Used"))
                compareSums(type, {{"SUM_VALUE_QUANTITY_SELL", 3 * 19.99}});
        const QList<QVariantMap> people = rows(BuildStatisticsSql(29, QString()));
        // Anna is one row. The purchase for 19.99 names no person and makes up the other, which
        // has no sales.
        QCOMPARE(people.size(), 2);
        for (const QVariantMap &person : people)
            if (person.value(QStringLiteral("NAME")) == QLatin1String("Anna"))
                compareSums(person, {{"SUM_PURCHASE_SUM", 3703.68}, {"SUM_SALE_SUM", 0.1 + 123456.78}});
            else
                compareSums(person, {{"SUM_PURCHASE_SUM", 19.99}, {"SUM_SALE_SUM", 0.0}});
    }

    void exportAndReportSums()
    {
        // The condition is handed over complete with its WHERE and uses the alias COL, as the ID
        // column at the end does.
        const QList<QVariantMap> exported = rows(ExportRecordStatement(10, QStringLiteral(" WHERE COL.ID = 1"), QString(),
                                                                       false, QStringLiteral("COL.ID")));
        QCOMPARE(exported.size(), 1);
        // The export sums the values themselves, not times their quantities.
        compareSums(exported.first(), {{"SUM_VALUE_SELL", 1254.55},
                                       {"SUM_VALUE_CATALOG_2", 123456.78},
                                       {"SUM_PURCHASE_SUM", 3723.67},
                                       {"SUM_SALE_SUM", 123456.88}});
        const QList<QVariantMap> trades = rows(ReportDetailStatement(QStringLiteral("frDBDatasetSum"), QString()));
        // The trades come as a single row over the whole collection, sales minus purchases. Record
        // 2 has no trades, so record 1's numbers are the result.
        QCOMPARE(trades.size(), 1);
        QCOMPARE(trades.first().value(QStringLiteral("SUM_SUM")).toDouble(), 0.1 + 123456.78 - 3703.68 - 19.99);
    }

    // A filter on a sum, or on a trade's sum, finds the record by the number
    // typed into it.
    void filtersCompareAsTyped_data()
    {
        // Each row gives the filter's field number, the comparison, the number typed and the
        // record IDs expected, in ascending order.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("compare");
        QTest::addColumn<double>("value");
        QTest::addColumn<QList<int>>("found");
        // This sum leaves quantities out, so record 2 is found by its one value of 1234.56
        // although it has no quantity. Record 1 has 1234.56 + 19.99 = 1254.55 and belongs to the
        // next row.
        QTest::newRow("sell value sum") << 9 << int(FilterCompare::Equal) << 1234.56 << QList<int>{2};
        QTest::newRow("sell value sum of two") << 9 << int(FilterCompare::Equal) << 1254.55 << QList<int>{1};
        // Record 2 must stay out: its sum equals the number typed, but the stored single
        // 1234.56005859375 lies slightly above it and would be found if compared as it is.
        QTest::newRow("above a sum") << 9 << int(FilterCompare::Greater) << 1234.56 << QList<int>{1};
        // The stored single is 123456.78125, so comparing it directly with 123456.78 would find
        // nothing.
        QTest::newRow("catalogue 2 sum") << 13 << int(FilterCompare::Equal) << 123456.78 << QList<int>{1};
        QTest::newRow("purchase sums") << 14 << int(FilterCompare::Equal) << 3723.67 << QList<int>{1};
        // This field looks at a single purchase, so 3703.68 is enough; the row above needs both
        // purchases, 3703.68 + 19.99 = 3723.67.
        QTest::newRow("a purchase's sum") << 6 << int(FilterCompare::Equal) << 3703.68 << QList<int>{1};
        // The smaller of the two sales is exactly 0.1 as typed, and being equal is not being
        // below.
        QTest::newRow("below a sale's sum") << 8 << int(FilterCompare::Less) << 0.1 << QList<int>{};
        // A single holding's value is compared here, so record 1 is found by its first holding
        // although its sum is higher.
        QTest::newRow("a sell value") << 0 << int(FilterCompare::Equal) << 1234.56 << QList<int>{1, 2};
    }

    void filtersCompareAsTyped()
    {
        QFETCH(int, field);
        QFETCH(int, compare);
        QFETCH(double, value);
        QFETCH(QList<int>, found);
        QList<int> ids;
        // The built condition refers to the collection by an alias, so the query has to call the
        // table COL. The sort makes the IDs comparable with the expected list.
        for (const QVariantMap &row : rows(QStringLiteral("SELECT COL.ID FROM VRL_COLLECTION COL ")
                                           + filtered({field, FilterCompare(compare), value})
                                           + QStringLiteral(" ORDER BY COL.ID")))
            ids << row.value(QStringLiteral("ID")).toInt();
        QCOMPARE(ids, found);
    }
};

QTEST_GUILESS_MAIN(TestTypedValueSums)
#include "tst_typedvaluesums.moc"
