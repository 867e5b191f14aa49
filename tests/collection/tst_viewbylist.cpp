// The "View by" list: each dimension's grouped values on a small collection,
// read through the engine and beside isql-fb on the same text.
#include "CollectionFixture.h"

#include "collection/ViewByDimensions.h"
#include "collection/ViewByList.h"
#include "database/FDConnection.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Chosen for the edge cases. Record 4 has no country, a blank series and no holdings. Record 1 has
// a series named 'all', like the special row, two holdings of type Mint, and Anna as both seller
// and buyer. Records 1 and 2 carry status 2, while 3 and 4 have no status. Types, conditions and
// persons are partly null or empty, to reach the "..." row.
const char *const Rows = R"(
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (1, 'Germany');
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (2, 'France');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, ISSUED_YEAR) VALUES (1, 'A', 1, 'Germany', 'all', 1999);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, ISSUED_YEAR) VALUES (2, 'B', 1, 'Germany', 'Birds', 2001);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, ISSUED_YEAR) VALUES (3, 'C', 2, 'France', 'Birds', 2001);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SERIES, ISSUED_YEAR) VALUES (4, 'D', NULL, NULL, '  ', 1999);
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (1, 'Flora');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (2, 'Fauna');
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (1, 1, 1);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (2, 1, 2);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (3, 2, 2);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, STAMP_TYPE, CONDITION) VALUES (1, 1, 'Mint', 'VF');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, STAMP_TYPE, CONDITION) VALUES (2, 1, 'Mint', NULL);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, STAMP_TYPE, CONDITION) VALUES (3, 2, '', '');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, STAMP_TYPE) VALUES (4, 3, 'Used');
INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (1, 'Anna');
INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (2, 'Ben');
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PEO_ID) VALUES (1, 1, 1);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PEO_ID) VALUES (2, 2, NULL);
INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, PEO_ID) VALUES (1, 1, 1);
INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, PEO_ID) VALUES (2, 3, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (1, 1, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (2, 2, 2);
)";

// The status id that the fixture links to records 1 and 2.
const qint64 Have = 2;

// "ID|REC_COUNT|NAME" per row, sorted, as both readers give them.
QStringList Texts(const QVector<ViewByRow> &rows)
{
    QStringList texts;
    for (const ViewByRow &row : rows)
        texts << row.id + QLatin1Char('|') + QString::number(row.count) + QLatin1Char('|') + row.name;
    // Sorted as plain text, because the comparison is about content and the two readers need not
    // agree on the order.
    texts.sort();
    return texts;
}

QString IsqlSelect(const QString &sql)
{
    // Wrapping the text as a derived table fixes the column order, so the isql-fb rows read like
    // those made by Texts.
    return QStringLiteral("SELECT ID, REC_COUNT, NAME FROM (") + sql + QLatin1Char(')');
}

// The data rows below name these by position: 0 is all, 1 is Have, 2 is undefined and 3 is Have
// together with undefined.
const QList<QList<qint64>> StatusModes{{StatusTreeAll}, {Have}, {StatusTreeUndefined}, {Have, StatusTreeUndefined}};

}

class TestViewByList : public QObject {
    Q_OBJECT

    QString FPath;

    QVector<ViewByRow> read(int dimension, const QList<qint64> &statuses)
    {
        // Opened per call and closed on return, so no connection stays open between the tests.
        TFDConnection connection(QStringLiteral("viewby"));
        connection.SetDatabase(FPath);
        connection.Open();
        return ReadViewByValues(connection, dimension, statuses);
    }

private slots:
    void initTestCase()
    {
        FPath = CreateCollectionFixture(QStringLiteral("viewby"), QString::fromLatin1(Rows));
        QVERIFY(!FPath.isEmpty());
    }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void dimensionsListTheirValues_data()
    {
        QTest::addColumn<int>("dimension");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        // Record 4 has no country and appears nowhere; this dimension has no "..." row.
        QTest::newRow("country") << 0 << 0 << QStringList{"1|2|Germany", "2|1|France"};
        QTest::newRow("country, Have") << 0 << 1 << QStringList{"1|2|Germany"};
        // Records 3 and 4 have no status, and of these just record 3 has a country.
        QTest::newRow("country, undefined") << 0 << 2 << QStringList{"2|1|France"};
        QTest::newRow("country, both") << 0 << 3 << QStringList{"1|2|Germany", "2|1|France"};
        // For plain text values the id is the value itself, unlike the country rows with their
        // numeric ids.
        QTest::newRow("series, blank left out") << 1 << 0 << QStringList{"Birds|2|Birds", "all|1|all"};
        QTest::newRow("year") << 2 << 0 << QStringList{"1999|2|1999", "2001|2|2001"};
        QTest::newRow("keywords") << 3 << 0 << QStringList{"1|2|Flora", "2|1|Fauna"};
        // The records without a status have no keywords either, so the list is empty rather than
        // an error.
        QTest::newRow("keywords, undefined") << 3 << 2 << QStringList{};
        // Record 1 has two Mint holdings but counts once. The "..." is record 2 with its empty
        // type. Record 4 has no holding and is not counted at all.
        QTest::newRow("type counts a record once") << 19 << 0 << QStringList{"...|1|...", "Mint|1|Mint", "Used|1|Used"};
        // Null and empty conditions fall together: records 1, 2 and 3 each have such a holding,
        // which makes 3. Record 1 also counts under VF, so these counts can add up to more than
        // the number of records.
        QTest::newRow("condition") << 22 << 0 << QStringList{"...|3|...", "VF|1|VF"};
        QTest::newRow("purchased from") << 26 << 0 << QStringList{"...|1|...", "1|1|Anna"};
        QTest::newRow("sold to") << 27 << 0 << QStringList{"1|1|Anna", "2|1|Ben"};
        // Purchases and sales are merged here. Anna appears in both for record 1 and still counts
        // it once.
        QTest::newRow("people counts a record once") << 28 << 0 << QStringList{"...|1|...", "1|1|Anna", "2|1|Ben"};
        // Ben belongs to record 3, which has no status, so he drops out.
        QTest::newRow("people, Have") << 28 << 1 << QStringList{"...|1|...", "1|1|Anna"};
    }
    void dimensionsListTheirValues()
    {
        QFETCH(int, dimension);
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        // Put in the same text order as the result of Texts; the data rows are written for
        // reading.
        expected.sort();
        QCOMPARE(Texts(read(dimension, StatusModes.at(mode))), expected);
    }

    // Every dimension under every status mode runs, and gives what isql-fb
    // gives on the same text.
    void everyDimensionMatchesIsql()
    {
        QList<QStringList> ours;
        QStringList selects;
        {
            // The inner block closes the connection before isql-fb opens the same file.
            TFDConnection connection(QStringLiteral("viewby"));
            connection.SetDatabase(FPath);
            connection.Open();
            for (int dimension = 0; dimension < ViewByDimensionCount; ++dimension) {
                for (const QList<qint64> &statuses : StatusModes) {
                    ours << Texts(ReadViewByValues(connection, dimension, statuses));
                    // Kept in step with the results above, so that one index finds both the rows
                    // and the text that gave them.
                    selects << IsqlSelect(ViewByListSql(dimension, statuses));
                }
            }
        }
        const QList<QStringList> theirs = FirebirdTestDb::isqlRowSetList(FPath, selects);
        // Checked first, because the loop below indexes both lists with the same number.
        QCOMPARE(theirs.size(), ours.size());
        for (int i = 0; i < ours.size(); ++i) {
            QStringList sorted = theirs.at(i);
            sorted.sort();
            // On failure the message is the SQL text itself, which tells the dimension and the
            // status mode.
            QVERIFY2(sorted == ours.at(i), qPrintable(selects.at(i)));
        }
        // Dimension 28 is in use above, 29 and -1 are not. Unknown numbers give an empty text.
        QVERIFY(ViewByListSql(29, {}).isEmpty());
        QVERIFY(ViewByListSql(-1, {}).isEmpty());
    }

    void statusConditionJoinsPerDimension()
    {
        // The condition is a piece of text to be appended, leading blank included. It continues a
        // WHERE for dimension 0 and has to open one for dimensions 3 and 28; the wrong word would
        // break the SQL.
        QVERIFY(ViewByStatusCondition(0, {Have}).startsWith(QStringLiteral(" AND ")));
        QVERIFY(ViewByStatusCondition(3, {Have}).startsWith(QStringLiteral(" WHERE ")));
        QVERIFY(ViewByStatusCondition(28, {Have}).startsWith(QStringLiteral(" WHERE ")));
        // "all" among ticked statuses restricts nothing.
        QVERIFY(ViewByStatusCondition(0, {Have, StatusTreeAll}).isEmpty());
        QVERIFY(ViewByStatusCondition(0, {}).isEmpty());
    }

    void specialRowsAndCarriedTicks()
    {
        // Given in falling order, so that the sorting check further down has something to do.
        const QVector<ViewByRow> years{{false, 1, "2001", 2, "2001"}, {false, 1, "1999", 2, "1999"}};
        const auto ids = [](const ViewByList &list) {
            // Gives the ids in list order, marked + when ticked and - when not, so one comparison
            // covers both order and ticks.
            QStringList result;
            for (const ViewByRow &row : list.rows)
                result << (row.checked ? "+" : "-") + row.id;
            return result;
        };
        // An empty collection: the two special rows, "all" ticked.
        ViewByList empty = BuildViewByList({}, nullptr, "all", "(all)", "undefined", "(undefined)");
        QCOMPARE(ids(empty), (QStringList{"+all", "-undefined"}));
        QCOMPARE(empty.rows.at(0).sort, ViewBySortAll);

        // The two flags stand for the special rows "all" and "undefined"; the ticked values
        // follow.
        const ViewByTicks both{2, false, false, {"1999", "2001"}};
        ViewByList kept = BuildViewByList({years.at(0)}, &both, "all", "(all)", "undefined", "(undefined)");
        // One surviving tick is enough. 1999 is gone from the list, 2001 keeps its tick, and "all"
        // stays unticked because the carried ticks still apply.
        QVERIFY(kept.ticksFound);
        QCOMPARE(ids(kept), (QStringList{"-all", "-undefined", "+2001"}));

        ViewByList gone = BuildViewByList({}, &both, "all", "(all)", "undefined", "(undefined)");
        // None of the ticked values is left, so the list falls back to "all" and reports that the
        // ticks were not found. Otherwise it would open with nothing ticked.
        QVERIFY(!gone.ticksFound);
        QCOMPARE(ids(gone), (QStringList{"+all", "-undefined"}));

        // Values sort by name after the special rows.
        QCOMPARE(ids(BuildViewByList(years, nullptr, "all", "(all)", "undefined", "(undefined)")),
                 (QStringList{"+all", "-undefined", "-1999", "-2001"}));

        // A carried "undefined" tick survives a language switch.
        const ViewByTicks undefined{2, false, true, {}};
        // The special rows are carried as flags and not as words, so the tick finds its row
        // although the id is now "undefiniert".
        ViewByList german = BuildViewByList(years, &undefined, "alle", "(alle)", "undefiniert", "(undefiniert)");
        QVERIFY(german.ticksFound);
        QCOMPARE(ids(german), (QStringList{"-alle", "+undefiniert", "-1999", "-2001"}));
    }

    // Values sort by the collector's language, accents among their letters.
    void valuesSortByTheLanguage()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Sets the locale back however the test ends. A failed QCOMPARE returns at once and would
        // otherwise leave German as the default for the tests that follow.
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        QVector<ViewByRow> countries;
        for (const char *name : {"Vereinigtes K\u00f6nigreich", "\u00d6sterreich", "Oman", "Polen", "\u00c4gypten"})
            countries << ViewByRow{false, 1, QString::fromUtf8(name), 1, QString::fromUtf8(name)};
        QStringList names;
        // The loop's reference to the member keeps the temporary list alive. Values have sort 1,
        // which filters out the two special rows.
        for (const ViewByRow &row : BuildViewByList(countries, nullptr, "all", "(all)", "undefined", "(undefined)").rows)
            if (row.sort == 1)
                names << row.name;
        QCOMPARE(names, (QStringList{QString::fromUtf8("\u00c4gypten"), QStringLiteral("Oman"),
                                     QString::fromUtf8("\u00d6sterreich"), QStringLiteral("Polen"),
                                     QString::fromUtf8("Vereinigtes K\u00f6nigreich")}));
    }

    void valuesNamedLikeSpecialRowsStayValues()
    {
        for (const QString &word : {QStringLiteral("all"), QStringLiteral("alle")}) {
            // The value and the special row now share the same id. Row 0 is "all", row 1 is
            // "undefined" and row 2 is the value.
            ViewByList list = BuildViewByList({{false, 1, word, 3, word}}, nullptr, word, "(" + word + ")",
                                              "undefined", "(undefined)");
            // Moves the tick from the special row to the value of the same name. Comparing by id
            // would take it for "all" and lift the restriction.
            list.rows[0].checked = false;
            list.rows[2].checked = true;
            const ViewByTicks ticks = TicksOfViewByList(list.rows, 1);
            QVERIFY(!ticks.all);
            QCOMPARE(ticks.values, QStringList{word});
            // The row keys must differ as well, or code that finds rows by key would mix up the
            // two.
            QVERIFY(ViewByRowKey(list.rows.at(2)) != ViewByAllKey());
            QCOMPARE(ViewByRowKey(list.rows.at(0)), ViewByAllKey());
        }
        // "all" ticked among others restricts nothing.
        const QVector<ViewByRow> rows{{true, ViewBySortAll, "all", 0, "(all)"}, {true, 1, "x", 1, "x"}};
        QVERIFY(TicksOfViewByList(rows, 1).all);
    }

    void displayText_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("arabic") << 11 << qint64(5) << "name ... 5";
        QTest::newRow("english") << 1 << qint64(5) << "name  (5)";
        // A count of 0 adds no number at all, which suits the special rows, since they are built
        // without a count.
        QTest::newRow("special row") << 1 << qint64(0) << "name";
    }
    void displayText()
    {
        QFETCH(int, language);
        QFETCH(qint64, count);
        QFETCH(QString, shown);
        QCOMPARE(ViewByDisplayText(ViewByRow{false, 1, "x", count, "name"}, language), shown);
    }
};

// Nothing here needs a window or a pixmap, so the tests run without a display.
QTEST_GUILESS_MAIN(TestViewByList)
#include "tst_viewbylist.moc"
