/*
 * Compares, character by character, the SQL condition text built from a filter state with the text
 * expected for it. A case starts from a cleared state, lets a small function change it, and hands
 * it to BuildCollectionWhere with a fixed lookup in place of the stored lists, so no database is
 * opened. Further tests cover what the build writes back into the state, the splitting of long ID
 * lists, the panel colours, the search hint and the clearing of a filter. Blanks in the expected
 * texts count, so a change of spacing in the builder shows up here too.
 */
#include "collection/CollectionWhere.h"
#include "collection/ParameterLookup.h"
#include "collection/SqlLiterals.h"

#include <QHash>
#include <QtTest>

#include <functional>

namespace {

// Lookup lists of the fixture: names to IDs, descriptions to stored values.
class MapLookup : public ParameterLookup {
public:
    // Both lookups ignore which list is asked, so a name means the same in all lists; Austria and
    // Birds may share ID 3.
    QHash<QString, qint64> ids{{"Austria", 3}, {"Birds", 3}, {"Flowers", 9}, {"Mr. Smith", 4}};
    QHash<QString, QString> values{{"Red", "Red"}, {"Album A", "Album A"}};
    std::optional<qint64> findId(const QString &, const QString &description) const override
    {
        // QHash::value gives 0 for a missing key, which would pass for an ID; nullopt keeps "not
        // found" apart.
        if (ids.contains(description))
            return ids.value(description);
        return std::nullopt;
    }
    std::optional<QString> findValue(const QString &, const QString &description) const override
    {
        if (values.contains(description))
            return values.value(description);
        return std::nullopt;
    }
};

using Setup = std::function<void(CollectionFilterState &)>;

// Status tree and view-by keep their defaults, and the "nothing" row proves that this start adds
// no condition.
CollectionFilterState Cleared()
{
    CollectionFilterState state;
    ResetQuickFilter(state.panel, 1000);
    return state;
}

// The state dies with this call. A test that must see what the build changed in it has to keep its
// own state, as tickedItemsGoneClearTheCheckList does.
QString Where(const Setup &setup)
{
    CollectionFilterState state = Cleared();
    setup(state);
    return BuildCollectionWhere(state, MapLookup());
}

}

// QTest::addColumn and QFETCH carry these types as meta types; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(SearchBoxFilter)

class TestCollectionWhere : public QObject {
    Q_OBJECT

private slots:
    void init();
    void clauseText_data();
    void clauseText();
    void searchOverAllFieldsTakesEveryField_data();
    void searchOverAllFieldsTakesEveryField();
    void joinsPartsInOrder();
    void tickedItemsGoneClearTheCheckList();
    void longListsAreSplit();
    void mainFilterActive();
    void searchPlaceholder();
    void clearFilter();
};

void TestCollectionWhere::init()
{
    // QtTest drops the pattern after each test function, so it is set again here and not once for
    // the whole run.
    QTest::failOnWarning(QRegularExpression(".*"));
}

void TestCollectionWhere::clauseText_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << Setup([](CollectionFilterState &) {}) << QString();
    // -1 in the list drops the status condition, even beside 5 and -2.
    QTest::newRow("status all wins") << Setup([](CollectionFilterState &s) { s.statusTree = {5, -1, -2}; }) << QString();
    // -2 finds records without any status link, which no IN list over the link table can do, hence
    // the NOT branch joined with OR.
    QTest::newRow("status undefined and 7")
        << Setup([](CollectionFilterState &s) { s.statusTree = {-2, 7}; })
        << " WHERE  ( (COL.ID IN (SELECT COL_ID FROM VRL_COL_STA_LINK WHERE STA_ID + 0 IN (7)))  OR "
           "(NOT(COL.ID IN (SELECT COL_ID FROM VRL_COL_STA_LINK)))) ";
    QTest::newRow("status undefined alone")
        << Setup([](CollectionFilterState &s) { s.statusTree = {-2}; })
        << " WHERE  (NOT(COL.ID IN (SELECT COL_ID FROM VRL_COL_STA_LINK))) ";
    // The values stand for column, all, undefined and ticked values: column 0 is COU_ID, and
    // undefined adds the IS NULL branch to IN ('12').
    QTest::newRow("country undefined and 12")
        << Setup([](CollectionFilterState &s) { s.viewBy = {0, false, true, {"12"}}; })
        << " WHERE  (COL.COU_ID IN ('12') OR COL.COU_ID IS NULL) ";
    // Without ticked values the IN part is left out, as an empty IN () is not valid SQL.
    QTest::newRow("country only undefined")
        << Setup([](CollectionFilterState &s) { s.viewBy = {0, false, true, {}}; }) << " WHERE  (COL.COU_ID IS NULL) ";
    QTest::newRow("country without undefined")
        << Setup([](CollectionFilterState &s) { s.viewBy = {0, false, false, {"12", "3"}}; })
        << " WHERE  (COL.COU_ID IN ('12','3')) ";
    QTest::newRow("country with all") << Setup([](CollectionFilterState &s) { s.viewBy = {0, true, true, {"12"}}; })
                                      << QString();
    // A text column can be empty in two ways, so undefined adds '' to the list as well as the NULL
    // test.
    QTest::newRow("series undefined")
        << Setup([](CollectionFilterState &s) { s.viewBy = {1, false, true, {"Birds"}}; })
        << " WHERE  (COL.SERIES IN ('','Birds') OR COL.SERIES IS NULL) ";
    QTest::newRow("year undefined: a number column has no empty text")
        << Setup([](CollectionFilterState &s) { s.viewBy = {2, false, true, {"1950"}}; })
        << " WHERE  (COL.ISSUED_YEAR IN ('1950') OR COL.ISSUED_YEAR IS NULL) ";
    // The link query keeps its IN list even with nothing ticked, and '-1' fills it.
    QTest::newRow("keywords only undefined")
        << Setup([](CollectionFilterState &s) { s.viewBy = {3, false, true, {}}; })
        << " WHERE  ( (COL.ID IN (SELECT COL_ID FROM VRL_COL_KEY_LINK WHERE KEY_ID + 0 IN ('-1')))  OR "
           "(NOT(COL.ID IN (SELECT COL_ID FROM VRL_COL_KEY_LINK)))) ";
    // The subquery turns both NULL and '' into '...', so ticking "..." finds holdings without an
    // album and the undefined flag stays false.
    QTest::newRow("album values")
        << Setup([](CollectionFilterState &s) { s.viewBy = {20, false, false, {"A", "..."}}; })
        << " WHERE  (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE COALESCE(IIF(LOCATION_ALBUM = '', "
           "'...', LOCATION_ALBUM), '...') IN ('A','...'))) ";
    // A person may come from a purchase or a sale, so the matches are joined with OR; undefined
    // needs the record to be absent from both tables, so those are joined with AND.
    QTest::newRow("people undefined and 4")
        << Setup([](CollectionFilterState &s) { s.viewBy = {28, false, true, {"4"}}; })
        << " WHERE  ( ((COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_PURCHASES WHERE CAST(COALESCE(PEO_ID, '...') AS "
           "VARCHAR(10)) IN ('4'))) OR  ((COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_SALES WHERE "
           "CAST(COALESCE(PEO_ID, '...') AS VARCHAR(10)) IN ('4'))))) "
           " OR ((NOT(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_PURCHASES))) AND  "
           "(NOT(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_SALES))))) ";
    // BETWEEN with the larger bound first matches nothing, so 1950 and 1900 change places.
    QTest::newRow("reversed years")
        << Setup([](CollectionFilterState &s) { s.panel.year = {0, 1950, 1900}; })
        << " WHERE  ( COL.ISSUED_YEAR  BETWEEN '1900' AND '1950') ";
    // A lone lower bound means exactly that year, not "from 1900 on".
    QTest::newRow("year from only") << Setup([](CollectionFilterState &s) { s.panel.year = {1, 1900, {}}; })
                                    << " WHERE  ( COL.EXPIRY_YEAR  = '1900') ";
    // Two equal signs on the same column become one BETWEEN inside one subquery, so a single
    // holding must lie within 2.5 to 10.
    QTest::newRow("value range")
        << Setup([](CollectionFilterState &s) {
               s.panel.value1 = {3, FilterCompare::Equal, 2.5};
               s.panel.value2 = {3, FilterCompare::Equal, 10};
           })
        << " WHERE  (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE VALUE_CATALOG  BETWEEN 2.5 AND 10 )) ";
    // With another comparison the two stay separate subqueries: one holding may be above 2.5 while
    // a different one of the same record equals 10.
    QTest::newRow("value > and =")
        << Setup([](CollectionFilterState &s) {
               s.panel.value1 = {3, FilterCompare::Greater, 2.5};
               s.panel.value2 = {3, FilterCompare::Equal, 10};
           })
        << " WHERE  (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE VALUE_CATALOG  >  2.5 ))  AND "
           " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE VALUE_CATALOG  =  10 )) ";
    QTest::newRow("postmark date range")
        << Setup([](CollectionFilterState &s) {
               s.panel.date1 = {2, QDate(2020, 1, 31)};
               s.panel.date2 = {2, QDate(2020, 2, 1)};
           })
        << " WHERE  (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE POSTMARK_DATE BETWEEN '2020-01-31' "
           "AND '2020-02-01' )) ";
    // The sum runs over all holdings of a record, NULL counting as 0. A record without holdings
    // forms no group and is not found, not even by <> 3.
    QTest::newRow("quantity sum")
        << Setup([](CollectionFilterState &s) { s.panel.quantity = {4, FilterCompare::NotEqual, 3}; })
        << " WHERE  (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES GROUP BY COL_ID HAVING "
           "SUM(COALESCE(QUANTITY_HAVE, 0))  <>  3 )) ";
    // Leading blanks go but the trailing one stays, so "o'brien " does not find "O'Briens"; the
    // quote is doubled for the SQL literal.
    QTest::newRow("search apostrophe")
        << Setup([](CollectionFilterState &s) { s.panel.search = {"  o'brien ", 1, SearchMode::BeginsWith}; })
        << " WHERE  (COL.NAME  COLLATE UNICODE_CI LIKE 'o''brien %') ";
    // Here both ends are trimmed and no % is added: a_c finds "abc" but not "abcd".
    QTest::newRow("search pattern trims")
        << Setup([](CollectionFilterState &s) { s.panel.search = {" a_c ", 3, SearchMode::Pattern}; })
        << " WHERE  (COL.SERIES  COLLATE UNICODE_CI LIKE 'a_c') ";
    // Catalogue numbers are searched anywhere in the text even in the begins-with mode, so 12 also
    // finds "A12".
    QTest::newRow("search catalogue number contains")
        << Setup([](CollectionFilterState &s) { s.panel.search = {"12", 7, SearchMode::BeginsWith}; })
        << " WHERE  (COL.MICHEL_NUMBER  CONTAINING '12') ";
    // CONTAINING knows no wildcards, so the text needs no escaping beyond its quotes.
    QTest::newRow("search contains takes % and _ as they are")
        << Setup([](CollectionFilterState &s) { s.panel.search = {"50%_", 1, SearchMode::Contains}; })
        << " WHERE  (COL.NAME  CONTAINING '50%_') ";
    QTest::newRow("search placeholder") << Setup([](CollectionFilterState &s) { s.panel.search.text = SearchPlaceholder(); })
                                        << QString();
    // The ticked names go through findId: Birds gives 3 and Flowers 9.
    QTest::newRow("keyword parameter")
        << Setup([](CollectionFilterState &s) { s.panel.parameters[0] = {"Keyword", {}, {"Birds", "Flowers"}}; })
        << " WHERE  (COL.ID IN (SELECT    COL_ID FROM    VRL_COL_KEY_LINK K_LINK  WHERE    (KEY_ID + 0 IN (3,9))) )";
    QTest::newRow("user-named catalogue")
        << Setup([](CollectionFilterState &s) { s.panel.parameters[1] = {"Mine - CAT2", "7a", {}}; })
        << " WHERE  (COL.CATALOG_NUMBER_2 CONTAINING '7a') ";
    // The trimmed page is compared as a whole, so 12 does not find page 112.
    QTest::newRow("album page equals")
        << Setup([](CollectionFilterState &s) { s.panel.parameters[2] = {"Album Page", " 12 ", {}}; })
        << " WHERE (COL.ID IN (SELECT    COL_ID FROM    VRL_COLLECTION_QUANTITES WHERE   (LOCATION_ALBUM_PAGE = '12')))";
    // A name that matches no known field drops the whole row, its text and its ticks, and does not
    // reach the SQL.
    QTest::newRow("unknown parameter field")
        << Setup([](CollectionFilterState &s) { s.panel.parameters[0] = {"Nonsense", "x", {"Red"}}; }) << QString();
    QTest::newRow("builder unticked")
        << Setup([](CollectionFilterState &s) {
               s.filterBuilderText = "(COL.ID = 1)";
               s.filterBuilderEnabled = false;
           })
        << QString();
}

void TestCollectionWhere::clauseText()
{
    QFETCH(Setup, setup);
    QFETCH(QString, expected);
    QCOMPARE(Where(setup), expected);
}

// Field 0 searches all fields; the rows vary mode and text, because neither may reduce the set of
// fields.
void TestCollectionWhere::searchOverAllFieldsTakesEveryField_data()
{
    QTest::addColumn<SearchBoxFilter>("search");
    QTest::newRow("letters") << SearchBoxFilter{"Bl", 0, SearchMode::BeginsWith};
    QTest::newRow("letters, contains") << SearchBoxFilter{"S/S", 0, SearchMode::Contains};
    QTest::newRow("digits") << SearchBoxFilter{"12", 0, SearchMode::BeginsWith};
    QTest::newRow("pattern") << SearchBoxFilter{"pen", 0, SearchMode::Pattern};
}

// Also a text without digits is looked for in the catalogue numbers and the
// numbers: one term per field, joined with OR.
void TestCollectionWhere::searchOverAllFieldsTakesEveryField()
{
    QFETCH(SearchBoxFilter, search);
    const QString where = Where([&](CollectionFilterState &s) { s.panel.search = search; });
    // The opening bracket and the blank after the name belong to the term: without the blank,
    // CATALOG_NUMBER would also be found in CATALOG_NUMBER_2.
    for (const char *term : {"(COL.NAME ", "(COL.COU_NAME ", "(COL.SERIES ", "(COL.COLOR ", "(COL.FORMAT ",
                             "(COL.EMISSION ", "(COL.MICHEL_NUMBER  CONTAINING ", "(COL.STANLEY_GIBBONS_NUMBER  CONTAINING ",
                             "(COL.SCOTT_NUMBER  CONTAINING ", "(COL.YVERT_ET_TELLIER_NUMBER  CONTAINING ",
                             "(COL.AFA_NUMBER  CONTAINING ", "(COL.WADP_WNS_NUMBER  CONTAINING ",
                             "(COL.CATALOG_NUMBER  CONTAINING ", "(COL.CATALOG_NUMBER_2  CONTAINING ",
                             "(COL.INDEX_CUSTOM ", "(COL.CUSTOM1 ", "(COL.CUSTOM2 ", "(COL.CUSTOM3 ",
                             "((RIGHT('0000000' || COL.ID, 7)) ", "(CAST(COL.UNIQUE_NUMBER AS VARCHAR(20))  CONTAINING "})
        QVERIFY2(where.contains(term), term);
    // Twenty terms need nineteen ORs, so a field added to the search fails here until it is listed
    // above.
    QCOMPARE(where.count(" OR "), 19);
}

void TestCollectionWhere::joinsPartsInOrder()
{
    // One value for each of the seven sources of a condition; the two status sources get different
    // IDs to tell them apart.
    const QString where = Where([](CollectionFilterState &s) {
        s.statusTree = {2};
        s.viewBy = {0, false, false, {"3"}};
        // A single year keeps BETWEEN, and with it an extra AND, out of the count at the end.
        s.panel.year = {0, 1900, {}};
        s.panel.parameters[0] = {"Name", "Bird", {}};
        s.panel.statusList = {4, 5};
        s.panel.search = {"x", 0, SearchMode::Contains};
        s.filterBuilderText = "  (COL.ID > 0)  ";
    });
    const QStringList parts = {"VRL_COL_STA_LINK WHERE STA_ID + 0 IN (2)", "(COL.COU_ID IN ('3'))",
                               "COL.ISSUED_YEAR  = '1900') ", " AND  (COL.NAME COLLATE UNICODE_CI LIKE 'Bird%')",
                               "STA_ID + 0 IN (4,5)", "((COL.NAME  CONTAINING 'x') OR",
                               "(CAST(COL.UNIQUE_NUMBER AS VARCHAR(20))  CONTAINING 'x'))  AND (COL.ID > 0)"};
    QVERIFY(where.startsWith(" WHERE  (COL.ID IN"));
    // The search goes on behind the last part found, so a part in the wrong place is reported as
    // missing.
    qsizetype at = 0;
    for (const QString &part : parts) {
        const qsizetype found = where.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(part + " in " + where));
        at = found + part.size();
    }
    // Seven conditions, six ANDs.
    QCOMPARE(where.count(" AND "), 6);
}

void TestCollectionWhere::tickedItemsGoneClearTheCheckList()
{
    CollectionFilterState state = Cleared();
    // Atlantis has no ID, so nothing ticked is left: the condition is dropped and the build
    // empties the ticks in the state.
    state.panel.parameters[0] = {"Country", {}, {"Atlantis"}};
    // One of two values still exists: the query uses Red alone, while the ticks stay as they were,
    // Gone included.
    state.panel.parameters[1] = {"Color", {}, {"Red", "Gone"}};
    const QString where = BuildCollectionWhere(state, MapLookup());
    QCOMPARE(where, " WHERE  (COL.COLOR IN ('Red')) ");
    QVERIFY(state.panel.parameters[0].ticked.isEmpty());
    QCOMPARE(state.panel.parameters[1].ticked, QStringList({"Red", "Gone"}));
}

void TestCollectionWhere::longListsAreSplit()
{
    // 3001 is two full lists of 1500, the most Firebird has long accepted in one IN, and a rest of
    // one.
    QStringList ids;
    for (int i = 1; i <= 3001; ++i)
        ids << QString::number(i);
    const QString in = SqlInList("STA_ID", ids);
    QCOMPARE(in.count(" IN ("), 3);
    QVERIFY(in.startsWith("(STA_ID IN (1,2,"));
    QVERIFY(in.contains(",1500) OR STA_ID IN (1501,"));
    // The outer brackets hold the ORs together once the text is joined to other conditions with
    // AND.
    QVERIFY(in.endsWith(" OR STA_ID IN (3001))"));
}

void TestCollectionWhere::mainFilterActive()
{
    CollectionFilterState state = Cleared();
    QVERIFY(!SetMainFilterActive(state.panel).active);
    QCOMPARE(SetMainFilterActive(state.panel).gradientStart, QColor(Qt::white));
    // Blanks alone do not count as a filter, but the single date set below does.
    state.panel.parameters[2].text = "   ";
    QVERIFY(!SetMainFilterActive(state.panel).active);
    state.panel.date2.date = QDate(2020, 1, 1);
    const FilterPanelLook look = SetMainFilterActive(state.panel);
    QVERIFY(look.active);
    QCOMPARE(look.gradientStart, QColor(250, 222, 112));
    QCOMPARE(look.comboBackground, QColor(255, 216, 108));
}

void TestCollectionWhere::searchPlaceholder()
{
    QCOMPARE(SearchPlaceholder(), QString("Search Records"));
    // True stands for entering the box: the hint makes way for an empty black text, while typed
    // text is left alone.
    const SearchBoxShown entered = ToggleSearchPlaceholder(true, SearchPlaceholder());
    QVERIFY(entered.changed);
    QVERIFY(entered.text.isEmpty());
    QCOMPARE(entered.textColour, QColor(Qt::black));
    QVERIFY(!ToggleSearchPlaceholder(true, "stamp").changed);
    // On leaving, blanks count as empty, so the grey hint returns.
    const SearchBoxShown left = ToggleSearchPlaceholder(false, "  ");
    QCOMPARE(left.text, SearchPlaceholder());
    QCOMPARE(left.textColour, QColor(158, 158, 158));
    QVERIFY(!ToggleSearchPlaceholder(false, "stamp").changed);
}

void TestCollectionWhere::clearFilter()
{
    CollectionFilterState state = Cleared();
    state.panel.year.from = 1900;
    // The window must fall back to the first page, whose size is the last argument of ClearFilter.
    state.panel.window = {2000, 3000};
    state.filterString = "abc";
    state.filterBuilderText = "(COL.ID = 1)";
    // Nothing in force: the panel is cleared, the builder text kept, nothing reloads.
    QVERIFY(!ClearFilter(state, false, false, 1000));
    QVERIFY(!state.panel.year.from);
    QCOMPARE(state.panel.window, (PagingWindow{0, 1000}));
    QCOMPARE(state.panel.search.text, SearchPlaceholder());
    QVERIFY(state.filterString.isEmpty());
    QCOMPARE(state.filterBuilderText, QString("(COL.ID = 1)"));

    state.statusTree = {4};
    state.viewBy = {0, false, true, {"3"}};
    state.filterBuilderVisible = true;
    // This time a status, a country and the visible builder are set and the third argument is
    // true; the call asks for a reload and the builder is emptied and hidden as well.
    QVERIFY(ClearFilter(state, false, true, 1000));
    QVERIFY(state.filterBuilderText.isEmpty());
    QVERIFY(!state.filterBuilderVisible);
    QVERIFY(!state.filterBuilderEnabled);
    QCOMPARE(state.statusTree, QList<qint64>({StatusTreeAll}));
    QVERIFY(state.viewBy.all);
    QVERIFY(state.viewBy.values.isEmpty());
    // An empty clause shows that no source of a condition was left over.
    QVERIFY(BuildCollectionWhere(state, MapLookup()).isEmpty());
}

QTEST_GUILESS_MAIN(TestCollectionWhere)
#include "tst_collectionwhere.moc"
