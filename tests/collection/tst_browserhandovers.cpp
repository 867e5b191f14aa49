// The browser's hand-overs on a real database made with the sample records:
// the link and lookup buttons (also those of the purchase and sale grids), the further pictures, "Go to Stamp" inside
// and outside the loaded page, the quick online search and the fold buttons.
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionHandOvers.h"
#include "collection/ui/CollectionNavigationPanel.h"
#include "collection/ui/CollectionQuickSearchPanel.h"
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/PictureWindow.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// Takes the addresses the browser hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Filled by open() and emptied by init() before each test; tests that count addresses step by
    // step also clear it themselves.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name, given as text in initTestCase(), so it must remain
    // a slot called open that takes one QUrl.
    void open(const QUrl &url) { urls << url; }
};

// The tests share one database, built once in initTestCase(), and each opens its own form on it
// through loadedForm(). Changes to the database last: a link written or a person renamed by one
// test is still there for the next. The mouse helpers act on the visible form, so a record has to
// be clicked before its details, tabs or cell editors are used.
class TestBrowserHandOvers : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    std::unique_ptr<TDMVorelList> FLists;
    UrlCatcher FCatcher;
    // FPage[0] carries the purchase, the sale, the further picture and the Michel number 123a.
    // FPage[1] shares its series. FPage[2] is left out of that series and has no further picture,
    // which makes it the counterexample in several tests.
    QList<qint64> FPage;     // the first page's records, in their order
    qint64 FOutside = 0;     // a record of the same series beyond the first page

    // Searches the whole tree below the form by object name and ends the run with qFatal when
    // nothing fits, so callers use the result without a null check.
    template <typename T>
    static T *child(const QObject &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    static QTableView *table(const QWidget &form) { return child<QTableView>(form, "tvListDetails"); }
    // The panel is reached through the form's property rather than by object name; a missing
    // property or another widget type gives null here.
    static CollectionNavigationPanel *navigationPanel(const QWidget &form)
    {
        return qobject_cast<CollectionNavigationPanel *>(form.property("FNavBarControl").value<QWidget *>());
    }

    // Shows the form at a fixed size, because the tests click at the on-screen rectangles of cells
    // and buttons. It returns only after the detail view has received its first rows.
    std::unique_ptr<TfrmVorelCollection> loadedForm()
    {
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 800);
        form->show();
        child<QAction>(*form, "acnGridViewDetail")->trigger();
        // QTRY_VERIFY leaves its function with a plain return, which does not compile in one that
        // returns a pointer; the lambda gives it a void function to leave.
        [&] { QTRY_VERIFY(table(*form)->model()->rowCount() > 0); }();
        return form;
    }

    // Compares IDs row by row in the loaded records only. The result -1 means "not loaded", which
    // goToStampInsideAndOutsideThePage() uses to see that the page was replaced.
    static int rowOf(const CachedDataSet &rows, qint64 id)
    {
        const int field = rows.FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < rows.RecordCount(); ++row)
            if (rows.ValueAt(row, field).toLongLong() == id)
                return row;
        return -1;
    }

    // Makes the record current as a user would, by a click on its NAME cell. The record must be
    // among the loaded ones. Data set rows and view rows are taken as the same numbers.
    static void clickRecord(TfrmVorelCollection &form, qint64 id)
    {
        QTableView *view = table(form);
        const QModelIndex index =
            view->model()->index(rowOf(form.tabCollectionList, id), form.tabCollectionList.FieldIndex(QStringLiteral("NAME")));
        // Scrolling comes first, since visualRect() gives the cell's place at the current scroll
        // position and the click must fall inside the viewport.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    static void clickTab(QTabWidget *tabs, int index)
    {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    }

    // Opens the in-place editor of the current record's cell as a double
    // click does, and clicks the button at its end.
    static void clickEditorButton(TfrmVorelCollection &form, const char *field)
    {
        QTableView *view = table(form);
        // RecNo() counts from 1 and model rows from 0, so the first record is row 0.
        const QModelIndex index =
            view->model()->index(form.tabCollectionList.RecNo() - 1, form.tabCollectionList.FieldIndex(QLatin1String(field)));
        // The column may be hidden or narrow in the grid's layout; showing and widening it gives
        // the editor a place on screen with room for its button.
        view->setColumnHidden(index.column(), false);
        view->setColumnWidth(index.column(), 250);
        view->scrollTo(index);
        view->edit(index);
        auto *editor = view->findChild<QLineEdit *>(QStringLiteral("LinkButtonEditor"));
        QVERIFY(editor);
        auto *button = editor->findChild<QToolButton *>();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // Leaves the editor again, because the web link test calls this helper twice on the same
        // form, once for each field.
        QTest::keyClick(editor, Qt::Key_Escape);
    }

private slots:
    void initTestCase()
    {
        // With these schemes taken over, no real browser or mail program starts during the run.
        // The file scheme is included so that a file link wrongly handed to the desktop would be
        // recorded and counted.
        for (const char *scheme : {"https", "http", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &FCatcher, "open");
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        // The settings are shared by the whole program, so they are pointed at a fresh folder
        // before the data module and the forms are made.
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        // Nothing here may reach a web service.
        Settings.WebServiceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
        // Such a small page leaves sample records beyond it, which the jump to a record outside
        // the page needs.
        Settings.PageSize = 3;
        // Collects the messages that would be shown to the user; the checks below print them when
        // the database cannot be made or opened.
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        FLists = std::make_unique<TDMVorelList>(*FDm);
        {
            // A first form is opened only to learn which records the first page holds and in what
            // order. The block closes it before the records are changed below.
            auto form = loadedForm();
            const int id = form->tabCollectionList.FieldIndex(QStringLiteral("ID"));
            for (int row = 0; row < form->tabCollectionList.RecordCount(); ++row)
                FPage << form->tabCollectionList.ValueAt(row, id).toLongLong();
        }
        QCOMPARE(FPage.size(), 3);
        TFDConnection &db = FDm->FDConnection1;
        // The highest ID serves as the outside record, and the next check makes sure that it
        // really is not on the page.
        FOutside = db.ExecSQLScalar(QStringLiteral("SELECT MAX(ID) FROM VRL_COLLECTION")).toLongLong();
        QVERIFY(!FPage.contains(FOutside));
        const QVariant country = db.ExecSQLScalar(QStringLiteral("SELECT COU_ID FROM VRL_COLLECTION WHERE ID = ?"), {FPage[0]});
        // Three records of one series: two on the first page, one beyond it.
        const QList<std::pair<qint64, const char *>> series{{FPage[0], "1"}, {FPage[1], "2"}, {FOutside, "3"}};
        // Puts the three records into one country and one series with denominations 1, 2 and 3.
        // The jump test counts on this order in the series grid: row 1 is FPage[1] and row 2 is
        // FOutside.
        for (const auto &[record, denomination] : series)
            db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SERIES = 'Qqlinked', COU_ID = ?, DENOMINATION = ? WHERE ID = ?"),
                       {country, QString::fromLatin1(denomination), record});
        // A plain red picture, written to memory as PNG. PNG keeps colours exactly, so the picture
        // window can be checked later by comparing one pixel with red.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // A catalogue picture whose record has no catalogue number: nothing is fetched.
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET UNIQUE_NUMBER = NULL, MICHEL_NUMBER = '123a' WHERE ID = ?"),
                   {FPage[0]});
        // One purchase and one sale of the first record, each with a person and a condition.
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_PEOPLE (NAME) VALUES ('Anna Dealer')"));
        // The person just added has the highest ID, so MAX(ID) finds the key.
        const QVariant person = db.ExecSQLScalar(QStringLiteral("SELECT MAX(ID) FROM VRL_PEOPLE"));
        const QVariant condition = db.ExecSQLScalar(QStringLiteral("SELECT MIN(ID) FROM VRL_CONDITIONS"));
        // MIN(ID) gives NULL on an empty table, and the trade grid tests need a real condition to
        // show and rename.
        QVERIFY(!condition.isNull());
        // Both tables have the same shape apart from the column prefix: for SALE the second
        // placeholder makes SALE_QUANTITY, SALE_VALUE and SALE_SUM. The kind is compared as a
        // QByteArray so that the text counts, not the pointer.
        for (const char *kind : {"PURCHASE", "SALE"}) {
            const QString table = kind == QByteArray("PURCHASE") ? QStringLiteral("VRL_COLLECTION_PURCHASES")
                                                                 : QStringLiteral("VRL_COLLECTION_SALES");
            // Rows that came with the sample are removed first, so the record has exactly one
            // purchase and one sale, as the trade grid test expects.
            db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE COL_ID = ?").arg(table), {FPage[0]});
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (COL_ID, %2_QUANTITY, %2_VALUE, %2_SUM, PEO_ID, CON_ID) "
                                      "VALUES (?, 1, 2, 2, ?, ?)")
                           .arg(table, QLatin1String(kind)),
                       {FPage[0], person, condition});
        }
        // Clears the further pictures of all records, not just this one: the picture test needs
        // one on FPage[0] and none on FPage[2].
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_IMAGE"));
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_IMAGE (COL_ID, POS, NAME, IMAGE, COLNECT_ADD) VALUES (?, 1, 'extra', ?, 1)"),
                   {FPage[0], bytes});
    }

    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        FCatcher.urls.clear();
    }

    void cleanupTestCase()
    {
        // The handlers point at FCatcher, a member of this object, so they are taken back before
        // it goes away.
        for (const char *scheme : {"https", "http", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        FDm.reset();
    }

    void webLinksOpenOnlyAsWebOrMailAddresses_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");   // empty: nothing opened
        QTest::addColumn<bool>("message");
        QTest::newRow("https") << "https://example.org/stamps?id=1" << "https://example.org/stamps?id=1" << false;
        // An address without a scheme is still opened, with http put in front.
        QTest::newRow("no scheme") << "www.example.org" << "http://www.example.org" << false;
        QTest::newRow("mail") << "mailto:dealer@example.org" << "mailto:dealer@example.org" << false;
        // A file address and a bare local path are both refused with one message, whereas an empty
        // link does nothing and says nothing.
        QTest::newRow("file") << "file:///etc/passwd" << "" << true;
        QTest::newRow("local path") << "/home/user/stamps.html" << "" << true;
        QTest::newRow("empty") << "" << "" << false;
    }
    void webLinksOpenOnlyAsWebOrMailAddresses()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        QFETCH(bool, message);
        // Written before the form is made, so that the form loads the new links with its first
        // page. Both fields get the same link, as both buttons must follow the same rules.
        FDm->FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET WEB_LINK1 = ?, WEB_LINK2 = ? WHERE ID = ?"),
                                   {link, link, FPage[0]});
        RecordingPrompt prompt;
        auto form = loadedForm();
        clickRecord(*form, FPage[0]);
        QCOMPARE(form->tabCollectionList.Value(QStringLiteral("ID")).toLongLong(), FPage[0]);
        // Addresses and messages are cleared for each field, so the counts below belong to one
        // click alone.
        for (const char *field : {"WEB_LINK1", "WEB_LINK2"}) {
            FCatcher.urls.clear();
            prompt.shown.clear();
            clickEditorButton(*form, field);
            QCOMPARE(FCatcher.urls.size(), opened.isEmpty() ? 0 : 1);
            if (!opened.isEmpty())
                QCOMPARE(FCatcher.urls.first().toString(), opened);
            QCOMPARE(prompt.shown.size(), message ? 1 : 0);
        }
    }

    void countryButtonAndCustomizeOpenTheMainWindowsEditors()
    {
        auto form = loadedForm();
        QStringList asked;
        // Stands in for the main window: the name of the requested action is noted and no editor
        // opens.
        form->FHandOvers->RunMainAction = [&asked](const QString &name) { asked << name; };
        clickEditorButton(*form, "COU_NAME");
        QTest::mouseClick(child<QPushButton>(*navigationPanel(*form), "btnStatusCustomize"), Qt::LeftButton);
        // Only the lookup editors' second button opens the list.
        form->FHandOvers->PeopleButtonClick(0);
        form->FHandOvers->ConditionButtonClick(1);
        // Four requests leave three names, because PeopleButtonClick(0) is not the list button.
        QCOMPARE(asked, (QStringList{QStringLiteral("acnDataCountry"), QStringLiteral("acnDataStatus"),
                                     QStringLiteral("acnDataCondition")}));
    }

    void tradeGridListButtonsOpenTheirEditorsAndShowTheNewNames_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("action");
        // The page number is the tab's index in PC2 and also tells the test which data set to
        // read: 2 for purchases, 3 for sales.
        QTest::newRow("purchase, person") << 2 << "dbgPurchased" << "PEO_ID" << "Purchased From" << "VRL_PEOPLE"
                                          << "acnDataPeople";
        QTest::newRow("purchase, condition") << 2 << "dbgPurchased" << "CON_ID" << "Condition" << "VRL_CONDITIONS"
                                             << "acnDataCondition";
        QTest::newRow("sale, person") << 3 << "dbgSales" << "PEO_ID" << "Sold To" << "VRL_PEOPLE" << "acnDataPeople";
        QTest::newRow("sale, condition") << 3 << "dbgSales" << "CON_ID" << "Condition" << "VRL_CONDITIONS"
                                         << "acnDataCondition";
    }
    // Follows one key through the grid: its name is shown, the list's editor renames it, the open
    // combo box and the cell take over the new name, and choosing "none" empties the key. Each
    // data row does this for one field of one grid.
    void tradeGridListButtonsOpenTheirEditorsAndShowTheNewNames()
    {
        QFETCH(int, page);
        QFETCH(QString, grid);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QFETCH(QString, list);
        QFETCH(QString, action);
        TFDConnection &db = FDm->FDConnection1;
        auto form = loadedForm();
        clickRecord(*form, FPage[0]);
        clickTab(child<QTabWidget>(*form, "PC2"), page);
        auto *view = child<QTableView>(*form, grid.toLatin1().constData());
        // Waits for the single row that initTestCase() stored, as the details may arrive after the
        // record and tab are chosen.
        QTRY_COMPARE(view->model()->rowCount(), 1);
        CachedDataSet &trade = page == 2 ? form->DetailSets().tabPurchases : form->DetailSets().tabSales;
        const QVariant key = trade.Value(field);
        const QString name =
            db.ExecSQLScalar(QStringLiteral("SELECT NAME FROM %1 WHERE ID = ?").arg(list), {key}).toString();
        const QModelIndex cell = view->model()->index(0, trade.FieldIndex(field));
        QVERIFY(!view->isColumnHidden(cell.column()));
        QCOMPARE(view->model()->headerData(cell.column(), Qt::Horizontal).toString(), caption);
        // The cell holds the key and its delegate turns that into a name, so the text has to be
        // asked from the delegate. Without a suitable delegate the placeholder text makes the
        // comparison fail.
        const auto shown = [&] {
            auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(cell));
            return delegate ? delegate->displayText(cell.data(), QLocale()) : QStringLiteral("(no delegate)");
        };
        QCOMPARE(shown(), name);

        // The list's editor renames the row; the grid then shows the new name.
        const QString renamed = name + QStringLiteral(" (") + QLatin1String(QTest::currentDataTag()) + QLatin1Char(')');
        QStringList asked;
        // Plays the list editor by renaming the row in the database while the combo box is still
        // open, which is the moment the refresh has to handle.
        form->FHandOvers->RunMainAction = [&](const QString &name) {
            asked << name;
            db.ExecSQL(QStringLiteral("UPDATE %1 SET NAME = ? WHERE ID = ?").arg(list), {renamed, key});
        };
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        auto *box = view->findChild<QComboBox *>(QStringLiteral("cbTradeList"));
        QVERIFY(box);
        QCOMPARE(box->currentText(), name);
        auto *button = view->findChild<QToolButton *>(QStringLiteral("btnTradeList"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(asked, QStringList{action});
        QCOMPARE(box->currentText(), renamed);
        // The old name must be gone from the list, not merely joined by the new one.
        QCOMPARE(box->findText(name), -1);
        QCOMPARE(shown(), renamed);
        // Choosing "none" clears the row's key in the database.
        QTest::keyClick(box, Qt::Key_Home);
        QTRY_VERIFY(db.ExecSQLScalar(QStringLiteral("SELECT %1 FROM %2 WHERE COL_ID = ?")
                                         .arg(field, page == 2 ? QStringLiteral("VRL_COLLECTION_PURCHASES")
                                                               : QStringLiteral("VRL_COLLECTION_SALES")),
                                     {FPage[0]})
                        .isNull());
        // An empty key shows as empty text, not as 0 or the former name.
        QCOMPARE(shown(), QString());
    }

    void furtherPictureShowsInThePictureWindow()
    {
        auto form = loadedForm();
        clickRecord(*form, FPage[0]);
        auto *pc1 = child<QTabWidget>(*form, "PC1");
        clickTab(pc1, 2);
        auto *images = child<QListWidget>(*form, "dbgImages");
        QTRY_COMPARE(images->count(), 1);
        QTest::mouseClick(images->viewport(), Qt::LeftButton, {}, images->visualItemRect(images->item(0)).center());
        auto *menu = child<QMenu>(*form, "popExportImageAdditional");
        // The signal is sent by hand because the menu is never opened here, and its actions are
        // expected to be brought up to date just before it shows.
        emit menu->aboutToShow();
        auto *hq = child<QAction>(*form, "acnImageAddShowInHQ");
        QVERIFY(hq->isEnabled());
        hq->trigger();
        auto *window = form->findChild<TfrmVorelDlgPicture *>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), form->tabCollectionList.Value(QStringLiteral("NAME_YEAR")).toString());
        QCOMPARE(window->Picture().pixelColor(0, 0), QColor(Qt::red));
        // The window is a child of the form; it is deleted here so that it does not stay open over
        // the clicks that follow.
        delete window;

        // A record without a catalogue number has no high-quality picture
        // and no catalogue page.
        QVERIFY(!child<QToolButton>(*form, "btnImageHQ")->isVisibleTo(form.get()));
        QVERIFY(!child<QAction>(*form, "acnGoToColnect")->isEnabled());
        // This record has no further picture, so once the list is empty both picture actions must
        // be disabled.
        clickRecord(*form, FPage[2]);
        QTRY_COMPARE(images->count(), 0);
        emit menu->aboutToShow();
        QVERIFY(!hq->isEnabled());
        QVERIFY(!child<QAction>(*form, "acnImageAddShow")->isEnabled());
    }

    // Covers both ways of reaching a linked record: one on the loaded page only becomes current,
    // while one beyond it makes the form search for the series and replace the page.
    void goToStampInsideAndOutsideThePage()
    {
        auto form = loadedForm();
        clickRecord(*form, FPage[0]);
        CachedDataSet &series = form->DetailSets().tabSeries;
        QTRY_COMPARE(series.RecordCount(), 3);
        clickTab(child<QTabWidget>(*form, "PC2"), 0);
        auto *grid = child<QTableView>(*form, "dbgSeries");
        const auto chooseSeriesRow = [&](int row) {
            // columnAt(5) takes the column found five pixels from the left edge, so the click hits
            // a visible column whichever ones are hidden.
            const QModelIndex cell = grid->model()->index(row, grid->columnAt(5));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        };
        auto *button = child<QToolButton>(*form, "btnGotoLinkedStamp");
        QCOMPARE(button->text(), QStringLiteral("Go to Stamp"));

        chooseSeriesRow(1);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(form->tabCollectionList.Value(QStringLiteral("ID")).toLongLong(), FPage[1]);
        QCOMPARE(form->tabCollectionList.RecordCount(), 3);
        // The record count is 3 before and after either jump and so proves nothing by itself.
        // FPage[2], which is not in the series, tells the two apart: it is in row 2 while the page
        // is kept and missing after the search.
        QCOMPARE(rowOf(form->tabCollectionList, FPage[2]), 2);   // still the first page

        // The current record is now FPage[1], of the same series, so row 2 of the series grid is
        // still FOutside.
        chooseSeriesRow(2);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(form->tabCollectionList.Value(QStringLiteral("ID")).toLongLong(), FOutside);
        // The search for the series found its three records.
        QCOMPARE(form->tabCollectionList.RecordCount(), 3);
        QCOMPARE(rowOf(form->tabCollectionList, FPage[2]), -1);
    }

    void quickSearchMenuSearchesOnTheChosenSite_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("opened");   // a part of the address; empty: nothing opened
        // The number picks the menu action: 3 stands for acnQuickOnlineSearchPar3.
        QTest::newRow("HipStamp, country and Michel No.") << "btnQuickOnlineSearchbidStart" << 3 << "/search?keywords=";
        QTest::newRow("Delcampe, series and year") << "btnQuickOnlineSearchDelcampe" << 4 << "&term=Qqlinked";
        QTest::newRow("Colnect has no search") << "btnQuickOnlineSearchColnect" << 1 << "";
    }
    void quickSearchMenuSearchesOnTheChosenSite()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        QFETCH(QString, opened);
        auto form = loadedForm();
        clickRecord(*form, FPage[0]);
        // A press on the button chooses its site for the menu.
        QTest::mouseClick(child<QToolButton>(*form, button.toLatin1().constData()), Qt::LeftButton);
        // Drops anything the press on the button may have opened, so that only the menu action is
        // counted.
        FCatcher.urls.clear();
        child<QAction>(*form, QStringLiteral("acnQuickOnlineSearchPar%1").arg(kind).toLatin1().constData())->trigger();
        QCOMPARE(FCatcher.urls.size(), opened.isEmpty() ? 0 : 1);
        if (opened.isEmpty())
            return;
        // The fully encoded form is compared, because the default text of a QUrl decodes some
        // characters for reading.
        const QString url = FCatcher.urls.first().toString(QUrl::FullyEncoded);
        QVERIFY2(url.startsWith(QStringLiteral("https://")) && url.contains(opened), qPrintable(url));
        // The Michel number set in initTestCase() has to be the last keyword, joined with a plus
        // sign.
        if (kind == 3)
            QVERIFY2(url.endsWith(QStringLiteral("+123a")), qPrintable(url));
    }

    // A narrow pane puts the quick search buttons one under the other rather
    // than cut their names; a wide one keeps two side by side.
    void quickSearchButtonsShowTheirNamesWhole()
    {
        auto form = loadedForm();
        auto *quick = child<CollectionQuickSearchPanel>(*form, "panQuickOnlineSearch");
        const QList<QToolButton *> buttons{quick->btnQuickOnlineSearchColnect, quick->btnQuickOnlineSearchbidStart,
                                           quick->btnQuickOnlineSearchDelcampe, quick->btnQuickOnlineSearcheBay};
        // At 120 pixels one column is expected, at 400 pixels two.
        for (const auto &[width, columns] : {std::pair{120, 1}, std::pair{400, 2}}) {
            quick->resize(width, quick->height());
            // Layouts normally act on a later event. Activating the panel's first and then the one
            // around the buttons, which depends on it, puts the buttons in place before they are
            // measured.
            quick->layout()->activate();
            buttons.first()->parentWidget()->layout()->activate();
            // The first two buttons at the same height mean two columns; different heights mean
            // one.
            QCOMPARE(buttons.at(1)->y() == buttons.at(0)->y() ? 2 : 1, columns);
            QCOMPARE(quick->height(), columns == 2 ? CollectionQuickSearchPanel::OpenHeight
                                                   : CollectionQuickSearchPanel::OpenHeight
                                                         + CollectionQuickSearchPanel::OneColumnExtraHeight);
            for (QToolButton *button : buttons)
                QVERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(QStringLiteral("%1 at %2 px").arg(button->objectName()).arg(width)));
        }
    }

    void foldButtonsCloseAndOpenTheirPanels()
    {
        auto form = loadedForm();
        auto *quick = child<CollectionQuickSearchPanel>(*form, "panQuickOnlineSearch");
        const int open = quick->height();
        // The panel has to start open, or the first click would open it and the expected heights
        // would be swapped.
        QVERIFY(open > CollectionQuickSearchPanel::ClosedHeight);
        QTest::mouseClick(quick->imgbtnQuickOnlineSearch, Qt::LeftButton);
        QCOMPARE(quick->height(), 20);
        // Tag() is 1 while the panel is folded and 0 while it is open.
        QCOMPARE(quick->Tag(), 1);
        QTest::mouseClick(quick->imgbtnQuickOnlineSearch, Qt::LeftButton);
        QCOMPARE(quick->height(), open);
        QCOMPARE(quick->Tag(), 0);

        auto *navigation = navigationPanel(*form);
        // The panel gets a size of its own and is shown, so that its group boxes have room and the
        // fold button can be clicked.
        navigation->resize(250, 700);
        navigation->show();
        QTest::mouseClick(navigation->imgbtnStatus, Qt::LeftButton);
        // The folded height of 21 is waited for, as the layout may apply it only after the click
        // returns.
        QTRY_COMPARE(navigation->gbViewByStatus->height(), 21);
        QTest::mouseClick(navigation->imgbtnStatus, Qt::LeftButton);
        QVERIFY(navigation->StatusExpanded());
        QVERIFY(navigation->gbViewByStatus->minimumHeight() >= 215);
    }
};

// Runs the private slots in the order of their declaration, with init() before each test and each
// data row. The moc file below serves both Q_OBJECT classes declared here.
QTEST_MAIN(TestBrowserHandOvers)
#include "tst_browserhandovers.moc"
