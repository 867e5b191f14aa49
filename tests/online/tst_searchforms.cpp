// The catalogue search's forms under the offscreen platform, driven by input events.
#include "database/DataModuleVorelTemp.h"
#include "framework/TarnSettings.h"
#include "online/ui/FormVorelImportDataFromWeb.h"
#include "online/ui/FormVorelImportDataFromWebImportFields.h"
#include "online/ui/FormVorelImportDataFromWebParams.h"
#include "online/ui/FormVorelMapCatalogCodes.h"
#include "online/ui/VAPIResultsViews.h"
#include "collection/ui/SortMarkHeader.h"
#include "support/DrawnTickBox.h"
#include "support/FakeWebApi.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Fills only the fields these tests look at; the others, such as the country, stay unset. checked
// sets the tick in the data directly, without the form's own tick code.
void addRow(TMemTable &results, const QString &name, const QString &year, bool image, bool checked)
{
    results.Append();
    results.SetValue("ID", "{" + name + "}");
    results.SetValue("NAME", name);
    results.SetValue("ISSUED_YEAR", year);
    results.SetValue("IMAGE_EXISTS", image);
    results.SetValue("IN_COLLECTION", -1);
    results.SetValue("CHECKED", checked);
    results.Post();
}

// Lets a separate Python process parse the file, so it has to be called after the form has written
// it. A missing key makes Python stop with an error, and the result is then empty.
QString iniValue(const QString &file, const QString &key)
{
    QProcess python;
    python.start("python3", {"-c", "import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
                                   "c.read(sys.argv[1]); print(c['ImportDataFromWeb'][sys.argv[2]])",
                             file, key});
    python.waitForFinished();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Puts two lists into one reply by position: countries and keywords for a first load, keywords and
// years after a change.
QJsonObject lists(const QJsonArray &first, const QJsonArray &second)
{
    return {{"count_lists", QJsonArray{first, second}}};
}

}

// Covers the dialogs of the catalogue search by typing and clicking. The forms are locals of the
// test functions, so they are gone before cleanup() drops the data module that most of them work
// on. Rows have to be added before the results form is built on the table.
class TestSearchForms : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelTemp> FTemp;

private slots:
    void init()
    {
        // Fails the test on a warning, except for messages that begin with "This plugin does not
        // support".
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
        FTemp = std::make_unique<TDMVorelTemp>();
        Settings.IniGeneralUserSettings = TestPaths::freshFolder("user") + "/General.ini";
        Settings.ApplicationLanguage = 1;
    }

    void cleanup() { FTemp.reset(); }

    // Nothing is clicked before the checks, so they show the state with no saved section: newest
    // year first, the detail table as view and small pictures.
    void resultsOpenSortedByYearAndWriteTheirSection()
    {
        TMemTable &results = FTemp->cdsImportStampData;
        addRow(results, "Old", "1990", true, false);
        addRow(results, "New", "2020", true, false);
        addRow(results, "Middle", "2005", false, false);
        TfrmVorelImportDataFromWeb form(*FTemp, Settings);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableView *table = form.dbgList->tvListDetailsPicture;
        // "New" was added second. It stands in row 0 only because the form sorts 2020 before 2005
        // and 1990.
        QCOMPARE(table->model()->index(0, results.FieldIndex("NAME")).data().toString(), "New");
        QCOMPARE(form.dbgList->Header->Marks().keys(), QList<int>{results.FieldIndex("ISSUED_YEAR")});
        QCOMPARE(form.dbgList->Header->Marks().value(results.FieldIndex("ISSUED_YEAR")).order, Qt::DescendingOrder);
        QVERIFY(form.btnGridViewDetailPicture->isChecked());
        QVERIFY(form.btnGridPictureSmall->isChecked());
        QCOMPARE(form.labStatus->text(), "3 Records");
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
        // A descending key is written twice, once in the list of sort fields and once in the list
        // of descending ones.
        QCOMPARE(iniValue(Settings.IniGeneralUserSettings, "IMPORT_DATASET_SORT_FIELDS"), "ISSUED_YEAR");
        QCOMPARE(iniValue(Settings.IniGeneralUserSettings, "IMPORT_DATASET_SORT_DESC_FIELDS"), "ISSUED_YEAR");
        QCOMPARE(iniValue(Settings.IniGeneralUserSettings, "VIEW"), "0");
    }

    void columnCustomizeShowsAndHidesTableColumns()
    {
        TMemTable &results = FTemp->cdsImportStampData;
        addRow(results, "Ship", "2019", false, false);
        TfrmVorelImportDataFromWeb form(*FTemp, Settings);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableView *table = form.dbgList->tvListDetailsPicture;
        // The table's columns are numbered like the dataset's fields, so a field index serves as
        // the column number.
        const int country = results.FieldIndex("COU_NAME");
        QVERIFY(!table->isColumnHidden(country));
        QTest::mouseClick(form.btnGridViewColumnCustomization, Qt::LeftButton);
        auto *list = form.findChild<QListWidget *>("ColumnCustomization");
        // The null check comes first, so a list that was not found fails the test instead of
        // crashing it.
        QVERIFY(list && list->isVisible());
        const QList<QListWidgetItem *> found = list->findItems("Country", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The list offers captions. UNIQUE_NUMBER must not turn up there under its raw field name.
        QVERIFY(list->findItems("UNIQUE_NUMBER", Qt::MatchExactly).isEmpty());
        // Space acts on the current item, so the item has to be made current first. The table
        // follows at once, with no OK to press.
        list->setCurrentItem(found.first());
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(table->isColumnHidden(country));
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!table->isColumnHidden(country));
        // The same button closes the list again.
        QTest::mouseClick(form.btnGridViewColumnCustomization, Qt::LeftButton);
        QVERIFY(!list->isVisible());
        // The picture cards have no columns to customize.
        QTest::mouseClick(form.btnGridViewCardPicture, Qt::LeftButton);
        QVERIFY(!form.btnGridViewColumnCustomization->isEnabled());
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    }

    // Checks the preview line by its pixels: the row with a description has to show something in
    // the strip under its name, the row without one has to show nothing.
    void descriptionRunsUnderTheRowAsAPreviewLine()
    {
        TMemTable &results = FTemp->cdsImportStampData;
        addRow(results, "Ship", "2020", false, false);
        addRow(results, "Plane", "2019", false, false);
        // After the two appends the current record is "Plane". Edit() changes the current record,
        // so "Ship" has to be found first.
        QVERIFY(results.Locate("NAME", {"Ship"}));
        results.Edit();
        results.SetValue("DESCRIPTION", QString("Sailing ship of the line with three masts, ").repeated(4));
        results.Post();
        TfrmVorelImportDataFromWeb form(*FTemp, Settings);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableView *table = form.dbgList->tvListDetailsPicture;
        const int name = results.FieldIndex("NAME");
        QCOMPARE(table->model()->index(0, name).data().toString(), "Ship");
        // Selection colours would end up in the grabbed picture and disturb the search for text,
        // so the selection is removed first.
        table->clearSelection();
        const QImage shot = table->viewport()->grab().toImage();
        // The strip is one text line plus 4 pixels. With a font height of 16 the band is 20, and
        // the searched part runs from 18 to 2 pixels above the cell's bottom.
        const int band = table->fontMetrics().height() + 4;
        // Marks in the name cell's foot: the description's text, nothing without one.
        const auto marked = [&](int row) {
            const QRect cell = table->visualRect(table->model()->index(row, name));
            // One pixel is left out at the left and right and two at the bottom, which keeps the
            // grid lines from counting as text.
            const QRect foot(cell.left() + 1, cell.bottom() - band + 2, cell.width() - 2, band - 3);
            // The strip's top left pixel gives the background colour; a pixel that differs counts
            // as a mark. Positions are scaled because the grabbed image is in device pixels, while
            // visualRect gives logical ones.
            const QRgb ground = shot.pixel(foot.topLeft() * shot.devicePixelRatio());
            for (int y = foot.top(); y <= foot.bottom(); ++y)
                for (int x = foot.left(); x <= foot.right(); ++x)
                    if (shot.pixel(QPoint(x, y) * shot.devicePixelRatio()) != ground)
                        return true;
            return false;
        };
        QVERIFY(marked(0));
        QVERIFY(!marked(1));
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    }

    // The two filters differ when rows are handed over. The picture filter counts: "Ship" is
    // ticked but has no picture and stays out. The quick search does not: "Zeppelin" is handed
    // over although the search hides it.
    void saveAndCloseHandsOverTheTickedRows()
    {
        TMemTable &results = FTemp->cdsImportStampData;
        addRow(results, "Zeppelin", "2019", true, false);
        addRow(results, "Ship", "2019", false, true);
        addRow(results, "Plane", "2018", true, false);
        TfrmVorelImportDataFromWeb form(*FTemp, Settings);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Nothing ticked among the rows with pictures: nothing to hand over.
        QTest::mouseClick(form.btnShowOnlyWithImages, Qt::LeftButton);
        QCOMPARE(results.RecordCount(), 2);
        // Has to exist before the click, so that the message is recorded and can be compared.
        RecordingPrompt prompt;
        QTest::mouseClick(form.btnSaveClose, Qt::LeftButton);
        QCOMPARE(prompt.shown, QStringList{"information: No Records Selected."});
        // A refused hand-over leaves the form open with its filter unchanged.
        QVERIFY(form.isVisible());
        QCOMPARE(results.RecordCount(), 2);

        // Tick "Zeppelin" by its check box, then hide it by the quick search.
        QTableView *table = form.dbgList->tvListDetailsPicture;
        // Row 0 is "Zeppelin", as 2019 sorts above "Plane" of 2018. The row numbers hold only
        // while the filter and the sort stay the same.
        const QModelIndex tick = table->model()->index(0, results.FieldIndex("CHECKED"));
        QCOMPARE(table->model()->index(0, results.FieldIndex("NAME")).data().toString(), "Zeppelin");
        // The tick box's place is worked out from the visible cell, so the cell has to be scrolled
        // into view first.
        table->scrollTo(tick);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, DrawnTickBox(table, tick));
        // Value() reads the current record, so the cursor is put on "Zeppelin" before its tick is
        // checked.
        QVERIFY(results.Locate("NAME", {"Zeppelin"}));
        QVERIFY(results.Value("CHECKED").toBool());
        QTest::keyClicks(form.dbeFilterString, "plane");
        QTest::keyClick(form.dbeFilterString, Qt::Key_Return);
        // Only "Plane" matches the search, so the ticked row is hidden when the form is saved.
        QCOMPARE(results.RecordCount(), 1);
        QTest::mouseClick(form.btnSaveClose, Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // One row is handed over, and afterwards the table's first record is that row, not the one
        // the search had left visible.
        QCOMPARE(form.FInsertedRecordCount, 1);
        results.First();
        QCOMPARE(results.Value("NAME").toString(), "Zeppelin");
    }

    // A filter button rebuilds the filter with the quick-search box as it stands,
    // whether or not its text was searched for.
    void filterButtonsTakeTheBoxTextAsItStands()
    {
        TMemTable &results = FTemp->cdsImportStampData;
        addRow(results, "Zeppelin", "2019", true, false);
        addRow(results, "Ship", "2019", false, false);
        addRow(results, "Plane", "2018", true, false);
        TfrmVorelImportDataFromWeb form(*FTemp, Settings);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // No Return is pressed, so the text has not been searched for yet. One row remains after
        // the button: "Zeppelin" has a picture too and drops out only because of the box text.
        QTest::keyClicks(form.dbeFilterString, "plane");
        QTest::mouseClick(form.btnShowOnlyWithImages, Qt::LeftButton);
        QCOMPARE(results.RecordCount(), 1);
        QVERIFY(form.labFilterCaption->isVisible());
        QTest::keyClick(form.dbeFilterString, Qt::Key_Return);
        QCOMPARE(results.RecordCount(), 1);

        // Emptied by hand after the search, the box no longer narrows the list.
        QTest::keyClick(form.dbeFilterString, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form.dbeFilterString, Qt::Key_Backspace);
        // This press takes the picture filter off. All 3 rows come back only if the filter is
        // built from the empty box; with the last searched text there would be 1.
        QTest::mouseClick(form.btnShowOnlyWithImages, Qt::LeftButton);
        QCOMPARE(results.RecordCount(), 3);
        QVERIFY(!form.labFilterCaption->isVisible());
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    }

    // The dialog lists the import fields, all of them ticked at first, and writes the ticks back
    // to the flags it was given when OK is pressed.
    void importFieldsOfferTwentyFiveFields()
    {
        TVAPIImportFlags flags;
        TfrmVorelImportDataFromWebImportFields dialog(FTemp->cdsImportStampFields, flags);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.dbgList->count(), 25);
        QList<QListWidgetItem *> scott = dialog.dbgList->findItems("Scott No.", Qt::MatchExactly);
        QCOMPARE(scott.size(), 1);
        QVERIFY(dialog.dbgList->findItems("Image", Qt::MatchExactly).isEmpty());
        for (int row = 0; row < dialog.dbgList->count(); ++row)
            QCOMPARE(dialog.dbgList->item(row)->checkState(), Qt::Checked);
        // The item's rectangle is given in viewport positions, so the scroll has to come before it
        // is read.
        dialog.dbgList->scrollToItem(scott.first());
        const QRect box = dialog.dbgList->visualItemRect(scott.first());
        // The check box sits at the item's left end. 10 pixels in hits the box, while the middle
        // of a wide row would only select it.
        QTest::mouseClick(dialog.dbgList->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        // Only the field that was unticked changes; its neighbour has to keep its tick.
        QVERIFY(!flags.FbScottNo);
        QVERIFY(flags.FbMichelNo);
    }

    // Works on a TSettings of its own, so the global settings are not touched.
    void catalogMappingStoresTheChoice()
    {
        TSettings settings;
        settings.CatalogMappingFieldCustom2 = 77; // outside the list: no source
        TfrmVorelMapCatalogCodes dialog(settings);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // 50 entries give the indexes 0 to 49. The 77 set above falls outside, is shown as entry 0
        // and is stored as 0 on OK.
        QCOMPARE(dialog.cbSourceField[0]->count(), 50);
        QCOMPARE(dialog.cbSourceField[3]->currentIndex(), 0);
        // The typed text goes to the box's keyboard search, which picks the entry that begins with
        // it. "Edifil" is stored as 9.
        dialog.cbSourceField[0]->setFocus();
        QTest::keyClicks(dialog.cbSourceField[0], "Edifil");
        QCOMPARE(dialog.cbSourceField[0]->currentText(), "Edifil");
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        QCOMPARE(settings.CatalogMappingFieldCatalog, 9);
        QCOMPARE(settings.CatalogMappingFieldCustom2, 0);
    }

    void parametersLoadBothTabsThenRefreshLookups()
    {
        FakeWebApi fake(TestPaths::freshFolder("fake"));
        QVERIFY(fake.start());
        Settings.WebServiceBaseUrl = fake.baseUrl();
        const QJsonArray countries{QJsonArray{"40", "Austria", "Austria (10001)", 10001},
                                   QJsonArray{"276", "Germany", "Germany (10000)", 10000}};
        const QJsonArray keywords{QJsonArray{"1", "Birds", "Birds (800)", 800}};
        const QJsonArray years{QJsonArray{"2019", "2019 (1520)", 1520}, QJsonArray{"0", "Unknown (25)", 25}};
        fake.setReply("/VAPI/VAPIStampSearchParamsCountList.php", lists(countries, keywords));
        fake.setReply("/VAPI/VAPIPhilatelicProductSearchParamsCountList.php", lists(countries, keywords));
        // Answers the request that choosing Austria makes. The two replies above are for the bare
        // paths and serve the first load of both tabs.
        fake.setReply("/VAPI/VAPIStampSearchParamsCountList.php?&p1=40&p2&p4=en", lists(keywords, years));
        // Notes how many requests had been made whenever the lookup refresh runs. The single entry
        // "2" shows that it ran once, and only after both tabs had asked.
        QStringList order;
        TfrmVorelImportDataFromWebParams dialog(*FTemp, Settings, [&] { order << QString::number(fake.requests().size()); });
        dialog.show();
        // Loading may go on after show() returns, so the result is waited for.
        QTRY_COMPARE(order, QStringList{"2"});
        const QList<FakeRequest> asked = fake.requests();
        QCOMPARE(asked.at(0).target, "/VAPI/VAPIStampSearchParamsCountList.php?&p1&p2&p3=1&p4=en");
        QCOMPARE(asked.at(1).target, "/VAPI/VAPIPhilatelicProductSearchParamsCountList.php?&p1&p2&p3=1&p4=en");
        // Only the entry without a year is there before a country is chosen. With two years loaded
        // the count becomes 3.
        QCOMPARE(dialog.Tab[0].IssuedYear->count(), 1);

        // 10001 records without a year open "Select Years".
        int yearDialogs = 0;
        int offeredAll = 0;
        int offeredYears = 0;
        // Replaces the year dialog, which would wait for a user. records and ticked are its
        // results; returning true means the choice was accepted.
        dialog.ChooseYears = [&](TMemTable &yearList, int all, int &records, QStringList &ticked) -> bool {
            ++yearDialogs;
            offeredAll = all;
            offeredYears = yearList.RecordCount();
            records = 1545;
            ticked = QStringList{"Unknown (25)", "2019 (1520)"};
            return true;
        };
        QComboBox *country = dialog.Tab[0].Country;
        country->setFocus();
        QTest::keyClicks(country, "Austria");
        QCOMPARE(country->currentText(), "Austria (10001)");
        // Emits the signal that Qt sends for a user's pick. The years are checked right after it
        // without waiting, so the handler has to load them before it returns.
        dialog.Tab[0].Country->activated(country->currentIndex());
        QCOMPARE(dialog.Tab[0].IssuedYear->count(), 3);
        QTest::mouseClick(dialog.btnSearch, Qt::LeftButton);
        QCOMPARE(yearDialogs, 1);
        // Austria's count of 10001 is just over the limit of 10000 and is passed on as the number
        // for all years.
        QCOMPARE(offeredAll, 10001);
        QCOMPARE(offeredYears, 2);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.FParCountry, "40");
        // The ticked texts become parameters in the order they were returned, joined by a comma:
        // "Unknown (25)" gives UnknownYear and "2019 (1520)" gives 2019.
        QCOMPARE(dialog.FParIssuedYears, "UnknownYear,2019");
        // The count is what the year choice returned, 25 + 1520 = 1545, not the 10001 of the
        // country.
        QCOMPARE(dialog.FStampCount, 1545);
        QCOMPARE(FTemp->FImportDataFromWebParamsCountry, "Austria (10001)");
    }

    // Another country changes the counts in the keyword texts; the chosen
    // keyword stays chosen.
    void keywordChoiceSurvivesNewCounts()
    {
        // Three stages: wait for the first lists, choose "Birds", then choose a country whose
        // reply has other counts in the keyword texts.
        FakeWebApi fake(TestPaths::freshFolder("fake"));
        QVERIFY(fake.start());
        Settings.WebServiceBaseUrl = fake.baseUrl();
        const QJsonArray countries{QJsonArray{"40", "Austria", "Austria (900)", 900},
                                   QJsonArray{"276", "Germany", "Germany (950)", 950}};
        const QJsonArray keywords{QJsonArray{"1", "Birds", "Birds (800)", 800}, QJsonArray{"2", "Cats", "Cats (90)", 90}};
        // Same ids as above, other texts. "Birds (800)" is not found in this list, so the choice
        // can be kept only by its id.
        const QJsonArray narrowed{QJsonArray{"1", "Birds", "Birds (120)", 120}, QJsonArray{"2", "Cats", "Cats (9)", 9}};
        const QJsonArray years{QJsonArray{"2019", "2019 (120)", 120}};
        // The full target answers the first load of the stamp tab. The later requests differ in
        // their query and get the bare path's reply, with the lower counts.
        fake.setReply("/VAPI/VAPIStampSearchParamsCountList.php?&p1&p2&p3=1&p4=en", lists(countries, keywords));
        fake.setReply("/VAPI/VAPIPhilatelicProductSearchParamsCountList.php", lists(countries, keywords));
        fake.setReply("/VAPI/VAPIStampSearchParamsCountList.php", lists(narrowed, years));
        TfrmVorelImportDataFromWebParams dialog(*FTemp, Settings, [] {});
        dialog.show();
        QComboBox *keyword = dialog.Tab[0].Keywords;
        // Two keywords and one entry besides them. Waiting for the count makes sure that the list
        // is loaded before the typing starts.
        QTRY_COMPARE(keyword->count(), 3);
        keyword->setFocus();
        QTest::keyClicks(keyword, "Birds");
        QCOMPARE(keyword->currentText(), "Birds (800)");
        keyword->activated(keyword->currentIndex());
        QComboBox *country = dialog.Tab[0].Country;
        country->setFocus();
        QTest::keyClicks(country, "Austria");
        country->activated(country->currentIndex());
        // The entry's data holds the id. It stays 1 while the text changes to the new count, so
        // both are checked.
        QCOMPARE(keyword->currentData().toString(), "1");
        QCOMPARE(keyword->currentText(), "Birds (120)");
    }
};

// The forms are widgets, so a full QApplication is created, unlike in a test that has no user
// interface.
QTEST_MAIN(TestSearchForms)
#include "tst_searchforms.moc"
