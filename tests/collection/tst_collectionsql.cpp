// The generated clauses run on Firebird against the full schema.
#include "CollectionFixture.h"

#include "collection/CollectionKeyset.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionOrderBy.h"
#include "collection/CollectionWhere.h"
#include "collection/PageStatusLists.h"
#include "collection/SqlParameterLookup.h"
#include "collection/StatusFilterItems.h"
#include "collection/StatusTree.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const char *const kRows = R"(
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) VALUES (8, 'Red mark', 6, 0, 3, 2, 0);
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (1, 'Austria');
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (2, 'Belgium');
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (3, 'Chile');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (1, 'Birds');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (2, 'Flowers');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (3, 'Ships');
INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (1, 'Anna');
INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (2, 'Bob');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, ISSUED_YEAR, COLOR, MICHEL_NUMBER, UNIQUE_NUMBER, ISSUED_DATE, RECORD_ADDED, CUSTOM3)
  VALUES (1, 'Blue Bird', 1, 'Austria', 'Birds', 1900, 'Red', '12a', 5551, '1900-05-01', '2024-01-10', 'X');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, ISSUED_YEAR, COLOR, MICHEL_NUMBER, ISSUED_DATE, RECORD_ADDED)
  VALUES (2, 'O''Brien Ship', 2, 'Belgium', 'Ships', 1925, 'Blue', '7', '1925-01-01', '2024-01-10');
INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR, MICHEL_NUMBER, RECORD_ADDED) VALUES (3, 'Rose', 1950, '120', '2024-02-01');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, ISSUED_YEAR, COLOR, UNIQUE_NUMBER, CUSTOM3)
  VALUES (4, 'Tulip', 1, 'Austria', '', 1950, 'Red', 1234, 'Y');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, ISSUED_YEAR, EXPIRY_YEAR, COLOR, MICHEL_NUMBER)
  VALUES (5, 'Eagle', 3, 'Chile', 'Birds', 1975, 1980, 'Green', '5-12');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, UNIQUE_NUMBER) VALUES (6, 'blue whale', 2, 'Belgium', 'Sea life', 99120);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, ISSUED_YEAR, EXPIRY_YEAR, COLOR)
  VALUES (7, 'Albatross', 3, 'Chile', 'Birds', 2000, 1925, 'red');
INSERT INTO VRL_COLLECTION (ID, ISSUED_YEAR, STANLEY_GIBBONS_NUMBER, SCOTT_NUMBER) VALUES (8, 1925, 'Bl. 3', 'S/S');
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (1, 1, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (2, 2, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (3, 2, 4);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (4, 3, 3);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (5, 4, 8);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (6, 7, 2);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (1, 1, 1);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (2, 1, 5);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (3, 3, 2);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (4, 2, 4);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (5, 2, 3);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (6, 1, 7);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, QUANTITY_SELL, VALUE_SELL, VALUE_CATALOG, LOCATION_ALBUM, LOCATION_ALBUM_PAGE, POSTMARK, POSTMARK_DATE, STAMP_TYPE, CONDITION)
  VALUES (1, 1, 2, 1, 1.0, 2.5, 'Album A', '12', 'Wien', '2020-01-31', 'Used', 'Mint');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_CATALOG, LOCATION_ALBUM) VALUES (2, 1, 1, 10, '');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_CATALOG, LOCATION_ALBUM, LOCATION_ALBUM_PAGE, POSTMARK_DATE)
  VALUES (3, 2, 5, 0.1, 'Album B', '3', '2020-02-01');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_WISH, VALUE_CATALOG) VALUES (4, 3, 3, 7.25);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_CATALOG, LOCATION_ALBUM, LOCATION_ALBUM_PAGE) VALUES (5, 5, 1, 10, 'Album A', '7');
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_DATE, PURCHASE_VALUE, PURCHASE_QUANTITY, PURCHASE_SUM, PEO_ID)
  VALUES (1, 1, '2021-03-03', 1.1111, 3, 3.3333, 1);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_DATE, PURCHASE_VALUE, PURCHASE_QUANTITY, PURCHASE_SUM, PEO_ID)
  VALUES (2, 2, '2021-03-04', 5, 1, 5, 2);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_VALUE, PURCHASE_QUANTITY, PURCHASE_SUM) VALUES (3, 3, 2, 1, 2);
INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, SALE_DATE, SALE_VALUE, SALE_QUANTITY, SALE_SUM, PEO_ID) VALUES (1, 5, '2022-06-06', 9.5, 1, 9.5, 2);
)";

using Setup = std::function<void(CollectionFilterState &)>;
using Ids = QList<int>;

}

Q_DECLARE_METATYPE(Setup)

class TestCollectionSql : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void whereSelectsRecords_data();
    void whereSelectsRecords();
    void everySortableColumnOrders();
    void computedColumns();
    void statusTreeCountsAsByGrouping();
    void pageStatusLists();
    void statusFilterFollowsTheGroupsOrder();

private:
    QList<int> ids(const QString &statement, const QVariantList &params = {});
    QList<int> keysetWindow(CollectionKeyset &keyset, const PagingWindow &window);
    std::unique_ptr<TFDConnection> FConnection;
};

void TestCollectionSql::initTestCase()
{
    const QString path = CreateCollectionFixture(QStringLiteral("collection_sql"), QString::fromUtf8(kRows));
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
}

void TestCollectionSql::cleanupTestCase()
{
    FConnection.reset();
}

void TestCollectionSql::init()
{
    QTest::failOnWarning(QRegularExpression(".*"));
}

QList<int> TestCollectionSql::ids(const QString &statement, const QVariantList &params)
{
    QSqlQuery query(FConnection->Db());
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, statement, params) || !query.exec())
        qWarning().noquote() << SqlErrorText(query.lastError()) << statement;
    QList<int> result;
    while (query.next())
        result << query.value(query.record().indexOf(QStringLiteral("ID"))).toInt();
    return result;
}

// A window read the way the browser reads it (8 records in the fixture).
QList<int> TestCollectionSql::keysetWindow(CollectionKeyset &keyset, const PagingWindow &window)
{
    const CollectionKeyset::Read read = keyset.Plan(window, 8);
    QSqlQuery query(FConnection->Db());
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, read.sql, read.params) || !query.exec()) {
        qWarning().noquote() << SqlErrorText(query.lastError()) << read.sql;
        return {};
    }
    QList<int> result;
    QList<QVariantList> keys;
    while (query.next()) {
        result << query.value(0).toInt();
        QVariantList key;
        for (int i = 1; i < query.record().count(); ++i)
            key << query.value(i);
        keys << key;
    }
    if (read.reversed) {
        std::reverse(result.begin(), result.end());
        std::reverse(keys.begin(), keys.end());
    }
    if (!keys.isEmpty())
        keyset.Remember(window.from, keys.first(), window.from + keys.size() - 1, keys.last());
    return result;
}

void TestCollectionSql::whereSelectsRecords_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Ids>("expected");

    auto row = [](const char *name, Setup setup, Ids expected) { QTest::newRow(name) << setup << expected; };
    row("nothing", [](auto &) {}, {1, 2, 3, 4, 5, 6, 7, 8});
    row("status Have", [](auto &s) { s.statusTree = {2}; }, {1, 2, 7});
    row("status Trade or undefined", [](auto &s) { s.statusTree = {-2, 4}; }, {2, 5, 6, 8});
    row("status undefined", [](auto &s) { s.statusTree = {-2}; }, {5, 6, 8});
    row("status all wins", [](auto &s) { s.statusTree = {2, -1}; }, {1, 2, 3, 4, 5, 6, 7, 8});
    row("country undefined or 1", [](auto &s) { s.viewBy = {0, false, true, {"1"}}; }, {1, 3, 4, 8});
    row("country undefined only", [](auto &s) { s.viewBy = {0, false, true, {}}; }, {3, 8});
    row("country 3", [](auto &s) { s.viewBy = {0, false, false, {"3"}}; }, {5, 7});
    row("series undefined or Birds", [](auto &s) { s.viewBy = {1, false, true, {"Birds"}}; }, {1, 3, 4, 5, 7, 8});
    row("years 1950 and 1925", [](auto &s) { s.viewBy = {2, false, false, {"1950", "1925"}}; }, {2, 3, 4, 8});
    row("year undefined", [](auto &s) { s.viewBy = {2, false, true, {}}; }, {6});
    row("keywords undefined only", [](auto &s) { s.viewBy = {3, false, true, {}}; }, {6, 8});
    row("keyword Birds or undefined", [](auto &s) { s.viewBy = {3, false, true, {"1"}}; }, {1, 5, 6, 7, 8});
    row("album A", [](auto &s) { s.viewBy = {20, false, false, {"Album A"}}; }, {1, 5});
    row("album empty marker", [](auto &s) { s.viewBy = {20, false, false, {"..."}}; }, {1, 3});
    row("album undefined only", [](auto &s) { s.viewBy = {20, false, true, {}}; }, {4, 6, 7, 8});
    row("purchased from Anna or nobody", [](auto &s) { s.viewBy = {26, false, false, {"1", "..."}}; }, {1, 3});
    row("people Bob", [](auto &s) { s.viewBy = {28, false, false, {"2"}}; }, {2, 5});
    row("people undefined only", [](auto &s) { s.viewBy = {28, false, true, {}}; }, {4, 6, 7, 8});
    row("reversed year range", [](auto &s) { s.panel.year = {0, 1950, 1900}; }, {1, 2, 3, 4, 8});
    row("expiry year only", [](auto &s) { s.panel.year = {1, {}, 1925}; }, {7});
    row("issue date", [](auto &s) { s.panel.date1 = {0, QDate(1900, 5, 1)}; }, {1});
    row("postmark date range", [](auto &s) {
        s.panel.date1 = {2, QDate(2020, 1, 31)};
        s.panel.date2 = {2, QDate(2020, 2, 1)};
    }, {1, 2});
    row("issue date and record added", [](auto &s) {
        s.panel.date1 = {0, QDate(1925, 1, 1)};
        s.panel.date2 = {5, QDate(2024, 1, 10)};
    }, {2});
    row("catalogue value range", [](auto &s) {
        s.panel.value1 = {3, FilterCompare::Equal, 2.5};
        s.panel.value2 = {3, FilterCompare::Equal, 10};
    }, {1, 3, 5});
    row("catalogue value > and =", [](auto &s) {
        s.panel.value1 = {3, FilterCompare::Greater, 2.5};
        s.panel.value2 = {3, FilterCompare::Equal, 10};
    }, {1, 5});
    row("catalogue value 0.1", [](auto &s) { s.panel.value1 = {3, FilterCompare::Equal, 0.1}; }, {2});
    row("purchase sum", [](auto &s) { s.panel.value2 = {6, FilterCompare::Equal, 3.3333}; }, {1});
    row("catalogue value sum", [](auto &s) { s.panel.value1 = {12, FilterCompare::Equal, 12.5}; }, {1});
    row("sale value <> ", [](auto &s) { s.panel.value1 = {7, FilterCompare::NotEqual, 1}; }, {5});
    row("have quantity sum", [](auto &s) { s.panel.quantity = {4, FilterCompare::Greater, 2}; }, {1, 2});
    row("wish quantity", [](auto &s) { s.panel.quantity = {1, FilterCompare::Equal, 3}; }, {3});
    row("panel status list", [](auto &s) { s.panel.statusList = {2, 3}; }, {1, 2, 3, 7});
    row("search name begins", [](auto &s) { s.panel.search = {"blue", 1, SearchMode::BeginsWith}; }, {1, 6});
    row("search apostrophe", [](auto &s) { s.panel.search = {"o'brien", 1, SearchMode::BeginsWith}; }, {2});
    row("search contains", [](auto &s) { s.panel.search = {"ALB", 1, SearchMode::Contains}; }, {7});
    row("search contains %", [](auto &s) { s.panel.search = {"%", 1, SearchMode::Contains}; }, {});
    row("search contains _ everywhere", [](auto &s) { s.panel.search = {"b_ue", 0, SearchMode::Contains}; }, {});
    row("search catalogue number contains", [](auto &s) { s.panel.search = {"-1", 7, SearchMode::BeginsWith}; }, {5});
    row("search pattern", [](auto &s) { s.panel.search = {" b_ue% ", 1, SearchMode::Pattern}; }, {1, 6});
    // A NUL typed or pasted into the box is no part of the text searched for.
    row("search with a NUL", [](auto &s) {
        s.panel.search = {QStringLiteral("bl") + QChar(u'\0') + QStringLiteral("ue"), 1, SearchMode::BeginsWith};
    }, {1, 6});
    // A text longer than any stored value finds nothing, without an error.
    row("search 5000 characters equal", [](auto &s) { s.panel.search = {QString(5000, u'b'), 1, SearchMode::Pattern}; }, {});
    row("search 5000 characters begin", [](auto &s) { s.panel.search = {QString(5000, u'b'), 0, SearchMode::BeginsWith}; }, {});
    row("name parameter 5000 characters", [](auto &s) { s.panel.parameters[0] = {"Name", QString(5000, u'b'), {}}; }, {});
    row("album page 5000 characters", [](auto &s) { s.panel.parameters[0] = {"Album Page", QString(5000, u'b'), {}}; }, {});
    row("search all fields", [](auto &s) { s.panel.search = {"12", 0, SearchMode::BeginsWith}; }, {1, 3, 4, 5, 6});
    row("search all fields begins", [](auto &s) { s.panel.search = {"Bi", 0, SearchMode::BeginsWith}; }, {1, 5, 7});
    row("search all fields, a catalogue number's letters", [](auto &s) {
        s.panel.search = {"Bl", 0, SearchMode::BeginsWith};
    }, {1, 2, 6, 8});
    row("search all fields, catalogue number contains", [](auto &s) {
        s.panel.search = {"s/s", 0, SearchMode::Contains};
    }, {8});
    row("search Colnect number, other status", [](auto &s) {
        s.panel.search = {"5551", 0, SearchMode::Contains};
        s.statusTree = {3};
    }, {});
    row("search auto index", [](auto &s) { s.panel.search = {"0000007", 19, SearchMode::BeginsWith}; }, {7});
    row("keyword parameter", [](auto &s) { s.panel.parameters[0] = {"Keyword", {}, {"Birds", "Flowers"}}; }, {1, 3, 4, 5, 7});
    row("country parameter", [](auto &s) { s.panel.parameters[0] = {"Country", {}, {"Chile"}}; }, {5, 7});
    row("colour parameter", [](auto &s) { s.panel.parameters[1] = {"Color", {}, {"Red"}}; }, {1, 4, 7});
    row("album parameter", [](auto &s) { s.panel.parameters[2] = {"Album", {}, {"Album B"}}; }, {2});
    row("people parameter", [](auto &s) { s.panel.parameters[2] = {"People", {}, {"Bob"}}; }, {2, 5});
    row("name parameter", [](auto &s) { s.panel.parameters[0] = {"Name", "blue", {}}; }, {1, 6});
    row("catalogue parameter", [](auto &s) { s.panel.parameters[0] = {"Michel No.", "12", {}}; }, {1, 3, 5});
    row("album page parameter", [](auto &s) { s.panel.parameters[1] = {"Album Page", " 12 ", {}}; }, {1});
    row("filter builder", [](auto &s) { s.filterBuilderText = "(COL.ISSUED_YEAR > 1940)"; }, {3, 4, 5, 7});
    row("status and country", [](auto &s) {
        s.statusTree = {2};
        s.viewBy = {0, false, false, {"1"}};
    }, {1});
    row("status list over 1500 ids", [](auto &s) {
        s.statusTree.clear();
        for (int id = 2000; id >= 2; --id)
            s.statusTree << id;
    }, {1, 2, 3, 4, 7});
}

void TestCollectionSql::whereSelectsRecords()
{
    QFETCH(Setup, setup);
    QFETCH(Ids, expected);
    CollectionFilterState state;
    ResetQuickFilter(state.panel, 1000);
    setup(state);
    const QString where = BuildCollectionWhere(state, SqlParameterLookup(*FConnection));

    const QString orderBy = BuildCollectionOrderBy({}, {});
    QCOMPARE(ids(CollectionMainStatement({0, 1000}, where, orderBy)), expected);
    QList<qint64> window;
    for (int id : ids(CollectionWindowStatement({0, 1000}, where, orderBy)))
        window << id;
    QList<int> page = ids(CollectionPageStatement(window));
    std::sort(page.begin(), page.end());
    QCOMPARE(page, expected);
    const QVariant count = FConnection->ExecSQLScalar(CollectionCountStatement(where));
    QCOMPARE(count.toInt(), expected.size());
    // Read by key in ID order, either way (an equality on a text column has
    // an index on it and ID that runs by case first).
    for (const bool descending : {false, true}) {
        CollectionKeyset keyset;
        keyset.Prepare(where, CollectionSortTerms({"ID"}, descending ? QStringList{"ID"} : QStringList()), false);
        const CollectionKeyset::Read read = keyset.Plan({0, 1000}, -1);
        Ids inOrder = expected;
        if (descending)
            std::reverse(inOrder.begin(), inOrder.end());
        QCOMPARE(ids(read.sql, read.params), inOrder);
    }
}

void TestCollectionSql::everySortableColumnOrders()
{
    QSqlQuery query(FConnection->Db());
    QVERIFY(query.exec(CollectionMainStatement({0, 1}, {}, {})));
    const QSqlRecord record = query.record();
    QStringList unsortable;
    for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i).toUpper();
        if (!IsSortableMainColumn(column)) {
            unsortable << column;
            continue;
        }
        for (const QStringList &desc : {QStringList(), QStringList{column}}) {
            const QString orderBy = BuildCollectionOrderBy({column}, desc);
            QVERIFY2(ids(CollectionMainStatement({0, 1000}, {}, orderBy)).size() == 8, qPrintable(column));
            // The window of the browser's statement follows the same order.
            QCOMPARE(ids(CollectionWindowStatement({2, 5}, {}, orderBy)),
                     ids(CollectionMainStatement({2, 5}, {}, orderBy)));
            // Read by key: after page 0..3, and before it from the end.
            CollectionKeyset keyset;
            keyset.Prepare({}, CollectionSortTerms({column}, desc), false);
            QCOMPARE(keysetWindow(keyset, {0, 3}), ids(CollectionMainStatement({0, 3}, {}, orderBy)));
            QCOMPARE(keysetWindow(keyset, {3, 6}), ids(CollectionMainStatement({3, 6}, {}, orderBy)));
            QCOMPARE(keysetWindow(keyset, {6, 9}), ids(CollectionMainStatement({6, 9}, {}, orderBy)));
            keyset.Prepare({}, CollectionSortTerms({column}, desc), true);
            QCOMPARE(keysetWindow(keyset, {5, 8}), ids(CollectionMainStatement({5, 8}, {}, orderBy)));
            QCOMPARE(keysetWindow(keyset, {2, 5}), ids(CollectionMainStatement({2, 5}, {}, orderBy)));
        }
    }
    QCOMPARE(unsortable, QStringList{"IMAGE"});

    // Under a filter the kept sums are joined to the records they sort.
    const QString some = QStringLiteral(" WHERE COL.ID IN (1, 2, 4, 8)");
    for (const QString sum : {"SUM_QUANTITY_HAVE", "SUM_VALUE_CATALOG", "SUM_SALE_SUM"}) {
        for (const QStringList &desc : {QStringList(), QStringList{sum}}) {
            CollectionKeyset keyset;
            keyset.Prepare(some, CollectionSortTerms({sum}, desc), false);
            const CollectionKeyset::Read read = keyset.Plan({0, 1000}, -1);
            QCOMPARE(ids(read.sql, read.params), ids(CollectionMainStatement({0, 1000}, some, BuildCollectionOrderBy({sum}, desc))));
        }
    }

    const QString byCountry = BuildCollectionOrderBy({"COU_ID", "NAME"}, {"COU_ID"});
    QCOMPARE(ids(CollectionMainStatement({0, 1000}, {}, byCountry)), (QList<int>{7, 5, 6, 2, 1, 4, 8, 3}));
}

void TestCollectionSql::computedColumns()
{
    QSqlQuery query(FConnection->Db());
    QVERIFY(query.exec(CollectionMainStatement({0, 1000}, " WHERE COL.ID IN (1, 2, 4, 8)", BuildCollectionOrderBy({}, {}))));
    auto text = [&](const char *column) { return query.value(QString::fromLatin1(column)).toString(); };
    QVERIFY(query.next());
    QCOMPARE(text("NAME_YEAR"), QString("Blue Bird  (1900)"));
    QCOMPARE(text("INDEX_AUTO_SHOW"), QString("0000001"));
    QCOMPARE(text("STATUS_ID"), QString("1"));
    QCOMPARE(text("STATUS_NAME"), QString("Have"));
    QCOMPARE(query.value("SUM_QUANTITY_HAVE").toInt(), 3);
    QCOMPARE(query.value("SUM_VALUE_CATALOG").toDouble(), 15.0);
    QCOMPARE(query.value("SUM_VALUE_SELL").toDouble(), 1.0);
    QVERIFY(qAbs(query.value("SUM_PURCHASE_SUM").toDouble() - 3.3333) < 1e-4);
    QVERIFY(query.value("SUM_SALE_SUM").isNull());
    QCOMPARE(query.value("NEW_SORT").toInt(), 0);
    QVERIFY(query.next());
    const QStringList statuses = text("STATUS_ID").split(',');
    QCOMPARE(QSet<QString>(statuses.begin(), statuses.end()), QSet<QString>({"1", "3"}));
    QVERIFY(query.next());
    QVERIFY(query.value("STATUS_ID").isNull());
    QCOMPARE(text("STATUS_CUSTOM"), QString("3"));
    QCOMPARE(text("STATUS_CUSTOM_NAME"), QString("Red mark"));
    QVERIFY(query.value("SUM_QUANTITY_HAVE").isNull());
    QVERIFY(query.next());
    QCOMPARE(text("NAME_YEAR"), QString("  (1925)"));
}

void TestCollectionSql::statusTreeCountsAsByGrouping()
{
    // The forms that grouped every link give the rows the index forms must give.
    const QString groupedGroups = QStringLiteral(
        "SELECT STAT.* FROM VRL_STATUS AS STAT WHERE (STAT.IS_GROUP = 1) AND (STAT.ID IN "
        "(SELECT GROUP_ID FROM VRL_STATUS WHERE (IS_GROUP = 0) AND (ID IN (SELECT STA_ID FROM "
        "VRL_COL_STA_LINK GROUP BY STA_ID)) GROUP BY VRL_STATUS.GROUP_ID)) ORDER BY STAT.POS ");
    const QString groupedStatuses = QStringLiteral(
        "SELECT STAT.ID, STAT.NAME, STAT.GROUP_ID, STAT.POS, STAT.COLOR_INDEX, STAT.CHECKED, "
        "COUNT(LNK.ID) AS REC_COUNT, STAT.NAME || ' (' || CAST(COUNT(LNK.ID) AS VARCHAR(10)) || ')' AS NAME_SHOW "
        "FROM VRL_STATUS AS STAT LEFT OUTER JOIN VRL_COL_STA_LINK LNK ON (STAT.ID = LNK.STA_ID) "
        "WHERE (STAT.IS_GROUP = 0) GROUP BY STAT.ID, STAT.NAME, STAT.GROUP_ID, STAT.POS, STAT.COLOR_INDEX, STAT.CHECKED "
        "HAVING COUNT(LNK.ID) > 0 ORDER BY STAT.GROUP_ID, STAT.POS, STAT.ID ");
    auto rows = [&](const QString &sql) {
        QSqlQuery query(FConnection->Db());
        query.setForwardOnly(true);
        if (!query.exec(sql))
            qWarning().noquote() << SqlErrorText(query.lastError()) << sql;
        QStringList result;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            result << values.join(QLatin1Char('|'));
        }
        return result;
    };
    // A status of a group of its own with a record, and one with no colour.
    FConnection->ExecSQL("INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) VALUES (20, 'Later', NULL, 1, NULL, 3, 0)");
    FConnection->ExecSQL("INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) VALUES (21, 'Uncoloured', 20, 0, NULL, 1, 0)");
    FConnection->ExecSQL("INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (20, 5, 21)");
    const QStringList statuses = rows(StatusTreeStatusStatement(0));
    QCOMPARE(statuses.size(), 5);
    QCOMPARE(statuses, rows(groupedStatuses));
    QCOMPARE(rows(StatusTreeGroupStatement()), rows(groupedGroups));
    QCOMPARE(rows(StatusTreeGroupStatement()).size(), 3);

    // The page's lists: a status without a colour is in no colour list.
    const QHash<qint64, RecordStatusLists> lists = LoadPageStatusLists(*FConnection, {2, 4, 5, 6});
    QCOMPARE(lists.size(), 3);
    QCOMPARE(lists.value(2).systemIndexes, QString("1,3"));
    QCOMPARE(lists.value(2).systemNames, QString("Have,Trade"));
    QVERIFY(lists.value(2).colourNames.isEmpty());
    QCOMPARE(lists.value(4).colourIndexes, QString("3"));
    QCOMPARE(lists.value(4).colourNames, QString("Red mark"));
    QVERIFY(lists.value(4).systemNames.isEmpty());
    QVERIFY(lists.value(5).systemNames.isEmpty() && lists.value(5).colourNames.isEmpty());
    FConnection->ExecSQL("DELETE FROM VRL_COL_STA_LINK WHERE ID = 20");
    FConnection->ExecSQL("DELETE FROM VRL_STATUS WHERE ID IN (21, 20)");
}

void TestCollectionSql::pageStatusLists()
{
    // The browser's page: the lists joined in, every other column as the main statement has it.
    CollectionMainDataSet main(*FConnection);
    main.FSortFields = {"ID"};
    CollectionFilterState state;
    ResetQuickFilter(state.panel, 1000);
    main.SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
    CachedDataSet &page = main.tabCollectionList();
    QSqlQuery query(FConnection->Db());
    QVERIFY(query.exec(CollectionMainStatement({0, 1000}, {}, BuildCollectionOrderBy({"ID"}, {}))));
    QCOMPARE(page.FieldCount(), query.record().count());
    for (int row = 0; query.next(); ++row) {
        for (int field = 0; field < page.FieldCount(); ++field) {
            const QString name = page.FieldDef(field).Name;
            const QVariant expected = query.value(name);
            const QVariant shown = page.ValueAt(row, field);
            if (name == "STATUS_ID" || name == "STATUS_NAME" || name == "STATUS_CUSTOM" || name == "STATUS_CUSTOM_NAME")
                QCOMPARE(shown.toString(), QString::fromUtf8(expected.toByteArray()));
            else if (page.FieldDef(field).Type != QMetaType::QByteArray)
                QVERIFY2(CachedDataSet::ValuesEqual(shown, expected) || shown.toString() == expected.toString(), qPrintable(name));
        }
    }
    QVERIFY(!page.UpdatesPending());
}

void TestCollectionSql::statusFilterFollowsTheGroupsOrder()
{
    // A group the collector put first, though made last.
    FConnection->ExecSQL("INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) VALUES (30, 'First', NULL, 1, -1, 0, 0)");
    FConnection->ExecSQL("INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) VALUES (31, 'Early mark', 30, 0, -1, 1, 0)");
    FConnection->ExecSQL("INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (30, 6, 31)");
    const auto cleanUp = qScopeGuard([this] {
        FConnection->ExecSQL("DELETE FROM VRL_COL_STA_LINK WHERE ID = 30");
        FConnection->ExecSQL("DELETE FROM VRL_STATUS WHERE ID IN (31, 30)");
    });
    QStringList names;
    for (const CheckListItem &item : StatusFilterItems(*FConnection))
        names << item.description + '=' + item.tag.toString();
    QCOMPARE(names, (QStringList{"Early mark=31", "Have=2", "Wish=3", "Trade=4", "Red mark=8"}));

    // A read that fails is said, not shown as an empty list.
    const QString other = FirebirdTestDb::createTempDatabase("no_statuses", "CREATE TABLE NOTHING_HERE (ID INTEGER);");
    QVERIFY(!other.isEmpty());
    TFDConnection bare(QStringLiteral("bare"));
    bare.SetDatabase(other);
    bare.Open();
    QVERIFY_THROWS_EXCEPTION(EError, StatusFilterItems(bare));
}

QTEST_GUILESS_MAIN(TestCollectionSql)
#include "tst_collectionsql.moc"
