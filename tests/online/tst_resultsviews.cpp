// The views of the search results form: cards, picture sizes, layouts,
// sort marks, the tick header and tick runs, and the picture double click.
#include "collection/ui/SortMarkHeader.h"
#include "database/DataModuleVorelTemp.h"
#include "framework/TarnSettings.h"
#include "online/ui/FormVorelImportDataFromWeb.h"
#include "online/ui/FormVorelImportDataFromWebSelectCountry.h"
#include "online/ui/VAPIResultsCardDelegate.h"
#include "online/ui/VAPIResultsViews.h"
#include "support/TestPaths.h"

#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QProgressBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Encodes a 12 by 10 green image as PNG in memory. Repeat calls must give the same bytes, because
// the double click test compares what the form hands over with a fresh picture() + "add".
QByteArray picture()
{
    QImage image(12, 10, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save writes only to a device that is open for writing. The buffer puts the PNG
    // straight into bytes, so the array can be returned as it is.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One record for addRows. With image left at its default, {"Zeppelin", "2019", "Atlantis", "5"}
// gets both pictures. An empty michel leaves the catalogue number and its integer twin unset.
struct TRow {
    QString name;
    QString year;
    QString country;
    QString michel;
    bool image = true;
};

// Appends and posts one record per row, in list order, to the table the form shows. Call it before
// the form is opened, so that the form finds the rows when it sorts and counts them.
void addRows(TMemTable &results, const QList<TRow> &rows)
{
    const QByteArray bytes = picture();
    for (const TRow &row : rows) {
        results.Append();
        results.SetValue("ID", "{" + row.name + "}");
        results.SetValue("UNIQUE_NUMBER", "u-" + row.name);
        results.SetValue("NAME", row.name);
        // The two blanks at the end are there on purpose: the double click test expects the
        // caption "Zeppelin  (2019)", so they have to be gone by the time ShowPicture gets it.
        results.SetValue("NAME_YEAR", row.name + "  (" + row.year + ")  ");
        results.SetValue("ISSUED_YEAR", row.year);
        results.SetValue("COU_NAME", row.country);
        // The number is stored as text and as an integer. As text "10" and "100" come before "9",
        // as integers the order is 9, 10, 100, which is what headerClicksSortAndMarkTheKeys
        // checks.
        if (!row.michel.isEmpty()) {
            results.SetValue("MICHEL_NUMBER", row.michel);
            results.SetValue("MICHEL_NUMBER_K", row.michel.toInt());
        }
        results.SetValue("IMAGE_EXISTS", row.image);
        if (row.image)
            results.SetValue("IMAGE", bytes);
        results.SetValue("IMAGE_ADD_EXISTS", row.image);
        // The suffix makes the additional picture's bytes differ from the main ones, so a test can
        // tell which of the two fields was opened.
        if (row.image)
            results.SetValue("IMAGE_ADD", bytes + "add");
        results.SetValue("IN_COLLECTION", -1);
        results.SetValue("CHECKED", false);
        results.Post();
    }
}

// Reads a key of the ImportDataFromWeb section with Python's configparser, so the file is judged
// by another parser than the program's own. With optionxform=str the key has to match in case too.
// If Python cannot run, or the section or key is missing, the result is an empty string and the
// caller's comparison fails.
QString sectionValue(const QString &file, const QString &key)
{
    QProcess python;
    python.start("python3", {"-c", "import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
                                   "c.read(sys.argv[1]); print(c['ImportDataFromWeb'][sys.argv[2]])",
                             file, key});
    // Standard output is complete only once the process has ended, so the wait has to come before
    // the read.
    python.waitForFinished();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Returns one field by row position, from 0 to RecordCount() - 1. Comparing the list therefore
// checks the sort order and the filter as well as the values.
QStringList column(const TMemTable &results, const char *field)
{
    QStringList values;
    for (int row = 0; row < results.RecordCount(); ++row)
        values << results.ValueAt(row, results.FieldIndex(field)).toString();
    return values;
}

// Clicks the middle of a header section, away from the edges where a drag resizes it. A section at
// 200 that is 100 wide is clicked at x = 250. The table needs at least one row, since the scroll
// goes by the index of row 0.
void clickHeader(QTableView *table, int column, Qt::KeyboardModifiers keys = {})
{
    QHeaderView *header = table->horizontalHeader();
    // Scroll first: the section's viewport position depends on the scroll offset, and a column
    // outside the view would give a point the click cannot reach.
    table->scrollTo(table->model()->index(0, column));
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, keys, QPoint(x, header->height() / 2));
}

// What a real double click sends.
void doubleClick(QWidget *viewport, const QPoint &at)
{
    // The first click arrives as an ordinary single click, so whatever reacts to one click at this
    // point reacts here too. The release at the end leaves no button held down for the next event.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// The screen's part under a window, taken by ImageMagick from the X server.
bool screenshot(QWidget *window, const QString &file)
{
    // Keeps the event loop running so that the window is painted before the X server's screen is
    // read.
    QTest::qWait(300);
    const QRect frame = window->frameGeometry();
    // The crop is written as width x height + x + y, for example 1100x640+0+0. QProcess::execute
    // gives a negative value when the program cannot start or crashes, so those cases return false
    // as well as a non-zero exit code. What lies over the window on the screen is captured with
    // it.
    return QProcess::execute("import", {"-window", "root", "-crop",
                                        QStringLiteral("%1x%2+%3+%4").arg(frame.width()).arg(frame.height())
                                            .arg(frame.x()).arg(frame.y()),
                                        file}) == 0;
}

// Draws a stamp for the screenshots: white text on a coloured field inside a white border. The 6
// pixel inset on each side leaves 108 by 84 of the 120 by 96 image for the colour.
QByteArray stampPicture(const QColor &colour, const QString &text)
{
    QImage image(120, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(image.rect().adjusted(6, 6, -6, -6), colour);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    // Ends the painting before the image is encoded, as the painter would otherwise stay active on
    // it until the function returns.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
}

// Drives the results form with mouse events over an in-memory table. A test fills results() first,
// then calls open(), clicks, and checks the table, the widgets or the section of the settings file
// that btnCancel writes. Calling open() again shows the same form object, which is how saved views
// and layouts are checked.
class TestResultsViews : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelTemp> FTemp;
    // Built on *FTemp, so it has to be destroyed before it. Members go in reverse order of
    // declaration, which is why it stands after FTemp.
    std::unique_ptr<TfrmVorelImportDataFromWeb> FForm;

    // The data module's own table, not a copy: rows added here are the ones the form shows, and
    // ticks made in the form can be read back here. Valid only between init() and cleanup().
    TMemTable &results() { return FTemp->cdsImportStampData; }

    // Builds the form on the first call of a test and only shows it again later. Pointers to its
    // table, cards or delegate taken before btnCancel therefore still hold after a second open().
    TfrmVorelImportDataFromWeb &open()
    {
        if (!FForm)
            FForm = std::make_unique<TfrmVorelImportDataFromWeb>(*FTemp, Settings);
        FForm->show();
        // QVERIFY returns without a value when it fails, which does not compile in a function that
        // returns a reference. The lambda gives it a void function to leave; after a failure
        // open() still returns the form.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(FForm.get())); }();
        return *FForm;
    }

private slots:
    // Runs before each test function. Settings is global and outlives a test, so the paths are set
    // anew to a fresh folder before a form is built; otherwise a view or column width saved by one
    // test would show up in the next.
    void init()
    {
        // The negative lookahead lets through only messages that begin with "This plugin does not
        // support". Another warning fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
        FTemp = std::make_unique<TDMVorelTemp>();
        const QString folder = TestPaths::freshFolder("user");
        Settings.IniGeneralUserSettings = folder + "/General.ini";
        Settings.IniGridUserSettings = folder + "/GridCustom_2026.ini";
        Settings.IniGridUserSettingsDefault = folder + "/GridDefault_2026.ini";
        // headerClicksSortAndMarkTheKeys relies on this: it expects a click on MICHEL_NUMBER to
        // sort by MICHEL_NUMBER_K.
        Settings.SortCatalogNoAsInteger = true;
    }

    // QtTest calls this after a failed test too. The form goes first, since it works on the data
    // module.
    void cleanup()
    {
        FForm.reset();
        FTemp.reset();
    }

    // Each of three views keeps its own picture size. The test gives them different sizes, closes
    // the form, reads the section and reopens the form.
    void viewAndSizesComeBackFromTheSection()
    {
        addRows(results(), {{"Zeppelin", "2019", "Atlantis", "5"}});
        TfrmVorelImportDataFromWeb &form = open();
        QTest::mouseClick(form.btnGridViewCardPicture, Qt::LeftButton);
        QCOMPARE(form.dbgList->currentWidget(), form.dbgList->tvListCardPicture);
        QVERIFY(form.btnGridPictureSmall->isChecked());
        // "Small" is already checked here, yet the loaded cards are taller than those a click on
        // "Small" gives: 10 picture lines against 8. The height is kept to show that the click
        // changes something.
        const int loadedHeight = form.dbgList->tvListCardPicture->visualRect(form.dbgList->tvListCardPicture->model()->index(0, results().FieldIndex("NAME"))).height();

        // "Small" gives 8 picture lines, which presses no size button afterwards.
        QTest::mouseClick(form.btnGridPictureSmall, Qt::LeftButton);
        QVERIFY(form.btnGridPictureSmall->isChecked());
        auto *cards = static_cast<VAPIResultsCardDelegate *>(form.dbgList->tvListCardPicture->itemDelegate());
        QCOMPARE(cards->PictureLines(), 8);
        // Retried because the view may lay out its cards again only when the event loop runs.
        QTRY_VERIFY(form.dbgList->tvListCardPicture->visualRect(form.dbgList->tvListCardPicture->model()->index(0, results().FieldIndex("NAME"))).height() < loadedHeight);
        QTest::mouseClick(form.btnGridViewCardDetailPicture, Qt::LeftButton);
        QTest::mouseClick(form.btnGridPictureMedium, Qt::LeftButton);
        QTest::mouseClick(form.btnGridViewDetailPicture, Qt::LeftButton);
        QTest::mouseClick(form.btnGridPictureLarge, Qt::LeftButton);
        QCOMPARE(form.dbgList->tvListDetailsPicture->verticalHeader()->defaultSectionSize(), 130);
        QTest::mouseClick(form.btnGridViewCardPicture, Qt::LeftButton);
        // The pressed button follows from the number of lines in the view shown. 8 lines match
        // none of them, although the size saved for this view is still 0.
        QVERIFY(!form.btnGridPictureSmall->isChecked() && !form.btnGridPictureMedium->isChecked()
                && !form.btnGridPictureLarge->isChecked());
        // btnCancel closes the form and writes its section, so the file is read only after this
        // click.
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
        const QString ini = Settings.IniGeneralUserSettings;
        // View 2 is the picture cards. The sizes count from small, 0, to large, 2: the table was
        // set to large, the detail cards to medium and the picture cards to small, hence 2, 1, 0.
        QCOMPARE((QStringList{sectionValue(ini, "VIEW"), sectionValue(ini, "PICTURE1_SIZE"),
                              sectionValue(ini, "PICTURE2_SIZE"), sectionValue(ini, "PICTURE3_SIZE")}),
                 (QStringList{"2", "2", "1", "0"}));

        // Reopened with size 0 the picture cards have 10 lines, "Small" pressed.
        open();
        QCOMPARE(form.dbgList->currentWidget(), form.dbgList->tvListCardPicture);
        QVERIFY(form.btnGridViewCardPicture->isChecked() && !form.btnGridViewDetailPicture->isChecked());
        QCOMPARE(cards->PictureLines(), 10);
        QVERIFY(form.btnGridPictureSmall->isChecked());
        QTest::mouseClick(form.btnGridViewDetailPicture, Qt::LeftButton);
        QVERIFY(form.btnGridPictureLarge->isChecked());
    }

    // A saved layout brings back the column widths, but whether the additional picture is shown
    // depends on FShowAdditionalImages. The column was visible when the layout was saved and still
    // has to be hidden after reopening.
    void savedLayoutKeepsTheAdditionalPictureHiddenWhenNotFetched()
    {
        addRows(results(), {{"Zeppelin", "2019", "Atlantis", "5"}});
        TfrmVorelImportDataFromWeb &form = open();
        QTableView *table = form.dbgList->tvListDetailsPicture;
        const int additional = results().FieldIndex("IMAGE_ADD");
        const int name = results().FieldIndex("NAME");
        QVERIFY(!table->isColumnHidden(additional));
        // Visual positions are compared because a column's logical number is its field index,
        // which says nothing about where the header places it.
        QCOMPARE(table->horizontalHeader()->visualIndex(additional),
                 table->horizontalHeader()->visualIndex(results().FieldIndex("IMAGE")) + 1);
        // A width that differs from the built 220, so that the two checks below tell a restored
        // layout from the default one.
        table->setColumnWidth(name, 333);
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);

        // Set while the form is closed, so that the next open() has to apply it together with the
        // saved layout.
        form.FShowAdditionalImages = false;
        open();
        QCOMPARE(table->columnWidth(name), 333);
        QVERIFY(table->isColumnHidden(additional));
        // "Restore Defaults" brings back the form as built.
        form.acnGridRestoreDefaults->trigger();
        QCOMPARE(table->columnWidth(name), 220);
    }

    void headerClicksSortAndMarkTheKeys()
    {
        addRows(results(), {{"A", "2019", "Chad", "10"}, {"B", "2018", "Benin", "9"}, {"C", "2019", "Aruba", "100"}});
        TfrmVorelImportDataFromWeb &form = open();
        QTableView *table = form.dbgList->tvListDetailsPicture;
        const int year = results().FieldIndex("ISSUED_YEAR");
        const int country = results().FieldIndex("COU_NAME");
        const int michel = results().FieldIndex("MICHEL_NUMBER");

        // The form starts sorted by year, newest first. Shift adds the country as a second,
        // ascending key: Aruba (C) and Chad (A) of 2019, then Benin (B) of 2018, which gives C, A,
        // B.
        clickHeader(table, country, Qt::ShiftModifier);
        QCOMPARE(column(results(), "NAME"), (QStringList{"C", "A", "B"}));
        const QHash<int, SortMarkHeader::Mark> marks = form.dbgList->Header->Marks();
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks.value(year).order, Qt::DescendingOrder);
        QCOMPARE(marks.value(country).order, Qt::AscendingOrder);
        QCOMPARE(marks.value(country).place, 2);
        // Cells of a sorted column get a grey background. The check further down wants no
        // background at all once the country is no longer a key.
        QCOMPARE(table->model()->index(0, country).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(242, 242, 242));

        // Catalogue numbers sort by their integer twin; a second click turns it.
        clickHeader(table, michel);
        QCOMPARE(column(results(), "MICHEL_NUMBER"), (QStringList{"9", "10", "100"}));
        QCOMPARE(form.dbgList->Header->Marks().keys(), QList<int>{michel});
        QVERIFY(!table->model()->index(0, country).data(Qt::BackgroundRole).isValid());
        // Without Shift the first click replaced both earlier keys with this one. The second click
        // on the same column keeps the key and only turns its direction.
        clickHeader(table, michel);
        QCOMPARE(column(results(), "MICHEL_NUMBER"), (QStringList{"100", "10", "9"}));
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
        // The section holds the field really sorted by, the integer twin, while the mark sits on
        // the column that was clicked.
        QCOMPARE(sectionValue(Settings.IniGeneralUserSettings, "IMPORT_DATASET_SORT_DESC_FIELDS"), "MICHEL_NUMBER_K");
    }

    // Half of the 130 rows have a picture, so the counts tell a run over the filtered rows (65)
    // from one over the whole table (130).
    void tickHeaderAndTickRuns()
    {
        QList<TRow> rows;
        // The number is padded to three digits, R000 to R129, so that names sort as text in the
        // same order as by number. Even rows get a picture, odd ones do not.
        for (int row = 0; row < 130; ++row)
            rows << TRow{QStringLiteral("R%1").arg(row, 3, 10, QLatin1Char('0')), "2000", "Chad", {}, row % 2 == 0};
        addRows(results(), rows);
        TfrmVorelImportDataFromWeb &form = open();
        QTableView *table = form.dbgList->tvListDetailsPicture;
        const int checked = results().FieldIndex("CHECKED");

        QTest::mouseClick(form.btnShowOnlyWithImages, Qt::LeftButton);
        QTest::mouseClick(form.btnCheckAll, Qt::LeftButton);
        QCOMPARE(form.labStatus->text(), "65 Records  /  65 selected records");
        // By the time the click returns, the run is over: the bar is hidden and the form enabled
        // again. The bar's maximum still shows how many rows the run covered.
        QVERIFY(form.ProgressBar->isHidden());
        QCOMPARE(form.ProgressBar->maximum(), 65);
        QVERIFY(form.isEnabled());
        // Ticking ticked rows again counts nothing twice.
        table->selectAll();
        QTest::mouseClick(form.btnCheckSelected, Qt::LeftButton);
        QCOMPARE(FTemp->FCheckedCount, 65);
        // A second press of the button takes the picture filter off again; the 65 ticks stay.
        QTest::mouseClick(form.btnShowOnlyWithImages, Qt::LeftButton);
        QCOMPARE(results().RecordCount(), 130);

        // The tick header ticks everything, then unticks everything.
        QCOMPARE(table->model()->headerData(checked, Qt::Horizontal, Qt::DecorationRole).typeId(), QMetaType::QPixmap);
        // With 65 of 130 rows ticked, the header ticks the rest and does not clear them. Only the
        // next click, with all rows ticked, unticks.
        clickHeader(table, checked);
        QTRY_COMPARE(FTemp->FCheckedCount, 130);
        QCOMPARE(form.ProgressBar->maximum(), 130);
        clickHeader(table, checked);
        QTRY_COMPARE(FTemp->FCheckedCount, 0);
        // With no ticks left, the part about selected records disappears from the status text.
        QCOMPARE(form.labStatus->text(), "130 Records");
    }

    void cardsTickAndPicturesOpenOnDoubleClick()
    {
        addRows(results(), {{"Zeppelin", "2019", "Atlantis", "5"}, {"Plain", "2018", "Benin", "6", false}});
        TfrmVorelImportDataFromWeb &form = open();
        QList<QStringList> shown;
        QByteArray shownBytes;
        // Takes the place of the form's picture display and records what a double click asks for,
        // with the last picture's bytes kept apart for comparison.
        form.ShowPicture = [&](const QVariant &bytes, const QString &caption, const QString &number, bool additional) {
            shown << QStringList{caption, number, additional ? "additional" : "main"};
            shownBytes = bytes.toByteArray();
        };
        QTableView *table = form.dbgList->tvListDetailsPicture;
        const QModelIndex extra = table->model()->index(0, results().FieldIndex("IMAGE_ADD"));
        table->scrollTo(extra);
        doubleClick(table->viewport(), table->visualRect(extra).center());
        QCOMPARE(shownBytes, picture() + "add");
        // Row 1 is "Plain" because 2018 sorts below 2019. It has no picture, and a double click on
        // its name still asks for the main one, as the second entry of the expected list shows.
        const QModelIndex name = table->model()->index(1, results().FieldIndex("NAME"));
        table->scrollTo(name);
        doubleClick(table->viewport(), table->visualRect(name).center());

        QTest::mouseClick(form.btnGridViewCardDetailPicture, Qt::LeftButton);
        QListView *cards = form.dbgList->tvListCardDetails;
        const QModelIndex first = cards->model()->index(0, cards->modelColumn());
        // TickRect works out the box from a style option, so the option needs the card's own
        // rectangle in the viewport. Without it the point clicked would not lie on this card.
        QStyleOptionViewItem option;
        option.initFrom(cards);
        option.rect = cards->visualRect(first);
        const QRect tick = static_cast<VAPIResultsCardDelegate *>(cards->itemDelegate())->TickRect(option);
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, tick.center());
        QVERIFY(results().ValueAt(0, results().FieldIndex("CHECKED")).toBool());
        QCOMPARE(form.labStatus->text(), "2 Records  /  1 selected records");
        doubleClick(cards->viewport(), option.rect.center());

        // One entry for each double click, in order. Only the IMAGE_ADD column asks for the
        // additional picture; a name cell and a card ask for the main one.
        QCOMPARE(shown, (QList<QStringList>{{"Zeppelin  (2019)", "u-Zeppelin", "additional"},
                                            {"Plain  (2018)", "u-Plain", "main"},
                                            {"Zeppelin  (2019)", "u-Zeppelin", "main"}}));
    }

    // The pictures in the README (VORELIA_SCREENSHOT_DIR, under Xvfb).
    void screenshots()
    {
        // An unset variable and an empty one both read as an empty string, and both skip the test.
        const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        if (shots.isEmpty())
            QSKIP("VORELIA_SCREENSHOT_DIR is not set");
        const QList<std::tuple<QString, QString, QString, QColor>> stamps{
            {"Graf Zeppelin", "1931", "Germany", QColor(0x8a, 0x2b, 0x2b)},
            {"Bald Eagle", "1987", "United States", QColor(0x2b, 0x4a, 0x8a)},
            {"Lighthouse of Hook Head", "2004", "Ireland", QColor(0x2b, 0x7a, 0x4a)},
            {"Alpine Ibex", "1995", "Switzerland", QColor(0x6a, 0x5a, 0x2b)},
            {"Tall Ship Christian Radich", "2012", "Norway", QColor(0x2b, 0x6a, 0x7a)},
            {"Edelweiss", "1975", "Austria", QColor(0x7a, 0x2b, 0x6a)}};
        int number = 0;
        for (const auto &[name, year, country, colour] : stamps) {
            TMemTable &rows = results();
            rows.Append();
            // number is raised here, before the other fields use it, so the rows count from 1 to
            // 6: unique numbers 500001 to 500006, face values 0.40 to 2.40.
            rows.SetValue("ID", QStringLiteral("{shot-%1}").arg(++number));
            rows.SetValue("UNIQUE_NUMBER", QString::number(500000 + number));
            rows.SetValue("NAME", name);
            rows.SetValue("NAME_YEAR", name + "  (" + year + ")");
            rows.SetValue("ISSUED_YEAR", year);
            rows.SetValue("COU_NAME", country);
            rows.SetValue("SERIES", "Definitives");
            rows.SetValue("FACE_VALUE", QString::number(number * 0.4, 'f', 2));
            rows.SetValue("CATALOG_CODES", QStringLiteral("Mi:%1, Sn:%2").arg(100 + number).arg(80 + number));
            rows.SetValue("MICHEL_NUMBER", QString::number(100 + number));
            rows.SetValue("COLOR", "Multicolor");
            rows.SetValue("FORMAT", "Stamp");
            rows.SetValue("PERFORATION", "13½");
            rows.SetValue("PRINT_RUN", 1000000 * number);
            rows.SetValue("IMAGE_EXISTS", true);
            rows.SetValue("IMAGE", stampPicture(colour, year));
            rows.SetValue("IMAGE_ADD_EXISTS", false);
            // Mixes the states shown in the picture: stamps 3 and 6 are in the collection, stamps
            // 1, 3 and 5 are ticked.
            rows.SetValue("IN_COLLECTION", number % 3 == 0 ? 1 : -1);
            rows.SetValue("CHECKED", number % 2 == 1);
            rows.Post();
        }
        TfrmVorelImportDataFromWeb &form = open();
        // Puts the window at the screen's corner, so that the part to be cropped starts on the
        // screen.
        form.move(0, 0);
        form.resize(1100, 640);
        QTest::mouseClick(form.btnGridViewCardDetailPicture, Qt::LeftButton);
        QVERIFY(screenshot(&form, shots + "/online-cards-details.png"));
        QTest::mouseClick(form.btnGridViewCardPicture, Qt::LeftButton);
        QTest::mouseClick(form.btnGridPictureMedium, Qt::LeftButton);
        QVERIFY(screenshot(&form, shots + "/online-cards-pictures.png"));
        QTest::mouseClick(form.btnGridViewDetailPicture, Qt::LeftButton);
        // Takes the form off the screen. The next window opens at the same corner, and the
        // screenshot is cut from the whole screen, not from one window.
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);

        TMemTable countries("cdsVAPICountry");
        // The fields have to be defined before CreateDataSet() builds the table from them.
        countries.AddFieldDef("ID", QMetaType::QString, 20);
        countries.AddFieldDef("NAME_COUNT", QMetaType::QString, 250);
        countries.CreateDataSet();
        for (const char *name : {"Algeria (2 315)", "Austria (9 841)", "Germany (23 507)", "Ghana (4 122)",
                                 "Guernsey (1 906)", "Niger (2 731)", "Nigeria (1 588)", "Norway (3 402)"}) {
            countries.Append();
            countries.SetValue("NAME_COUNT", name);
            countries.Post();
        }
        TfrmVorelImportDataFromWebSelectCountry pick(countries);
        pick.move(0, 0);
        pick.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pick));
        // "ger" occurs in Algeria, Germany, Niger and Nigeria, but only Germany begins with it.
        // Return then applies the text.
        QTest::keyClicks(pick.dbeFilterString, "ger");
        QTest::keyClick(pick.dbeFilterString, Qt::Key_Return);
        QVERIFY(screenshot(&pick, shots + "/online-select-country.png"));
    }
};

// Creates the QApplication that widgets need. The .moc include below belongs to it: a Q_OBJECT
// class declared in a .cpp file gets its meta object code that way.
QTEST_MAIN(TestResultsViews)
#include "tst_resultsviews.moc"
