/*
 * Runs filter criteria end to end: groups of conditions are turned into SQL, executed on a
 * Firebird database of six known rows, and judged by the IDs that come back. Further tests cover
 * the refusal of bad values, the byte form in which criteria are saved, the caption text, and the
 * browser state that turns criteria into a WHERE clause. One connection, opened before the first
 * test, serves each query, and the tests only read the rows. Expected captions rest on the
 * standard field list held by the test object.
 */
#include "CollectionFixture.h"

#include "collection/CollectionWhere.h"
#include "collection/FilterBuilderApply.h"
#include "collection/FilterBuilderCaption.h"
#include "collection/FilterBuilderSql.h"
#include "collection/ParameterLookup.h"
#include "database/FDConnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Each row serves some edge of the operator table. Row 1 has a quote in its name, a percent sign
// and a time of day. Row 4 has no name and row 6 no year. Rows 4 and 5 have a missing and an empty
// catalogue number, and both must count as blank. Rows 3, 5 and 6 leave OVERPRINT out and must
// count as no. The raw string passes the backslash of row 6 on unchanged. Adding a row changes
// many of the expected ID lists.
const char *const kRows = R"(
INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR, OVERPRINT, CATALOG_NUMBER, ISSUED_DATE, RECORD_ADDED, PRINT_RUN)
  VALUES (1, 'O''Brien Ship', 1925, -1, '100%', '1925-01-01', '2024-01-10 15:30:00', 5000);
INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR, OVERPRINT, CATALOG_NUMBER, ISSUED_DATE, RECORD_ADDED)
  VALUES (2, 'Rose', 1950, 0, '1000', '1950-06-30', '2024-02-01');
INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR, CATALOG_NUMBER) VALUES (3, 'Tulip', 1990, '100_1');
INSERT INTO VRL_COLLECTION (ID, ISSUED_YEAR, OVERPRINT) VALUES (4, 2000, -1);
INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR, CATALOG_NUMBER) VALUES (5, 'Obelisk', 1995, '');
INSERT INTO VRL_COLLECTION (ID, NAME, CATALOG_NUMBER) VALUES (6, 'Tower', 'x\y');
)";

using Op = FilterBuilderOperator;

// Both values default to empty, so operators such as IsBlank or Yes need none; only Between uses
// the second.
FilterBuilderCondition C(const char *field, Op op, const QString &value = {}, const QString &value2 = {})
{
    return {QString::fromLatin1(field), op, value, value2};
}

// The leading false joins the members with "and"; nested groups become further members of the same
// join.
FilterBuilderGroup All(const QList<FilterBuilderCondition> &conditions, const QList<FilterBuilderGroup> &groups = {})
{
    return {false, conditions, groups};
}

// The leading true joins the members with "or".
FilterBuilderGroup Any(const QList<FilterBuilderCondition> &conditions, const QList<FilterBuilderGroup> &groups = {})
{
    return {true, conditions, groups};
}

// Finds nothing for any name or ID. That is enough here, because the state in browserFlow holds
// only a reset panel and builder criteria.
class NoLookup : public ParameterLookup {
public:
    std::optional<qint64> findId(const QString &, const QString &) const override { return std::nullopt; }
    std::optional<QString> findValue(const QString &, const QString &) const override { return std::nullopt; }
};

}

// QTest data columns and QFETCH carry values as QVariant, which needs these types declared, and
// the macro has to stand at global scope.
Q_DECLARE_METATYPE(FilterBuilderGroup)
Q_DECLARE_METATYPE(FilterBuilderCondition)

class TestFilterBuilder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void firebirdRunsEachOperator_data();
    void firebirdRunsEachOperator();
    void uncheckedValuesGiveNoSql_data();
    void uncheckedValuesGiveNoSql();
    void bytesRoundTripKeepSqlAndCaption();
    void foreignBytesLoadNothing();
    void captionReadsTheCriteria();
    void renamedFieldKeepsItsExpression();
    void browserFlow();

private:
    QList<int> ids(const QString &condition);
    std::unique_ptr<TFDConnection> FConnection;
    QList<FilterBuilderField> FFields = FilterBuilderFields({});
};

void TestFilterBuilder::initTestCase()
{
    const QString path = CreateCollectionFixture(QStringLiteral("filter_builder"), QString::fromUtf8(kRows));
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
}

void TestFilterBuilder::cleanupTestCase()
{
    FConnection.reset();
}

void TestFilterBuilder::init()
{
    // QTest drops this setting after each test function, so it is set anew here. Any warning, for
    // example one from the SQL driver, then fails the running test.
    QTest::failOnWarning(QRegularExpression(".*"));
}

// Gives the IDs matching a bare condition, in ascending order, so a result can be compared with a
// literal list.
QList<int> TestFilterBuilder::ids(const QString &condition)
{
    QSqlQuery query(FConnection->Db());
    const QString sql = QStringLiteral("SELECT COL.ID FROM VRL_COLLECTION COL WHERE %1 ORDER BY COL.ID").arg(condition);
    // QVERIFY returns without a value and cannot be used in a function that returns a list, so a
    // failing statement aborts the run and prints the SQL with the error.
    if (!query.exec(sql))
        qFatal("%s\n%s", qPrintable(sql), qPrintable(query.lastError().text()));
    QList<int> result;
    while (query.next())
        result << query.value(0).toInt();
    return result;
}

void TestFilterBuilder::firebirdRunsEachOperator_data()
{
    QTest::addColumn<FilterBuilderGroup>("criteria");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("text equals") << All({C("NAME", Op::Equals, "rose")}) << QList<int>{2};
    // A plain <> in SQL is not true for NULL, so row 4 without a name would be lost; the generated
    // condition has to keep it.
    QTest::newRow("text not equals keeps blanks") << All({C("NAME", Op::NotEquals, "Rose")}) << QList<int>{1, 3, 4, 5, 6};
    QTest::newRow("contains a quote") << All({C("NAME", Op::Contains, "O'B")}) << QList<int>{1};
    // Matching ignores case: the capital O of "O'Brien Ship" and "Obelisk" counts, which leaves
    // Tulip and the row without a name.
    QTest::newRow("does not contain") << All({C("NAME", Op::NotContains, "o")}) << QList<int>{3, 4};
    QTest::newRow("begins with") << All({C("CATALOG_NUMBER", Op::BeginsWith, "100")}) << QList<int>{1, 2, 3};
    QTest::newRow("ends with") << All({C("NAME", Op::EndsWith, "sk")}) << QList<int>{5};
    // Taken as a wildcard, the percent sign would also let 1000 and 100_1 through.
    QTest::newRow("percent is literal") << All({C("CATALOG_NUMBER", Op::Contains, "100%")}) << QList<int>{1};
    // As a wildcard, "0_" would match "00" in all three numbers that begin with 100; taken
    // literally it is found only in 100_1.
    QTest::newRow("underscore is literal") << All({C("CATALOG_NUMBER", Op::Contains, "0_")}) << QList<int>{3};
    QTest::newRow("backslash is literal") << All({C("CATALOG_NUMBER", Op::EndsWith, "\\y")}) << QList<int>{6};
    QTest::newRow("text blank") << All({C("CATALOG_NUMBER", Op::IsBlank)}) << QList<int>{4, 5};
    QTest::newRow("text not blank") << All({C("CATALOG_NUMBER", Op::IsNotBlank)}) << QList<int>{1, 2, 3, 6};
    QTest::newRow("quote cannot end the literal") << All({C("NAME", Op::Equals, "x' OR '1'='1")}) << QList<int>{};
    QTest::newRow("name and year") << All({C("NAME_YEAR", Op::Equals, "Rose  (1950)")}) << QList<int>{2};
    QTest::newRow("auto index") << All({C("AUTO_INDEX", Op::Equals, "0000003")}) << QList<int>{3};
    QTest::newRow("year =") << All({C("ISSUED_YEAR", Op::Equals, "1950")}) << QList<int>{2};
    QTest::newRow("year <> keeps blanks") << All({C("ISSUED_YEAR", Op::NotEquals, "1950")}) << QList<int>{1, 3, 4, 5, 6};
    QTest::newRow("year <") << All({C("ISSUED_YEAR", Op::Less, "1950")}) << QList<int>{1};
    QTest::newRow("year >") << All({C("ISSUED_YEAR", Op::Greater, "1995")}) << QList<int>{4};
    QTest::newRow("year <=") << All({C("ISSUED_YEAR", Op::LessOrEqual, "1950")}) << QList<int>{1, 2};
    // The blanks around the number are on purpose: they must be trimmed, not refused. The bound
    // itself is included, so 1995 matches along with 2000.
    QTest::newRow("year >=") << All({C("ISSUED_YEAR", Op::GreaterOrEqual, " 1995 ")}) << QList<int>{4, 5};
    QTest::newRow("year between") << All({C("ISSUED_YEAR", Op::Between, "1990", "2000")}) << QList<int>{3, 4, 5};
    QTest::newRow("year blank") << All({C("ISSUED_YEAR", Op::IsBlank)}) << QList<int>{6};
    QTest::newRow("print run") << All({C("PRINT_RUN", Op::Greater, "4999")}) << QList<int>{1};
    QTest::newRow("date =") << All({C("ISSUED_DATE", Op::Equals, "1950-06-30")}) << QList<int>{2};
    QTest::newRow("date between") << All({C("ISSUED_DATE", Op::Between, "1900-01-01", "1949-12-31")}) << QList<int>{1};
    QTest::newRow("date blank") << All({C("ISSUED_DATE", Op::IsBlank)}) << QList<int>{3, 4, 5, 6};
    // Row 1 was added at 15:30, so comparing the full timestamp with the bare date would find
    // nothing.
    QTest::newRow("time of day ignored") << All({C("RECORD_ADDED", Op::Equals, "2024-01-10")}) << QList<int>{1};
    QTest::newRow("overprint yes") << All({C("OVERPRINT", Op::Yes)}) << QList<int>{1, 4};
    QTest::newRow("overprint no") << All({C("OVERPRINT", Op::No)}) << QList<int>{2, 3, 5, 6};
    QTest::newRow("and") << All({C("OVERPRINT", Op::Yes), C("ISSUED_YEAR", Op::Greater, "1950")}) << QList<int>{4};
    // Rose matches the first condition. The nested group takes Tulip, 1990 with a T, but not
    // Obelisk, whose year 1995 fits while its name does not.
    QTest::newRow("or with a nested and")
        << Any({C("NAME", Op::Equals, "Rose")}, {All({C("ISSUED_YEAR", Op::Between, "1990", "1995"),
                                                       C("NAME", Op::BeginsWith, "T")})})
        << QList<int>{2, 3};
}

void TestFilterBuilder::firebirdRunsEachOperator()
{
    QFETCH(FilterBuilderGroup, criteria);
    QFETCH(QList<int>, expected);
    const QString sql = FilterBuilderSql(criteria, FFields);
    QVERIFY(!sql.isEmpty());
    QCOMPARE(ids(sql), expected);
}

void TestFilterBuilder::uncheckedValuesGiveNoSql_data()
{
    QTest::addColumn<FilterBuilderCondition>("condition");

    QTest::newRow("number with SQL") << C("ISSUED_YEAR", Op::Equals, "1 OR 1=1");
    QTest::newRow("empty number") << C("ISSUED_YEAR", Op::Equals, "");
    QTest::newRow("second bound") << C("ISSUED_YEAR", Op::Between, "1900", "x");
    QTest::newRow("no date") << C("ISSUED_DATE", Op::Less, "31.02.2020");
    QTest::newRow("unknown field") << C("ID) OR (1=1", Op::IsBlank);
    QTest::newRow("operator of another kind") << C("OVERPRINT", Op::Contains, "x");
}

void TestFilterBuilder::uncheckedValuesGiveNoSql()
{
    QFETCH(FilterBuilderCondition, condition);
    // The valid name condition stands beside the bad one to show that the whole criteria are
    // refused. Dropping just the bad condition would still give SQL, and so a wider result than
    // was asked for.
    const FilterBuilderGroup criteria = All({C("NAME", Op::IsNotBlank), condition});
    QVERIFY(!FilterBuilderProblem(criteria, FFields).isEmpty());
    QCOMPARE(FilterBuilderSql(criteria, FFields), QString());
}

void TestFilterBuilder::bytesRoundTripKeepSqlAndCaption()
{
    // The value mixes both kinds of quotes with a character outside ASCII, and the last nested
    // group is empty, so neither may be altered or dropped on the way through the bytes.
    const FilterBuilderGroup criteria =
        Any({C("NAME", Op::Contains, "O'B ¦ \"x\""), C("OVERPRINT", Op::Yes)},
            {All({C("ISSUED_DATE", Op::Between, "1900-01-01", "1950-12-31")}), All({})});
    const std::optional<FilterBuilderGroup> back = LoadFilterBuilderCriteria(SaveFilterBuilderCriteria(criteria));
    QVERIFY(back);
    QCOMPARE(*back, criteria);
    QCOMPARE(FilterBuilderSql(*back, FFields), FilterBuilderSql(criteria, FFields));
    QCOMPARE(FilterBuilderCaption(*back, FFields), FilterBuilderCaption(criteria, FFields));
}

void TestFilterBuilder::foreignBytesLoadNothing()
{
    const QByteArray saved = SaveFilterBuilderCriteria(All({C("NAME", Op::IsBlank)}));
    QVERIFY(!LoadFilterBuilderCriteria(QByteArray("not criteria")));
    // Cut short by three bytes, and below with one byte too many: loading must use up the data
    // exactly or give nothing.
    QVERIFY(!LoadFilterBuilderCriteria(saved.left(saved.size() - 3)));
    QVERIFY(!LoadFilterBuilderCriteria(saved + 'x'));
}

void TestFilterBuilder::captionReadsTheCriteria()
{
    // The caption writes dates in the default locale, so 2020-03-04 reads 3/4/20 only with this
    // setting. It stays in force for the tests that run afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const FilterBuilderGroup criteria =
        All({C("NAME", Op::Contains, "O'B")},
            {Any({C("ISSUED_YEAR", Op::Between, "1990", "2000"), C("OVERPRINT", Op::Yes)})});
    QCOMPARE(FilterBuilderCaption(criteria, FFields),
             QStringLiteral("Name contains \"O'B\" and (Year of Issue is between 1990 and 2000 or Overprint is yes)"));
    QCOMPARE(FilterBuilderCaption(All({C("ISSUED_DATE", Op::Equals, "2020-03-04")}), FFields),
             QStringLiteral("Date of Issue equals 3/4/20"));
    QCOMPARE(FilterBuilderCaption(All({}), FFields), QString());
}

void TestFilterBuilder::renamedFieldKeepsItsExpression()
{
    const auto captionOf = [](const QList<FilterBuilderField> &fields, const char *key) {
        return FindFilterBuilderField(fields, QString::fromLatin1(key))->caption;
    };
    QCOMPARE(FFields.size(), 42);
    QCOMPARE(captionOf(FFields, "CATALOG_NUMBER"), QStringLiteral("Catalog No."));

    // The first entry renames the catalogue number field, with its outer blanks trimmed. Only the
    // caption may change: the SQL still has to name the database column.
    const QList<FilterBuilderField> renamed = FilterBuilderFields({QStringLiteral(" My Catalogue "), {}, {}, {}, {}});
    QCOMPARE(captionOf(renamed, "CATALOG_NUMBER"), QStringLiteral("My Catalogue"));
    const FilterBuilderGroup criteria = All({C("CATALOG_NUMBER", Op::Equals, "1000")});
    QCOMPARE(FilterBuilderSql(criteria, renamed), FilterBuilderSql(criteria, FFields));
    QVERIFY(FilterBuilderSql(criteria, renamed).contains(QLatin1String("COL.CATALOG_NUMBER =")));
    QVERIFY(FilterBuilderCaption(criteria, renamed).startsWith(QLatin1String("My Catalogue equals")));
}

void TestFilterBuilder::browserFlow()
{
    CollectionFilterState state;
    ResetQuickFilter(state.panel, 1000);
    const FilterBuilderGroup criteria = All({C("NAME", Op::Equals, "Rose"), C("OVERPRINT", Op::No)});

    const FilterBuilderApplied first = ApplyFilterBuilder(state, criteria, FFields);
    QVERIFY(first.reload);
    QVERIFY(state.filterBuilderVisible && state.filterBuilderEnabled);
    QCOMPARE(first.caption, QStringLiteral("Name equals \"Rose\" and Overprint is no"));
    QCOMPARE(LastFilterBuilderCriteria(state), criteria);
    const QString where = BuildCollectionWhere(state, NoLookup());
    // The clause comes with its leading " WHERE ", which is cut off because ids() writes its own.
    QCOMPARE(ids(where.mid(QStringLiteral(" WHERE ").size())), QList<int>{2});

    // Applying the same criteria again changes nothing, so no reload is asked for.
    QVERIFY(!ApplyFilterBuilder(state, criteria, FFields).reload);

    // Switching the filter off removes the clause but keeps the criteria.
    state.filterBuilderEnabled = false;
    QCOMPARE(BuildCollectionWhere(state, NoLookup()), QString());
    state.filterBuilderEnabled = true;

    // Empty criteria lift the filter and call for a reload, yet the builder stays visible; only
    // closing hides it.
    const FilterBuilderApplied cleared = ApplyFilterBuilder(state, All({}), FFields);
    QVERIFY(cleared.reload);
    QCOMPARE(cleared.caption, QString());
    QVERIFY(state.filterBuilderVisible);
    QCOMPARE(BuildCollectionWhere(state, NoLookup()), QString());

    ApplyFilterBuilder(state, criteria, FFields);
    QVERIFY(CloseFilterBuilder(state));
    QVERIFY(!state.filterBuilderVisible && !state.filterBuilderEnabled);
    QCOMPARE(LastFilterBuilderCriteria(state), FilterBuilderGroup{});
    // The first close had a filter to remove and returned true; a second one finds nothing to do.
    QVERIFY(!CloseFilterBuilder(state));
}

// A QCoreApplication is enough, since no widgets are created.
QTEST_GUILESS_MAIN(TestFilterBuilder)
#include "tst_filterbuilder.moc"
