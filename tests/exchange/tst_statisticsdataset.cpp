// The statistics page's aggregate rows on a real collection file, their sums
// against isql-fb's totals, and its filter clause.
#include "StatisticsFixture.h"
#include "../collection/CollectionFixture.h"

#include "collection/CollectionFilterState.h"
#include "collection/ParameterLookup.h"
#include "database/FDConnection.h"
#include "exchange/StatisticsDataSet.h"
#include "exchange/StatisticsSql.h"
#include "exchange/StatisticsTable.h"
#include "exchange/ViewExport.h"
#include "support/TestPaths.h"
#include "framework/TarnTypes.h"

#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Every list description stands for itself, or for ID 1.
class EchoLookup : public ParameterLookup {
public:
    // Both lookups always have an answer, so the clause builder does not meet an unknown
    // description in these tests and needs no list tables.
    std::optional<qint64> findId(const QString &, const QString &) const override { return 1; }
    std::optional<QString> findValue(const QString &, const QString &description) const override
    {
        return description;
    }
};

// Ten significant digits hide floating point noise and drop trailing zeros: 5.0 becomes "5" and
// 0.5 stays "0.5". A null value becomes "0", so expected rows show 0 where a sum is missing.
QString number(const QVariant &value)
{
    return QString::number(value.toDouble(), 'g', 10);
}

// "NAME: REC_COUNT column..." per row, sorted.
QStringList rowTexts(const TStatisticsDataSet &data, const QStringList &columns)
{
    // Each text starts with the record count, followed by the columns in the order asked for.
    // "Anna: 1 3 7" is one record with a first sum of 3 and a second of 7.
    QStringList rows;
    for (int row = 0; row < data.RowCount(); ++row) {
        QStringList cells{number(data.Value(row, QStringLiteral("REC_COUNT")))};
        for (const QString &column : columns)
            cells << number(data.Value(row, column));
        rows << data.Value(row, QStringLiteral("NAME")).toString() + QStringLiteral(": ") + cells.join(u' ');
    }
    // Sorting makes the comparison independent of the data set's row order. The expected lists
    // must be in this text order too.
    rows.sort();
    return rows;
}

// Adds up the unrounded values; nulls count as 0.
double columnSum(const TStatisticsDataSet &data, const QString &column)
{
    double sum = 0;
    for (int row = 0; row < data.RowCount(); ++row)
        sum += data.Value(row, column).toDouble();
    return sum;
}

}

// All tests share one collection file and one open connection. Those that close the connection
// must open it again for the tests that follow, while each test builds its own data set. The _data
// functions feed the tests of the same name.
class TestStatisticsDataSet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // The pattern matches every message, so any Qt warning fails the test in which it appears. It
    // is set before each test because Qt Test clears it afterwards.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void dimensionRows_data();
    void dimensionRows();
    void undefinedRowsRemovedWhenNotShown();
    void nothingMatchedGivesNoRows();
    void sumsAgreeWithTheEngine();
    void everyDimensionRunsUnderEveryCriterion();
    void searchMatches_data();
    void searchMatches();
    void closedConnectionKeepsRows();
    void viewExportsReadBack();

private:
    QStringList RecordNames(const CollectionFilterState &state);

    // Kept besides the connection because isql-fb opens the same file by path, and DatabaseName()
    // is checked against it.
    QString FPath;
    std::unique_ptr<TFDConnection> FConnection;
};

void TestStatisticsDataSet::initTestCase()
{
    // An empty path means that the fixture could not be created. A failure here keeps the test
    // functions from running.
    FPath = CreateCollectionFixture(QStringLiteral("statistics"), QString::fromUtf8(StatisticsFixtureRows()));
    QVERIFY(!FPath.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(FPath);
    FConnection->Open();
}

// Each row gives a dimension number, the columns to read and the expected texts from rowTexts. In
// "Have: 1 8 7 10 1 0" the 1 is the record count, and 8, 7, 10, 1 and 0 are the five columns in
// their listed order.
void TestStatisticsDataSet::dimensionRows_data()
{
    // The two leading spaces belong to the name and sort it ahead of all other names.
    const QString undefined = QStringLiteral("  [UNDEFINED]");
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");
    // A record in two statuses counts under both with all its sums.
    QTest::newRow("Status") << 0
                            << QStringList{"SUM_QUANTITY_HAVE", "SUM_PURCHASE_SUM", "SUM_SALE_SUM", "SUM_STATUS_HAVE_QUANTITY",
                                           "SUM_STATUS_WISH_QUANTITY"}
                            << QStringList{undefined + ": 1 0 2 5 0 0", "For replace: 1 8 7 10 1 0", "Have: 1 8 7 10 1 0",
                                           "Wish: 1 1 0 0 0 1"};
    // Types A, A and empty: once under A with both rows' sums, once under
    // "..." together with the row without a type.
    QTest::newRow("Type") << 20 << QStringList{"SUM_QUANTITY_HAVE", "SUM_VALUE_QUANTITY_PRICE", "SUM_VALUE_CATALOG",
                                               "SUM_VALUE_QUANTITY_SELL", "SUM_PURCHASE_SUM"}
                          << QStringList{undefined + ": 1 0 0 0 0 2", "...: 2 6 0 0.5 7 7", "A: 1 3 5 0 0 7"};
    // Two undefined rows are expected: a blank keyword and a missing one are shown under the same
    // name but stay separate groups, with sums of 0 and 5.
    QTest::newRow("Keywords") << 4 << QStringList{"SUM_SALE_SUM"}
                              << QStringList{undefined + ": 1 0", undefined + ": 1 5", "Birds: 1 10"};
    // With no columns only the count remains. The years sort as text, so 10000 comes before 1900.
    QTest::newRow("Year of Issue") << 3 << QStringList{}
                                   << QStringList{undefined + ": 1", "10000: 1", "1900: 1"};
    // Each of the three records falls under exactly one country, which is why the tests that
    // compare totals use dimension 1.
    QTest::newRow("Country") << 1 << QStringList{"SUM_QUANTITY_SELL"}
                             << QStringList{undefined + ": 1 1", "Austria: 1 0", "Belgium: 1 0"};
    // Two purchases of one record from Anna count once; the purchase from
    // nobody falls under "..."; a record without purchases takes no part.
    QTest::newRow("Purchased From") << 27 << QStringList{"SUM_PURCHASE_QUANTITY_SUM", "SUM_PURCHASE_SUM"}
                                    << QStringList{"...: 1 1 2", "Anna: 1 3 7"};
    // No undefined row is expected, as a record without sales takes no part here either.
    QTest::newRow("Sold To") << 28 << QStringList{"SUM_SALE_QUANTITY_SUM", "SUM_SALE_SUM"}
                             << QStringList{"Anna: 1 1 10", "Bob: 1 1 5"};
    // Bought from and sold to Anna: one record with both sums.
    QTest::newRow("People") << 29
                            << QStringList{"SUM_PURCHASE_QUANTITY_SUM", "SUM_PURCHASE_SUM", "SUM_SALE_QUANTITY_SUM",
                                           "SUM_SALE_SUM"}
                            << QStringList{"...: 1 1 2 0 0", "Anna: 1 3 7 1 10", "Bob: 1 0 0 1 5"};
}

// The last argument, true, keeps the undefined rows, which the expected lists contain.
void TestStatisticsDataSet::dimensionRows()
{
    QFETCH(int, dimension);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    TStatisticsDataSet data(*FConnection);
    QVERIFY(data.SetDataSetStatistics(dimension, QString(), true));
    QCOMPARE(rowTexts(data, columns), rows);
    QCOMPARE(data.DatabaseName(), FPath);
}

void TestStatisticsDataSet::undefinedRowsRemovedWhenNotShown()
{
    // Keywords hold a blank and a missing name, Status a missing one.
    for (int dimension : {0, 4, 20}) {
        TStatisticsDataSet data(*FConnection);
        QVERIFY(data.SetDataSetStatistics(dimension, QString(), false));
        // Without this check an empty result would pass, as the loop below would have nothing to
        // test.
        QVERIFY(data.RowCount() > 0);
        for (int row = 0; row < data.RowCount(); ++row) {
            const QString name = data.Value(row, QStringLiteral("NAME")).toString();
            // Both the raw blank name and the text shown in its place are refused. The "..." row
            // of dimension 20 is neither, so it may stay.
            QVERIFY2(!name.trimmed().isEmpty() && name != StatisticsUndefinedName(), qPrintable(name));
        }
    }
}

// An empty result is not an error: the call must still return true for every dimension, and no
// undefined or zero row may be made up.
void TestStatisticsDataSet::nothingMatchedGivesNoRows()
{
    for (int dimension = 0; dimension < StatisticsDimensionCount; ++dimension) {
        TStatisticsDataSet data(*FConnection);
        // The clause starts with a space because it is appended to SQL text.
        QVERIFY(data.SetDataSetStatistics(dimension, QStringLiteral(" WHERE (1 = 0)"), true));
        QCOMPARE(data.RowCount(), 0);
    }
}

// Compares the data set's sums with totals that the database engine works out directly from the
// tables, without the grouping and joins in between.
void TestStatisticsDataSet::sumsAgreeWithTheEngine()
{
    const QStringList columns{QStringLiteral("SUM_QUANTITY_HAVE"), QStringLiteral("SUM_VALUE_QUANTITY_PRICE"),
                              QStringLiteral("SUM_VALUE_QUANTITY_SELL"), QStringLiteral("SUM_PURCHASE_SUM"),
                              QStringLiteral("SUM_SALE_QUANTITY_SUM")};
    QList<double> sums;
    {
        TStatisticsDataSet data(*FConnection);
        // Under dimension 1 each record counts once. Dimension 0 would not do: a record with two
        // statuses has all its sums under both, so the totals would come out too high.
        QVERIFY(data.SetDataSetStatistics(1, QString(), true));
        for (const QString &column : columns)
            sums << columnSum(data, column);
    }
    // The connection stays closed while isql-fb reads the file, and is opened again before the
    // checks so that a failure leaves it usable for later tests.
    FConnection->Close();
    // The queries must stand in the same order as the columns above, since the results are paired
    // by index.
    const QList<QStringList> totals = FirebirdTestDb::isqlRowSetList(
        FPath, {QStringLiteral("SELECT SUM(QUANTITY_HAVE) FROM VRL_COLLECTION_QUANTITES"),
                QStringLiteral("SELECT SUM(VALUE_PRICE * QUANTITY_HAVE) FROM VRL_COLLECTION_QUANTITES"),
                QStringLiteral("SELECT SUM(VALUE_SELL * QUANTITY_SELL) FROM VRL_COLLECTION_QUANTITES"),
                QStringLiteral("SELECT SUM(PURCHASE_SUM) FROM VRL_COLLECTION_PURCHASES"),
                QStringLiteral("SELECT SUM(SALE_QUANTITY) FROM VRL_COLLECTION_SALES")});
    FConnection->Open();
    QCOMPARE(totals.size(), columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        QCOMPARE(totals.at(i).size(), 1);
        // The output of isql-fb is padded text, hence trimmed(). QCOMPARE allows doubles a tiny
        // relative difference.
        QCOMPARE(sums.at(i), totals.at(i).first().trimmed().toDouble());
    }
}

// Checks that the SQL runs and not what it finds: with all the criteria set at once, few or no
// records may match.
void TestStatisticsDataSet::everyDimensionRunsUnderEveryCriterion()
{
    CollectionFilterState state;
    state.statusTree = {2, StatusTreeUndefined};
    state.panel.year = {0, 1800, 2000};
    state.panel.date1 = {3, QDate(2021, 1, 1)};
    state.panel.value1 = {0, FilterCompare::Greater, 0.5};
    state.panel.value2 = {15, FilterCompare::Less, 100.0};
    state.panel.quantity = {4, FilterCompare::NotEqual, 7};
    state.panel.statusList = {2, 3};
    // The parameters cover both forms of the filter: a list of chosen descriptions for Country and
    // Type, and a typed text for Name.
    state.panel.parameters = {ParameterFilter{QStringLiteral("Country"), {}, {QStringLiteral("Austria")}},
                              ParameterFilter{QStringLiteral("Type"), {}, {QStringLiteral("A")}},
                              ParameterFilter{QStringLiteral("Name"), QStringLiteral("Al"), {}}};
    state.panel.search = {QStringLiteral("1"), 0, SearchMode::Contains};
    const QString where = BuildStatisticsWhere(state, EchoLookup());
    // Were the clause empty, the second pass below would only repeat the unfiltered one and prove
    // nothing.
    QVERIFY(where.startsWith(QLatin1String(" WHERE ")));
    for (int dimension = 0; dimension < StatisticsDimensionCount; ++dimension) {
        // Running each dimension without the clause first shows whether a failure comes from the
        // dimension's own SQL or from combining it with the filter.
        for (const QString &clause : {QString(), where}) {
            TStatisticsDataSet data(*FConnection);
            // A database error arrives as an exception. Catching it here names the dimension in
            // the failure and keeps the exception from leaving the test function.
            try {
                QVERIFY(data.SetDataSetStatistics(dimension, clause, true));
            } catch (const EError &error) {
                QFAIL(qPrintable(QStringLiteral("%1: %2").arg(StatisticsDimensionCaptions().at(dimension), error.message())));
            }
        }
    }
}

// Runs the same clause through a plain query on the collection table and through the data set.
// Problems are returned as a single marker in angle brackets, which equals no expected list and so
// shows up in the caller's comparison.
QStringList TestStatisticsDataSet::RecordNames(const CollectionFilterState &state)
{
    const QString where = BuildStatisticsWhere(state, EchoLookup());
    QSqlQuery query(FConnection->Db());
    QStringList names;
    // The alias COL is required, because the clause refers to the table by it. The fixed order
    // lets the names be compared as a list.
    if (!query.exec(QStringLiteral("SELECT COL.NAME FROM VRL_COLLECTION COL") + where + QStringLiteral(" ORDER BY COL.NAME")))
        return {QStringLiteral("<error>")};
    while (query.next())
        names << query.value(0).toString();
    // The page counts the same records.
    TStatisticsDataSet data(*FConnection);
    // Dimension 1 counts each record once, so the sum of REC_COUNT must equal the number of names.
    data.SetDataSetStatistics(1, where, true);
    if (columnSum(data, QStringLiteral("REC_COUNT")) != names.size())
        return {QStringLiteral("<counted differently>")};
    return names;
}

// A yearFrom of 0 stands for no year criterion. The names are expected in alphabetical order, as
// RecordNames returns them.
void TestStatisticsDataSet::searchMatches_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("yearFrom");
    QTest::addColumn<QStringList>("names");
    // Beta's number contains 123 as well, as the 9123 row below shows, but does not start with it.
    // So only Alpha is expected, although the state asks for SearchMode::Contains.
    QTest::newRow("Colnect No. from the start") << 20 << "123" << 0 << QStringList{"Alpha"};
    QTest::newRow("Michel No. anywhere") << 7 << "123" << 0 << QStringList{"Alpha"};
    // The text occurs inside "Alpha" but not at its start, so nothing may be found.
    QTest::newRow("Name from the start") << 1 << "lph" << 0 << QStringList{};
    // This text counts as an empty search and therefore finds all three records.
    QTest::newRow("placeholder is no text") << 1 << "Filter Records" << 0 << QStringList{"Alpha", "Beta", "Gamma"};
    QTest::newRow("all fields") << 0 << "Be" << 0 << QStringList{"Beta"};
    // The years apply to every alternative of the search.
    QTest::newRow("all fields within years") << 0 << "Be" << 1899 << QStringList{};
    QTest::newRow("all fields, Colnect number") << 0 << "9123" << 0 << QStringList{"Beta"};
    // AND binds tighter than OR in SQL, so without brackets round the alternatives the years would
    // limit only the last one and Beta would be found through another.
    QTest::newRow("all fields, Colnect number within years") << 0 << "9123" << 1899 << QStringList{};
}

void TestStatisticsDataSet::searchMatches()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, yearFrom);
    QFETCH(QStringList, names);
    CollectionFilterState state;
    state.panel.search = {text, field, SearchMode::Contains};
    // A start of 1899 gives the range from 1899 to 1901, which takes in the fixture's year 1900
    // and shuts out 10000.
    if (yearFrom > 0)
        state.panel.year = {0, yearFrom, 1901};
    QCOMPARE(RecordNames(state), names);
}

// A call on a closed connection must return false and leave the earlier result whole: the same
// number of rows, and still dimension 1 instead of the requested 4.
void TestStatisticsDataSet::closedConnectionKeepsRows()
{
    TStatisticsDataSet data(*FConnection);
    QVERIFY(data.SetDataSetStatistics(1, QString(), true));
    const int rows = data.RowCount();
    FConnection->Close();
    QVERIFY(!data.SetDataSetStatistics(4, QString(), true));
    // Opened ahead of the comparisons, so that a failure in them does not leave the later tests
    // without a connection.
    FConnection->Open();
    QCOMPARE(data.RowCount(), rows);
    QCOMPARE(data.Dimension(), 1);
}

namespace {

// The file arrives in the script as sys.argv[1]. Errors are joined to the normal output, so a
// Python traceback appears in the failed comparison. Trimming affects only the ends of the text:
// leading spaces of later lines, such as those of the undefined name, survive.
QString python(const QString &script, const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed()
           + QString::fromUtf8(process.readAllStandardError()).trimmed();
}

}

// Exports one statistics view in three formats and reads each file back with a separate program,
// so that a mistake in writing is not hidden by a matching one in reading.
void TestStatisticsDataSet::viewExportsReadBack()
{
    TStatisticsDataSet data(*FConnection);
    QVERIFY(data.SetDataSetStatistics(2, QString(), true));
    // The C locale and a fixed number format keep the shown values the same on every machine.
    const TStatisticsTableTexts texts = StatisticsTableTexts(data, QStringLiteral("Series"), QStringLiteral("0.00"),
                                                             QLocale::c());
    const TReportCellGrid grid = StatisticsViewGrid(texts);
    const QString folder = TestPaths::freshFolder(QStringLiteral("views"));
    QString error;
    // One grid serves all three formats, so any difference between the files comes from the
    // writers.
    for (TViewExportFormat format : {TViewExportFormat::Xlsx, TViewExportFormat::Xml, TViewExportFormat::Html})
        QVERIFY2(ExportView(grid, format, folder + QStringLiteral("/view.") + ViewExportKind(format).Extension, error),
                 qPrintable(error));

    // Captions, shown values and the footer; the footer's holdings and
    // purchase sums are the engine's totals (see sumsAgreeWithTheEngine).
    const QString rows = python(QStringLiteral("import openpyxl,sys\n"
                                               "for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):\n"
                                               "  print('|'.join('' if v is None else str(v) for v in r[:7]), r[-2])"),
                                folder + QStringLiteral("/view.xlsx"));
    // Each line holds the first seven cells joined by bars, then a space and the second to last
    // cell. In the header the seventh caption is "Have Qty." and "Purchase Value" is that later
    // cell. The footer counts 2 rows and 2 + 1 = 3 records, and its seventh cell is 8 + 1 = 9.
    const QStringList expected{"Series|Count|Have Qty.|Wish Qty.|Trade Qty.|Sell Qty.|Have Qty. Purchase Value",
                               "  [UNDEFINED]|2|1|0|0|0|8 9", "<b>&|1|0|1|0|0|1 0", "Count: 2|3|1|1|0|0|9 9"};
    QCOMPARE(rows.split(u'\n'), expected);
    // Numbers are numeric cells with the view's formats; names and captions stay texts.
    const QString kinds = python(QStringLiteral("import openpyxl,sys\n"
                                                "for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows():\n"
                                                "  print(' '.join(type(c.value).__name__ + '/' + c.number_format "
                                                "for c in (r[0], r[1], r[-2])))"),
                                 folder + QStringLiteral("/view.xlsx"));
    // The four entries are the caption line, two data rows and the footer; each gives the name,
    // the count and the second to last cell. The type is int even with format 0.00, because
    // openpyxl reads a whole number as int.
    QCOMPARE(kinds.split(u'\n'), (QStringList{"str/General str/General str/General",
                                              "str/General int/#,##0;\"-\"#,##0 int/0.00",
                                              "str/General int/#,##0;\"-\"#,##0 int/0.00",
                                              "str/General int/#,##0;\"-\"#,##0 int/0.00"}));
    // LibreOffice reads the same cells from the XML spreadsheet.
    const QString office = TestPaths::freshFolder(QStringLiteral("views-lo"));
    // A fresh profile keeps the conversion apart from the user's settings and from an office that
    // is already running. The filter numbers ask for semicolons (59), double quotes (34) and UTF-8
    // (76), which the script below relies on when it reads the CSV.
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"),
               {QStringLiteral("-env:UserInstallation=file://") + TestPaths::freshFolder(QStringLiteral("lo-profile")),
                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76"), QStringLiteral("--outdir"), office,
                folder + QStringLiteral("/view.xml")});
    // This shows only that the program ended in time. A conversion without output is noticed
    // below, where the script cannot open the CSV.
    QVERIFY(soffice.waitForFinished(120000));
    const QString read = python(QStringLiteral("import csv,sys\n"
                                               "for r in csv.reader(open(sys.argv[1],encoding='utf-8'),delimiter=';'):\n"
                                               "  print('|'.join(r[:7]), r[-2])"),
                                office + QStringLiteral("/view.csv"));
    // Its numbers as numbers: the two decimals are the view's format.
    QCOMPARE(read.split(u'\n'), (QStringList{expected.first(), "  [UNDEFINED]|2|1|0|0|0|8 9", "<b>&|1|0|1|0|0|1 0",
                                              "Count: 2|3|1|1|0|0|9 9"}));
    // xmllint returns 0 only if the file is well formed, which the series name "<b>&" would break
    // if it were written unescaped.
    QCOMPARE(python(QStringLiteral("import subprocess,sys\n"
                                   "print(subprocess.run(['xmllint','--noout',sys.argv[1]]).returncode)"),
                    folder + QStringLiteral("/view.xml")),
             QStringLiteral("0"));
    // The parser hands over text with its entities decoded. The name arrives as the single text
    // "<b>&" only if it was escaped in the file; a raw <b> would be taken as a tag and leave the
    // list.
    const QString cells = python(QStringLiteral("import html.parser,sys\n"
                                                "class P(html.parser.HTMLParser):\n"
                                                "  cells=[]\n"
                                                "  def handle_data(s,d):\n"
                                                "    if d.strip(): s.cells.append(d)\n"
                                                "p=P(); p.feed(open(sys.argv[1],encoding='utf-8').read())\n"
                                                "print('<b>&' in p.cells, 'charset=\"utf-8\"' in open(sys.argv[1]).read())"),
                                 folder + QStringLiteral("/view.html"));
    QCOMPARE(cells, QStringLiteral("True True"));
}

// No widgets are used here, so a main without a GUI application is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(TestStatisticsDataSet)
#include "tst_statisticsdataset.moc"
