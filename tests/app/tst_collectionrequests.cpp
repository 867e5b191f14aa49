// The Collections tab in the program's main window over the sample records:
// the Home page's requests from a fresh start, "Clear Filter" after every
// kind of filter, the search over all fields and the count and pending
// synchronisation after an online import.
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "app/ui/OnlineSearchResults.h"
#include "collection/StatusTreeModel.h"
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/FormVorelListFilterBuilder.h"
#include "framework/IniFile.h"
#include "framework/ui/RibbonBar.h"
#include "online/ui/FormVorelImportDataFromWeb.h"
#include "online/ui/VAPIResultsViews.h"
#include "support/DrawnTickBox.h"
#include "support/FailOnWarning.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// Searches all descendants by object name and ends the run if there is none, so callers need no
// null check. The parent may be const, yet the object found can be changed.
template <typename T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// Goes to a page of the main window as a user would, by clicking its navigation button.
void clickGroup(QWidget &window, const char *group)
{
    QTest::mouseClick(child<QToolButton>(&window, group), Qt::LeftButton);
}

// Notes the title of every modal dialog that comes up and hands it to
// `work`, which must close it.
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(std::function<void(QWidget *)> work) : FWork(std::move(work))
    {
        // The test itself is blocked while a modal dialog runs, but timers still fire in the
        // dialog's event loop, so polling from here can work it.
        connect(&FTimer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                // Forgotten once no dialog is up, so the same dialog object opened a second time
                // is noted and handled again.
                FLast = nullptr;
                return;
            }
            if (modal == FLast)
                return;
            // Set before the work starts: the work may wait and run the event loop, and the ticks
            // that come then must not hand it the same dialog twice.
            FLast = modal;
            titles << modal->windowTitle();
            FWork(modal);
        });
        FTimer.start(20);
    }
    // Holds one entry for each appearance, so the tests also use its size to check how many
    // dialogs came up.
    QStringList titles;

private:
    std::function<void(QWidget *)> FWork;
    // As a member it stops with the watcher, so a watcher acts only within the scope it is
    // declared in.
    QTimer FTimer;
    // Turns null when the dialog is destroyed, so a later dialog that happens to get the same
    // address is not mistaken for it.
    QPointer<QWidget> FLast;
};

// The click only makes the row current and gives the tree the focus; Space is what changes the
// tick. Scrolling comes first because the rectangle of a hidden row cannot be clicked.
void toggleTick(QTreeView *tree, const QModelIndex &index)
{
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    QTest::keyClick(tree, Qt::Key_Space);
}

// Lists the ids of the rows now loaded in the tab, in the order they are shown.
QList<qint64> pageIds(const TfrmVorelCollection &browser)
{
    QList<qint64> ids;
    const int id = browser.tabCollectionList.FieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < browser.tabCollectionList.RecordCount(); ++row)
        ids << browser.tabCollectionList.ValueAt(row, id).toLongLong();
    return ids;
}

}

// One database run serves all tests, while each test makes its own main window and calls
// FormDestroy on it before it goes. Data written by a test therefore reaches the later ones and
// has to be taken back, or the totals read at the start would no longer fit.
class TestCollectionRequests : public QObject {
    Q_OBJECT

    SampleDatabaseRun FRun;
    // Read once in initTestCase, so it holds only while each test leaves the number of records as
    // it found it.
    qint64 FTotal = 0;
    // The id of the status that the filter test ticks in the tree.
    qint64 FHave = 0;
    // The number of different records with that status, which is the count the tab must show after
    // the tick.
    qint64 FHaveRecords = 0;
    qint64 FMichelOnly = 0;   // a record that only its Michel number "Bl. 12" finds by "Bl"
    // Opens of the main query since the last reset. The first load is not among them, because
    // loadedBrowser adds the counter only after it.
    int FLoads = 0;

    std::unique_ptr<TfrmVorelMain> startWindow(bool onHome)
    {
        // The start page is written to the settings file before the window is made, so that the
        // window finds it when it starts.
        IniFile ini(Settings.IniGeneralUserSettings);
        ini.WriteBool(QStringLiteral("Main"), QStringLiteral("START_HOME"), onHome);
        // A helper that returns a value cannot use QVERIFY. init() makes warnings fail the test,
        // so a warning reports the problem instead.
        if (!ini.UpdateFile())
            qWarning("General.ini not written");
        auto window = std::make_unique<TfrmVorelMain>(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        window->resize(1400, 900);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("window not shown");
        return window;
    }

    // The tab once its first load has run, with its main query's opens counted.
    TfrmVorelCollection *loadedBrowser(TfrmVorelMain &window)
    {
        auto *browser = qobject_cast<TfrmVorelCollection *>(window.FfrmVorelCollection);
        // Null means that the tab was not made or did not load in time; callers check for it
        // before going on.
        if (!browser)
            return nullptr;
        if (!QTest::qWaitFor([browser] { return browser->tabCollectionList.Active(); }))
            return nullptr;
        // Typing into the search box takes the focus the active window gives;
        // the loading dialog of the first load may have had it.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        // The program's own handler is kept and called from the new one, so that counting the
        // opens does not take away what the tab does after them.
        const auto opened = browser->tabCollectionList.AfterOpen;
        browser->tabCollectionList.AfterOpen = [this, opened](CachedDataSet &data) {
            ++FLoads;
            opened(data);
        };
        return browser;
    }

private slots:
    void initTestCase()
    {
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        TFDConnection &db = FRun.Vorelon->FDConnection1;
        FTotal = db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong();
        QVERIFY(FTotal > 5);
        FHave = db.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 1")).toLongLong();
        // Links the four records with the lowest ids to the status, so the filter is sure to find
        // some.
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COL_STA_LINK (UNIQUE_GUID, COL_ID, STA_ID, SYNC) "
                                  "SELECT FIRST 4 UUID_TO_CHAR(GEN_UUID()), ID, ?, 1 FROM VRL_COLLECTION ORDER BY ID"),
                   {FHave});
        // DISTINCT is needed because one of the four may have had the status already; two links of
        // one record are still one row in the list.
        FHaveRecords = db.ExecSQLScalar(QStringLiteral("SELECT COUNT(DISTINCT COL_ID) FROM VRL_COL_STA_LINK WHERE STA_ID = ?"),
                                        {FHave})
                           .toLongLong();
        // There must be fewer than all records, otherwise ticking the status would not change the
        // count and the filter test would prove nothing.
        QVERIFY(FHaveRecords >= 4 && FHaveRecords < FTotal);
        const char *texts[] = {"NAME", "COU_NAME", "SERIES", "COLOR", "FORMAT", "EMISSION",
                               "INDEX_CUSTOM", "CUSTOM1", "CUSTOM2", "CUSTOM3"};
        QStringList noMatch;
        // COALESCE turns a null into an empty text. Without it the comparison would be unknown for
        // a null column and the record would be left out, although nothing in it begins with "BL".
        for (const char *column : texts)
            noMatch << QStringLiteral("UPPER(COALESCE(%1, '')) NOT STARTING WITH 'BL'").arg(QLatin1String(column));
        // All conditions are joined with AND, so the record chosen has no listed column that
        // starts with these letters, and a hit on it can be put down to the number set below.
        FMichelOnly = db.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 ID FROM VRL_COLLECTION WHERE ")
                                       + noMatch.join(QStringLiteral(" AND ")))
                          .toLongLong();
        QVERIFY(FMichelOnly > 0);
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET MICHEL_NUMBER = 'Bl. 12' WHERE ID = ?"), {FMichelOnly});
        Settings.ShowStartingTips = false;
    }
    void init()
    {
        failOnAnyWarning();
        // Starts each test at zero; loadedBrowser does not reset the counter itself.
        FLoads = 0;
    }

    // From a fresh start on Home: the tab is made and loaded by the link,
    // then runs the request once; "Search Records" opens a collapsed
    // filter panel and leaves an open one open.
    void homeLinksReachTheTabFromAFreshStart()
    {
        auto window = startWindow(true);
        QTRY_VERIFY(window->FfrmVorelHome);
        // Proves the fresh start: the tab does not exist yet, so the click on the link has to
        // bring it about.
        QVERIFY(!window->FfrmVorelCollection);
        QWidget *home = window->FfrmVorelHome;
        // Closes the properties window by its own cancel action and any other dialog by rejecting
        // it, so nothing stays open to block the test.
        ModalWatcher modals([](QWidget *modal) {
            if (auto *close = modal->findChild<QAction *>(QStringLiteral("acnCancelClose")))
                close->trigger();
            else if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        QTest::mouseClick(child<QLabel>(home, "labCollectionAddSingel"), Qt::LeftButton);
        // The complete list is compared, so a second dialog would fail as well. The longer limit
        // leaves time for making the tab and loading it before the request runs.
        QTRY_COMPARE_WITH_TIMEOUT(modals.titles, QStringList{QStringLiteral("Stamp Properties")}, 10000);
        // The request flag must be cleared once it has been served, or the next visit to the tab
        // would run it again.
        QVERIFY(!window->bCollectionAddSingel);
        TfrmVorelCollection *browser = loadedBrowser(*window);
        QVERIFY(browser);
        clickGroup(*window, "nbgHome");
        clickGroup(*window, "nbgCollections");
        // Long enough for several ticks of the watcher, which looks every 20 ms, so a dialog
        // opened by the return to the tab would be noted.
        QTest::qWait(100);
        QCOMPARE(modals.titles.size(), 1);

        auto *advanced = child<QAction>(browser, "acnAdvancedSearch");
        // The panel may start open, so it is collapsed here to give the first click of the loop
        // something to open.
        if (advanced->isChecked())
            QTest::mouseClick(child<QToolButton>(window.get(), "btnCollectionAdvancedSearch"), Qt::LeftButton);
        QVERIFY(!advanced->isChecked());
        // The first pass finds the panel collapsed and has to open it; the second finds it open
        // and must leave it so, which a plain toggle would not do.
        for (int click = 0; click < 2; ++click) {
            clickGroup(*window, "nbgHome");
            QTest::mouseClick(child<QLabel>(home, "labCollectionSearchItems"), Qt::LeftButton);
            QTRY_VERIFY(!window->bCollectionAdvancedSearch);
            QVERIFY2(advanced->isChecked(), qPrintable(QString::number(click)));
            QVERIFY(child<QWidget>(browser, "panFilterDetails")->isVisible());
        }
        QCOMPARE(modals.titles.size(), 1);
        window->FormDestroy();
    }

    // A View-by tick, a status tick, a search text and a builder term, then
    // Ctrl+Alt+X: every record with one reload and every panel reset. The
    // same keys in "Manage Database" open its statement panel only.
    void clearFilterBringsBackTheWholeCollection()
    {
        auto window = startWindow(false);
        TfrmVorelCollection *browser = loadedBrowser(*window);
        QVERIFY(browser);
        QCOMPARE(child<TRibbonGroup>(window.get(), "tbCollFilter")->Caption(), QStringLiteral("Filter and Sort"));
        // The ribbon button carries the tab's own action, so the button and the keys lead to the
        // same code.
        QCOMPARE(child<QToolButton>(window.get(), "btnCollectionClearSearch")->defaultAction(),
                 child<QAction>(browser, "acnClearSearch"));

        auto *treeView = child<QTreeView>(window.get(), "dbgViewByStatus");
        auto *tree = qobject_cast<StatusTreeModel *>(treeView->model());
        QTRY_VERIFY(treeView->isEnabled() && tree->rowCount() > 0);
        QModelIndex have;
        // The tree has two levels, groups and the statuses below them, so the wanted id is looked
        // for among the children of each group.
        for (int group = 0; group < tree->rowCount(); ++group)
            for (int row = 0; row < tree->rowCount(tree->index(group, 0)); ++row)
                if (const QModelIndex at = tree->index(row, 0, tree->index(group, 0)); tree->StatusAt(at)->id == FHave)
                    have = at;
        QVERIFY(have.isValid());
        toggleTick(treeView, have);
        // The tick takes effect through a delayed reload, so the count is waited for and not read
        // at once.
        QTRY_COMPARE_WITH_TIMEOUT(browser->FRecCount, FHaveRecords, 5000);

        auto *list = child<QListWidget>(window.get(), "dbgViewByList");
        QTRY_VERIFY(list->isEnabled() && list->count() > 2);
        // Entry 0 stands for no restriction, as the checks after the clearing show, so an entry
        // further down is ticked. That must untick entry 0 and set the quick filter.
        QListWidgetItem *value = list->item(2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(value).center());
        QTest::keyClick(list, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(browser->FQuickFilterActive && list->item(0)->checkState() == Qt::Unchecked, 5000);

        auto *box = child<QLineEdit>(browser, "dbeFilterString");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, QStringLiteral("zz"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(browser->FMainFilterActive);

        {
            // Lives only inside this block, so it cannot take the dialog that a later watcher is
            // meant to handle.
            ModalWatcher builder([](QWidget *modal) {
                auto *dialog = qobject_cast<TfrmVorelListFilterBuilder *>(modal);
                if (!dialog) {
                    qobject_cast<QDialog *>(modal)->reject();
                    return;
                }
                // Sets one term, an issue year greater than 1000, directly on the dialog and then
                // confirms it with the button as a user would.
                dialog->SetCriteria({false, {{QStringLiteral("ISSUED_YEAR"), FilterBuilderOperator::Greater, "1000", {}}}, {}});
                QTest::mouseClick(child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            });
            child<QAction>(browser, "acnFilterBuilder")->trigger();
            QCOMPARE(builder.titles.size(), 1);
        }
        auto *strip = child<QWidget>(browser, "panFilterBuilder");
        QVERIFY(strip->isVisible());

        // Counts how often the action is triggered, apart from the reloads, so a key press that
        // does nothing can be told from one that never arrived.
        int cleared = 0;
        connect(child<QAction>(browser, "acnClearSearch"), &QAction::triggered, this, [&cleared] { ++cleared; });
        // The loading dialog of a reload may have taken the activation.
        const auto pressClearKeys = [&window] {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window.get(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
        };
        // From here on, only the loads caused by the clearing are counted.
        FLoads = 0;
        pressClearKeys();
        QCOMPARE(cleared, 1);
        QTRY_COMPARE(browser->FRecCount, FTotal);
        QTest::qWait(1200);   // past the tick timers: nothing reloads again
        // Four filters are dropped together, but the query may be opened just once. The wait
        // before this would let a reload still pending from one of the ticks show up as a second
        // one.
        QCOMPARE(FLoads, 1);
        QVERIFY(!strip->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Search Records"));
        QVERIFY(!browser->FQuickFilterActive && !browser->FMainFilterActive);
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->item(i)->checkState(), i == 0 ? Qt::Checked : Qt::Unchecked);
        // Among the statuses only the entry for all may remain ticked.
        for (const StatusTreeStatus &status : tree->Tree().statuses)
            QCOMPARE(status.checked, status.id == StatusTreeAll);
        QVERIFY(!child<QLabel>(browser, "labFilterCaption")->isVisible());

        // Nothing in force: the panel is reset and nothing is read again.
        pressClearKeys();
        // The action did run a second time, yet the number of loads has stayed at one.
        QCOMPARE(cleared, 2);
        QCOMPARE(FLoads, 1);

        QString shownPanel;
        ModalWatcher manage([&shownPanel](QWidget *modal) {
            // A window shortcut reaches only the active window; a busy machine activates late.
            if (QTest::qWaitForWindowActive(modal))
                QTest::keyClick(modal, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
            // Read before the dialog is rejected, while its panels still exist.
            if (auto *panels = modal->findChild<QStackedWidget *>())
                shownPanel = panels->currentWidget()->objectName();
            qobject_cast<QDialog *>(modal)->reject();
        });
        child<QAction>(window.get(), "acnDatabaseManage")->trigger();
        QCOMPARE(manage.titles.size(), 1);
        QCOMPARE(shownPanel, QStringLiteral("panDebug"));
        // Both counters are unchanged, so the keys pressed in the dialog did not reach the tab's
        // action behind it.
        QCOMPARE(cleared, 2);
        QCOMPARE(FLoads, 1);
        window->FormDestroy();
    }

    void searchOverAllFieldsFindsACatalogueNumberWithoutDigits()
    {
        auto window = startWindow(false);
        TfrmVorelCollection *browser = loadedBrowser(*window);
        QVERIFY(browser);
        auto *box = child<QLineEdit>(browser, "dbeFilterString");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, QStringLiteral("Bl"));
        QTest::keyClick(box, Qt::Key_Return);
        // Waiting for the load as well as the flag makes sure that the ids read next come from the
        // filtered list.
        QTRY_VERIFY(browser->FMainFilterActive && FLoads == 1);
        // This record can be found only through "Bl. 12", so its presence shows that the number
        // was searched although the text typed has no digits.
        QVERIFY(pageIds(*browser).contains(FMichelOnly));
        child<QAction>(browser, "acnClearSearch")->trigger();
        QTRY_COMPARE(browser->FRecCount, FTotal);
        window->FormDestroy();
    }

    // "Save and Close" of the results form: the imported record is counted,
    // the caption says so and the synchronisation button shows it pending.
    void onlineImportIsCountedAndAwaitsSynchronisation()
    {
        auto window = startWindow(false);
        TfrmVorelCollection *browser = loadedBrowser(*window);
        QVERIFY(browser);
        auto *caption = child<QLabel>(browser, "labItemsCount");
        QTRY_VERIFY(caption->text().contains(QString::number(FTotal)));

        // The result row is written straight into the table behind the results form, so no online
        // service is needed.
        TMemTable &results = FRun.Temp->cdsImportStampData;
        results.Append();
        results.SetValue("ID", "{9001}");
        results.SetValue("IMPORT_TYPE", 0);
        results.SetValue("UNIQUE_NUMBER", "9001");
        results.SetValue("NAME", "Airship");
        results.SetValue("ISSUED_YEAR", "2019");
        results.SetValue("IMAGE_EXISTS", false);
        results.SetValue("IN_COLLECTION", -1);
        // Starts unticked, so the record is imported only because the tick box is clicked below.
        results.SetValue("CHECKED", false);
        results.Post();
        TfrmVorelImportDataFromWeb form(*FRun.Temp, Settings);
        OnlineSearchResults import(form, *FRun.Temp, *FRun.Vorelon, *FRun.List, Settings, *window);
        auto *synchro = child<QToolButton>(window.get(), "btnCollectionSynchro");
        FRun.Vorelon->FSynchroActive = true;
        // Switched off after synchronisation has been made active, so a button found checked at
        // the end was set by the import.
        window->SetSynchroButton(false);
        ModalWatcher saveAndClose([&form, &results](QWidget *modal) {
            // Compared by address: only this form is worked, and any other dialog is rejected so
            // that it cannot block the run.
            if (modal != &form) {
                qobject_cast<QDialog *>(modal)->reject();
                return;
            }
            QTableView *table = form.dbgList->tvListDetailsPicture;
            // The model's column is the field's index in the result table, and row 0 is the one
            // record added above.
            const QModelIndex tick = table->model()->index(0, results.FieldIndex("CHECKED"));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, DrawnTickBox(table, tick));
            QTest::mouseClick(form.btnSaveClose, Qt::LeftButton);
        });
        import.OpenVAPISearchResults(*browser);
        QCOMPARE(saveAndClose.titles.size(), 1);
        // Read without waiting: the new count must be in place when the results call returns.
        QCOMPARE(browser->FRecCount, FTotal + 1);
        QVERIFY2(caption->text().contains(QString::number(FTotal + 1)), qPrintable(caption->text()));
        QVERIFY(synchro->isChecked());
        QVERIFY(window->FSynchroNeeded);
        // The run is shared by all tests, so the switch is set back.
        FRun.Vorelon->FSynchroActive = false;
        window->FormDestroy();
        // Takes the imported record out again, so that FTotal fits the table once more.
        FRun.Vorelon->FDConnection1.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION WHERE UNIQUE_NUMBER = 9001"));
    }
};

// Supplies main() with a QApplication and runs the private slots in the order in which they are
// declared.
QTEST_MAIN(TestCollectionRequests)
#include "tst_collectionrequests.moc"
