// The record source and the text export on a real collection file, read
// back with Python's csv module.
#include "ExportFixture.h"

#include "database/FDConnection.h"
#include "exchange/ExportTextRun.h"
#include "support/TestPaths.h"

#include <QtTest>

#include <memory>

// Runs the text export over one collection of 2,503 records, shared through FConnection and
// FSource. run() collects the lines in memory; the tests compare them directly or write them to a
// file for another program to read.
class TestExportText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Has to be repeated ahead of each test function, because Qt Test forgets the filter when one
    // ends.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }
    void csvReadsStoredValues();
    void libreOfficeOpensTheColumns();
    void noQualifierTabLine();
    void holdingBlocksAndSums();
    void previewReadsFifteen();
    void destination_data();
    void destination();
    void clauses();
    void pagesOfLargeCollection();

private:
    QStringList run(const TExportFormState &state, const TExportTextOptions &options, bool preview = false);
    QString FPath;
    std::unique_ptr<TFDConnection> FConnection;
    // Built on *FConnection and declared after it, so it is destroyed first.
    std::unique_ptr<TExportRecordSource> FSource;
    TExportCatalogues FCatalogues = ExportTestCatalogues();
};

void TestExportText::initTestCase()
{
    // 2,500 more records with few distinct countries, for the pages.
    QString many;
    // The IDs run from 1001 to 3500 and the countries repeat as Land 1, Land 2, Land 0. The IDs
    // stay clear of the filter for IDs below 100 that pagesOfLargeCollection uses.
    for (int i = 1; i <= 2500; ++i)
        many += QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME, COU_NAME) VALUES (%1, 'Bulk', 'Land %2');\n")
                    .arg(1000 + i).arg(i % 3);
    FPath = CreateCollectionFixture(QStringLiteral("export_text"), ExportFixtureRows() + many);
    QVERIFY(!FPath.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(FPath);
    FConnection->Open();
    FSource = std::make_unique<TExportRecordSource>(*FConnection);
}

// Lines come without a line end. In the options, the results below show the first number choosing
// the separator (1 semicolon, 2 comma, 3 tab), the second the quoting (1 double quotes, 3 none),
// and the flag adding the heading lines.
QStringList TestExportText::run(const TExportFormState &state, const TExportTextOptions &options, bool preview)
{
    QStringList lines;
    TExportTextRun(*FSource, FCatalogues).Run(state, options, preview, [&lines](const QString &line) { lines << line; });
    return lines;
}

namespace {

// Sets the count from the list itself, so the two cannot drift apart.
TExportFormState Selected(const QStringList &ids, const QStringList &fields)
{
    TExportFormState state(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    state.FiSelectedItems = int(ids.size());
    state.FstItemsIDs = ids;
    state.Records = TExportRecordChoice::Selected;
    state.FstExportFieldsMainForm.Main = fields;
    return state;
}

}

void TestExportText::csvReadsStoredValues()
{
    // The IDs are given as 43, 42 but the rows come back as 42, 43: the order of the selection
    // does not decide the order of the lines. NOT_A_COLUMN has to vanish without leaving an empty
    // column, hence six headings for seven fields.
    TExportFormState state = Selected({"43", "42"}, {"NAME", "COU_ID", "DESCRIPTION", "KEYWORDS", "STATUS_NAME",
                                                     "OVERPRINT", "NOT_A_COLUMN"});
    const QStringList lines = run(state, {QString(), 1, 1, true});
    const QString path = TestPaths::freshFolder(QStringLiteral("csv")) + QStringLiteral("/out.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    file.close();

    // newline='' hands the CRLF inside the description to the csv module unchanged; otherwise
    // Python would turn it into a single line feed.
    const QString read = PythonOutput(QStringLiteral("import csv,sys,json\n"
                                                     "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline=''),delimiter=';'))\n"
                                                     "print(json.dumps(rows,ensure_ascii=False))"),
                                      {path});
    const QJsonArray rows = QJsonDocument::fromJson(read.toUtf8()).array();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).toVariant().toStringList(),
             (QStringList{"Name", "Country", "Description", "Keywords", "Status", "Overprint"}));
    // The separator and the quotes inside the name survive only if the field is quoted and its own
    // quotes are doubled.
    QCOMPARE(rows.at(1).toVariant().toStringList(),
             (QStringList{"Semi;colon \"quoted\"", QString::fromUtf8("Österreich"), "first line\r\nsecond line",
                          "Birds|Ships", "Have/Wish", "-1"}));
    // Fields with nothing to show still take their place as empty strings, so the columns stay
    // aligned.
    QCOMPARE(rows.at(2).toVariant().toStringList(),
             (QStringList{"O'Brien", QString::fromUtf8("Chilé"), "", "", "", ""}));
}

void TestExportText::libreOfficeOpensTheColumns()
{
    TExportFormState state = Selected({"43", "42"}, {"NAME", "COU_ID", "DESCRIPTION", "KEYWORDS"});
    const QStringList lines = run(state, {QString(), 1, 1, true});
    const QString folder = TestPaths::freshFolder(QStringLiteral("lo-text"));
    QFile file(folder + QStringLiteral("/out.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    file.close();
    // Calc opens the file as ";"-separated UTF-8 text and saves it with tabs.
    const QString out = TestPaths::freshFolder(QStringLiteral("lo-text-out"));
    QProcess office;
    // A profile folder of its own keeps the user's settings and an office that is already running
    // out of the conversion. In the filter options 59 and 9 are the character codes of the
    // semicolon and the tab, and 34 that of the double quote.
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + TestPaths::freshFolder(QStringLiteral("lo-profile")),
                  QStringLiteral("--headless"), QStringLiteral("--infilter=Text - txt - csv (StarCalc):59,34,76,1"),
                  QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76"),
                  QStringLiteral("--outdir"), out, file.fileName()});
    // Also false when soffice could not be started, so the test fails on a machine without it. The
    // two minutes leave time for the new profile to be set up.
    QVERIFY(office.waitForFinished(120000));
    const QString read = PythonOutput(QStringLiteral("import csv,sys,json\n"
                                                     "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline=''),delimiter='\\t'))\n"
                                                     "print(json.dumps(rows,ensure_ascii=False))"),
                                      {out + QStringLiteral("/out.csv")});
    const QJsonArray rows = QJsonDocument::fromJson(read.toUtf8()).array();
    QVERIFY2(rows.size() == 3, qPrintable(read + QString::fromUtf8(office.readAllStandardError())));
    QCOMPARE(rows.at(0).toVariant().toStringList(), (QStringList{"Name", "Country", "Description", "Keywords"}));
    QStringList first = rows.at(1).toVariant().toStringList();
    // Either kind of line break inside the cell is accepted after the trip through Calc.
    first[2].replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(first, (QStringList{"Semi;colon \"quoted\"", QString::fromUtf8("Österreich"), "first line\nsecond line",
                                 "Birds|Ships"}));
    // Only the first two cells are compared, which leaves open how Calc writes the empty ones at
    // the end of the row.
    QCOMPARE(rows.at(2).toVariant().toStringList().mid(0, 2), (QStringList{"O'Brien", QString::fromUtf8("Chilé")}));
}

void TestExportText::noQualifierTabLine()
{
    TExportFormState state = Selected({"42"}, {"NAME", "IMAGE", "KEYWORDS", "DESCRIPTION"});
    const QStringList lines = run(state, {QString(), 3, 3, false});
    // Without quotes a line break would split the record, so the one in the description becomes a
    // space. IMAGE adds no column: four fields give three values.
    QCOMPARE(lines, QStringList{"Semi;colon \"quoted\"\tBirds|Ships\tfirst line second line"});
}

void TestExportText::holdingBlocksAndSums()
{
    TExportFormState state = Selected({"42", "43"}, {"NAME", "SUM_VALUE_PRICE"});
    state.IncludeAdditionalTables = true;
    state.FstExportFieldsMainForm.Quantities = {"CONDITION", "QUANTITY_HAVE", "VALUE_PRICE"};
    state.FstExportFieldsMainForm.Purchases = {"PURCHASE_SUM", "PEO_ID"};
    // The sum is 1.5 + 4 = 5.5, the prices added up without regard to the quantity of 2. Three
    // heading lines come first, then each record with its blocks. Block rows end with a separator,
    // record lines do not, and record 43, which has no such rows, gets no block titles.
    QCOMPARE(run(state, {QString(), 1, 1, true}),
             (QStringList{"\"Name\";\"Price (SUM)\"", "\"Condition\";\"Have - Quantity\";\"Price\"",
                          "\"Purchase Sum\";\"Purchased From\"", "\"Semi;colon \"\"quoted\"\"\";\"5.5\"",
                          "\"Quantities\"", "\"Used\";\"2\";\"1.5\";", "\"Mint\";\"1\";\"4\";", "\"Purchases\"",
                          "\"3.5\";\"Anna\";", "\"2\";\"\";", "\"O'Brien\";\"\""}));
    // Without headings and quotes the block title is followed by a colon.
    QCOMPARE(run(state, {QString(), 2, 3, false}).mid(0, 2), (QStringList{"Semi;colon \"quoted\",5.5", "Quantities:"}));
}

void TestExportText::previewReadsFifteen()
{
    TExportFormState state(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    state.FiMainFormItems = 2503;
    state.FstExportFieldsMainForm.Main = {"NAME"};
    // Fifteen records out of 2,503; the heading line comes on top of them, which makes 16 in the
    // second check.
    QCOMPARE(run(state, {QString(), 1, 3, false}, true).size(), 15);
    QCOMPARE(run(state, {QString(), 1, 3, true}, true).size(), 16);
}

void TestExportText::destination_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("appended") << " /tmp/x " << "/tmp/x.txt";
    QTest::newRow("kept") << "/tmp/x.txt" << "/tmp/x.txt";
    // The extension is compared with case, so .TXT is not recognised and .txt is added after it.
    QTest::newRow("upper case") << "/tmp/x.TXT" << "/tmp/x.TXT.txt";
    QTest::newRow("empty") << "  " << "";
    // An extension without a name in front of it counts as no destination, like the blank text
    // above.
    QTest::newRow("only extension") << ".txt" << "";
}

void TestExportText::destination()
{
    QFETCH(QString, text);
    QTEST(ExportTextDestination(text), "result");
}

void TestExportText::clauses()
{
    // An entry that is not a plain number is dropped, so text from the list cannot get into the
    // SQL.
    QCOMPARE(ExportWhereClause(TExportRecordChoice::Selected, QString(), {"12", "15", "1; DROP"}),
             QStringLiteral(" WHERE (COL.ID IN (12,15))"));
    // Exporting the whole collection ignores the filter of the main form.
    QCOMPARE(ExportWhereClause(TExportRecordChoice::All, QStringLiteral(" WHERE (X)"), {}), QString());
    // COU_ID sorts by the country's name, while KEYWORDS and X;Y are dropped. COL.ID is added as
    // the last key to settle ties, descending here like the key before it.
    QCOMPARE(ExportOrderByClause(TExportSortChoice::Custom, QString(), {"COU_ID", "KEYWORDS", "ISSUED_YEAR", "NAME DESC ", "X;Y"}),
             QStringLiteral(" ORDER BY COL.COU_NAME,COL.ISSUED_YEAR,COL.NAME DESC ,COL.ID DESC "));
    QCOMPARE(ExportOrderByClause(TExportSortChoice::MainForm, QString(), {}), QStringLiteral(" ORDER BY COL.ID"));
    QCOMPARE(ExportOrderByClause(TExportSortChoice::MainForm, QStringLiteral(" ORDER BY COL.NAME"), {}),
             QStringLiteral(" ORDER BY COL.NAME,COL.ID"));
    // The browser's order already ends with its ties.
    QCOMPARE(ExportOrderByClause(TExportSortChoice::MainForm, QStringLiteral(" ORDER BY COL.NAME DESC ,COL.ID DESC "), {}),
             QStringLiteral(" ORDER BY COL.NAME DESC ,COL.ID DESC "));
}

void TestExportText::pagesOfLargeCollection()
{
    // A sort with many equal keys across pages: every record once.
    TExportFormState state(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    // The two counts differ, so the choice of records decides which applies: 2,503 for the whole
    // collection, 2 behind the filter.
    state.FiAllItems = 2503;
    state.FiMainFormItems = 2;
    state.FsMainFormFilter = QStringLiteral(" WHERE (COL.ID < 100)");
    state.Records = TExportRecordChoice::All;
    state.Sort = TExportSortChoice::Custom;
    state.FstSortFieldsCustom = {"COU_ID DESC ", "KEYWORDS"};
    // The exported value is the padded ID, different for each record, so a repeated line betrays a
    // record read twice.
    state.FstExportFieldsMainForm.Main = {"INDEX_AUTO_SHOW"};
    QStringList lines = run(state, {QString(), 1, 3, false});
    QCOMPARE(lines.size(), 2503);
    // The line count alone would miss a record lost on one page and repeated on another; the set
    // shows that the lines are distinct.
    QCOMPARE(QSet<QString>(lines.cbegin(), lines.cend()).size(), 2503);

    state.Records = TExportRecordChoice::MainForm;
    QCOMPARE(run(state, {QString(), 1, 3, false}), (QStringList{"0000042", "0000043"}));

    // A selection above the engine's IN-list limit.
    QStringList ids;
    for (int i = 1; i <= 1600; ++i)
        ids << QString::number(1000 + i);
    // The ID field gives the plain number, not the padded form, hence 1001 below.
    TExportFormState selected = Selected(ids, {"ID"});
    lines = run(selected, {QString(), 1, 3, false});
    QCOMPARE(lines.size(), 1600);
    QCOMPARE(lines.first(), QStringLiteral("1001"));
    // 1000 + 1600 = 2600: the IDs keep their ascending order although the selection is too long
    // for one list.
    QCOMPARE(lines.last(), QStringLiteral("2600"));
}

QTEST_GUILESS_MAIN(TestExportText)
#include "tst_exporttext.moc"
