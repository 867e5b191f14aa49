// The statistics page driven by real input on a real collection file.
#include "StatisticsFixture.h"
#include "ReportTestTools.h"
#include "../collection/CollectionFixture.h"

#include "database/FDConnection.h"
#include "database/SeedData.h"
#include "exchange/StatisticsTable.h"
#include "exchange/ui/FormVorelStatistics.h"
#include "exchange/ui/StatisticsChart.h"
#include "exchange/ui/StatisticsTableView.h"
#include "framework/IniFile.h"
#include "framework/TarnSettings.h"
#include "support/TestPaths.h"

#include <QRegularExpression>
#include <QAction>
#include <QCategoryAxis>
#include <QGraphicsTextItem>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QValueAxis>
#include <QTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

// Drives the statistics page through key presses, clicks and actions, and checks the chart, the
// table, the exports, the printout and the stored settings. The tests share one open database and
// one settings object, while openForm() builds a new page for a test and cleanup() destroys it
// again. Records a test adds show up only when the page loads its data, so they go in before
// openForm() or are followed by Return in the filter field. The ini file outlives the single page,
// so what one test leaves there is what the next page starts with, and the order of the slots
// matters.
class TestFormVorelStatistics : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void valueChangeRunsNoQuery();
    void valuesSumAsTyped();
    void peopleTableAndBack();
    void clearFilterReloadsOnlyWhenFiltered();
    void chartReadsWholeCountsAndSlices();
    void chartShowsRecordTextAsTyped();
    void cancelledExportKeepsBands();
    void printedTableHasEveryRowAndColumn();
    void exportStartsInExportsAndAddsTheExtension();
    void diagramSurvivesARestart();
    void storedSortAndItemsSurviveTheFirstLoad();
    void statusBoxSharesASplitter();
    void pageFitsASmallWindow();
    void sidePanelDeletedFirst();
    void screenshotsOnTheSampleData();

private:
    void openForm();
    void addRecord(int id, const char *country);
    TStatisticsChart *chart() const { return FForm->findChild<TStatisticsChart *>(QStringLiteral("tvStatisticsChart")); }
    // Searches the side panel and not the page, because the panel is a widget of its own that a
    // host places beside the page. The result is null when no combo box has that object name.
    QComboBox *combo(const char *name) const { return FForm->pnlNavBarControl()->findChild<QComboBox *>(QLatin1String(name)); }

    std::unique_ptr<TFDConnection> FConnection;
    // Works on references to the connection and the settings. cleanup() empties it after each
    // test, so it is gone before either of them is destroyed.
    std::unique_ptr<TfrmVorelStatistics> FForm;
    // One object for the whole run: a field changed by a test keeps its value for the tests after
    // it unless that test puts it back.
    TSettings FSettings;
};

void TestFormVorelStatistics::initTestCase()
{
    // The rows below 50 come from here and stay for the whole run. Tests number their own records
    // from 50 up, which is how cleanup() tells the two apart.
    const QString path = CreateCollectionFixture(QStringLiteral("statistics_form"),
                                                 QString::fromUtf8(StatisticsFixtureRows()));
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
    // Must be set before the first openForm(), since the page gets its stored sort order, item
    // count and diagram from this file. A fresh folder means the first page finds no stored values
    // and uses its defaults.
    FSettings.IniGeneralUserSettings = TestPaths::freshFolder(QStringLiteral("ini")) + QStringLiteral("/General.ini");
}

// Set before each test and not once in initTestCase(), because Qt Test drops the pattern when a
// test function ends. The negative lookahead matches every message that does not begin with the
// excepted words.
void TestFormVorelStatistics::init()
{
    // The offscreen platform cannot size or raise the busy windows; any other
    // warning fails.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
}

void TestFormVorelStatistics::cleanup()
{
    // Destroying the page is also what writes its settings to the ini file. Qt Test calls
    // cleanup() after a failed test as well, so neither the page nor the added records leak into
    // the next one.
    FForm.reset();
    QSqlQuery(FConnection->Db()).exec(QStringLiteral("DELETE FROM VRL_COLLECTION WHERE ID >= 50"));
}

void TestFormVorelStatistics::openForm()
{
    // The page reads the stored settings while it starts, so a test that wants certain values in
    // the ini file has to write them before this call.
    FForm = std::make_unique<TfrmVorelStatistics>(*FConnection, FSettings);
    FForm->resize(900, 600);
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // The first load may finish only after the window shows, so this runs the event loop until the
    // chart has categories. Tests can rely on a filled chart from here on.
    QTRY_VERIFY(!chart()->ShownCategories().isEmpty());
}

// Use ids from 50 up, or cleanup() leaves the record behind. The country is pasted into the SQL
// between single quotes, so it must not contain one itself. An open page does not notice the new
// record until it reloads.
void TestFormVorelStatistics::addRecord(int id, const char *country)
{
    QSqlQuery query(FConnection->Db());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME, COU_NAME) VALUES (%1, 'New', '%2')")
                           .arg(id)
                           .arg(QLatin1String(country))));
}

void TestFormVorelStatistics::valueChangeRunsNoQuery()
{
    openForm();
    QCOMPARE(combo("cbViewBy")->currentText(), QStringLiteral("Country"));
    // The chart reads in the table's order, the bars from the top down.
    const QStringList categories{"  [UNDEFINED]", "Austria", "Belgium"};
    QCOMPARE(chart()->ShownCategories(), categories);
    auto *table = FForm->findChild<TStatisticsTableView *>(QStringLiteral("dbgStatisticsDetailsTable"));
    QStringList rows;
    // Data starts at table row 2: row 0 holds the bands and row 1 the column titles. With three
    // categories the loop reads rows 2, 3 and 4.
    for (int row = 2; row < 2 + int(categories.size()); ++row)
        rows << table->item(row, 0)->text();
    QCOMPARE(rows, categories);
    // Works as a probe: the record is in the database but not in the loaded data, so it can appear
    // in the chart only if something runs the query again.
    addRecord(50, "Zanzibar");
    QComboBox *value = combo("cbViewByValue");
    value->setFocus();
    // Moves to the entry above, Record Count. The caption proves that the chart followed the
    // change, and the missing Zanzibar proves that it did so from the data already loaded.
    QTest::keyClick(value, Qt::Key_Up);
    QCOMPARE(chart()->SeriesCaption(), QStringLiteral("Record Count"));
    QVERIFY(!chart()->ShownCategories().contains(QStringLiteral("Zanzibar")));
    auto *search = FForm->findChild<QLineEdit *>(QStringLiteral("dbeFilterString"));
    // Return in the filter field does reload, even with no filter typed. Without this
    // counter-check the test would also pass if the probe record could never be shown.
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(chart()->ShownCategories().contains(QStringLiteral("Zanzibar")));
}

// A holding of 1234.56 to sell three times, stored as a single, sums to the
// 3703.68 typed, not to three times the single's error.
void TestFormVorelStatistics::valuesSumAsTyped()
{
    openForm();
    addRecord(50, "Zanzibar");
    // Set up before the insert so that it also runs when a check below returns early. cleanup()
    // has no statement for the holdings table, and a row left there would clash with or distort
    // later tests.
    const auto removeHolding = qScopeGuard(
        [this] { QSqlQuery(FConnection->Db()).exec(QStringLiteral("DELETE FROM VRL_COLLECTION_QUANTITES WHERE ID = 50")); });
    // The value goes in as a bound parameter, so it reaches the database as a number and not as
    // text in the statement. Three pieces at 1234.56 give the expected total of 3703.68.
    FConnection->ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_SELL, VALUE_SELL) "
                                        "VALUES (50, 50, 3, ?)"),
                         {1234.56});
    QTest::keyClick(FForm->findChild<QLineEdit *>(QStringLiteral("dbeFilterString")), Qt::Key_Return);
    auto *table = FForm->findChild<TStatisticsTableView *>(QStringLiteral("dbgStatisticsDetailsTable"));
    int zanzibar = -1;
    for (int row = 2; row < table->rowCount(); ++row)
        if (table->item(row, 0) && table->item(row, 0)->text() == QLatin1String("Zanzibar"))
            zanzibar = row;
    QVERIFY(zanzibar >= 0);
    // The argument is the position of Country in cbViewBy, the view the page opens with. The list
    // runs in the order of the table's columns, so an index found in it is also a column number.
    const QList<TStatisticsColumn> columns = StatisticsTableColumns(1);
    // Looks a column up by its field name, so the checks below hold when columns are added or
    // moved. An unknown field gives -1.
    const auto column = [&columns](const char *field) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).Field == QLatin1String(field))
                return i;
        return -1;
    };
    QCOMPARE(table->item(zanzibar, column("SUM_VALUE_SELL"))->text(), QStringLiteral("1,234.56"));
    QCOMPARE(table->item(zanzibar, column("SUM_VALUE_QUANTITY_SELL"))->text(), QStringLiteral("3,703.68"));
}

void TestFormVorelStatistics::peopleTableAndBack()
{
    openForm();
    QComboBox *viewBy = combo("cbViewBy");
    QComboBox *value = combo("cbViewByValue");
    QComboBox *people = combo("cbViewByPeopleValue");
    // Picks an entry other than the default, so the end of the test can tell a kept choice from a
    // reset one.
    value->setCurrentIndex(5);
    viewBy->setFocus();
    // People is the last entry, so End reaches it. This view swaps the value list for a shorter
    // one of its own, and the two combo boxes must never show together.
    QTest::keyClick(viewBy, Qt::Key_End);
    QCOMPARE(viewBy->currentText(), QStringLiteral("People"));
    QVERIFY(people->isVisibleTo(FForm->pnlNavBarControl()) && !value->isVisibleTo(FForm->pnlNavBarControl()));
    QCOMPARE(people->count(), 5);
    auto *table = FForm->findChild<TStatisticsTableView *>(QStringLiteral("dbgStatisticsDetailsTable"));
    QStringList bands;
    // Only some cells of row 0 hold an item, since a band reaches over several columns. Skipping
    // the empty ones leaves one caption for each band.
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->item(0, c))
            bands << table->item(0, c)->text();
    QCOMPARE(bands, (QStringList{"View By", "Purchase", "Sale"}));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("People"));
    QCOMPARE(chart()->ShownCategories(), (QStringList{"...", "Anna", "Bob"}));

    QTest::keyClick(viewBy, Qt::Key_Home);
    // Home goes to the first entry and Down to the second, Country. The value list must come back
    // with its 23 entries and with entry 5, Have Qty., still chosen.
    QTest::keyClick(viewBy, Qt::Key_Down);
    QCOMPARE(viewBy->currentText(), QStringLiteral("Country"));
    QVERIFY(value->isVisibleTo(FForm->pnlNavBarControl()) && !people->isVisibleTo(FForm->pnlNavBarControl()));
    QCOMPARE(value->count(), 23);
    QCOMPARE(value->currentText(), QStringLiteral("Have Qty."));
}

void TestFormVorelStatistics::clearFilterReloadsOnlyWhenFiltered()
{
    openForm();
    addRecord(51, "Zanzibar");
    // No filter is set yet, so this must do nothing. Zanzibar was added after the load and would
    // appear if the action ran the query anyway.
    FForm->acnClearFilter->trigger();
    QVERIFY(!chart()->ShownCategories().contains(QStringLiteral("Zanzibar")));
    auto *search = FForm->findChild<QLineEdit *>(QStringLiteral("dbeFilterString"));
    // The field carries its hint, Filter Records, as real text, so it is clicked before typing as
    // a user would do. The hint must not end up in the filter.
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, QStringLiteral("Al"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(chart()->ShownCategories(), QStringList{QStringLiteral("Austria")});
    // Now a filter is set, so clearing it reloads: the hint returns and Zanzibar, added before,
    // finally shows.
    FForm->acnClearFilter->trigger();
    QCOMPARE(search->text(), QStringLiteral("Filter Records"));
    QVERIFY(chart()->ShownCategories().contains(QStringLiteral("Zanzibar")));
}

// Counts get whole-number ticks; pie slices differ in colour and carry
// their name and share.
void TestFormVorelStatistics::chartReadsWholeCountsAndSlices()
{
    TStatisticsChart chart;
    chart.resize(600, 400);
    const QStringList names{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
    // Eleven values that add up to 14. The first slice is 3 of 14, which is 21.4 percent, and the
    // largest value, 3, is where the number axis must end.
    chart.SetData(names, {3, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1}, QStringLiteral("Record Count"));
    for (TStatisticsChart::Diagram diagram : {TStatisticsChart::Diagram::Bar, TStatisticsChart::Diagram::Column}) {
        chart.SetDiagram(diagram);
        const auto axes = chart.chart()->axes();
        // Finds the number axis by its type, because its place in the list and its direction
        // depend on the diagram.
        const auto scale = std::find_if(axes.begin(), axes.end(), [](QAbstractAxis *axis) {
            return qobject_cast<QValueAxis *>(axis) != nullptr;
        });
        QVERIFY(scale != axes.end());
        auto *values = static_cast<QValueAxis *>(*scale);
        QCOMPARE(values->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(values->tickInterval(), 1.0);
        QCOMPARE(values->max(), 3.0);
        QCOMPARE(values->labelFormat(), QStringLiteral("%d"));
    }
    chart.SetDiagram(TStatisticsChart::Diagram::Pie);
    auto *pie = qobject_cast<QPieSeries *>(chart.chart()->series().value(0));
    QVERIFY(pie);
    // A set keeps equal colours once, so its size matches the number of names only if all eleven
    // slices differ.
    QSet<QRgb> colours;
    for (QPieSlice *slice : pie->slices()) {
        QVERIFY(slice->isLabelVisible());
        colours << slice->color().rgb();
    }
    QCOMPARE(colours.size(), names.size());
    QCOMPARE(pie->slices().first()->label(), QStringLiteral("A (21.4 %)"));
}

// Qt Charts takes labels as rich text; a series named like markup shows as
// typed on the category axis, the slices and the legend, and a tag naming a
// file loads nothing. Money ticks carry the currency format.
void TestFormVorelStatistics::chartShowsRecordTextAsTyped()
{
    // The picture really exists and can be loaded. A missing file would show nothing even if the
    // label were taken as markup, and the test would prove little.
    const QString picture = TestPaths::freshFolder(QStringLiteral("chart")) + QStringLiteral("/red.png");
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));
    const QString tag = QStringLiteral("<img src=\"file://%1\">").arg(picture);
    FConnection->ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME, SERIES) VALUES (52, 'Shop', ?)"), {tag});
    openForm();
    const auto shownTexts = [this] {
        QStringList texts;
        // Reads the texts the scene really draws, not the data behind them. Markup that had been
        // interpreted would lose its tags in the plain text, so finding the tags shows that they
        // were kept as characters.
        for (QGraphicsItem *item : chart()->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                texts << text->toPlainText();
        return texts;
    };
    QComboBox *viewBy = combo("cbViewBy");
    viewBy->setFocus();
    // Steps down like a user until Series is reached. The second condition ends the loop at the
    // last entry, so a missing Series fails the comparison below and does not hang the test.
    while (viewBy->currentText() != QLatin1String("Series") && viewBy->currentIndex() < viewBy->count() - 1)
        QTest::keyClick(viewBy, Qt::Key_Down);
    QCOMPARE(viewBy->currentText(), QStringLiteral("Series"));
    QTRY_VERIFY(chart()->ShownCategories().contains(tag));
    // Long labels are elided; the tag still shows as its own text.
    QTRY_VERIFY2(shownTexts().contains(QStringLiteral("<b>&"))
                     && !shownTexts().filter(QRegularExpression(QStringLiteral("^<img src=\"file://"))).isEmpty(),
                 qPrintable(shownTexts().join(QLatin1Char('|'))));
    FForm->acnViewPie->trigger();
    QTRY_VERIFY2(!shownTexts().filter(QStringLiteral("<b>& (")).isEmpty(), // its legend, and its slice when not empty
                 qPrintable(shownTexts().join(QLatin1Char('|'))));
    QVERIFY2(!shownTexts().filter(QRegularExpression(QStringLiteral("^<img src=\"file://"))).isEmpty(),
             qPrintable(shownTexts().join(QLatin1Char('|')))); // an empty slice has only its legend

    FForm->acnViewColumn->trigger();
    // Thousands separator, two decimals and a literal suffix: 2500 becomes 2,500.00 EUR. The guard
    // on the next line clears the format again because all tests share the settings.
    FSettings.DisplayFormatShow = QStringLiteral(",0.00 \"EUR\"");
    const auto plainFormat = qScopeGuard([this] { FSettings.DisplayFormatShow.clear(); });
    QComboBox *value = combo("cbViewByValue");
    value->setCurrentIndex(value->findText(QStringLiteral("Price")));
    // findText() gives -1 for a missing entry, so this stops the test before it goes on with no
    // value chosen.
    QVERIFY(value->currentIndex() > 0);
    // Gives record 52 a price, so the axis has an amount to label. The page was loaded before
    // this, hence the Return in the filter field further down.
    FConnection->ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_PRICE) "
                                        "VALUES (52, 52, 1, 2500)"));
    const auto removeHolding = qScopeGuard(
        [this] { QSqlQuery(FConnection->Db()).exec(QStringLiteral("DELETE FROM VRL_COLLECTION_QUANTITES WHERE ID = 52")); });
    QTest::keyClick(FForm->findChild<QLineEdit *>(QStringLiteral("dbeFilterString")), Qt::Key_Return);
    QCategoryAxis *money = nullptr;
    // Money ticks carry ready-made texts and sit on a QCategoryAxis. The record names cannot be
    // mistaken for it, as a QBarCategoryAxis is not derived from that class.
    for (QAbstractAxis *axis : chart()->chart()->axes())
        if (auto *found = qobject_cast<QCategoryAxis *>(axis))
            money = found;
    QVERIFY(money);
    QVERIFY2(money->categoriesLabels().contains(QStringLiteral("2,500.00 EUR")),
             qPrintable(money->categoriesLabels().join(QLatin1Char('|'))));
    QTRY_VERIFY(shownTexts().contains(QStringLiteral("2,500.00 EUR")));
}

void TestFormVorelStatistics::cancelledExportKeepsBands()
{
    openForm();
    bool asked = false;
    // Stands in for the file dialog and returns an empty name, which means cancelled. The flag
    // becomes true only if the dialog was requested with the Excel filter, so it checks the call
    // and its argument together.
    FForm->AskSaveFileName = [&asked](const QString &filter, const QString &) {
        asked = filter == QLatin1String("Excel Workbook (*.xlsx)");
        return QString();
    };
    FForm->acnExportViewXLSX->trigger();
    QVERIFY(asked);
    auto *table = FForm->findChild<TStatisticsTableView *>(QStringLiteral("dbgStatisticsDetailsTable"));
    // Row 0 is the band row. It must be visible after the export is given up, just as it was
    // before.
    QVERIFY(table->BandsVisible() && !table->isRowHidden(0));
}

void TestFormVorelStatistics::printedTableHasEveryRowAndColumn()
{
    QSqlQuery query(FConnection->Db());
    // 2000 numbered rows in one statement; Qt would take PSQL's :variables for
    // placeholders, and a recursion stops at 1024 levels, hence 50 x 40.
    QVERIFY2(query.exec(QStringLiteral(
                 "INSERT INTO VRL_COLLECTION (ID, NAME, SERIES) "
                 "WITH RECURSIVE N (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 49) "
                 "SELECT 100 + A.I * 40 + B.I, 'P', 'Row' || LPAD(A.I * 40 + B.I, 4, '0') "
                 "FROM N A CROSS JOIN N B WHERE B.I < 40")),
             qPrintable(query.lastError().text()));
    openForm();
    QComboBox *viewBy = combo("cbViewBy");
    viewBy->setFocus();
    QTest::keyClick(viewBy, Qt::Key_Home);
    QTest::keyClick(viewBy, Qt::Key_Down);
    QTest::keyClick(viewBy, Qt::Key_Down);
    QCOMPARE(viewBy->currentText(), QStringLiteral("Series"));
    auto *tabs = FForm->findChild<QTabWidget *>(QStringLiteral("PC1"));
    tabs->setCurrentIndex(1);
    // The preview prints to a PDF file once it shows.
    const QString pdf = TestPaths::freshFolder(QStringLiteral("print")) + QStringLiteral("/statistics.pdf");
    bool printed = false;
    // The preview is modal, so the trigger() below does not return until it closes. Only a timer
    // running inside the dialog's own event loop can reach it in the meantime.
    QTimer print;
    print.setInterval(20);
    connect(&print, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog || printed)
            return;
        // Set before printing starts, since printing may process events and let the timer fire
        // again. A second run would print into the same file.
        printed = true;
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        dialog->findChild<QPrintPreviewWidget *>()->print();
        // Closes the dialog and so lets trigger() return. Without it the test would wait forever.
        dialog->reject();
    });
    print.start();
    FForm->acnPrintPreview->trigger();
    print.stop();
    QVERIFY(printed);
    const QString text = ToolOutput(QStringLiteral("/usr/bin/pdftotext"), {pdf, QStringLiteral("-")});
    // Collects distinct names, so a row printed twice cannot hide a missing one. The numbers run
    // from Row0000 to Row1999, the last from A.I = 49 and B.I = 39.
    QSet<QString> rows;
    QRegularExpressionMatchIterator found = QRegularExpression(QStringLiteral("Row\\d{4}")).globalMatch(text);
    while (found.hasNext())
        rows.insert(found.next().captured());
    QCOMPARE(rows.size(), 2000);
    // The last columns and the footer are printed too, and pages are numbered.
    QVERIFY(text.contains(QStringLiteral("Sale Value")));
    QVERIFY(text.contains(QStringLiteral("Purchase / Sale")));
    QVERIFY(text.contains(QStringLiteral("Count: ")));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Page 1 of \\d+"))));
}

void TestFormVorelStatistics::exportStartsInExportsAndAddsTheExtension()
{
    FSettings.UserExportsPath = TestPaths::freshFolder(QStringLiteral("exports")) + QLatin1Char('/');
    openForm();
    QStringList presets;
    // Has no extension on purpose: the page has to add .xlsx or .xml itself, and the last check
    // makes sure that no file with the bare name was written.
    const QString typed = FSettings.UserExportsPath + QStringLiteral("figures");
    FForm->AskSaveFileName = [&presets, typed](const QString &, const QString &preset) {
        presets << preset;
        return typed;
    };
    // Each export ends with a message box, answered once it shows.
    QStringList messages;
    QTimer answer;
    answer.setInterval(20);
    // Each message box blocks its export action until it is closed. Collecting the texts also
    // shows that exactly one box came up for each export.
    connect(&answer, &QTimer::timeout, [&messages] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->accept();
        }
    });
    answer.start();
    FForm->acnExportViewXLSX->trigger();
    FForm->acnExportViewXML->trigger();
    answer.stop();
    // The second dialog offers the name chosen first.
    QCOMPARE(presets, (QStringList{FSettings.UserExportsPath, typed + QStringLiteral(".xlsx")}));
    QCOMPARE(messages, (QStringList{QStringLiteral("Export successfully completed."),
                                    QStringLiteral("Export successfully completed.")}));
    QVERIFY(QFileInfo(typed + QStringLiteral(".xlsx")).size() > 0);
    QVERIFY(QFileInfo(typed + QStringLiteral(".xml")).size() > 0);
    QVERIFY(!QFile::exists(typed));
}

void TestFormVorelStatistics::diagramSurvivesARestart()
{
    openForm();
    FForm->acnViewPie->trigger();
    QCOMPARE(chart()->ActiveDiagram(), TStatisticsChart::Diagram::Pie);
    // Ends the first page so that it writes its settings. The file is then read by a separate
    // program, which checks the format itself and not just that the page understands its own
    // output.
    FForm.reset();
    const QString read = ToolOutput(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import configparser,sys\n"
                                                    "c=configparser.ConfigParser(); c.optionxform=str; c.read(sys.argv[1])\n"
                                                    "s=c['Statistics']; print(s['SORT'], s['ITEMS'], s['VIEW'])"),
                                     FSettings.IniGeneralUserSettings})
                             .trimmed();
    // Sort order, item count and diagram, where 3 is the pie. The first two are the defaults, so
    // this relies on the earlier tests leaving them alone.
    QCOMPARE(read, QStringLiteral("0 2 3"));
    openForm();
    QVERIFY(FForm->acnViewPie->isChecked());
    QCOMPARE(chart()->ActiveDiagram(), TStatisticsChart::Diagram::Pie);
}

// "by Count" and 10 items from General.ini hold through the first load; the
// chart shows the twice-counted Andorra first, which "by Name" would not.
void TestFormVorelStatistics::storedSortAndItemsSurviveTheFirstLoad()
{
    // Earlier tests have stored their own values, the pie among them. Without removing the file
    // they would mix with the two written here.
    QFile::remove(FSettings.IniGeneralUserSettings);
    {
        // The block ends the object before the page opens the same file, and UpdateFile() puts the
        // values on disk first.
        IniFile ini(FSettings.IniGeneralUserSettings);
        ini.WriteInteger(QStringLiteral("Statistics"), QStringLiteral("SORT"), 1);
        ini.WriteInteger(QStringLiteral("Statistics"), QStringLiteral("ITEMS"), 1);
        QVERIFY(ini.UpdateFile());
    }
    addRecord(50, "Andorra");
    addRecord(51, "Andorra");
    // Andorra first, then the rows counted once in the table's order.
    QStringList expected{"Andorra", "  [UNDEFINED]", "Austria", "Belgium"};
    for (int i = 1; i <= 11; ++i) {
        // Gives C01 to C11, padded to two digits so that they sort by number. The array is a named
        // variable because addRecord() gets only a pointer into it.
        const QByteArray country = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
        addRecord(51 + i, country.constData());
        // Ten items fit: the four names above and C01 to C06. The other five records exist to show
        // that the limit cuts them off.
        if (i <= 6)
            expected << QString::fromLatin1(country);
    }
    openForm();
    QCOMPARE(combo("parSortBy")->currentText(), QStringLiteral("by Count"));
    QCOMPARE(combo("parItemsPerPage")->currentText(), QStringLiteral("10"));
    QComboBox *value = combo("cbViewByValue");
    value->setCurrentIndex(value->findText(QStringLiteral("Record Count")));
    QCOMPARE(chart()->ShownCategories(), expected);

    QComboBox *sortBy = combo("parSortBy");
    sortBy->setFocus();
    QTest::keyClick(sortBy, Qt::Key_Up);
    QComboBox *items = combo("parItemsPerPage");
    items->setFocus();
    QTest::keyClick(items, Qt::Key_Down);
    // The next item count has room for everything: three fixture categories, Andorra and the
    // eleven C names make 15.
    QCOMPARE(chart()->ShownCategories().size(), 15);
    FForm.reset();
    const QString read = ToolOutput(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import configparser,sys\n"
                                                    "c=configparser.ConfigParser(); c.optionxform=str; c.read(sys.argv[1])\n"
                                                    "s=c['Statistics']; print(s['SORT'], s['ITEMS'])"),
                                     FSettings.IniGeneralUserSettings})
                             .trimmed();
    QCOMPARE(read, QStringLiteral("0 2"));
}

void TestFormVorelStatistics::statusBoxSharesASplitter()
{
    openForm();
    QWidget *panel = FForm->pnlNavBarControl();
    panel->resize(220, 600);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    auto *splitter = panel->findChild<QSplitter *>(QStringLiteral("spStatus"));
    QWidget *box = panel->findChild<QWidget *>(QStringLiteral("grpStatus"));
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    QCOMPARE(splitter->widget(0), box);
    QCOMPARE(box->height(), 215);
    // Handle 1 is the one between the two widgets; a QSplitter keeps handle 0 hidden. A closed box
    // has a fixed height, so its handle must vanish with it.
    QVERIFY(splitter->handle(1)->isVisible());
    auto *arrow = box->findChild<QToolButton *>(QStringLiteral("imgbtnStatus"));
    QTest::mouseClick(arrow, Qt::LeftButton);
    QCOMPARE(box->height(), 21);
    QVERIFY(!splitter->handle(1)->isVisible());
    QVERIFY(!box->findChild<QTreeView *>()->isVisible());
    QTest::mouseClick(arrow, Qt::LeftButton);
    QCOMPARE(box->height(), 215);
    QVERIFY(splitter->handle(1)->isVisible());
    // Dragged down to its header the box counts as closed: the arrow opens it.
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    // Moves the split as a drag would and keeps the sum of both sizes. The box now has the closed
    // height without the arrow having been used, so the next click must open it.
    splitter->setSizes({21, total - 21});
    QCOMPARE(box->height(), 21);
    QTest::mouseClick(arrow, Qt::LeftButton);
    QCOMPARE(box->height(), 215);
}

// Shown beside its side panel in a window of 1024 x 700 less the ribbon,
// the page and the panel ask for no more room, the advanced part open too.
void TestFormVorelStatistics::pageFitsASmallWindow()
{
    openForm();
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    layout->addWidget(FForm->pnlNavBarControl());
    layout->addWidget(FForm.get(), 1);
    // The page stays the test's; the host takes only the side panel with it.
    const auto keepPage = qScopeGuard([this] { FForm->setParent(nullptr); });
    FForm->pnlNavBarControl()->show();
    host.resize(1024, 560);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    for (bool advanced : {false, true}) {
        if (advanced)
            FForm->acnAdvancedFilter->trigger();
        // Delivers the waiting layout requests, so the size hint below already counts the part
        // just opened.
        QCoreApplication::sendPostedEvents();
        const QSize needed = host.minimumSizeHint();
        QVERIFY2(needed.width() <= 1000 && needed.height() <= 460,
                 qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
        // A layout that needs more room enlarges its window, so an unchanged size confirms that
        // the contents really fit.
        QCOMPARE(host.size(), QSize(1024, 560));
    }
}

// A host that deletes the side panel before the page: the page still
// saves its settings and goes without a crash.
void TestFormVorelStatistics::sidePanelDeletedFirst()
{
    openForm();
    // The choice lives in a combo box on the panel that is deleted next, so the page must be able
    // to save it without reading that widget again.
    combo("parItemsPerPage")->setCurrentIndex(4);
    delete FForm->pnlNavBarControl();
    FForm.reset();
    const IniFile ini(FSettings.IniGeneralUserSettings);
    // The default of -1 tells a missing entry apart from a stored one.
    QCOMPARE(ini.ReadInteger(QStringLiteral("Statistics"), QStringLiteral("ITEMS"), -1), 4);
}

// The pictures in the README (VORELIA_SCREENSHOT_DIR, under Xvfb).
void TestFormVorelStatistics::screenshotsOnTheSampleData()
{
    const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
    if (shots.isEmpty())
        QSKIP("VORELIA_SCREENSHOT_DIR is not set");
    const QString path = CreateCollectionFixture(QStringLiteral("statistics_sample"), QString());
    // Uses its own file and connection name, so the sample records never mix with the fixture the
    // other tests count on.
    TFDConnection sample(QStringLiteral("sample"));
    sample.SetDatabase(path);
    sample.Open();
    QVERIFY(InsertSampleData(sample, TestPaths::sourceDir() + QStringLiteral("/resources/Resource/SampleData.dat")) > 0);
    QWidget host;
    // Gone before the host: the page keeps its side panel, the host only shows it.
    const auto form = std::make_unique<TfrmVorelStatistics>(sample, FSettings);
    auto *layout = new QHBoxLayout(&host);
    layout->addWidget(form->pnlNavBarControl());
    layout->addWidget(form.get(), 1);
    form->pnlNavBarControl()->show();
    host.resize(1100, 650);
    host.show();
    QTRY_VERIFY(!form->findChild<TStatisticsChart *>()->ShownCategories().isEmpty());
    // The fixture has no country list, so the sample records carry no country name.
    QComboBox *value = form->pnlNavBarControl()->findChild<QComboBox *>(QStringLiteral("cbViewByValue"));
    value->setCurrentIndex(value->findText(QStringLiteral("Record Count")));
    form->pnlNavBarControl()->findChild<QComboBox *>(QStringLiteral("cbViewBy"))->setCurrentIndex(3);
    form->acnViewBar->trigger();
    QTest::qWait(200); // the chart lays its new axes out on the event loop
    QVERIFY(host.grab().save(shots + QStringLiteral("/statistics-bars.png")));
    form->acnViewColumn->trigger();
    QTest::qWait(200);
    QVERIFY(host.grab().save(shots + QStringLiteral("/statistics-columns.png")));
    // Eleven countries named by hand for the pie.
    QSqlQuery(sample.Db()).exec(QStringLiteral(
        "UPDATE VRL_COLLECTION SET COU_NAME = TRIM(SUBSTRING('Austria    Belgium    Chile      Denmark    Egypt      "
        "France     Greece     Hungary    India      Japan      Kenya      ' FROM MOD(ID, 11) * 11 + 1 FOR 11))"));
    form->pnlNavBarControl()->findChild<QComboBox *>(QStringLiteral("cbViewBy"))->setCurrentIndex(1);
    form->acnViewPie->trigger();
    QTest::qWait(200);
    QVERIFY(host.grab().save(shots + QStringLiteral("/statistics-pie.png")));
    form->acnViewBar->trigger();
    form->findChild<QTabWidget *>(QStringLiteral("PC1"))->setCurrentIndex(1);
    QVERIFY(host.grab().save(shots + QStringLiteral("/statistics-table.png")));
}

QTEST_MAIN(TestFormVorelStatistics)
#include "tst_formvorelstatistics.moc"
