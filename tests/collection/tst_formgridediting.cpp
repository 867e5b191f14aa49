// Double clicks and in-place editing on the Collections tab, on a real
// database made with the sample records: the record views, the holdings
// grid and the purchases grid with its live totals.
#include "collection/BrowserDataSetRules.h"
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionViewDelegates.h"
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/SortColumnShading.h"
#include "collection/ui/StoredRowShading.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/DataSetTableModel.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "framework/TextFunctions.h"
#include "framework/ui/OptionalValueEdit.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// Plays double clicks, typing and selection moves on the record views, the holdings grid and the
// purchases grid, and compares what the form shows with what the database holds. Positions come
// from cell and cardPoint, cellEditor finds the editor that a double click opened, and stored runs
// a query for FRecord. The tests share one database and build on its state in declaration order:
// the purchase totals, for example, need the two purchases of initTestCase and have to run before
// the test that adds more.
class TestFormGridEditing : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    qint64 FRecord = 0;   // first by ID, with two purchases and no holdings

    // Looks a widget up by type and object name and ends the run if it is missing, so the result
    // can be used unchecked. The form owns it.
    template <typename T>
    static T *child(const QWidget &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    static QTableView *table(const QWidget &form) { return child<QTableView>(form, "tvListDetails"); }

    // Opens a form of its own for the calling test. It waits for at least two rows, because
    // several tests move the selection to a second record to make an edit final.
    std::unique_ptr<TfrmVorelCollection> loadedForm()
    {
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 800);
        form->show();
        // The editors are driven by keys and focus, which need the form to be the active window.
        QApplication::setActiveWindow(form.get());
        child<QAction>(*form, "acnGridViewDetail")->trigger();
        // The void lambda takes the bare return that QTRY_VERIFY makes on failure; this function
        // has to return a form.
        [&] { QTRY_VERIFY(table(*form)->model()->rowCount() > 1); }();
        return form;
    }

    // The open cell editor of the view, if any.
    static QWidget *cellEditor(const QAbstractItemView *view)
    {
        // Item views put their editors straight onto the viewport. A closed editor may linger
        // hidden until the event loop deletes it, so the visible ones alone count.
        for (QWidget *child : view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                return child;
        return nullptr;
    }
    static bool editing(const QAbstractItemView *view) { return cellEditor(view) != nullptr; }

    // Gives the record's row on the loaded page, used for the data set and the views' models
    // alike. The tests ask for it anew for each form instead of assuming that the lowest ID comes
    // first.
    static int rowOf(const TfrmVorelCollection &form, qint64 id)
    {
        const int field = form.tabCollectionList.FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < form.tabCollectionList.RecordCount(); ++row)
            if (form.tabCollectionList.ValueAt(row, field).toLongLong() == id)
                return row;
        qFatal("record not on the page");
    }

    // Scrolls the cell into view and returns its centre in viewport coordinates. The point holds
    // until the view scrolls again, so a later call for another cell can make it stale.
    static QPoint cell(QTableView *view, int row, int column)
    {
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        return view->visualRect(index).center();
    }

    // A point in a card's row of a field, right of the caption and the
    // status marks.
    static QPoint cardPoint(QListView *view, int row, int column)
    {
        const QModelIndex index = view->model()->index(row, view->modelColumn());
        view->scrollTo(index);
        const QRect card = view->visualRect(index);
        const auto *cards = qobject_cast<RecordCardDelegate *>(view->itemDelegate());
        // Asks the delegate, pixel by pixel down the card, which field lies 12 pixels in from the
        // right edge, and collects the heights that belong to the wanted one. With hits from 40 to
        // 55 the point returned is at (40 + 55) / 2 = 47. The test thus needs no knowledge of row
        // heights or of which fields a card shows.
        QList<int> ys;
        for (int y = card.top(); y <= card.bottom(); ++y)
            if (cards->ColumnAt(card, view->fontMetrics(), QPoint(card.right() - 12, y)) == column)
                ys << y;
        // No hit means that this kind of card has no row for the field, and there would be nothing
        // to click.
        if (ys.isEmpty())
            qFatal("no such row on the card");
        return QPoint(card.right() - 12, (ys.first() + ys.last()) / 2);
    }

    // The text of a card's open editor.
    static QLineEdit *editorLine(QWidget *editor)
    {
        // An editable list keeps its text in an inner line edit. Any other editor, and also a null
        // pointer when none opened, comes out as null, which callers check before use.
        if (auto *list = qobject_cast<QComboBox *>(editor))
            return list->lineEdit();
        return qobject_cast<QLineEdit *>(editor);
    }

    // The field's index in the data set, which also serves as the column of the table and card
    // models.
    static int column(const TfrmVorelCollection &form, const char *field)
    {
        return form.tabCollectionList.FieldIndex(QLatin1String(field));
    }

    static void clickTab(QTabWidget *tabs, int index)
    {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    }

    // The statement must have exactly one placeholder, which is filled with FRecord. The answer
    // comes from the database, so edits still pending in the form are not in it.
    QVariant stored(const char *sql) { return FDm->FDConnection1.ExecSQLScalar(QLatin1String(sql), {FRecord}); }

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        Settings.PageSize = 1000;
        // Lets a double click edit in place. The card test switches it off for one of its rows and
        // has to put it back.
        Settings.MainDataSetDblClickTableEdit = true;
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        TFDConnection &db = FDm->FDConnection1;
        FRecord = db.ExecSQLScalar(QStringLiteral("SELECT MIN(ID) FROM VRL_COLLECTION")).toLongLong();
        // Holdings, purchases and sales of the sample data would add to the sums that the tests
        // compare with fixed numbers.
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ?"), {FRecord});
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = ?"), {FRecord});
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION_SALES WHERE COL_ID = ?"), {FRecord});
        // Two purchases at 5 each: 2 pieces for 10 and 1 piece for 5, so 3 pieces for 15 in total.
        for (int quantity : {2, 1})
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_PURCHASES (COL_ID, PURCHASE_QUANTITY, PURCHASE_VALUE, "
                                      "PURCHASE_SUM) VALUES (?, ?, 5, ?)"),
                       {FRecord, quantity, quantity * 5});
        // Several tests take SYNC = 0 to mean that nothing has been written yet.
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 0, RECORD_LAST_EDIT = NULL WHERE ID = ?"), {FRecord});
    }

    // Fails a test on any warning outside the excepted wording. Qt Test forgets the pattern after
    // each test function, so it belongs here and not in initTestCase.
    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    void cleanupTestCase() { FDm.reset(); }

    void doubleClicksOpenTheEditorOrEditInPlace_data()
    {
        // "editor" says whether the action acnEditSingle is triggered, "inPlace" whether a cell
        // editor opens. Both are false for the status and for clicks with Shift or Ctrl, where a
        // double click must start neither.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("name & year") << "NAME_YEAR" << 0 << true << false;
        QTest::newRow("name") << "NAME" << 0 << false << true;
        QTest::newRow("series") << "SERIES" << 0 << false << true;
        QTest::newRow("status") << "STATUS_NAME" << 0 << false << false;
        QTest::newRow("series with Shift") << "SERIES" << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("series with Ctrl") << "SERIES" << int(Qt::ControlModifier) << false << false;
    }
    void doubleClicksOpenTheEditorOrEditInPlace()
    {
        QFETCH(QString, field);
        QFETCH(int, modifiers);
        QFETCH(bool, editor);
        QFETCH(bool, inPlace);
        auto form = loadedForm();
        int opened = 0;
        // Counts the triggers of the action, so that a double click that fires it twice would fail
        // as well.
        connect(child<QAction>(*form, "acnEditSingle"), &QAction::triggered, form.get(), [&opened] { ++opened; });
        QTableView *view = table(*form);
        // The field under test may be a hidden column, which has no rectangle to click.
        view->showColumn(column(*form, qPrintable(field)));
        const QPoint at = cell(view, 1, column(*form, qPrintable(field)));
        // The plain click makes the cell current first, as the first half of a user's double click
        // does.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), at);
        QCOMPARE(opened, editor ? 1 : 0);
        QCOMPARE(editing(view), inPlace);
        // The view's edit triggers are switched on for in-place editing and must stay off in the
        // other cases, or later keys and clicks could open editors.
        QCOMPARE(view->editTriggers() != QAbstractItemView::NoEditTriggers, inPlace);
    }

    void cardDoubleClicksEditTheFieldOrOpenTheEditor_data()
    {
        // "cards" is the ending of the action's name: "CardPicture" leads to
        // acnGridViewCardPicture and the view tvListCardPicture, the other value to
        // tvListCardDetails.
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("series") << "CardDetailPicture" << "SERIES" << true << false << true;
        QTest::newRow("name") << "CardDetailPicture" << "NAME" << true << false << true;
        QTest::newRow("picture") << "CardDetailPicture" << "IMAGE" << true << true << false;
        QTest::newRow("status") << "CardDetailPicture" << "STATUS_NAME" << true << false << false;
        QTest::newRow("series, setting off") << "CardDetailPicture" << "SERIES" << false << true << false;
        QTest::newRow("name & year") << "CardPicture" << "NAME_YEAR" << true << true << false;
    }
    void cardDoubleClicksEditTheFieldOrOpenTheEditor()
    {
        QFETCH(QString, cards);
        QFETCH(QString, field);
        QFETCH(bool, setting);
        QFETCH(bool, editor);
        QFETCH(bool, inPlace);
        Settings.MainDataSetDblClickTableEdit = setting;
        // Restores the setting on each way out, also when a failed check returns early; otherwise
        // the following tests would run without in-place editing.
        const auto restore = qScopeGuard([] { Settings.MainDataSetDblClickTableEdit = true; });
        auto form = loadedForm();
        int opened = 0;
        connect(child<QAction>(*form, "acnEditSingle"), &QAction::triggered, form.get(), [&opened] { ++opened; });
        child<QAction>(*form, qPrintable(QStringLiteral("acnGridView") + cards))->trigger();
        auto *view = child<QListView>(*form, cards == QLatin1String("CardPicture") ? "tvListCardPicture"
                                                                                     : "tvListCardDetails");
        const int row = rowOf(*form, FRecord);
        const QPoint at = cardPoint(view, row, column(*form, qPrintable(field)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(opened, editor ? 1 : 0);
        QCOMPARE(editing(view), inPlace);
        if (inPlace) {
            // The editor lies on the field clicked and holds its value.
            QWidget *open = cellEditor(view);
            // The editor is a child of the viewport, so its geometry and the clicked point share
            // the same coordinates.
            QVERIFY(open->geometry().contains(at));
            QVERIFY(editorLine(open));
            QCOMPARE(editorLine(open)->text(),
                     view->model()->index(row, column(*form, qPrintable(field))).data(Qt::EditRole).toString());
            // Escape drops the editor without taking its text, so the record stays as it was for
            // the next data row.
            QTest::keyClick(open, Qt::Key_Escape);
        }
    }

    void aCardFieldEditedInPlaceIsWrittenWhenTheSelectionMoves()
    {
        // The table's test after this one starts from an unsynchronised record.
        const auto unsynchronise = qScopeGuard([this] {
            FDm->FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 0 WHERE ID = ?"), {FRecord});
        });
        auto form = loadedForm();
        child<QAction>(*form, "acnGridViewCardDetailPicture")->trigger();
        auto *view = child<QListView>(*form, "tvListCardDetails");
        const int row = rowOf(*form, FRecord);
        // Any row but the record's own will do; rows 0 and 1 exist because loadedForm waited for
        // more than one.
        const int other = row == 0 ? 1 : 0;
        const QPoint at = cardPoint(view, row, column(*form, "DENOMINATION"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QLineEdit *line = editorLine(cellEditor(view));
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("7 cents"));
        // Typing alone must not reach the database; the write belongs to the move onto the other
        // card.
        QCOMPARE(stored("SELECT SYNC FROM VRL_COLLECTION WHERE ID = ?").toInt(), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cardPoint(view, other, column(*form, "NAME")));
        // A plain compare without a retry: the write has to be complete by the time the click on
        // the other card returns.
        QCOMPARE(stored("SELECT DENOMINATION FROM VRL_COLLECTION WHERE ID = ?").toString(), QStringLiteral("7 cents"));
        QCOMPARE(stored("SELECT SYNC FROM VRL_COLLECTION WHERE ID = ?").toInt(), 1);
        QVERIFY(!editing(view));
    }

    void anInPlaceEditIsWrittenWhenTheSelectionMoves()
    {
        auto form = loadedForm();
        QTableView *view = table(*form);
        const int row = rowOf(*form, FRecord);
        const int other = row == 0 ? 1 : 0;
        const QPoint at = cell(view, row, column(*form, "SERIES"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        auto *editor = qobject_cast<QLineEdit *>(cellEditor(view));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("the airmail"));
        // Still 0 with the text typed but not confirmed, so the 1 found further down can be put
        // down to the move.
        QCOMPARE(stored("SELECT SYNC FROM VRL_COLLECTION WHERE ID = ?").toInt(), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, other, column(*form, "NAME")));
        // The stored series has its first letter raised, from "the airmail" to "The airmail".
        QCOMPARE(stored("SELECT SERIES FROM VRL_COLLECTION WHERE ID = ?").toString(), QStringLiteral("The airmail"));
        // SERIES_SORT is derived from the typed text and must be written along with it, or sorting
        // would still go by the old series.
        QCOMPARE(stored("SELECT SERIES_SORT FROM VRL_COLLECTION WHERE ID = ?").toString(),
                 UpperFirstAscii(GetSortName(QStringLiteral("the airmail"))));
        QCOMPARE(stored("SELECT SYNC FROM VRL_COLLECTION WHERE ID = ?").toInt(), 1);
        QCOMPARE(stored("SELECT RECORD_LAST_EDIT FROM VRL_COLLECTION WHERE ID = ?").toDate(), QDate::currentDate());
        // The move also has to end the editing mode, so that the next plain click only selects.
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);

        // Without a pending edit a move only leaves the editing.
        FDm->FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 0 WHERE ID = ?"), {FRecord});
        // The click on the other row may have scrolled the view, so the position is worked out
        // again.
        const QPoint again = cell(view, row, column(*form, "SERIES"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, again);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, again);
        QVERIFY(editing(view));
        // Escape closes the cell editor with nothing changed. The move that follows then has no
        // edit to write and must leave SYNC at 0.
        QTest::keyClick(cellEditor(view), Qt::Key_Escape);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, other, column(*form, "NAME")));
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(stored("SELECT SYNC FROM VRL_COLLECTION WHERE ID = ?").toInt(), 0);
    }

    void sortedColumnsAreShaded()
    {
        auto form = loadedForm();
        QTableView *view = table(*form);
        const int series = column(*form, "SERIES");
        QHeaderView *header = view->horizontalHeader();
        // Five pixels into the section and halfway down hits the column's header itself, away from
        // the border where a press would resize it.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(series) + 5, header->height() / 2));
        auto *shading = view->findChild<SortColumnShading *>();
        QVERIFY(shading);
        // Compared as a whole set, so shading left on another column would fail too.
        QCOMPARE(shading->Columns(), QSet<int>{series});
        const QRect first = view->visualRect(view->model()->index(0, series));
        const QImage shot = view->viewport()->grab().toImage();
        // The pixel lies near the cell's top right corner, where a text is unlikely to cover the
        // background. The NAME cell is sampled at the same spot to show that unsorted columns keep
        // their own colour.
        QCOMPARE(shot.pixelColor(first.right() - 2, first.top() + 1), SortColumnShading::Colour());
        const QRect name = view->visualRect(view->model()->index(0, column(*form, "NAME")));
        QVERIFY(shot.pixelColor(name.right() - 2, name.top() + 1) != SortColumnShading::Colour());
    }

    void aHoldingTypedInTheGridIsStoredAndTurnsGreen()
    {
        auto form = loadedForm();
        QTableView *view = table(*form);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, rowOf(*form, FRecord), column(*form, "NAME")));
        auto *tabs = child<QTabWidget>(*form, "PC2");
        clickTab(tabs, 1);
        auto *grid = child<QTableView>(*form, "dbgQuantites");
        QTRY_VERIFY(grid->model()->rowCount() > 0);
        int have = -1;
        // The header may give the field's name or its caption, so either is accepted.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("QUANTITY_HAVE")
                || grid->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Have"))
                have = c;
        QVERIFY(have >= 0);
        // With the box ticked, storing the holding also has to set the statuses that are checked
        // at the end.
        child<QCheckBox>(*form, "chkQuantitesChangeStatuses")->setChecked(true);
        const QPoint at = cell(grid, 0, have);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        // The selection's colour would cover the shading.
        grid->selectionModel()->clear();
        // Sampled one pixel below the cell's top edge, clear of a number in the middle. Without
        // this look beforehand, a cell that was green from the start would pass the final check.
        const QColor before = grid->viewport()->grab().toImage().pixelColor(at.x(), grid->visualRect(grid->model()->index(0, have)).top() + 1);
        QVERIFY(before != StoredRowShading::Colour());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QWidget *editor = cellEditor(grid);
        QVERIFY(editor);
        // Selecting the old value first makes the typed 3 replace it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("3"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits from the event loop.
        QTRY_COMPARE(stored("SELECT SUM(QUANTITY_HAVE) FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ? AND SYNC = 1").toInt(), 3);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The record in the main grid takes over the new sum as well, without the form being
        // opened again.
        QCOMPARE(form->tabCollectionList.Value(QStringLiteral("SUM_QUANTITY_HAVE")).toInt(), 3);
        // The box ticked: the holdings call for "Have" alone.
        QCOMPARE(form->tabCollectionList.Value(QStringLiteral("STATUS_ID")).toString(), QStringLiteral("1"));
        // Joins the record's system statuses as index:SYNC pairs. "1:1" means a single link, to
        // the status with index 1 and with SYNC set; a second link would add another pair to the
        // list.
        QCOMPARE(stored("SELECT LIST(S.SYS_INDEX || ':' || L.SYNC) FROM VRL_COL_STA_LINK L JOIN VRL_STATUS S ON S.ID = L.STA_ID "
                        "WHERE L.COL_ID = ? AND S.SYS = 1").toString(),
                 QStringLiteral("1:1"));
        // The rectangle is read anew and the selection cleared again, since storing may have
        // reloaded the grid and brought a selection colour back.
        const QRect first = grid->visualRect(grid->model()->index(0, have));
        grid->selectionModel()->clear();
        QCOMPARE(grid->viewport()->grab().toImage().pixelColor(first.right() - 2, first.top() + 1), StoredRowShading::Colour());
    }

    // FDC is a tick box that a click turns once the grid edits; the
    // postmark is typed into its list of values; both are stored at once.
    void aHoldingTickedAndPickedInTheGridIsStored()
    {
        // Declared before the form and so destroyed after it, which keeps the lists alive for as
        // long as the form's editors may use them.
        TDMVorelList lists(*FDm);
        auto form = loadedForm();
        QTableView *view = table(*form);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, rowOf(*form, FRecord), column(*form, "NAME")));
        clickTab(child<QTabWidget>(*form, "PC2"), 1);
        auto *grid = child<QTableView>(*form, "dbgQuantites");
        QTRY_VERIFY(grid->model()->rowCount() > 0);
        // The data set behind the grid gives the columns by field name, whatever captions the
        // headers show.
        const CachedDataSet &holdings = *qobject_cast<DataSetTableModel *>(grid->model())->DataSet();
        const QPoint fdc = cell(grid, 0, holdings.FieldIndex(QStringLiteral("FDC")));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fdc);
        // A single click while the grid is not editing must leave the tick alone.
        QCOMPARE(holdings.ValueAt(0, holdings.FieldIndex(QStringLiteral("FDC"))).toInt(), 0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, fdc);
        // The double click has switched editing on, and this further click turns the tick.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fdc);
        // A tick is stored as -1. MIN over the record's holdings finds it because an unticked row
        // would count 0.
        QTRY_COMPARE(stored("SELECT MIN(FDC) FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ?").toInt(), -1);

        const QPoint postmark = cell(grid, 0, holdings.FieldIndex(QStringLiteral("POSTMARK")));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, postmark);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, postmark);
        // Looked up by object name, so that another editor on the viewport cannot be mistaken for
        // the list.
        auto *box = grid->viewport()->findChild<QComboBox *>(QStringLiteral("cbHoldingValueList"));
        QVERIFY(box && box->isEditable());
        QTest::keyClicks(box, QStringLiteral("Berlin"));
        QTest::keyClick(box, Qt::Key_Return);
        // The condition FDC = -1 ties the postmark to the holding ticked just before: both values
        // have to end up in the same row.
        QTRY_COMPARE(stored("SELECT LIST(POSTMARK) FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ? AND FDC = -1").toString(),
                     QStringLiteral("Berlin"));
        // Saves a picture of the form when the variable names a folder; without it the step is
        // skipped.
        const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(form->grab().save(QDir(shots).filePath(QStringLiteral("browser-holdings.png"))));
    }

    void purchaseTotalsFollowTheTyping()
    {
        auto form = loadedForm();
        QTableView *view = table(*form);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, rowOf(*form, FRecord), column(*form, "NAME")));
        clickTab(child<QTabWidget>(*form, "PC2"), 2);
        auto *grid = child<QTableView>(*form, "dbgPurchased");
        auto *sum = child<QLineEdit>(*form, "dbePurchaseSUM");
        auto *average = child<QLineEdit>(*form, "dbePurchaseAVG");
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        // 2 x 5 + 1 x 5 = 15, and shared among 3 pieces that makes an average of 5. The texts are
        // built with the current locale, so the check does not depend on its decimal sign.
        QTRY_COMPARE(sum->text(), QLocale().toString(15.0, 'f', 2));
        QCOMPARE(average->text(), QLocale().toString(5.0, 'f', 2));
        const CachedDataSet &purchases = form->DetailSets().tabPurchases;
        const int quantity = purchases.FieldIndex(QStringLiteral("PURCHASE_QUANTITY"));
        // The order of the two purchases is not taken for granted; the row wanted is the one with
        // quantity 2.
        const int row = purchases.ValueAt(0, quantity).toInt() == 2 ? 0 : 1;
        const QPoint at = cell(grid, row, quantity);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QWidget *editor = cellEditor(grid);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("5"));
        // 5 at 5.00 and 1 at 5.00, before anything is posted.
        QCOMPARE(sum->text(), QLocale().toString(30.0, 'f', 2));
        // A second field shows the same total and has to keep up with the typing too.
        QCOMPARE(child<QLineEdit>(*form, "dbePurchaseSUM2")->text(), QLocale().toString(30.0, 'f', 2));
        // The editor now reads 50, so the total must be 50 x 5 + 1 x 5 = 255, again with nothing
        // posted.
        QTest::keyClicks(editor, QStringLiteral("0"));
        QCOMPARE(sum->text(), QLocale().toString(255.0, 'f', 2));
        // Takes the zero off again, so that Enter posts a quantity of 5.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(stored("SELECT SUM(PURCHASE_SUM) FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = ?").toDouble(), 30.0);
        // The changed purchase is the one marked with SYNC = 1, and its quantity is the 5 that was
        // left after the correction.
        QCOMPARE(stored("SELECT MAX(PURCHASE_QUANTITY) FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = ? AND SYNC = 1").toInt(), 5);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(form->tabCollectionList.Value(QStringLiteral("SUM_PURCHASE_SUM")).toDouble(), 30.0);
    }

    void addPurchaseForTheSelectedRecords()
    {
        auto form = loadedForm();
        QStringList dialogs;
        // Stands in for the dialog: it notes what it was called with, fills the row like a user
        // and returns true for OK. No window opens that would block the test.
        form->ExecTradeDialog = [&dialogs](CachedDataSet &rows, const QString &prefix, const QString &multiText) {
            dialogs << prefix + QLatin1Char('|') + multiText;
            rows.SetValue(QStringLiteral("PURCHASE_VALUE"), 2.5);
            // A quantity of zero is given on purpose. The rows are expected with quantity 1 and a
            // sum of 2.5, that is 1 x 2.5.
            rows.SetValue(QStringLiteral("PURCHASE_QUANTITY"), 0);
            rows.SetValue(QStringLiteral("NOTE"), QStringLiteral("fair"));
            return true;
        };
        QTableView *view = table(*form);
        const int first = rowOf(*form, FRecord);
        const int second = first == 0 ? 1 : 0;
        const qint64 other = form->tabCollectionList.ValueAt(second, form->tabCollectionList.FieldIndex(QStringLiteral("ID"))).toLongLong();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, second, column(*form, "NAME")));
        // Ctrl adds this row to the one clicked before, so two records are selected when the
        // action runs.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(view, first, column(*form, "NAME")));
        clickTab(child<QTabWidget>(*form, "PC2"), 2);
        form->acnPurchaseAddMulti->trigger();
        QCOMPARE(dialogs, QStringList{"PURCHASE|You have 2 selected records"});
        TFDConnection &db = FDm->FDConnection1;
        // Counting distinct GUIDs shows two things at once: both records got a purchase, and the
        // two do not share an identifier.
        QCOMPARE(db.ExecSQLScalar(QStringLiteral("SELECT COUNT(DISTINCT UNIQUE_GUID) FROM VRL_COLLECTION_PURCHASES "
                                                 "WHERE NOTE = 'fair' AND PURCHASE_SUM = 2.5 AND PURCHASE_QUANTITY = 1 "
                                                 "AND COL_ID IN (?, ?)"),
                               {FRecord, other})
                     .toInt(),
                 2);
        const CachedDataSet &purchases = form->DetailSets().tabPurchases;
        // Read from the form because two rows are selected; the pane must follow the current one.
        const qint64 current = form->tabCollectionList.Value(QStringLiteral("ID")).toLongLong();
        QVERIFY(purchases.RecordCount() > 0);
        // The purchases just added to the other record must not turn up in the pane of the current
        // one.
        for (int row = 0; row < purchases.RecordCount(); ++row)
            QCOMPARE(purchases.ValueAt(row, purchases.FieldIndex(QStringLiteral("COL_ID"))).toLongLong(), current);
        QCOMPARE(form->tabCollectionList.Value(QStringLiteral("SUM_PURCHASE_SUM")).toDouble(),
                 db.ExecSQLScalar(QStringLiteral("SELECT SUM(PURCHASE_SUM) FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = ?"),
                                  {current}).toDouble());

        // One record selected: the single dialog on the record's own purchases.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell(view, second, column(*form, "NAME")));
        // With one record selected the dialog gets no text about several records, so the entry
        // noted ends at the separator.
        form->acnPurchaseAddMulti->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("PURCHASE|"));
        // One purchase comes from the run over both records and one from this single dialog.
        QCOMPARE(db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = ? AND NOTE = 'fair'"),
                                  {other}).toInt(),
                 2);
    }

    // A date or year cell of the record grid, the holdings grid and the
    // purchase grid: an empty cell opens empty and, confirmed without
    // typing, changes nothing (no holding, no SYNC); a typed value is stored
    // as typed; an emptied cell stores NULL.
    void emptyCellsStayEmptyAndClearToNull_data()
    {
        // "grid" is the object name of the view to edit. "state" is a query with one placeholder
        // that folds the stored row into a single text, so one compare covers the value and its
        // side effect.
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("state");   // the stored row: value and SYNC, or holdings and date
        QTest::addColumn<QString>("afterTyping");
        QTest::addColumn<QString>("afterClearing");
        QTest::newRow("year in the record grid")
            << "tvListDetails" << "ISSUED_YEAR" << "1999"
            << "SELECT COALESCE(CAST(ISSUED_YEAR AS VARCHAR(10)), 'null') || ':' || COALESCE(SYNC, 0) FROM VRL_COLLECTION WHERE ID = ?"
            << "1999:1" << "null:1";
        // Here the count is the side effect. Typing a date creates the holding, giving
        // "1:2024-02-10", and emptying the date takes the holding away again, giving "0:null".
        QTest::newRow("postmark date of a kind without holding")
            << "dbgQuantites" << "POSTMARK_DATE" << "2024-02-10"
            << "SELECT COUNT(*) || ':' || COALESCE(CAST(MAX(POSTMARK_DATE) AS VARCHAR(10)), 'null') "
               "FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ?"
            << "1:2024-02-10" << "0:null";
        // The date is typed in the form "10 Feb 2024", while the cast to text gives it as
        // 2024-02-10.
        QTest::newRow("purchase date")
            << "dbgPurchased" << "PURCHASE_DATE" << "10 Feb 2024"
            << "SELECT COALESCE(CAST(PURCHASE_DATE AS VARCHAR(10)), 'null') || ':' || COALESCE(SYNC, 0) "
               "FROM VRL_COLLECTION_PURCHASES WHERE ID = ?"
            << "2024-02-10:1" << "null:1";
        // The inner cast fixes two decimals, so 12.5 is compared as "12.50" whatever the column's
        // own type would print.
        QTest::newRow("purchase value")
            << "dbgPurchased" << "PURCHASE_VALUE" << "12.5"
            << "SELECT COALESCE(CAST(CAST(PURCHASE_VALUE AS NUMERIC(18, 2)) AS VARCHAR(20)), 'null') || ':' || "
               "COALESCE(SYNC, 0) FROM VRL_COLLECTION_PURCHASES WHERE ID = ?"
            << "12.50:1" << "null:1";
        QTest::newRow("purchase quantity")
            << "dbgPurchased" << "PURCHASE_QUANTITY" << "3"
            << "SELECT COALESCE(CAST(PURCHASE_QUANTITY AS VARCHAR(10)), 'null') || ':' || COALESCE(SYNC, 0) "
               "FROM VRL_COLLECTION_PURCHASES WHERE ID = ?"
            << "3:1" << "null:1";
    }
    void emptyCellsStayEmptyAndClearToNull()
    {
        QFETCH(QString, grid);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, state);
        QFETCH(QString, afterTyping);
        QFETCH(QString, afterClearing);
        // Has to outlive the form, which is made after it and therefore destroyed before it.
        TDMVorelList lists(*FDm);
        TFDConnection &db = FDm->FDConnection1;
        // Each data row starts from empty values and SYNC = 0, because the rows before it and the
        // earlier tests have written to the same record. This comes before loadedForm, so the form
        // reads the cleared values.
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET ISSUED_YEAR = NULL, SYNC = 0 WHERE ID = ?"), {FRecord});
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ?"), {FRecord});
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION_PURCHASES SET PURCHASE_DATE = NULL, PURCHASE_VALUE = NULL, "
                                  "PURCHASE_QUANTITY = NULL, SYNC = 0 WHERE COL_ID = ?"),
                   {FRecord});
        auto form = loadedForm();
        QTableView *records = table(*form);
        // Makes the record current again; the purchases and holdings panes show what belongs to
        // it.
        const auto pick = [&] {
            QTest::mouseClick(records->viewport(), Qt::LeftButton, {},
                              cell(records, rowOf(*form, FRecord), column(*form, "NAME")));
        };
        pick();
        auto *view = child<QTableView>(*form, qPrintable(grid));
        if (grid == QLatin1String("dbgQuantites"))
            clickTab(child<QTabWidget>(*form, "PC2"), 1);
        else if (grid == QLatin1String("dbgPurchased"))
            clickTab(child<QTabWidget>(*form, "PC2"), 2);
        QTRY_VERIFY(view->model()->rowCount() > 0);
        const CachedDataSet &rows =
            view == records ? form->tabCollectionList : *qobject_cast<DataSetTableModel *>(view->model())->DataSet();
        const bool purchases = grid == QLatin1String("dbgPurchased");
        // Fills the placeholder of "state": the ID of the first purchase for the purchases grid,
        // the record's ID for the other two.
        const QVariant key = purchases ? rows.ValueAt(0, rows.FieldIndex(QStringLiteral("ID"))) : QVariant(FRecord);
        // The row of the record or purchase, which a reload may move.
        const auto rowNow = [&] {
            if (view == records)
                return rowOf(*form, FRecord);
            // Searches by key for purchases alone. For the holdings grid the loop does not run and
            // row 0, the first kind, is used.
            for (int at = 0; purchases && at < rows.RecordCount(); ++at)
                if (rows.ValueAt(at, rows.FieldIndex(QStringLiteral("ID"))) == key)
                    return at;
            return 0;
        };
        // The column may be hidden, and a hidden cell could not be clicked.
        view->showColumn(rows.FieldIndex(field));
        const auto stored = [&] { return db.ExecSQLScalar(state, {key}).toString(); };
        // Taken before any editing, for example "null:0" for the year or "0:null" for a record
        // without holdings.
        const QString before = stored();
        // Opens the cell's editor, lets keys act on it and takes it with Enter.
        const auto editCell = [&](const std::function<void(OptionalValueEdit *)> &keys) {
            const int row = rowNow();
            const QPoint at = cell(view, row, rows.FieldIndex(field));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            auto *editor = qobject_cast<OptionalValueEdit *>(cellEditor(view));
            // A failure leaves this lambda only, not the test, but the test is marked as failed.
            QVERIFY(editor);
            keys(editor);
            QTest::keyClick(editor, Qt::Key_Return);
            // The editor closes from the event loop, so the test has to wait before it clicks
            // elsewhere.
            QTRY_VERIFY(!editing(view));
            // The record grid writes when the selection moves on.
            if (view == records) {
                // Goes to a neighbouring row and back, which makes the pending edit final and
                // leaves the record current for the next round.
                const int other = row == 0 ? 1 : 0;
                QTest::mouseClick(records->viewport(), Qt::LeftButton, {}, cell(records, other, column(*form, "NAME")));
                pick();
            }
        };
        QString opened;
        editCell([&](OptionalValueEdit *editor) { opened = editor->text(); });
        QCOMPARE(opened, QString());
        // Enter on the untouched cell must leave value, SYNC and number of holdings as they were.
        QCOMPARE(stored(), before);
        editCell([&](OptionalValueEdit *editor) {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, typed);
        });
        QTRY_COMPARE(stored(), afterTyping);
        // Last round: notes the text before deleting it, so the check below can tell that the
        // editor came up with the stored value and that there was something to clear.
        editCell([&](OptionalValueEdit *editor) {
            opened = editor->text();
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
        });
        QVERIFY(!opened.isEmpty());
        // The emptied cell has to come back as NULL, not as zero or an empty date; COALESCE spells
        // that as "null" in the compared text.
        QTRY_COMPARE(stored(), afterClearing);
    }
};

QTEST_MAIN(TestFormGridEditing)
#include "tst_formgridediting.moc"
