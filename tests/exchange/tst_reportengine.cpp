// Templates laid out on pages from datasets of a real collection file, and
// the PDF read back by poppler's tools.
#include "ReportFixture.h"
#include "ReportTestTools.h"

#include "database/FDConnection.h"
#include "database/SeedData.h"
#include "exchange/ReportList.h"
#include "exchange/ReportPdfExport.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Each band prints its own letter before its values (M, H, D, F, S), so the list of page texts
// shows which band ran and in what order. The footer and the summary hold the same SUM over the
// purchases: the footer's covers one master record, the summary's covers them all. The default
// attribute supplies the text of a purchase whose person is empty.
const char *const DetailTemplate = R"(<report name="t">
  <page width="210" height="297"/>
  <band kind="master" dataset="frDBDataset" height="6"><text x="0" y="0" w="100" h="5">M [frDBDataset."NAME"]</text></band>
  <band kind="detailHeader" dataset="frDBDatasetPurchases" height="5"><text x="0" y="0" w="100" h="5">H purchases</text></band>
  <band kind="detail" dataset="frDBDatasetPurchases" height="5"><text x="0" y="0" w="100" h="5" default="nobody">D [frDBDatasetPurchases."PEO_NAME"]</text></band>
  <band kind="detailFooter" dataset="frDBDatasetPurchases" height="5"><text x="0" y="0" w="100" h="5">F [SUM(frDBDatasetPurchases."PURCHASE_QUANTITY")] [COUNT(frDBDatasetPurchases)]</text></band>
  <band kind="summary" height="5"><text x="0" y="0" w="100" h="5">S [SUM(frDBDatasetPurchases."PURCHASE_QUANTITY")] [COUNT(frDBDataset)]</text></band>
</report>)";

// Flattens the store into one list, page by page and in item order within a page, so a test can
// compare a whole report at once. Items that are not text are skipped, and page borders leave no
// trace in the result.
QStringList pageTexts(const TReportPageStore &pages)
{
    QStringList texts;
    for (int i = 0; i < pages.Count(); ++i) {
        for (const TReportPageItem &item : pages.Page(i).Items) {
            if (item.Kind == TReportItemKind::Text)
                texts << item.Text;
        }
    }
    return texts;
}

}

// The tests share one collection file and one open set of datasets, both made in initTestCase.
// Most take the same path: ParseReportTemplate turns XML into a template, an engine from EngineOn
// lays it out with Prepare into a page store, and the stored items are compared with texts worked
// out from the fixture rows. Tests that need other records open datasets of their own on a
// connection.
class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void templateErrorsNameFileAndLine_data();
    void templateErrorsNameFileAndLine();
    void repeatedEntitiesAreBounded();
    void unknownFieldGivesNoPages();
    void detailsOnlyWithRows();
    void textGrowsAndBreaksPages();
    void pageCountOnEveryPage_data();
    void pageCountOnEveryPage();
    void stopKeepsPagesMadeSoFar();
    void pagesBeyondTheLimitGoToAFile();
    void reportList();
    void everySystemTemplatePrepares();
    void currencyFormat();
    void stampListAsPdf();

private:
    // Declared before FDataSets, which is built on a reference to this connection: members are
    // destroyed in reverse order, so the datasets go first.
    std::unique_ptr<TFDConnection> FConnection;
    std::unique_ptr<TReportDataSets> FDataSets;
};

void TestReportEngine::initTestCase()
{
    // The file holds two groups of records: the few fixture rows with purchases, countries and
    // people, and 120 numbered stamps that give long reports. The tests tell them apart by ID,
    // below or above 100.
    const QString path = CreateCollectionFixture(QStringLiteral("report_engine"),
                                                 QString::fromUtf8(ReportFixtureRows()) + NumberedStampRows(120));
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
    FDataSets = std::make_unique<TReportDataSets>(*FConnection);
    // The filter leaves out the numbered stamps, so the shared datasets hold four records.
    // Expected texts such as "S 6 4" depend on that number and on the order by ID.
    FDataSets->Open(QStringLiteral(" WHERE (COL.ID < 100)"), QStringLiteral(" ORDER BY COL.ID"), QString(), {});
}

void TestReportEngine::init()
{
    // Qt applies the pattern to the test function about to run and forgets it afterwards, so it is
    // set here, before each function and data row, and not once in initTestCase. The pattern
    // matches every message, so a single warning fails the test.
    QTest::failOnWarning(QRegularExpression(".*"));
}

void TestReportEngine::templateErrorsNameFileAndLine_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");
    QTest::newRow("not XML") << "<report>\n<band" << "t.vrt, line 2";
    QTest::newRow("other root") << "<fr3/>" << "the root element must be \"report\"";
    QTest::newRow("unknown element") << "<report>\n<script/></report>" << "line 2: unknown element \"script\"";
    QTest::newRow("unknown band") << "<report><band kind=\"child\"/></report>" << "unknown band kind \"child\"";
    QTest::newRow("unknown dataset") << "<report><band kind=\"master\" dataset=\"frxData\"/></report>"
                                     << "unknown dataset \"frxData\"";
    QTest::newRow("code in a text") << "<report><band kind=\"title\">\n\n<text>[IIF(1, 2, 3)]</text></band></report>"
                                    << "line 3: unknown expression \"[IIF(1, 2, 3)]\"";
    QTest::newRow("bad length") << "<report><band kind=\"title\" height=\"tall\"/></report>"
                                << "attribute \"height\" is not a length: tall";
}

void TestReportEngine::templateErrorsNameFileAndLine()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);
    TReportTemplate report;
    QString error;
    QVERIFY(!ParseReportTemplate(xml.toUtf8(), QStringLiteral("t.vrt"), report, error));
    // Every message must start with the name passed to the parser and a line number. The fragment
    // from the data row may sit anywhere after that, or overlap it as in the "not XML" row.
    QVERIFY2(error.startsWith(QLatin1String("t.vrt, line ")) && error.contains(message), qPrintable(error));
    QVERIFY(report.Bands.isEmpty());
}

void TestReportEngine::repeatedEntitiesAreBounded()
{
    // Builds a template whose document type defines an entity of the given length and whose single
    // text refers to it the given number of times. The expanded text has length times uses
    // characters: 4 and 3 give twelve.
    const auto withEntity = [](int length, int uses) {
        QByteArray xml = "<!DOCTYPE report [<!ENTITY e \"" + QByteArray(length, 'x') + "\">]>\n"
                         "<report><band kind=\"title\" height=\"5\"><text>";
        for (int i = 0; i < uses; ++i)
            xml += "&e;";
        return xml + "</text></band></report>";
    };
    TReportTemplate report;
    QString error;
    // Within the bound an entity reads as its text.
    QVERIFY2(ParseReportTemplate(withEntity(4, 3), "e.vrt", report, error), qPrintable(error));
    QCOMPARE(report.Bands.value(0).Items.value(0).Text, QStringLiteral("xxxxxxxxxxxx"));
    // 80 kB of references to a 4,000-character entity would make 80 M characters.
    QVERIFY(!ParseReportTemplate(withEntity(4000, 20000), "e.vrt", report, error));
    QVERIFY2(error.contains(QLatin1String("expand to more than 1000000 characters")), qPrintable(error));
    // The same template object still held the title band of the first, successful parse, so an
    // empty list here shows that a failed parse also clears what was there before.
    QVERIFY(report.Bands.isEmpty());
}

void TestReportEngine::unknownFieldGivesNoPages()
{
    TReportTemplate report;
    QString error;
    QVERIFY(ParseReportTemplate("<report>\n<band kind=\"master\" dataset=\"frDBDataset\">\n"
                                "<text>[frDBDataset.\"NO_SUCH\"]</text></band></report>",
                                "u.vrt", report, error));
    TReportPageStore pages;
    TReportEngine engine = EngineOn(*FDataSets);
    QVERIFY(!engine.Prepare(report, pages, {}, error));
    QCOMPARE(error, QStringLiteral("u.vrt, line 3: unknown field \"NO_SUCH\" of dataset \"frDBDataset\""));
    // A refused template must leave the store empty, without even a blank first page.
    QCOMPARE(pages.Count(), 0);
}

void TestReportEngine::detailsOnlyWithRows()
{
    TReportTemplate report;
    QString error;
    QVERIFY2(ParseReportTemplate(DetailTemplate, "d.vrt", report, error), qPrintable(error));
    TReportPageStore pages;
    TReportEngine engine = EngineOn(*FDataSets);
    // The empty callback means that nobody follows or stops the layout. Record 1 gives header, two
    // details and "F 5 2" (quantity 5 in two rows), record 2 gives "F 1 1". Rose and Tulip have no
    // purchases, so neither a header nor a footer follows them. The summary adds 5 and 1 to 6 and
    // counts four master records.
    QVERIFY2(engine.Prepare(report, pages, {}, error), qPrintable(error));
    // Record 1 has two purchases (one without a person), 2 has one, 3 and 4 none.
    QCOMPARE(pageTexts(pages), (QStringList{QStringLiteral("M Blue Bird"), QStringLiteral("H purchases"),
                                            QStringLiteral("D nobody"), QStringLiteral("D Anna"), QStringLiteral("F 5 2"),
                                            QStringLiteral("M O'Brien Ship"), QStringLiteral("H purchases"),
                                            QStringLiteral("D nobody"), QStringLiteral("F 1 1"), QStringLiteral("M Rose"),
                                            QStringLiteral("M Tulip"), QStringLiteral("S 6 4")}));
}

void TestReportEngine::textGrowsAndBreaksPages()
{
    TReportTemplate report;
    QString error;
    // The page is 60 high with margins of 5 above and below, and the footer takes another 5, so
    // the master bands must end at 60 - 5 - 5 = 50. The narrow text column, 20 wide, forces
    // wrapping, and growth then pushes records on to further pages.
    const QByteArray xml = "<report><page width=\"100\" height=\"60\" margin-top=\"5\" margin-bottom=\"5\"/>"
                           "<band kind=\"master\" dataset=\"frDBDataset\" height=\"5\">"
                           "<text x=\"0\" y=\"0\" w=\"20\" h=\"5\" wrap=\"true\" grow=\"true\">[frDBDataset.\"NAME\"] "
                           "with many words that wrap over lines</text></band>"
                           "<band kind=\"pageFooter\" height=\"5\"><text>[Page]/[TotalPages]</text></band></report>";
    QVERIFY2(ParseReportTemplate(xml, "g.vrt", report, error), qPrintable(error));
    TReportPageStore pages;
    TReportEngine engine = EngineOn(*FDataSets);
    QVERIFY(engine.Prepare(report, pages, {}, error));
    QVERIFY(pages.Count() >= 2);
    const TReportPage first = pages.Page(0);
    // The text is declared 5 high, so more than 10 means that it grew by over twice its height and
    // was not cut off.
    QVERIFY(first.Items.first().Rect.height() > 10);
    // Every band stays above the page footer; the footer counts the pages.
    for (int i = 0; i < pages.Count(); ++i) {
        const TReportPage page = pages.Page(i);
        // The footer is the last item of each page and lies below the limit, so it is left out of
        // this check. The extra 0.001 absorbs rounding in the floating-point sums of the heights.
        for (const TReportPageItem &item : page.Items.mid(0, page.Items.size() - 1))
            QVERIFY(item.Rect.bottom() <= 50.001);
        QCOMPARE(page.Items.last().Text, QStringLiteral("%1/%2").arg(i + 1).arg(pages.Count()));
    }
}

void TestReportEngine::pageCountOnEveryPage_data()
{
    // Qt Test insists that the values of a row have exactly the types of the columns. That is why
    // the rows below write qint64(1) and QByteArray(...): a bare literal would go in as an int or
    // a QString.
    QTest::addColumn<QByteArray>("master");
    QTest::addColumn<qint64>("memoryLimit");
    const QByteArray plain = "<text x=\"0\" y=\"0\" w=\"20\" h=\"5\">[frDBDataset.\"NAME\"]</text>";
    QTest::newRow("pages in memory") << plain << TReportPageStore::DefaultMemoryLimit;
    // A limit of 1 is smaller than any page, so the store has to use its file. The final page
    // count must reach the footers there just as it does in memory.
    QTest::newRow("pages in the page file") << plain << qint64(1);
    // The count's digits may make the text taller: it is known before the layout.
    QTest::newRow("count in a growing text")
        << QByteArray("<text x=\"0\" y=\"0\" w=\"20\" h=\"5\" wrap=\"true\" grow=\"true\">of [TotalPages]</text>")
        << TReportPageStore::DefaultMemoryLimit;
}

void TestReportEngine::pageCountOnEveryPage()
{
    QFETCH(QByteArray, master);
    QFETCH(qint64, memoryLimit);
    TReportTemplate report;
    QString error;
    // The room for bands is 60 - 5 - 5 - 5 = 45, enough for two bands of 20. The four records of
    // the shared datasets thus fill two pages, and the count in the footer differs from the number
    // of the first page.
    const QByteArray xml = "<report><page width=\"100\" height=\"60\" margin-top=\"5\" margin-bottom=\"5\"/>"
                           "<band kind=\"master\" dataset=\"frDBDataset\" height=\"20\">" + master + "</band>"
                           "<band kind=\"pageFooter\" height=\"5\"><text>[Page] of [TotalPages], [TotalPages]</text></band>"
                           "</report>";
    QVERIFY2(ParseReportTemplate(xml, "c.vrt", report, error), qPrintable(error));
    TReportPageStore pages(memoryLimit);
    TReportEngine engine = EngineOn(*FDataSets);
    QVERIFY(engine.Prepare(report, pages, {}, error));
    QVERIFY(pages.Count() >= 2);
    QCOMPARE(pages.UsesFile(), memoryLimit == 1);
    for (int i = 0; i < pages.Count(); ++i) {
        const TReportPage page = pages.Page(i);
        // Both places of %2 are filled by the one second argument, as the footer names the total
        // twice. On the first of two pages the text is "1 of 2, 2".
        QCOMPARE(page.Items.last().Text, QStringLiteral("%1 of %2, %2").arg(i + 1).arg(pages.Count()));
        // Applies to the growing-text row only, where the total also stands in the master band and
        // must be the final one from the first page on.
        if (master.contains("TotalPages"))
            QCOMPARE(page.Items.first().Text, QStringLiteral("of %1").arg(pages.Count()));
    }
}

void TestReportEngine::stopKeepsPagesMadeSoFar()
{
    // Opened without a filter, since the four records of the shared datasets would be laid out
    // before a stop could be seen. All 124 records are needed for a long run.
    TReportDataSets all(*FConnection);
    all.Open(QString(), QString(), QString(), {});
    TReportTemplate report;
    QString error;
    QVERIFY(ParseReportTemplate("<report><band kind=\"master\" dataset=\"frDBDataset\" height=\"50\"/></report>", "s.vrt",
                                report, error));
    TReportPageStore pages;
    TReportEngine engine = EngineOn(all);
    int calls = 0;
    // The callback returns true to go on. It does so on calls one and two and returns false on the
    // third. Prepare still succeeds, because a stop is not an error; Stopped tells the two endings
    // apart.
    QVERIFY(engine.Prepare(report, pages, [&](int) { return ++calls < 3; }, error));
    QVERIFY(engine.Stopped());
    // The upper bound is integer arithmetic: 124 * 50 / 277 = 6200 / 277 = 22. A stopped run has
    // to keep at least one page and stay below that.
    QVERIFY(pages.Count() > 0 && pages.Count() < 124 * 50 / 277);
}

void TestReportEngine::pagesBeyondTheLimitGoToAFile()
{
    // The thirty texts add up to 1150 characters, 2300 bytes as UTF-16, which is already above the
    // 2000 given here. The store therefore has to change over to its file while pages are still
    // being appended.
    TReportPageStore pages(2000);
    TReportPage page;
    for (int i = 0; i < 30; ++i) {
        TReportPageItem item;
        item.Text = QStringLiteral("page %1 ").arg(i).repeated(5);
        page.Items = {item};
        pages.Append(page);
    }
    QVERIFY(pages.UsesFile());
    QCOMPARE(pages.Count(), 30);
    QCOMPARE(pages.Page(0).Items.first().Text, QStringLiteral("page 0 ").repeated(5));
    QCOMPARE(pages.Page(29).Items.first().Text, QStringLiteral("page 29 ").repeated(5));
    // Pages are counted from 0 here, so 30 is one past the end. Reading there yields a page
    // without items instead of failing.
    QVERIFY(pages.Page(30).Items.isEmpty());
}

void TestReportEngine::reportList()
{
    const QString system = TestPaths::freshFolder(QStringLiteral("system")) + QLatin1Char('/');
    const QString user = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
    QCOMPARE(LoadReportList(system, user).size(), 0);
    // The files stay empty, so the list has to come from names alone, without parsing a template.
    // notes.txt has the wrong suffix, and folder.vrt, made below, has the right one but is a
    // folder; neither may be listed.
    for (const QString &path : {system + "Stamps.vrt", user + "Stamps.vrt", user + "Big.VRT", user + "notes.txt"}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(user).mkdir(QStringLiteral("folder.vrt")));
    const QList<TReportListEntry> entries = LoadReportList(system, user);
    QCOMPARE(entries.size(), 3);
    // The upper-case suffix is accepted but stays in the name, whereas a lower-case ".vrt" is cut
    // off. Entries are sorted by name. A user template does not replace a system template of the
    // same name: both are listed, the system one first.
    QCOMPARE(entries.at(0).Name, QStringLiteral("Big.VRT"));
    QCOMPARE(entries.at(1).Name, QStringLiteral("Stamps"));
    QCOMPARE(entries.at(1).FilePath, system + "Stamps.vrt");
    QCOMPARE(entries.at(2).Name, QStringLiteral("Stamps"));
    QCOMPARE(entries.at(2).FilePath, user + "Stamps.vrt");
}

void TestReportEngine::everySystemTemplatePrepares()
{
    const QString samplePath = CreateCollectionFixture(QStringLiteral("report_sample"), QString());
    TFDConnection sample(QStringLiteral("sample"));
    sample.SetDatabase(samplePath);
    sample.Open();
    QVERIFY(InsertSampleData(sample, TestPaths::sourceDir() + QStringLiteral("/resources/Resource/SampleData.dat")) > 0);
    const QList<TReportListEntry> templates = LoadReportList(SourceReportsFolder(), QString());
    // Without a minimum, an empty or misplaced folder would let the loops below pass with nothing
    // tested.
    QVERIFY(templates.size() >= 7);
    // The second condition matches no record. Each template must still prepare and give at least
    // one page then.
    for (const QString &where : {QString(), QStringLiteral(" WHERE (1 = 0)")}) {
        TReportDataSets dataSets(sample);
        dataSets.Open(where, QString(), QStringLiteral(",0.00 EUR"), {});
        // One set of datasets serves the templates in turn, reading what
        // each uses: the same pages as from every value held.
        TReportDataSets asNeeded(sample);
        asNeeded.Open(where, QString(), QStringLiteral(",0.00 EUR"), {}, TReportDataSets::Reading::AsTemplatesNeed);
        for (const TReportListEntry &entry : templates) {
            TReportTemplate report;
            QString error;
            QVERIFY2(ReadTemplateFile(entry.FilePath, report, error), qPrintable(error));
            TReportPageStore pages;
            TReportEngine engine = EngineOn(dataSets);
            QVERIFY2(engine.Prepare(report, pages, {}, error), qPrintable(error));
            QVERIFY2(pages.Count() >= 1, qPrintable(entry.Name));

            // Has to come before Prepare in this reading mode, and again for each template,
            // because it makes the datasets read the fields that this template uses.
            asNeeded.ReadFor(report);
            TReportPageStore streamed;
            TReportEngine streaming = EngineOn(asNeeded);
            QVERIFY2(streaming.Prepare(report, streamed, {}, error), qPrintable(error));
            QCOMPARE(pageTexts(streamed), pageTexts(pages));
        }
        // Checked after the last template: ID is held and DESCRIPTION is not, which shows that the
        // datasets really read in part. Equal pages alone would not reveal a set that had loaded
        // everything.
        const TReportTable *main = asNeeded.Table(QStringLiteral("frDBDataset"));
        QVERIFY(main->KeepsField(QStringLiteral("ID")));
        QVERIFY(!main->KeepsField(QStringLiteral("DESCRIPTION")));
    }
}

void TestReportEngine::currencyFormat()
{
    const QLocale before;
    // The decimal and group signs of the formatted sum depend on the default locale, so it is
    // fixed for this test. The object "before" was constructed first and keeps the earlier
    // default.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TReportTemplate report;
    QString error;
    QVERIFY(ParseReportTemplate("<report><band kind=\"master\" dataset=\"frDBDataset\" height=\"5\"/>"
                                "<band kind=\"summary\" height=\"5\"><text format=\"currency\">"
                                "[SUM(frDBDataset.\"SUM_PURCHASE_SUM\")]</text></band></report>",
                                "c.vrt", report, error));
    TReportPageStore pages;
    TReportEngine engine = EngineOn(*FDataSets);
    engine.SetCurrencyFormat(QStringLiteral("#,##0.00 \"EUR\""));
    QVERIFY(engine.Prepare(report, pages, {}, error));
    // Put back ahead of the comparison, because a failing QCOMPARE returns from the function at
    // once and later tests would run under the changed default.
    QLocale::setDefault(before);
    // The format's quotes mark EUR as literal text and must not be printed. The master band has no
    // items, so the sum is the only text of the report.
    QCOMPARE(pageTexts(pages), QStringList{QStringLiteral("5.50 EUR")});
}

void TestReportEngine::stampListAsPdf()
{
    // Must run before the datasets below are opened, so that they read the changed row. Only this
    // one of the 120 stamps gets a colour and a custom value, which the text checks further down
    // count on.
    QVERIFY(QSqlQuery(FConnection->Db())
                .exec(QStringLiteral("UPDATE VRL_COLLECTION SET COLOR = 'Black, crimson and blue', CUSTOM1 = 'Hinged' "
                                     "WHERE ID = 101")));
    TReportDataSets stamps(*FConnection);
    stamps.Open(QStringLiteral(" WHERE (COL.ID > 100)"), QStringLiteral(" ORDER BY COL.NAME"), QString(), {});
    TReportTemplate report;
    QString error;
    QVERIFY2(ReadTemplateFile(SourceReportsFolder() + QStringLiteral("Stamp list.vrt"), report, error), qPrintable(error));
    TReportPageStore pages;
    TReportEngine engine = EngineOn(stamps);
    QVERIFY(engine.Prepare(report, pages, {}, error));
    const int count = pages.Count();
    QVERIFY(count > 5);

    const QString folder = TestPaths::freshFolder(QStringLiteral("pdf"));
    const QString pdf = folder + QStringLiteral("/stamps.pdf");
    // An empty range selects all pages. The export asks for pictures by record ID through the
    // function given here, which holds a reference to the datasets, so they have to stay open
    // until the export returns.
    QVERIFY2(ExportReportPdf(pages, ReportPageNumbers(QString(), count), pdf, QStringLiteral("Vorelia 2023"),
                             [&stamps](qint64 id) { return stamps.RecordPicture(id); }, error),
             qPrintable(error));
    const QString info = ToolOutput(QStringLiteral("pdfinfo"), {pdf});
    // The line break after the number matters: without it an expected 12 would also match 120.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(count))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Vorelia 2023\\n"))), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1.6"))));

    // The -layout option keeps words on the lines where the page has them, which the wrapping
    // check needs, and the final "-" sends the text to standard output.
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const qsizetype first = text.indexOf(QLatin1String("Stamp 001"));
    const qsizetype middle = text.indexOf(QLatin1String("Stamp 060"));
    const qsizetype last = text.indexOf(QLatin1String("Stamp 120"));
    // indexOf gives -1 for a missing text. Only the first position needs its own test against 0,
    // as the chain of comparisons fails when one of the other two is -1. Zero-padded numbers make
    // the order by name equal the order by number.
    QVERIFY2(first >= 0 && first < middle && middle < last, qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("Page 1 of %1").arg(count)));
    QVERIFY(text.contains(QStringLiteral("Page %1 of %1").arg(count)));
    QVERIFY(text.contains(QLatin1String("Records: 120")));
    // A long text wraps in its place; a caption prints only beside a value.
    QVERIFY2(text.contains(QLatin1String("Colour: Black, crimson")), qPrintable(text.left(1500)));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("crimson and\\s*\\n\\s+blue"))));
    QCOMPARE(text.count(QLatin1String("Custom 1: Hinged")), 1);
    // "Custom 1" does occur once with its value, so only the caption at the end of a line is
    // forbidden. The other captions have no value in any record and must not occur at all.
    for (const char *alone : {"Custom 1\n", "Custom 2", "Custom 3", "Catalogue", "Have:", "Wish:", "Series:", "Keywords:"})
        QVERIFY2(!text.contains(QLatin1String(alone)), alone);

    // Page 1 as an image: ink in the title's corner, paper white elsewhere.
    ToolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("50"),
                                            QStringLiteral("-png"), pdf, folder + QStringLiteral("/page")});
    // pdftoppm pads the page number to the digits of the page count, so the name page-01.png holds
    // for reports of 10 to 99 pages.
    const QImage page(folder + QStringLiteral("/page-01.png"));
    QVERIFY(!page.isNull());
    // At 50 dots per inch an A4 page is 210 / 25.4 * 50 = 413.4 wide and 297 / 25.4 * 50 = 584.6
    // high. One pixel of tolerance covers the rounding.
    QVERIFY(qAbs(page.width() - 413) <= 1 && qAbs(page.height() - 585) <= 1);
    // Counts the pixels darker than middle grey. QRect's bottom and right are the last row and
    // column inside the area, hence the <= in both loops.
    auto darkPixels = [&page](const QRect &area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        }
        return dark;
    };
    QVERIFY(darkPixels(QRect(20, 20, 100, 16)) > 50);
    QCOMPARE(darkPixels(QRect(0, 0, 413, 15)), 0);
}

// The class has Q_OBJECT and is defined in a source file, so its moc output must be included here,
// after the class.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
