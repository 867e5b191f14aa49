// The Collections tab in the running main window, driven as a new user
// drives it: the ribbon, the quick filter, the keys, the panes after a
// delete and a save, the cumulative sums and the editors it opens.
#include "SampleDatabaseRun.h"
#include "WhenModal.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionBottomPane.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/CollectionViewDelegates.h"
#include "collection/ui/RecordCardView.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/CachedDataSet.h"
#include "framework/DataModuleTarnel.h"
#include "framework/ui/CheckComboBox.h"
#include "framework/ui/RibbonBar.h"
#include "support/FailOnWarning.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QWindow>

#include <functional>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QPointer>
#include <QScopeGuard>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

// Finds a descendant of any depth by type and object name. A missing one ends the whole run
// through qFatal, so callers use the result without a null check.
template <typename T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

}

// All test functions share one database run and one main window, and Qt Test runs them in the
// order they are declared. The order matters: the first test unfolds the filter panel that the
// next one searches in, the delete test lowers the record count, and the last one closes the
// window and opens another. A test that changes a setting, the language, the view or the tab puts
// it back for those that follow.
class TestBrowserFirstDay : public QObject {
    Q_OBJECT

    SampleDatabaseRun FRun;
    // Stands in for the user at yes/no questions: it keeps the text of each in `shown` and replies
    // with `yesNoAnswer`, which a test sets before the action that asks.
    std::unique_ptr<RecordingPrompt> FPrompt;
    // Declared after FRun and FPrompt, so it is destroyed before them. The restart test replaces
    // the window, after which pointers to its widgets taken earlier are dangling.
    std::unique_ptr<TfrmVorelMain> FWindow;
    // Record count of the unfiltered list, set by openWindow() and again after the delete.
    int FAll = 0;
    QVariant FTypedValues;   // the record holding three at 1234.56

    // Asked afresh each time rather than stored, because the window can be replaced. It is null
    // until the main window has created its collection form.
    TfrmVorelCollection *browser() const { return qobject_cast<TfrmVorelCollection *>(FWindow->FfrmVorelCollection); }
    // Dereferences browser(), so it may be called only once the form exists.
    CachedDataSet &records() const { return browser()->tabCollectionList; }

    // Has to be called before the key or click that opens the dialog, since it is `act` that
    // closes the dialog again.
    void whenModal(std::function<void(QWidget *)> act) { WhenModal(this, std::move(act)); }

    // Fetch the table again after switching the view instead of keeping the pointer.
    QTableView *currentTable() const { return browser()->findChild<CollectionRecordViews *>()->CurrentTable(); }

    // The heading expected for the record that is current at the time of the call. A test that
    // needs the old heading has to save it before moving on.
    QString currentHeading() const
    {
        return DetailHeading(records().Value(QStringLiteral("NAME")), records().Value(QStringLiteral("ISSUED_YEAR")));
    }

    // Clicks the record's name in the grid.
    void clickRow(QTableView *table, int row)
    {
        // The row is scrolled into view first: for a row outside the viewport, visualRect() gives
        // a place where the click would miss.
        const int name = records().FieldIndex(QStringLiteral("NAME"));
        table->scrollTo(table->model()->index(row, name));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, name)).center());
        // Rows count from 0 and RecNo() from 1, so a click on row 4 waits for record 5.
        QTRY_COMPARE(records().RecNo(), row + 1);
    }

    // Finds a record by its ID, so that a test can follow it wherever it stands in the list. An ID
    // that is not loaded ends the run, so the result is a valid row.
    int rowOf(const QVariant &id) const
    {
        const int key = records().FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < records().RecordCount(); ++row)
            if (records().ValueAt(row, key) == id)
                return row;
        qFatal("record not on the page");
    }

    // The points of a card where the delegate finds what `at` asks for.
    static QPoint cardPoint(QListView *view, int row, const std::function<bool(const QRect &, const QPoint &)> &at)
    {
        // Tries the points of the card one by one instead of knowing its layout, so the tests hold
        // when fields move. The card must be scrolled into view before its rectangle is read.
        const QModelIndex index = view->model()->index(row, view->modelColumn());
        view->scrollTo(index);
        const QRect card = view->visualRect(index);
        QRect found;
        // Every line is tried but only every second column, which halves the calls; a target one
        // pixel wide could be missed. The hits are united into their bounding rectangle.
        for (int y = card.top(); y <= card.bottom(); ++y)
            for (int x = card.left(); x <= card.right(); x += 2)
                if (at(card, QPoint(x, y)))
                    found |= QRect(x, y, 1, 1);
        // The centre is itself a hit only if the hits form one solid area. Hits from x 100 to 110
        // and y 20 to 29 give the point (105, 24). With no hit the result is (-1, -1), which the
        // tests read as "not there".
        return found.isEmpty() ? QPoint(-1, -1) : found.center();
    }
    static QPoint cardField(QListView *view, int row, int column)
    {
        // The view must carry a RecordCardDelegate, as the cast is used unchecked.
        const auto *cards = qobject_cast<RecordCardDelegate *>(view->itemDelegate());
        return cardPoint(view, row, [&](const QRect &card, const QPoint &point) {
            // Only the right half of the card counts, so a column reported on both halves still
            // gives a point on the right.
            return point.x() > card.center().x() && cards->ColumnAt(card, view->fontMetrics(), point) == column;
        });
    }
    // Gives the middle of the button that edits `column` on this card, or (-1, -1) when the card
    // shows no such button. The tests use the second result to prove that a button is absent.
    static QPoint editButton(QListView *view, int row, int column)
    {
        const auto *cards = qobject_cast<RecordCardDelegate *>(view->itemDelegate());
        const QModelIndex index = view->model()->index(row, view->modelColumn());
        return cardPoint(view, row, [&](const QRect &, const QPoint &point) {
            return cards->EditButtonAt(*view, index, point) == column;
        });
    }

    // A busy window or a menu shown and gone leaves no window active offscreen.
    void activate()
    {
        FWindow->activateWindow();
        // Sets the active window within Qt as well, so the wait below does not hang on the
        // platform answering activateWindow().
        QApplication::setActiveWindow(FWindow.get());
        QTRY_COMPARE(QApplication::activeWindow(), FWindow.get());
    }

    // Opens the main window on the Collections tab and waits until its records are loaded. It
    // needs FRun to be open. For a restart, reset FWindow first: make_unique builds the new window
    // before the assignment would destroy the old one.
    void openWindow()
    {
        FWindow = std::make_unique<TfrmVorelMain>(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
        // A maximized window would not take the fixed size, and the tests that click at positions
        // or compare widths depend on that size.
        FWindow->setWindowState(Qt::WindowNoState);
        FWindow->resize(1600, 1000);
        FWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        QTest::mouseClick(child<QToolButton>(FWindow.get(), "nbgCollections"), Qt::LeftButton);
        // The order of the conditions matters: records() may be touched only after browser() is
        // known not to be null.
        QTRY_VERIFY(browser() && records().Active() && records().RecordCount() > 0);
        FAll = records().RecordCount();
    }

private slots:
    void initTestCase()
    {
        QStringList prompts;
        // An empty result means that the database did not open; the prompts gathered on the way
        // are then printed as the reason.
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        // Set before the window is created. The restart test sets it again after it has reset the
        // settings.
        Settings.ShowStartingTips = false;
        FPrompt = std::make_unique<RecordingPrompt>();
        TFDConnection &db = FRun.Vorelon->FDConnection1;
        // Gives the record with the highest ID a quantity of 3 at 1234.56, whose sum is 3703.68.
        // This happens before the window opens, so the first load of the list already includes it.
        FTypedValues = db.ExecSQLScalar(QStringLiteral("SELECT MAX(ID) FROM VRL_COLLECTION"));
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (COL_ID, QUANTITY_HAVE, VALUE_CATALOG) "
                                  "VALUES (?, 3, 1234.56)"),
                   {FTypedValues});
        openWindow();
    }
    // Runs before each test function, so the check on warnings and the active window are set up
    // anew for each one.
    void init()
    {
        failOnAnyWarning();
        activate();
    }
    void cleanupTestCase()
    {
        // The window is missing if initTestCase() failed before openWindow(), and this function
        // runs even then. FormDestroy() comes before the delete, as in the restart test.
        if (FWindow)
            FWindow->FormDestroy();
        FWindow.reset();
    }

    // The press that opens a check list of the quick filter and its release
    // (as the window system delivers it, to the list that now lies under the
    // pointer) tick nothing; a click in the open list ticks its entry.
    void openingACheckListTicksNothing()
    {
        // The filter panel starts folded; the tests below use it open.
        child<QAction>(browser(), "acnAdvancedSearch")->trigger();
        // The panel is unfolded by the action above, so the box is waited for before it is read.
        // The check list used below belongs to the field chosen here.
        auto *field = child<QComboBox>(FWindow.get(), "cbParFilter1");
        QTRY_VERIFY(field->isVisible());
        QCOMPARE(field->currentText(), QStringLiteral("Country"));
        auto *list = child<CheckComboBox>(FWindow.get(), "dbeFilterPar1Check");
        QWindow *window = FWindow->windowHandle();
        // The point is mapped to the main window because press and release are sent to the native
        // window. Qt then decides which widget gets them, which is what the test is about; events
        // sent to the list itself would skip that choice.
        const QPoint at = list->mapTo(FWindow.get(), list->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTRY_VERIFY(list->view()->isVisible());
        // Keeps the button down for a while with the list already open, so that the release
        // arrives as a later event of its own.
        QTest::qWait(150);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        // Lets anything the release has queued take effect first; otherwise the checks that
        // nothing was ticked could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(list->view()->isVisible());
        QCOMPARE(list->TickedDescriptions(), QStringList());

        QWidget *entries = list->view()->viewport();
        // Row 1 is the second entry. Its description is read from the model, so the test does not
        // depend on which countries the sample holds.
        const QRect second = list->view()->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(entries, Qt::LeftButton, {}, second.center());
        QCOMPARE(list->TickedDescriptions(), QStringList{list->model()->index(1, 0).data().toString()});
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
        // Leaves no tick behind that could filter the list in the tests below.
        list->ClearTicks();
    }

    // Another match mode searches again for the text in the box; with no
    // text in the box it searches nothing.
    void changingTheMatchModeSearchesAgain()
    {
        auto *box = child<QLineEdit>(FWindow.get(), "dbeFilterString");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, QStringLiteral("o"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(records().Active());
        // The number of hits for "o" in the first match mode, the yardstick for the other two
        // searches.
        const int startingWith = records().RecordCount();
        QTest::mouseClick(child<QRadioButton>(FWindow.get(), "rbSearchLike2"), Qt::LeftButton);
        // The sample must hold more hits for "o" in the second mode than in the first; with equal
        // counts a missing search could not be told from a repeated one.
        QTRY_VERIFY(records().Active() && records().RecordCount() > startingWith);
        QTest::mouseClick(child<QRadioButton>(FWindow.get(), "rbSearchLike1"), Qt::LeftButton);
        QTRY_COMPARE(records().RecordCount(), startingWith);

        QTest::mouseClick(child<QPushButton>(FWindow.get(), "btnSearchClear"), Qt::LeftButton);
        QTRY_COMPARE(records().RecordCount(), FAll);
        QTest::mouseClick(child<QRadioButton>(FWindow.get(), "rbSearchLike2"), Qt::LeftButton);
        // There is no event to wait for when nothing should happen, so the test allows 100 ms and
        // then compares. A retrying comparison would pass at once and prove nothing.
        QTest::qWait(100);
        QCOMPARE(records().RecordCount(), FAll);
        // Puts the first match mode back for the tests that follow.
        QTest::mouseClick(child<QRadioButton>(FWindow.get(), "rbSearchLike1"), Qt::LeftButton);
    }

    // Ctrl+Alt+E is "Edit Stamp" while the Collections tab is shown and
    // "Exit" on the other tabs; neither tab leaves the key without an owner.
    void ctrlAltEEditsOnTheCollectionsTabAndExitsElsewhere()
    {
        QString opened;
        // The dialog is only named and closed here; the comparison follows outside, once the modal
        // loop has ended.
        whenModal([&opened](QWidget *dialog) {
            opened = dialog->objectName();
            dialog->close();
        });
        QTest::keyClick(FWindow->windowHandle(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
        QTRY_COMPARE(opened, QStringLiteral("frmVorelCollectionAddSingle"));

        // With this setting on, leaving the program asks first. The answer No keeps the window
        // open, which the rest of the run needs.
        Settings.ConformationCloseApplication = true;
        // Emptied so that the count of 1 below refers to this key press alone.
        FPrompt->shown.clear();
        FPrompt->yesNoAnswer = false;
        QTest::mouseClick(child<QToolButton>(FWindow.get(), "nbgHome"), Qt::LeftButton);
        activate();
        QTest::keyClick(FWindow->windowHandle(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
        // Compared without waiting: the question has to come up while the key press is being
        // handled. A second one would mean that the key triggered twice.
        QCOMPARE(FPrompt->shown.size(), 1);
        QVERIFY2(FPrompt->shown.first().startsWith(QStringLiteral("yesno: Are you sure that you want to close")),
                 qPrintable(FPrompt->shown.first()));
        QVERIFY(FWindow->isVisible());
        Settings.ConformationCloseApplication = false;
        // Back to the Collections tab, whose browser the following tests click in.
        QTest::mouseClick(child<QToolButton>(FWindow.get(), "nbgCollections"), Qt::LeftButton);
        QTRY_VERIFY(browser()->isVisible());
    }

    // The Cumulative Sums grid and its totals show captions, in the
    // language of the program, not column names.
    void cumulativeSumsShowCaptions()
    {
        auto *pages = child<QTabWidget>(browser(), "PC2");
        auto *grid = child<QTableView>(browser(), "dbgCumulative");
        auto *totals = child<QTableWidget>(browser(), "vgCumulativeTotal");
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(CollectionBottomPane::CumulativePage).center());
        QTRY_VERIFY(grid->model()->rowCount() > 0 && totals->rowCount() > 0);
        // Collects the headings of the visible grid columns and the first column of the totals. It
        // is a function because the texts must be read again after each change of language.
        const auto shown = [grid, totals] {
            QStringList captions;
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                if (!grid->isColumnHidden(column))
                    captions << grid->model()->headerData(column, Qt::Horizontal).toString();
            for (int row = 0; row < totals->rowCount(); ++row)
                captions << totals->item(row, 0)->text();
            return captions;
        };
        QStringList captions = shown();
        // An underscore gives a column name away, as in SUM_VALUE_CATALOG. NAME and ID have none,
        // so they are ruled out by name.
        for (const QString &caption : std::as_const(captions))
            QVERIFY2(!caption.contains(u'_') && caption != QLatin1String("NAME") && caption != QLatin1String("ID"),
                     qPrintable(captions.join(u'|')));
        QVERIFY2(captions.contains(QStringLiteral("Country")) && captions.contains(QStringLiteral("Have Qty.")),
                 qPrintable(captions.join(u'|')));

        // The grid is already filled and on screen, so this checks that a change of language
        // relabels it in place.
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(10);
        QTRY_VERIFY(shown().contains(QStringLiteral("Menge vorhanden")));
        QVERIFY2(shown().contains(QStringLiteral("Land")), qPrintable(shown().join(u'|')));
        // The language is put back for the later tests, and the English caption has to return as
        // well.
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
        QTRY_VERIFY(shown().contains(QStringLiteral("Have Qty.")));
        // Pictures are saved only when this variable names a directory; an ordinary run writes
        // none.
        const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(FWindow->grab().save(QDir(shots).filePath(QStringLiteral("cumulative-sums.png"))));
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
    }

    // Money typed as 1234.56 shows as that in the browser's sum cell: three
    // of it read "3,703.68", not the sum of the single's nearest doubles.
    void aSumCellAddsTheValuesAsTyped()
    {
        QTableView *table = currentTable();
        const int column = records().FieldIndex(QStringLiteral("SUM_VALUE_CATALOG"));
        QVERIFY(!table->isColumnHidden(column));
        const QModelIndex cell = table->model()->index(rowOf(FTypedValues), column);
        // The cell's data is the bare value; the text the user reads is made by the delegate, so
        // the delegate is asked for it.
        const auto *shows = qobject_cast<QStyledItemDelegate *>(table->itemDelegateForIndex(cell));
        QVERIFY(shows);
        const QString shown = shows->displayText(cell.data(), table->locale());
        // Text may follow the number, but not another zero. "3,703.6800000000003" fails on the
        // zero after the 8, and "3,703.6799999999998" fails on its beginning.
        QVERIFY2(shown.startsWith(QStringLiteral("3,703.68")) && !shown.contains(QStringLiteral("3,703.68")
                                                                                   + QChar(u'0')),
                 qPrintable(shown));
    }

    // While the cards edit in place, the current card shows a button on
    // each field that picks from a list; the button opens the list, and the
    // picks are stored when the selection moves on.
    void aCardFieldPicksFromItsListByItsButton()
    {
        child<QAction>(browser(), "acnGridViewCardDetailPicture")->trigger();
        // A failed check returns from the function at once; the guard brings the table view back
        // in that case too.
        const auto back = qScopeGuard([this] { child<QAction>(browser(), "acnGridViewDetail")->trigger(); });
        auto *view = child<RecordCardView>(browser(), "tvListCardDetails");
        QTRY_VERIFY(view->isVisible());
        const int row = 0;
        const QVariant id = records().ValueAt(row, records().FieldIndex(QStringLiteral("ID")));
        const int color = records().FieldIndex(QStringLiteral("COLOR"));
        const int country = records().FieldIndex(QStringLiteral("COU_NAME"));
        const int denomination = records().FieldIndex(QStringLiteral("DENOMINATION"));
        // The single click only makes the record current. The card is not being edited yet, so no
        // button may show on its colour.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cardField(view, row, denomination));
        QTRY_COMPARE(records().RecNo(), row + 1);
        QCOMPARE(editButton(view, row, color), QPoint(-1, -1));

        // The double click starts editing in place. Escape then closes this field's editor while
        // the card stays in edit mode, which is the state in which the buttons show.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cardField(view, row, denomination));
        QVERIFY(view->FieldEditor());
        QTest::keyClick(view->FieldEditor(), Qt::Key_Escape);
        QTRY_VERIFY(!view->FieldEditor());
        // The denomination is typed, not picked, so it has no button even now; nor has the next
        // card, which is not the current one.
        QCOMPARE(editButton(view, row, denomination), QPoint(-1, -1));
        QVERIFY(editButton(view, row + 1, color) == QPoint(-1, -1));
        const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(view->grab().save(QDir(shots).filePath(QStringLiteral("card-edit-buttons.png"))));

        QStringList picked;
        // Colour comes before country because the picks are joined in this order and compared with
        // a query that returns them in the same order.
        for (const int field : {color, country}) {
            const QPoint button = editButton(view, row, field);
            QVERIFY(button != QPoint(-1, -1));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button);
            auto *list = qobject_cast<QComboBox *>(view->FieldEditor());
            QVERIFY(list);
            QTRY_VERIFY(list->view()->isVisible());
            // Searches backwards from the last entry for one that is neither empty nor the present
            // value, so that the pick really changes the record. With four entries, the last being
            // current and the third empty, it takes entry 1. Reaching entry 0 fails the check
            // below.
            int entry = list->count() - 1;
            while (entry > 0 && (list->itemText(entry).isEmpty() || list->itemText(entry) == list->currentText()))
                --entry;
            QVERIFY(entry > 0);
            picked << list->itemText(entry);
            const QModelIndex item = list->model()->index(entry, list->modelColumn());
            list->view()->scrollTo(item);
            QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->view()->visualRect(item).center());
            QTRY_VERIFY(!list->view()->isVisible());
            // The pick shows on the card at once, before anything has been stored.
            QCOMPARE(view->model()->index(row, field).data().toString(), picked.last());
        }
        // Clicking the next card moves the selection, which stores the picks and ends the edit
        // mode; hence no button on the new current card.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cardField(view, row + 1, denomination));
        QTRY_COMPARE(records().RecNo(), row + 2);
        QCOMPARE(editButton(view, row + 1, color), QPoint(-1, -1));
        // The program holds the file alone: read it through its connection.
        const QVariant stored = FRun.Vorelon->FDConnection1.ExecSQLScalar(
            QStringLiteral("SELECT C.COLOR || '|' || K.NAME FROM VRL_COLLECTION C JOIN VRL_COUNTRY K ON K.ID = C.COU_ID "
                           "WHERE C.ID = ?"),
            {id});
        // Picks of "Red" and "Peru" must read "Red|Peru". The country is compared by name through
        // the join, although the record stores its ID.
        QCOMPARE(stored.toString(), picked.join(u'|'));
    }

    // After each editor save the saved record stays current, in the main
    // query and in the grid, while the editor is open and after it closes.
    void theSavedRecordStaysCurrent()
    {
        QTableView *table = currentTable();
        // A row well below the first, so that a reload that falls back to the top of the list is
        // noticed.
        clickRow(table, 4);
        const QVariant id = records().Value(QStringLiteral("ID"));
        // Holds the record's ID from the main query and the row from the grid after each save.
        // Both are kept because one could be right while the other has moved.
        QList<QPair<QVariant, int>> afterSaves;
        whenModal([&](QWidget *editor) {
            auto *name = child<QLineEdit>(editor, "dbeName");
            // End puts the cursor behind the name, so the text is appended. The "!" typed after
            // the first save follows it, which gives " mint!" in the end.
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClick(name, Qt::Key_End);
            QTest::keyClicks(name, QStringLiteral(" mint"));
            QTest::mouseClick(child<QToolButton>(editor, "btnSave"), Qt::LeftButton);
            // Read straight after the click, while the editor is still open.
            afterSaves << qMakePair(records().Value(QStringLiteral("ID")), table->currentIndex().row());
            QTest::keyClicks(name, QStringLiteral("!"));
            QTest::mouseClick(child<QToolButton>(editor, "btnSaveClose"), Qt::LeftButton);
            afterSaves << qMakePair(records().Value(QStringLiteral("ID")), table->currentIndex().row());
        });
        QTest::keyClick(FWindow->windowHandle(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
        // Waits for both saves and for the editor to be gone; only then is the state after closing
        // compared.
        QTRY_VERIFY(afterSaves.size() == 2 && !QApplication::activeModalWidget());
        for (const auto &[current, row] : std::as_const(afterSaves)) {
            QCOMPARE(current, id);
            QCOMPARE(row, 4);
        }
        QCOMPARE(records().Value(QStringLiteral("ID")), id);
        QVERIFY(records().Value(QStringLiteral("NAME")).toString().endsWith(QStringLiteral(" mint!")));
        QCOMPARE(table->currentIndex().row(), 4);
        QTRY_COMPARE(child<QLabel>(browser(), "dblNameYear")->text(), currentHeading());
    }

    // After "Delete Stamps" the side pane shows the record now current, the
    // one the grid marks.
    void panesShowTheCurrentRecordAfterADelete()
    {
        QTableView *table = currentTable();
        clickRow(table, 2);
        auto *heading = child<QLabel>(browser(), "dblNameYear");
        // Taken before the delete, since currentHeading() describes whichever record is current
        // when it is called.
        const QString deleted = currentHeading();
        QTRY_COMPARE(heading->text(), deleted);
        // With this setting on, deleting asks first, and the prompt answers Yes.
        Settings.ConformationDelete = true;
        FPrompt->yesNoAnswer = true;
        QTest::keyClick(FWindow->windowHandle(), Qt::Key_Delete);
        QTRY_COMPARE(records().RecordCount(), FAll - 1);
        FAll = records().RecordCount();
        // The neighbour that becomes current must have a different heading, or a pane still
        // showing the deleted record would go unnoticed.
        QVERIFY(currentHeading() != deleted);
        QTRY_COMPARE(heading->text(), currentHeading());
        // The grid's row counts from 0 and RecNo() from 1.
        QCOMPARE(table->currentIndex().row(), records().RecNo() - 1);
    }

    // The record editor's two "Year of Issue" boxes follow each other; a
    // pasted name longer than the column is cut with a word to the user.
    void editorYearsFollowEachOtherAndACutNameIsSaid()
    {
        clickRow(currentTable(), 0);
        QStringList years;
        QString name;
        QString said;
        whenModal([&](QWidget *editor) {
            auto *top = child<QLineEdit>(editor, "dbeIssuedYear");
            auto *additional = child<QLineEdit>(editor, "dbeIssuedYear2");
            QTest::mouseClick(top, Qt::LeftButton);
            // Selects the old year, so that typing replaces it.
            QTest::keyClick(top, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(top, QStringLiteral("1901"));
            // Read while the cursor is still in the first box: the other box has to follow the
            // typing, not the loss of focus.
            years << additional->text();
            QTest::mouseClick(additional, Qt::LeftButton);
            QTest::keyClick(additional, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(additional, QStringLiteral("1902"));
            years << top->text();

            auto *box = child<QLineEdit>(editor, "dbeName");
            // 300 characters go in by the clipboard and 200 have to remain.
            QApplication::clipboard()->setText(QString(300, u'x'));
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            name = box->text();
            // The tooltip is read right after the paste, before it can fade. If none is visible
            // the text stays empty and the check for "200" fails.
            said = QToolTip::isVisible() ? QToolTip::text() : QString();
            // A question asked on the way out is answered No.
            FPrompt->yesNoAnswer = false;
            QTest::mouseClick(child<QToolButton>(editor, "btnCancelClose"), Qt::LeftButton);
        });
        QTest::keyClick(FWindow->windowHandle(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
        // A filled name shows that the steps in the editor got as far as the paste; the editor
        // must also have closed.
        QTRY_VERIFY(!name.isEmpty() && !QApplication::activeModalWidget());
        QCOMPARE(years, (QStringList{QStringLiteral("1901"), QStringLiteral("1902")}));
        QCOMPARE(name, QString(200, u'x'));
        QVERIFY2(said.contains(QStringLiteral("200")), qPrintable(said));
    }

    // A year typed in place in the grid takes four digits at most, as in
    // the editor; emptied, it is stored as none, and the empty cell opened
    // again and left as it is leaves nothing to write.
    void inPlaceYearTakesFourDigitsAndClears()
    {
        // The plain table view, chosen from the ribbon's view menu.
        auto *views = child<QToolButton>(FWindow.get(), "btnBarSubView");
        auto *plain = child<QAction>(browser(), "acnGridViewDetail");
        // Queued before the button is pressed, because the press may not return until the menu
        // closes. The timer fires while the menu is open and picks the entry.
        QTimer::singleShot(0, views, [views, plain] {
            QTest::mouseClick(views->menu(), Qt::LeftButton, {}, views->menu()->actionGeometry(plain).center());
        });
        QTest::mouseClick(views, Qt::LeftButton);
        QTRY_VERIFY(plain->isChecked());
        // If the menu is still open it is closed here; an open popup would take the mouse clicks
        // that follow.
        if (views->menu()->isVisible())
            QTest::keyClick(views->menu(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        activate();
        QTableView *table = currentTable();
        clickRow(table, 1);
        // Makes a double click edit the cell in place; it is switched off again at the end of the
        // test.
        Settings.MainDataSetDblClickTableEdit = true;
        const QModelIndex year = table->model()->index(1, records().FieldIndex(QStringLiteral("ISSUED_YEAR")));
        // The first press of a double click, then the double click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(year).center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(year).center());
        // The record is followed by its ID from here on, and `year` then serves only for its
        // column.
        const QVariant id = records().Value(QStringLiteral("ID"));
        // Opens the year's editor of that record again.
        const auto openEditor = [&]() -> QWidget * {
            const QModelIndex at = table->model()->index(rowOf(id), year.column());
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
            // An open editor is a visible direct child of the viewport. A closed one can linger
            // there hidden until it is deleted, hence the test for visibility.
            for (QWidget *part : table->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (part->isVisible())
                    return part;
            return nullptr;
        };
        QWidget *editor = nullptr;
        for (QWidget *part : table->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (part->isVisible())
                editor = part;
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // Five nines are typed and the fifth must be refused, which leaves 9999.
        QTest::keyClicks(editor, QStringLiteral("99999"));
        // Return closes and deletes the editor.
        const QPointer<QWidget> closing = editor;
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(records().Value(QStringLiteral("ISSUED_YEAR")).toInt(), 9999);
        // The editor counts as closed once it is deleted, which empties the guarded pointer, or
        // hidden. Without this wait openEditor() could find the old one.
        QTRY_VERIFY(!closing || !closing->isVisible());
        editor = openEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        // At this point the year is empty in the data set; the table in the database is checked
        // only after moving to another record.
        QTRY_VERIFY(records().IsNull(QStringLiteral("ISSUED_YEAR")));
        // Reads the stored year and the SYNC column as one text, with "none" for an empty year. An
        // emptied year that has been written reads "none:1".
        const auto stored = [&] {
            return FRun.Vorelon->FDConnection1
                .ExecSQLScalar(QStringLiteral("SELECT COALESCE(CAST(ISSUED_YEAR AS VARCHAR(10)), 'none') || ':' || "
                                              "COALESCE(SYNC, 0) FROM VRL_COLLECTION WHERE ID = ?"),
                               {id})
                .toString();
        };
        // Moving on writes the emptied year.
        clickRow(table, rowOf(id) == 2 ? 3 : 2);
        QTRY_COMPARE(stored(), QStringLiteral("none:1"));
        // Sets SYNC back by hand. Another write of the record would turn it to 1 again, so a value
        // still at 0 later shows that nothing was written.
        FRun.Vorelon->FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 0 WHERE ID = ?"), {id});
        clickRow(table, rowOf(id));
        QWidget *empty = openEditor();
        QVERIFY(empty);
        QCOMPARE(qobject_cast<QLineEdit *>(empty)->text(), QString());
        // Return commits and closes the editor once the events run.
        const QPointer<QWidget> emptyClosing = empty;
        QTest::keyClick(empty, Qt::Key_Return);
        QTRY_VERIFY(!emptyClosing || !emptyClosing->isVisible());
        // Goes to row 2, or to row 3 if the record itself is at row 2, so that the selection
        // really leaves it.
        clickRow(table, rowOf(id) == 2 ? 3 : 2);
        QCOMPARE(stored(), QStringLiteral("none:0"));
        Settings.MainDataSetDblClickTableEdit = false;
        child<QAction>(browser(), "acnGridViewDetailPicture")->trigger();
    }

    // The Conditions editor's tool bar shows all its buttons.
    void conditionsEditorToolBarFits()
    {
        auto *ribbon = child<TRibbonBar>(FWindow.get(), "Ribbon");
        auto *tabs = child<QTabBar>(ribbon, "RibbonTabs");
        // The tab's position is looked up in the ribbon's own list, so it may change without
        // breaking the test.
        QTest::mouseClick(tabs, Qt::LeftButton, {},
                          tabs->tabRect(ribbon->Tabs().indexOf(child<TRibbonTab>(ribbon, "rtData"))).center());
        QToolButton *open = nullptr;
        // Several buttons may carry this action; one that is visible on the chosen tab is needed,
        // since it will be clicked.
        for (QToolButton *button : ribbon->findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->objectName() == QLatin1String("acnDataCondition")
                && button->isVisible())
                open = button;
        QVERIFY(open);
        QStringList hidden;
        bool looked = false;
        whenModal([&](QWidget *dialog) {
            auto *bar = child<QToolBar>(dialog, "rbEdit");
            // Lists each action whose button is missing, invisible or not wholly inside the bar.
            // In a bar 300 pixels wide, a button from 290 to 320 is listed although part of it
            // shows. Separators are left out.
            for (QAction *action : bar->actions()) {
                QWidget *button = bar->widgetForAction(action);
                if (!action->isSeparator()
                    && (!button || !button->isVisible() || !bar->rect().contains(button->geometry())))
                    hidden << action->text();
            }
            const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                dialog->grab().save(QDir(shots).filePath(QStringLiteral("conditions-editor.png")));
            // Tells "all buttons fit" from "the dialog never opened", as both leave the list
            // empty.
            looked = true;
            dialog->close();
        });
        QTest::mouseClick(open, Qt::LeftButton);
        QTRY_VERIFY(looked && !QApplication::activeModalWidget());
        QCOMPARE(hidden, QStringList());
        // Returns to the ribbon tab of the collections for the next test.
        tabs->setCurrentIndex(ribbon->Tabs().indexOf(child<TRibbonTab>(ribbon, "rtModulCollections")));
    }

    // The side pane keeps the width the user dragged it to, also after a
    // restart.
    void sidePaneWidthKeptAfterRestart()
    {
        auto *splitter = child<QSplitter>(browser(), "splRightDetail");
        // Handle 1 lies between the first widget and the side pane, so dragging it 150 pixels to
        // the left widens the pane.
        QSplitterHandle *handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip - QPoint(150, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(150, 0));
        const int dragged = splitter->sizes().at(1);
        // Makes sure that the drag took effect before its width is compared after the restart.
        QVERIFY(dragged > 250);

        // Plays the end of the program: FormDestroy(), then the delete, then a reset of the
        // settings before the next window opens.
        FWindow->FormDestroy();
        FWindow.reset();
        SampleDatabaseRun::ResetSettings();
        Settings.ShowStartingTips = false;
        openWindow();
        // The old splitter went with the old window, so it has to be looked up in the new one.
        splitter = child<QSplitter>(browser(), "splRightDetail");
        QTRY_COMPARE(splitter->sizes().at(1), dragged);
        // The window loses 200 pixels of width, and the other side of the splitter has to give
        // them up.
        FWindow->resize(1400, 1000);
        QTRY_COMPARE(splitter->sizes().at(1), dragged);
    }
};

// Creates the application and runs the slots above. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBrowserFirstDay)
#include "tst_browserfirstday.moc"
