// Every export of a prepared report, read back by an independent reader.
#include "ReportFixture.h"
#include "ReportTestTools.h"

#include "database/FDConnection.h"
#include "exchange/ReportCellGrid.h"
#include "exchange/ReportDocumentExports.h"
#include "exchange/ReportImageExport.h"
#include "exchange/ReportPdfExport.h"
#include "exchange/ReportTableExports.h"
#include "exchange/ViewPages.h"

#include <QFontMetricsF>
#include <QtTest>

#include <memory>

namespace {

// Two columns of names and countries, with a quote, a ";" and a non-ASCII
// letter among the values.
const char *const TableTemplate = R"(<report name="t">
  <band kind="title" height="6"><text x="0" y="0" w="100" h="5">Names &amp; countries</text></band>
  <band kind="master" dataset="frDBDataset" height="5">
    <text x="0" y="0" w="58" h="5">[frDBDataset."NAME"]</text>
    <text x="60" y="0" w="50" h="5">[frDBDataset."COU_NAME"]</text>
  </band>
</report>)";

// The cells of a row are joined with "|", which occurs in none of the values. The trailing "|" of
// the title and of Tulip stands for an empty second cell, so an export that drops or shifts cells
// is noticed. Several tests compare with this one list.
const QStringList ExpectedRows = {
    QStringLiteral("Names & countries|"),  QStringLiteral("Blue Bird|Austria"),
    QStringLiteral("O'Brien Ship|Belg;ium \"BE\""), QStringLiteral("Rose|Chilé"), QStringLiteral("Tulip|")};

// Runs a script given as text; the first argument reaches it as sys.argv[1]. Trimming removes the
// last line break, which would otherwise become an extra empty row on splitting. The empty last
// cell of Tulip survives, since its "|" is not white space.
QString python(const QString &script, const QStringList &arguments)
{
    return ToolOutput(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments).trimmed();
}

}

// One report is prepared in initTestCase and turned into a grid of cells; most tests then write
// that grid in one format and have a separate program or parser read the file back. The image test
// works from the pages, while the money and table view tests lay out pages of their own. The
// shared pages and grid are filled once and only read afterwards, so the tests do not depend on
// each other's results.
class TestReportExports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void gridFromPages();
    void csv();
    void xlsx();
    void xlsxMoneyAsNumbers();
    void printedViewShowsWholeTexts();
    void html();
    void text();
    void spreadsheetXml();
    void officeFormatsReadByLibreOffice();
    void images();
    void pageRanges();

private:
    // Only forms a path in the folder that initTestCase creates; nothing is opened or made here.
    QString file(const QString &name) const { return FFolder + QLatin1Char('/') + name; }
    // Comes before FDataSets so that it is destroyed after them: they are built on a reference to
    // this connection.
    std::unique_ptr<TFDConnection> FConnection;
    std::unique_ptr<TReportDataSets> FDataSets;
    TReportPageStore FPages;
    TReportCellGrid FGrid;
    QString FFolder;
};

void TestReportExports::initTestCase()
{
    // The updates follow the fixture's rows because they change records 2 and 3 once these exist.
    // They bring in the field separator, double quotes and an accented letter, the characters that
    // a careless export would break.
    const QString path = CreateCollectionFixture(
        QStringLiteral("report_exports"),
        QString::fromUtf8(ReportFixtureRows())
            + QStringLiteral("UPDATE VRL_COLLECTION SET COU_NAME = 'Belg;ium \"BE\"' WHERE ID = 2;\n"
                             "UPDATE VRL_COLLECTION SET COU_NAME = 'Chilé' WHERE ID = 3;\n"));
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
    FDataSets = std::make_unique<TReportDataSets>(*FConnection);
    FDataSets->Open(QString(), QStringLiteral(" ORDER BY COL.ID"), QString(), {});
    TReportTemplate report;
    QString error;
    QVERIFY2(ParseReportTemplate(TableTemplate, "t.vrt", report, error), qPrintable(error));
    TReportEngine engine = EngineOn(*FDataSets);
    QVERIFY(engine.Prepare(report, FPages, {}, error));
    // The empty range stands for every page. The grid's columns have to be worked out from where
    // the texts lie on the pages.
    FGrid = ReportPagesToGrid(FPages, ReportPageNumbers(QString(), FPages.Count()));
    FFolder = TestPaths::freshFolder(QStringLiteral("exports"));
}

void TestReportExports::init()
{
    // Set before every test function, because Qt drops the pattern when a function ends.
    QTest::failOnWarning(QRegularExpression(".*"));
}

void TestReportExports::gridFromPages()
{
    QStringList rows;
    for (const QStringList &row : FGrid.Rows)
        rows << row.join(QLatin1Char('|'));
    // Checks the grid without any export. When this fails, the comparisons of the file formats
    // will fail with it, so look here first.
    QCOMPARE(rows, ExpectedRows);
}

void TestReportExports::csv()
{
    QString error;
    QVERIFY(ExportReportCsv(FGrid, file("r.csv"), error));
    // The reader gets newline='' so that it handles line ends itself. With ";" as the separator,
    // the cell Belg;ium "BE" comes back whole only if the file puts it in quotes and doubles the
    // inner ones. Python's plain utf-8 keeps a byte order mark as a character, so one at the start
    // would spoil the first cell.
    const QString rows = python(QStringLiteral("import csv,sys\n"
                                               "for r in csv.reader(open(sys.argv[1], encoding='utf-8', newline=''), delimiter=';'):\n"
                                               "  print('|'.join(r))"),
                                {file("r.csv")});
    QCOMPARE(rows.split(QLatin1Char('\n')), ExpectedRows);
}

void TestReportExports::xlsx()
{
    QString error;
    QVERIFY(ExportReportXlsx(FGrid, file("r.xlsx"), error));
    // openpyxl gives None for an empty cell, which the script turns into an empty text. Since
    // str() hides whether a cell held a number or a text, the types are tested separately in
    // xlsxMoneyAsNumbers.
    const QString rows = python(QStringLiteral("import openpyxl,sys\n"
                                               "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                               "for r in ws.iter_rows(values_only=True):\n"
                                               "  print('|'.join('' if v is None else str(v) for v in r))"),
                                {file("r.xlsx")});
    QCOMPARE(rows.split(QLatin1Char('\n')), ExpectedRows);
}

// Money a report shows in the currency format goes to the sheet as a number
// with that format, beside the quantities; a record number stays text.
void TestReportExports::xlsxMoneyAsNumbers()
{
    QFile source(TestPaths::sourceDir() + QStringLiteral("/resources/Resource/Reports/Personal values.vrt"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    TReportTemplate report;
    QString error;
    QVERIFY2(ParseReportTemplate(source.readAll(), source.fileName(), report, error), qPrintable(error));
    TReportEngine engine = EngineOn(*FDataSets);
    // The format has no group pattern and an unquoted currency sign. The sheet must carry it in
    // the spreadsheet's own form, #,##0.00" $", with the sign and its space as quoted literal
    // text.
    engine.SetCurrencyFormat(QStringLiteral(",0.00 $"));
    TReportPageStore pages;
    QVERIFY(engine.Prepare(report, pages, {}, error));
    const TReportCellGrid grid = ReportPagesToGrid(pages, ReportPageNumbers(QString(), pages.Count()));
    QVERIFY(ExportReportXlsx(grid, file("money.xlsx"), error));
    // Prints the cells that are not text, and of the texts only those starting with 0. The %r form
    // keeps the quotes around a text, so the record number shows as '0000001' while the number 2
    // shows bare.
    const QString cells = python(QStringLiteral("import openpyxl,sys\n"
                                                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                "for r in ws.iter_rows():\n"
                                                "  for c in r:\n"
                                                "    if c.value is not None and (type(c.value) is not str or c.value.startswith('0')):\n"
                                                "      print('%r|%s' % (c.value, c.number_format))"),
                                 {file("money.xlsx")});
    // contains compares whole lines here, so value, type and number format must all match at once;
    // a 1.25 in another format would not count.
    const QStringList numbers = cells.split(QLatin1Char('\n'));
    // The holding of record 1 (2 at 1.25), and the records' numbers as text.
    QVERIFY2(numbers.contains(QStringLiteral("2|General")), qPrintable(cells));
    QVERIFY2(numbers.contains(QStringLiteral("1.25|#,##0.00\" $\"")), qPrintable(cells));
    QVERIFY2(numbers.contains(QStringLiteral("'0000001'|General")), qPrintable(cells));
}

// A printed table view of the default columns shows every text whole: the
// font's own measure of each cell's text fits the cell.
void TestReportExports::printedViewShowsWholeTexts()
{
    TViewTexts texts;
    texts.Captions = QStringList{"Name & Year", "Country", "Series", "Year of Issue", "Denomination", "Michel No.",
                                 "Status", "Have Qty. (SUM)", "Price (SUM)", "Catalog Val. (SUM)", "Auto Index"};
    for (int i = 0; i < 30; ++i)
        texts.Rows << QStringList{QStringLiteral("Definitive issue, Helvetia standing %1  (1882)").arg(i),
                                  QStringLiteral("Switzerland"), QStringLiteral("Helvetia 1882-1904"),
                                  QStringLiteral("1882"), QStringLiteral("25 Centimes"), QStringLiteral("184"),
                                  QStringLiteral("Have/ Wish"), QStringLiteral("1,234"), QStringLiteral("171,657.62"),
                                  QStringLiteral("12,345.60"), QStringLiteral("0000184")};
    // A font's measure depends on the resolution of the device. This single-pixel image serves
    // only as a device of 300 dots per inch; QImage wants dots per metre, and 300 / 0.0254 rounds
    // to 11811.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(300 / 0.0254));
    device.setDotsPerMeterY(qRound(300 / 0.0254));
    const QList<TReportPage> pages = ViewTextPages(texts, true);
    QVERIFY(!pages.isEmpty());
    int cells = 0;
    for (const TReportPageItem &item : pages.first().Items) {
        // An empty text needs no room, and it is left out of the count at the end as well.
        if (item.Text.isEmpty())
            continue;
        // The font is rebuilt from what the item stores, so the width is that of the text as the
        // item asks for it, with bold captions measured as bold.
        QFont font(item.Font.Family);
        font.setPointSizeF(item.Font.Size);
        font.setBold(item.Font.Bold);
        // Converts pixels to millimetres, the unit of the item's rectangle: 300 pixels at this
        // resolution are one inch, 25.4 mm.
        const double width = QFontMetricsF(font, &device).horizontalAdvance(item.Text) * 25.4 / 300;
        QVERIFY2(width <= item.Rect.width() + 0.01,
                 qPrintable(QStringLiteral("%1: %2 mm in %3 mm").arg(item.Text).arg(width).arg(item.Rect.width())));
        QVERIFY(item.Rect.right() <= pages.first().PaperSize.width());
        ++cells;
    }
    // Eleven columns times one caption row and thirty rows make 341 texts, all on the first page.
    // The count also proves that the checks in the loop really ran for every cell.
    QCOMPARE(cells, 11 * 31);
}

void TestReportExports::html()
{
    QString error;
    // The title is itself shaped like a tag, so it comes back unchanged only if the export escapes
    // it.
    QVERIFY(ExportReportHtml(FGrid, file("r.html"), QStringLiteral("<Report>"), error));
    // The parser turns character references back into characters and may deliver one text in
    // several pieces, so the script appends to the cell or title. A td without content still gives
    // an empty cell, and text outside cells and title is ignored.
    const QString rows = python(QStringLiteral("import html.parser,sys\n"
                                               "class P(html.parser.HTMLParser):\n"
                                               "  rows=[]; cell=None; title=''; intitle=False\n"
                                               "  def handle_starttag(s,t,a):\n"
                                               "    if t=='tr': s.rows.append([])\n"
                                               "    if t=='td': s.cell=''\n"
                                               "    s.intitle = t=='title'\n"
                                               "  def handle_endtag(s,t):\n"
                                               "    if t=='td': s.rows[-1].append(s.cell); s.cell=None\n"
                                               "    s.intitle=False\n"
                                               "  def handle_data(s,d):\n"
                                               "    if s.cell is not None: s.cell+=d\n"
                                               "    if s.intitle: s.title+=d\n"
                                               "p=P(); p.feed(open(sys.argv[1],encoding='utf-8').read())\n"
                                               "print(p.title)\n"
                                               "for r in p.rows: print('|'.join(r))"),
                                {file("r.html")});
    QCOMPARE(rows.split(QLatin1Char('\n')), QStringList{QStringLiteral("<Report>")} + ExpectedRows);
}

void TestReportExports::text()
{
    QString error;
    QVERIFY(ExportReportText(FGrid, file("r.txt"), error));
    QFile expected(file("expected.txt"));
    QVERIFY(expected.open(QIODevice::WriteOnly));
    // The second column starts one space after the widest first cell: "Names & countries" has 17
    // characters, so "Blue Bird" with 9 is followed by 9 spaces. Rows without a second value end
    // without padding. The two escaped bytes are the accented letter in UTF-8.
    expected.write("Names & countries\n"
                   "Blue Bird         Austria\n"
                   "O'Brien Ship      Belg;ium \"BE\"\n"
                   "Rose              Chil\xc3\xa9\n"
                   "Tulip\n");
    // Closing writes out the buffered text, which diff must find complete on disk.
    expected.close();
    // diff prints nothing when the files are equal, down to line ends and trailing spaces.
    QCOMPARE(ToolOutput(QStringLiteral("diff"), {file("expected.txt"), file("r.txt")}), QString());
}

void TestReportExports::spreadsheetXml()
{
    QString error;
    QVERIFY(ExportReportSpreadsheetXml(FGrid, file("r.xml"), QStringLiteral("Vorelia 2023"), error));
    // With --noout a well-formed file gives no output at all, so any text here is a parse error.
    QCOMPARE(ToolOutput(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file("r.xml")}), QString());
    // Matching by local-name() finds the element whatever namespace it is in, so no prefix has to
    // be registered with xmllint.
    const QString author = ToolOutput(QStringLiteral("xmllint"),
                                      {QStringLiteral("--xpath"), QStringLiteral("string(//*[local-name()='Author'])"),
                                       file("r.xml")});
    QCOMPARE(author.trimmed(), QStringLiteral("Vorelia 2023"));
}

void TestReportExports::officeFormatsReadByLibreOffice()
{
    QString error;
    QVERIFY(ExportReportRtf(FGrid, file("wr.rtf"), QStringLiteral("Vorelia 2023"), error));
    QVERIFY(ExportReportOdt(FGrid, file("wo.odt"), QStringLiteral("Vorelia 2023"), error));
    QVERIFY(ExportReportOds(FGrid, file("c.ods"), QStringLiteral("Vorelia 2023"), error));
    QVERIFY(ExportReportDbf(FGrid, file("c.dbf"), error));
    QVERIFY(ExportReportSpreadsheetXml(FGrid, file("x.xml"), QStringLiteral("Vorelia 2023"), error));
    // A fresh profile folder keeps the run apart from the user's own settings and from an office
    // instance that is already open, which would otherwise take over the request.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + TestPaths::freshFolder(QStringLiteral("lo"));
    const QString out = TestPaths::freshFolder(QStringLiteral("lo-out"));
    // One start per kind of document: a start costs seconds.
    ToolOutput(QStringLiteral("soffice"), {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                           QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), out,
                                           file("wr.rtf"), file("wo.odt")});
    // The numbers are the filter's options: 59 and 34 are the character codes of ";" and the
    // double quote, and 76 selects UTF-8, the encoding that the read function below expects.
    ToolOutput(QStringLiteral("soffice"), {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                           QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76"),
                                           QStringLiteral("--outdir"), out, file("c.ods"), file("c.dbf"), file("x.xml")});
    // A file that was not produced reads as a text naming it, so the failing check prints which
    // conversion is missing.
    auto read = [&out](const QString &name) {
        QFile f(out + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing %1>").arg(name);
    };
    // The two OpenDocument files name their creator.
    for (const QString &name : {QStringLiteral("wo.odt"), QStringLiteral("c.ods")})
        QVERIFY2(ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), file(name), QStringLiteral("meta.xml")})
                     .contains(QLatin1String("<meta:initial-creator>Vorelia 2023</meta:initial-creator>")),
                 qPrintable(name));
    for (const QString &name : {QStringLiteral("wr.txt"), QStringLiteral("wo.txt")}) {
        const QString text = read(name);
        for (const char *expected : {"Blue Bird", "O'Brien Ship", "Chilé", "Belg;ium \"BE\""})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(name + QLatin1Char(':') + text));
    }
    for (const QString &name : {QStringLiteral("c.csv"), QStringLiteral("x.csv")}) {
        const QString text = read(name);
        QVERIFY2(text.contains(QStringLiteral("Rose;Chilé")), qPrintable(name + QLatin1Char(':') + text));
        // In the converted file the cell is quoted because it contains the separator, and each
        // inner quote is doubled. This form shows that the spreadsheet read the whole value into
        // one cell.
        QVERIFY2(text.contains(QStringLiteral("O'Brien Ship;\"Belg;ium \"\"BE\"\"\"")), qPrintable(name + QLatin1Char(':') + text));
    }
}

void TestReportExports::images()
{
    QString error;
    for (const char *format : {"JPEG", "BMP", "GIF"}) {
        const QString suffix = QString::fromLatin1(format).toLower();
        // The page number, counted from 1, goes in front of the suffix, so page.gif becomes
        // page.1.gif. The result lists the files that were written.
        const QStringList files = ExportReportImages(FPages, {1}, file("page." + suffix), format, 72, {}, error);
        QCOMPARE(files, QStringList{file("page.1." + suffix)});
        // Asks for format, width, height and number of distinct colours. The template names no
        // paper size, so the page is A4: at 72 dots per inch 210 mm gives 595.3 and 297 mm gives
        // 841.9, which round to 595 and 842.
        const QString identify = ToolOutput(QStringLiteral("identify"), {QStringLiteral("-format"),
                                                                         QStringLiteral("%m %w %h %k"), files.first()});
        const QStringList parts = identify.split(QLatin1Char(' '));
        QVERIFY2(parts.value(0).startsWith(QLatin1String(format)), qPrintable(identify));
        QCOMPARE(parts.value(1), QStringLiteral("595"));
        QCOMPARE(parts.value(2), QStringLiteral("842"));
        // A blank page would have a single colour, so two or more mean that something was drawn.
        QVERIFY(parts.value(3).toInt() >= 2);
        // The QByteArray makes this a comparison of contents; two plain char pointers would be
        // compared by address. A GIF palette has at most 256 entries.
        if (format == QByteArray("GIF"))
            QVERIFY(parts.value(3).toInt() <= 256);

        // A full disk is a failed page, not a written one.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), file("full.1." + suffix)));
        // The link bears the name that the export gives page 1, so the image is written through
        // it. /dev/full opens normally and refuses the data, so only a check of the writing itself
        // can notice the failure.
        QVERIFY(ExportReportImages(FPages, {1}, file("full." + suffix), format, 72, {}, error).isEmpty());
        QCOMPARE(error, QStringLiteral("The file \"%1\" cannot be written.").arg(file("full.1." + suffix)));
    }
    // Here opening the file already fails. The message names the numbered file, p.1.jpg, and not
    // the path that was passed in.
    QVERIFY(ExportReportImages(FPages, {1}, QStringLiteral("/nonexistent/folder/p.jpg"), "JPEG", 72, {}, error).isEmpty());
    QCOMPARE(error, QStringLiteral("The file \"/nonexistent/folder/p.1.jpg\" cannot be written."));
}

void TestReportExports::pageRanges()
{
    QCOMPARE(ReportPageNumbers(QString(), 3), (QList<int>{1, 2, 3}));
    // Page 9 lies beyond the six pages and is dropped without an error, while 3-5 includes both
    // ends.
    QCOMPARE(ReportPageNumbers(QStringLiteral("1,3-5,9"), 6), (QList<int>{1, 3, 4, 5}));
    // A part that is not a number is skipped, and the space before the 2 does no harm.
    QCOMPARE(ReportPageNumbers(QStringLiteral("x, 2"), 6), (QList<int>{2}));
}

// The tests measure fonts and paint images, which needs the GUI application object that this macro
// creates before running them.
QTEST_MAIN(TestReportExports)
#include "tst_reportexports.moc"
