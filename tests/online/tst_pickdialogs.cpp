// The pick dialogs, clear buttons and credit link of the search parameters,
// against the fake web API under the offscreen platform.
#include "database/DataModuleVorelTemp.h"
#include "framework/TarnSettings.h"
#include "online/CatalogueHomePage.h"
#include "online/ui/FormVorelImportDataFromWebParams.h"
#include "online/ui/FormVorelImportDataFromWebSelectCountry.h"
#include "support/FakeWebApi.h"
#include "support/TestPaths.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Serves both as the key for the fake replies and as the prefix that stampQueries() cuts off, so
// the two must stay the same text.
const QString stampLists = QStringLiteral("/VAPI/VAPIStampSearchParamsCountList.php");

// The position in count_lists carries the meaning: the first load gets countries and then
// keywords, while a query with a country gets keywords and then years.
QJsonObject lists(const QJsonArray &first, const QJsonArray &second)
{
    return {{"count_lists", QJsonArray{first, second}}};
}

// Each row holds an ID, a plain name, the name with its count, and the count. The combos and the
// pick dialog show the third value, and the ID goes into the query, as in p1=276 for Germany.
const QJsonArray countries{QJsonArray{"40", "Austria", "Austria (900)", 900},
                           QJsonArray{"276", "Germany", "Germany (700)", 700},
                           QJsonArray{"831", "Guernsey", "Guernsey (60)", 60},
                           QJsonArray{"12", "Algeria", "Algeria (300)", 300}};
const QJsonArray keywords{QJsonArray{"1", "Birds", "Birds (800)", 800}, QJsonArray{"2", "Ships", "Ships (90)", 90}};
// Birds keeps ID 1 but has another count than in the full list, so "Birds (120)" against "Birds
// (800)" tells which list a combo holds.
const QJsonArray germanKeywords{QJsonArray{"1", "Birds", "Birds (120)", 120}};
const QJsonArray years{QJsonArray{"2019", "2019 (15)", 15}};

// Reads through the grid's model, so rows that a filter hides are missing from the result.
QStringList shownRows(const QTableView *grid, int column)
{
    QStringList rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        rows << grid->model()->index(row, column).data().toString();
    return rows;
}

// What a real double click sends.
void doubleClick(QWidget *viewport, const QPoint &at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}
}

// Receives the links that would otherwise go to the desktop's browser. QDesktopServices calls the
// handler by its slot name, so open must remain a slot taking a QUrl.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestPickDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebApi> FFake;
    // Dialogs hold on to this object by reference; each test keeps its dialog in a local variable,
    // so the dialog is gone before cleanup() resets this.
    std::unique_ptr<TDMVorelTemp> FTemp;

    // A parameters dialog with its first lists loaded.
    std::unique_ptr<TfrmVorelImportDataFromWebParams> openParameters()
    {
        auto dialog = std::make_unique<TfrmVorelImportDataFromWebParams>(*FTemp, Settings, [] {});
        dialog->show();
        // QTRY_COMPARE leaves with a plain return when it fails, which would not compile in a
        // function returning a pointer; the lambda gives it a void function to leave. A failure is
        // recorded, but the dialog is still returned. The two requests are one for stamps and one
        // for the other product lists.
        [&] { QTRY_COMPARE(FFake->requests().size(), 2); }();
        // The dialog is disabled while its lists load, and clicks or keys sent before it is
        // enabled again would be lost.
        [&] { QTRY_VERIFY(dialog->isEnabled()); }();
        return dialog;
    }

    // Returns the query part of each stamp request in the order received, with its leading "?".
    // The first entry belongs to the load in openParameters(), so tests skip it with mid(1) or
    // count from a later point.
    QStringList stampQueries() const
    {
        QStringList queries;
        for (const FakeRequest &request : FFake->requestsTo(stampLists))
            queries << request.target.mid(stampLists.size());
        return queries;
    }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
        FTemp = std::make_unique<TDMVorelTemp>();
        // A fresh folder for each test keeps the settings file written by one test from reaching
        // the next.
        Settings.IniGeneralUserSettings = TestPaths::freshFolder("user") + "/General.ini";
        Settings.ApplicationLanguage = 1;
        Settings.SaveVAPISearchParameters = false;
        FFake = std::make_unique<FakeWebApi>(TestPaths::freshFolder("fake"));
        QVERIFY(FFake->start());
        // Taken after start() and before a dialog opens, so that the dialog's first requests
        // already go to the fake server.
        Settings.WebServiceBaseUrl = FFake->baseUrl();
        FFake->setReply(stampLists, lists(countries, keywords));
        FFake->setReply("/VAPI/VAPIPhilatelicProductSearchParamsCountList.php", lists(countries, keywords));
        // These replies belong to one exact query each, so a parameter in another order or form
        // would not match them.
        FFake->setReply(stampLists + "?&p1=276&p2&p4=en", lists(germanKeywords, years));
        FFake->setReply(stampLists + "?&p1=276&p2=1&p4=en", lists(germanKeywords, years));
        FFake->setReply(stampLists + "?&p1=276&p2=1", lists(germanKeywords, years));
        // Without a country the reply holds a single list, the keywords; this is what leaves the
        // year combo with nothing but its blank entry.
        FFake->setReply(stampLists + "?&p1&p2&p4=en", QJsonObject{{"count_lists", QJsonArray{keywords}}});
    }

    void cleanup()
    {
        FFake.reset();
        FTemp.reset();
    }

    void filterKeepsTheRowsHoldingTheFragment()
    {
        // The callback returns an empty string, as this test needs no web reply: the fields and
        // rows of the country list are set up by hand below.
        VAPISearchCountLists countLists([](const QString &) { return QString(); });
        TMemTable &list = countLists.Tabs[0].Country;
        list.AddFieldDef("ID", QMetaType::QString, 20);
        list.AddFieldDef("NAME_COUNT", QMetaType::QString, 250);
        list.CreateDataSet();
        for (const char *name : {"Algeria (300)", "Germany (700)", "Guernsey (60)", "Niger's post (4)"}) {
            list.Append();
            list.SetValue("NAME_COUNT", name);
            list.Post();
        }
        TfrmVorelImportDataFromWebSelectCountry dialog(list);
        // Set before show(), so that the dialog opens on this row: Guernsey is the third one
        // appended, hence row 2 below.
        dialog.FCountryLocate = "Guernsey (60)";
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int shown = list.FieldIndex("NAME_COUNT");
        QCOMPARE(dialog.dbgList->currentIndex().row(), 2);
        QCOMPARE(dialog.dbeFilterString->placeholderText(), "Search Country");

        dialog.dbeFilterString->setFocus();
        // The fragment may stand anywhere and in either case: it is found in Algeria, Germany and
        // Niger, but not in Guernsey, where a "u" comes between.
        QTest::keyClicks(dialog.dbeFilterString, "GER");
        QTest::keyClick(dialog.dbeFilterString, Qt::Key_Return);
        QCOMPARE(shownRows(dialog.dbgList, shown), (QStringList{"Algeria (300)", "Germany (700)", "Niger's post (4)"}));
        // Return in the filter field applies the filter without closing the dialog or moving the
        // focus, so the user can go on typing.
        QVERIFY(dialog.dbeFilterString->hasFocus());
        // A quote in the fragment is a plain character.
        dialog.dbeFilterString->clear();
        // The quote would end the text early if it went into the filter expression as it is; the
        // one match shows that it is handled.
        QTest::keyClicks(dialog.dbeFilterString, "r's");
        QTest::mouseClick(dialog.btnFilterApply, Qt::LeftButton);
        QCOMPARE(shownRows(dialog.dbgList, shown), QStringList{"Niger's post (4)"});
        QTest::mouseClick(dialog.btnFilterClear, Qt::LeftButton);
        QCOMPARE(list.RecordCount(), 4);
        QVERIFY(dialog.dbeFilterString->text().isEmpty());

        // Choosing under a filter leaves the list whole with the chosen row current.
        QTest::keyClicks(dialog.dbeFilterString, "many");
        QTest::keyClick(dialog.dbeFilterString, Qt::Key_Return);
        // "many" leaves Germany as the one row, so it sits at row 0 here although it is row 1 of
        // the whole list.
        const QRect cell = dialog.dbgList->visualRect(dialog.dbgList->model()->index(0, shown));
        doubleClick(dialog.dbgList->viewport(), cell.center());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.FSelectedText, "Germany (700)");
        QVERIFY(!list.Filtered());
        QCOMPARE(list.RecordCount(), 4);
        // The chosen record has to stay current when the filter is lifted and its row number
        // changes from 0 to 1.
        QCOMPARE(list.Value("NAME_COUNT").toString(), "Germany (700)");
    }

    void pickedCountryNarrowsTheKeywords()
    {
        auto dialog = openParameters();
        // Chosen before the country, so that the test also covers a keyword that must survive the
        // reload of its own list.
        dialog->Tab[0].Keywords->setCurrentIndex(dialog->Tab[0].Keywords->findText("Birds (800)"));
        bool picked = false;
        // The click below does not return until the modal dialog closes, so the steps inside it
        // are queued first and run from the dialog's own event loop. A failing QVERIFY leaves just
        // this lambda, and picked then stays false.
        QTimer::singleShot(0, this, [&] {
            auto *pick = qobject_cast<TfrmVorelImportDataFromWebSelectCountry *>(QApplication::activeModalWidget());
            QVERIFY(pick);
            QCOMPARE(pick->windowTitle(), "Select Country");
            QTest::keyClicks(pick->dbeFilterString, "germ");
            QTest::keyClick(pick->dbeFilterString, Qt::Key_Return);
            QCOMPARE(pick->dbgList->model()->rowCount(), 1);
            pick->dbgList->setCurrentIndex(pick->dbgList->model()->index(0, 0));
            QTest::mouseClick(pick->btnSearch, Qt::LeftButton);
            picked = true;
        });
        QTest::mouseClick(dialog->Tab[0].SelectCountry, Qt::LeftButton);
        QVERIFY(picked);
        QCOMPARE(dialog->Tab[0].Country->currentText(), "Germany (700)");
        // The first query asks for the new country with no keyword. Birds has ID 1 in the German
        // list too, so it is chosen again, and the second query carries p2=1.
        QCOMPARE(stampQueries().mid(1), (QStringList{"?&p1=276&p2&p4=en", "?&p1=276&p2=1"}));
        // The blank entry and "2019 (15)".
        QCOMPARE(dialog->Tab[0].IssuedYear->count(), 2);

        // Cancel puts the list back on the row the combo shows.
        TMemTable &countryList = dialog->FLists.Tabs[0].Country;
        // Moving the selection in the pick dialog also moves the shared list's current record, so
        // leaving by Cancel has something to undo.
        QTimer::singleShot(0, this, [&] {
            auto *pick = qobject_cast<TfrmVorelImportDataFromWebSelectCountry *>(QApplication::activeModalWidget());
            QVERIFY(pick);
            pick->dbgList->setCurrentIndex(pick->dbgList->model()->index(0, 0));
            QTest::mouseClick(pick->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(dialog->Tab[0].SelectCountry, Qt::LeftButton);
        QCOMPARE(countryList.Value("NAME_COUNT").toString(), "Germany (700)");
        // The first load and the two queries after the pick; opening the dialog and cancelling it
        // added none.
        QCOMPARE(stampQueries().size(), 3);
    }

    void clearButtonsAndKeysWidenTheLists()
    {
        auto dialog = openParameters();
        const auto &tab = dialog->Tab[0];
        tab.Country->setCurrentIndex(tab.Country->findText("Germany (700)"));
        // setCurrentIndex() does not send activated, which Qt keeps for a choice by the user, so
        // the test sends it by hand to start the reload.
        tab.Country->activated(tab.Country->currentIndex());
        tab.Keywords->setCurrentIndex(tab.Keywords->findText("Birds (120)"));
        tab.Keywords->activated(tab.Keywords->currentIndex());
        // Index 0 is the blank entry, so 1 is the first real year.
        tab.IssuedYear->setCurrentIndex(1);
        // A baseline for the checks below, which look just at the queries sent after this point.
        const int asked = int(stampQueries().size());

        // The year narrows nothing: clearing it asks for nothing.
        QTest::mouseClick(tab.ClearYears, Qt::LeftButton);
        QCOMPARE(tab.IssuedYear->currentIndex(), 0);
        QCOMPARE(stampQueries().size(), asked);

        tab.Keywords->setFocus();
        // Backspace clears the whole choice and not one letter; the country stays, so p1=276
        // remains in the query and p2 is empty.
        QTest::keyClick(tab.Keywords, Qt::Key_Backspace);
        QVERIFY(tab.Keywords->currentText().isEmpty());
        QCOMPARE(stampQueries().mid(asked), QStringList{"?&p1=276&p2&p4=en"});

        QTest::mouseClick(tab.ClearCountry, Qt::LeftButton);
        QVERIFY(tab.Country->currentText().isEmpty());
        QCOMPARE(stampQueries().mid(asked + 1), QStringList{"?&p1&p2&p4=en"});
        // The blank entry, Birds and Ships: the keywords are back to the full list.
        QCOMPARE(tab.Keywords->count(), 3);
        QCOMPARE(tab.IssuedYear->count(), 1);

        // Delete on an empty combo asks for nothing.
        tab.Country->setFocus();
        QTest::keyClick(tab.Country, Qt::Key_Delete);
        // The two are from clearing the keyword and clearing the country; the key on the empty
        // combo added nothing.
        QCOMPARE(stampQueries().size(), asked + 2);
    }

    void creditLinkOpensTheConfiguredPage()
    {
        UrlCatcher catcher;
        // While this handler is set, https links reach the catcher and no browser starts. It is
        // unset right after the click, because the catcher lives no longer than this test.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QFile ini(Settings.IniGeneralUserSettings);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The spaces around the address are deliberate: the opened URL is expected without them.
        // The file must be written before the click that opens the page.
        ini.write("[Main]\r\nCATALOGUE_HOME_PAGE_URL= https://catalogue.example/start \r\n");
        ini.close();
        auto dialog = openParameters();
        QLabel *credit = dialog->labColnect;
        // Without a position QTest clicks the middle of the widget, which need not lie on the
        // text; two letters in at half height does.
        QTest::mouseClick(credit, Qt::LeftButton, {}, QPoint(credit->fontMetrics().horizontalAdvance("St"), credit->height() / 2));
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("https://catalogue.example/start")});
    }

    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        // Surrounding blanks are accepted here, while the last row shows that blanks alone give no
        // address.
        QTest::newRow("https") << " https://colnect.example/en " << true;
        QTest::newRow("http") << "http://colnect.example" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        // The scheme alone is not enough: an address without a host is refused.
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("blank") << "  " << false;
    }

    void onlyWebAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        // Checks just whether there is an address at all; creditLinkOpensTheConfiguredPage()
        // covers its content.
        QCOMPARE(CatalogueHomePageUrl(address).has_value(), opens);
    }
};

QTEST_MAIN(TestPickDialogs)
#include "tst_pickdialogs.moc"
