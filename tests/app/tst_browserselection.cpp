// The records a collector marks in the Collections tab are the records acted
// on, in each of the four views: "Delete Stamps", the bulk edits, the
// purchase for many records, find and replace and the text export; after an
// add, a clone's save and a header sort the marked row is the current record
// and the one the panes show; the status bar counts the records. The
// running main window over a sample database, driven by mouse and keys, and
// the file read back with isql-fb once the program has let it go.
#include "SampleDatabaseRun.h"
#include "WhenModal.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "collection/RecordDetailSets.h"
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/FormVorelMultiSelectKeywords.h"
#include "database/CachedDataSet.h"
#include "editing/ui/FormVorelCollectionFindAndReplace.h"
#include "editing/ui/FormVorelCollectionMultiEdit.h"
#include "editing/ui/FormVorelCollectionMultiEditQuantity.h"
#include "editing/ui/FormVorelMultiSelectStatus.h"
#include "framework/TarnResourceString.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Looks the object up by its object name among all descendants of the parent. A missing name ends
// the whole run through qFatal, so callers use the result without a null check.
template <typename T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// The four views: their ribbon action and their widget.
const QList<QPair<const char *, const char *>> &views()
{
    // The position in this list is the view number used in the data rows and by showView: 0 and 1
    // are the two detail lists, 2 and 3 the two card views.
    static const QList<QPair<const char *, const char *>> all{{"acnGridViewDetail", "tvListDetails"},
                                                             {"acnGridViewDetailPicture", "tvListDetailsPicture"},
                                                             {"acnGridViewCardDetailPicture", "tvListCardDetails"},
                                                             {"acnGridViewCardPicture", "tvListCardPicture"}};
    return all;
}

// Builds the inside of an SQL IN list: the ids 7, 3, 5 become "7,3,5". The list must not be empty,
// since "IN ()" is not valid SQL.
QString idList(const QList<qint64> &ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(u',');
}

}

// Each test, and each data row, opens its own sample database with openProgram and gives it up
// with closeProgram, so no test builds on the edits of another one. In between, the tests compare
// three things that must agree: the dataset's current record, the rows selected in the view and
// what the labels say.
class TestBrowserSelection : public QObject {
    Q_OBJECT

    std::unique_ptr<SampleDatabaseRun> FRun;
    // Keeps the program's messages as texts such as "yesno: ..." or "information: ..." in its
    // list, and gives yesNoAnswer as the reply to a question, so no message box has to be clicked
    // for these.
    std::unique_ptr<RecordingPrompt> FPrompt;
    // The window is built on references into FRun, so it must be gone before FRun is. Members are
    // destroyed in reverse order, which holds this up even where closeProgram was not reached.
    std::unique_ptr<TfrmVorelMain> FWindow;
    // Outlives the run on purpose: the queries with isql-fb need the path after closeProgram has
    // reset everything else.
    QString FPath;

    // Null until the main window has made the Collections tab.
    TfrmVorelCollection *browser() const { return qobject_cast<TfrmVorelCollection *>(FWindow->FfrmVorelCollection); }
    // Dereferences browser() unchecked, so it may be called only once the tab exists; openProgram
    // waits for that.
    CachedDataSet &records() const { return browser()->tabCollectionList; }
    // The dataset's current record, which is not the same as a marked row: markTwoVisitThird makes
    // the two differ deliberately.
    qint64 currentId() const { return records().Value(QStringLiteral("ID")).toLongLong(); }
    // Index 0 gives the text with the number of records, any other index the one with the number
    // of selected records.
    QString panel(int index) const
    {
        return child<QLabel>(FWindow.get(), index ? "StatusBarMainPanel1" : "StatusBarMainPanel0")->text();
    }

    // Must be called before the step that opens the dialog, because that step does not return
    // while the dialog is up. The function passed in has to close the dialog, or the test would
    // hang there.
    void whenModal(std::function<void(QWidget *)> act) { WhenModal(this, std::move(act)); }

    // A fresh sample database (prepared through the program's connection)
    // in the main window, on the Collections tab.
    void openProgram(const QStringList &prepare = {})
    {
        FRun = std::make_unique<SampleDatabaseRun>();
        QStringList prompts;
        FPath = FRun->Open(prompts);
        QVERIFY2(!FPath.isEmpty(), qPrintable(prompts.join(u'\n')));
        // Without the starting tips no extra window takes the focus at the start, and with the
        // confirmation on, a delete has to ask first, which the delete check relies on.
        Settings.ShowStartingTips = false;
        Settings.ConformationDelete = true;
        // Runs before the window exists, so the first load of the tab already reads the prepared
        // rows.
        for (const QString &statement : prepare)
            FRun->Vorelon->FDConnection1.ExecSQL(statement);
        FPrompt = std::make_unique<RecordingPrompt>();
        FWindow = std::make_unique<TfrmVorelMain>(ProgramMainWindowHooks(*FRun->Vorelon, *FRun->List));
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
        // A maximised window would not take the fixed size set next, so it is brought to the
        // normal state first.
        FWindow->setWindowState(Qt::WindowNoState);
        FWindow->resize(1600, 1000);
        FWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        QTest::mouseClick(child<QToolButton>(FWindow.get(), "nbgCollections"), Qt::LeftButton);
        // The order of the conditions matters: records() may be called only after browser() has
        // proved non-null. Having at least one row also means that the first load is over.
        QTRY_VERIFY(browser() && records().Active() && records().RecordCount() > 0);
    }

    // Ends the program's run, so that isql-fb can open the file.
    void closeProgram()
    {
        // FormDestroy needs the complete window and the open database, so it comes before any
        // reset. The window then goes before the run whose objects it refers to, and the prompt
        // goes last.
        FWindow->FormDestroy();
        FWindow.reset();
        FRun.reset();
        FPrompt.reset();
    }

    // Gives the activation back to the main window after a dialog has closed. Keys and shortcuts
    // sent afterwards depend on it, hence the wait until the application reports this window as
    // active.
    void activate()
    {
        FWindow->activateWindow();
        QApplication::setActiveWindow(FWindow.get());
        QTRY_COMPARE(QApplication::activeWindow(), FWindow.get());
    }

    QAbstractItemView *showView(int view)
    {
        // Switches by the ribbon's own action instead of calling the widget, then waits until the
        // view belonging to it is visible, as clicks need a laid out viewport.
        child<QAction>(browser(), views().at(view).first)->trigger();
        auto *shown = child<QAbstractItemView>(browser(), views().at(view).second);
        if (!QTest::qWaitFor([shown] { return shown->isVisible(); }))
            qFatal("view not shown");
        return shown;
    }

    // Returns the zero-based row in the present sort order, searching only the rows now in the
    // dataset. An id that is not there ends the run, so a caller never gets -1.
    int rowOf(qint64 id) const
    {
        const int key = records().FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < records().RecordCount(); ++row)
            if (records().ValueAt(row, key).toLongLong() == id)
                return row;
        qFatal("record %lld not on the page", id);
    }

    // The ids come in the order of the rows at the time of the call. A list kept from before a
    // sort or an insert still names the same records, but its positions are no longer their rows.
    QList<qint64> pageIds() const
    {
        QList<qint64> ids;
        for (int row = 0; row < records().RecordCount(); ++row)
            ids << records().ValueAt(row, records().FieldIndex(QStringLiteral("ID"))).toLongLong();
        return ids;
    }

    // A click on the record's name cell, or on the top left of its card.
    void clickRecord(QAbstractItemView *view, qint64 id, Qt::KeyboardModifiers modifiers = {})
    {
        // The dataset's field index is used as the model's column, so the two numberings have to
        // stay the same.
        const QModelIndex index = view->model()->index(rowOf(id), records().FieldIndex(QStringLiteral("NAME")));
        // Must come before visualRect: for a row outside the visible part the rectangle would lie
        // outside the viewport and the click would miss it.
        view->scrollTo(index);
        const QRect place = view->visualRect(index);
        const QPoint at = qobject_cast<QListView *>(view) ? place.topLeft() + QPoint(4, 4) : place.center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
    }

    // Two records marked with a click and a Ctrl+click; a third Ctrl+clicked
    // on and off again is current without being marked.
    void markTwoVisitThird(QAbstractItemView *view, qint64 first, qint64 second, qint64 third)
    {
        clickRecord(view, first);
        // The plain click drops any earlier marks. Waiting for the dataset to follow makes sure
        // that the Ctrl+clicks add to this new selection.
        QTRY_COMPARE(currentId(), first);
        clickRecord(view, second, Qt::ControlModifier);
        clickRecord(view, third, Qt::ControlModifier);
        clickRecord(view, third, Qt::ControlModifier);
        QTRY_COMPARE(currentId(), third);
        // Checks the state the action tests depend on: the current record is outside the
        // selection. An action that took the current record, or added it to the marked ones, would
        // now give a different result from one that takes the marks.
        QTRY_COMPARE(panel(1), QStringLiteral("2 selected records"));
        QVERIFY(!view->selectionModel()->isRowSelected(rowOf(third)));
        QVERIFY(view->selectionModel()->isRowSelected(rowOf(first)));
        QVERIFY(view->selectionModel()->isRowSelected(rowOf(second)));
    }

    // Opens a modal dialog through the browser's action named here, lets `drive` work it and
    // returns with the main window active again.
    void runAction(const char *name, std::function<void(QWidget *)> drive)
    {
        bool driven = false;
        // The flag is captured by reference, which is valid because this method does not return
        // normally before the flag is set. It is set after `drive` has returned, so the wait below
        // covers the whole handling.
        whenModal([&driven, drive](QWidget *dialog) {
            drive(dialog);
            driven = true;
        });
        child<QAction>(browser(), name)->trigger();
        // Both parts are needed: the dialog must have been driven, and neither it nor a follow-up
        // dialog may still be open.
        QTRY_VERIFY(driven && !QApplication::activeModalWidget());
        activate();
    }

    // Space toggles the box, so it has to be unticked on entry; the final check fails if it was
    // ticked before.
    static void tick(QCheckBox *box)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
    }

private slots:
    // Settings are global to the process, so they are reset before each data row too; otherwise a
    // view or filter kept by one row could change the start of the next.
    void init()
    {
        failOnAnyWarning();
        SampleDatabaseRun::ResetSettings();
    }
    // A failed check returns from the test before its own closeProgram, and the window is then
    // still set. After a normal end it is null and nothing is left to do.
    void cleanup()
    {
        if (FWindow)
            closeProgram();
    }

    // Each action on two marked records while a third is current: exactly
    // the two are changed, and the delete removes them and keeps the third.
    void actionsReachTheMarkedRecords_data()
    {
        // The number is an index into views(); the row name is only for the report.
        QTest::addColumn<int>("view");
        QTest::newRow("Detail") << 0;
        QTest::newRow("Detail and Image") << 1;
        QTest::newRow("Card Detail") << 2;
        QTest::newRow("Card Image") << 3;
    }
    void actionsReachTheMarkedRecords()
    {
        QFETCH(int, view);
        // Every record starts with one keyword and one status, no holdings
        // or purchases, and the same note.
        openProgram({QStringLiteral("DELETE FROM VRL_COLLECTION_QUANTITES"),
                     QStringLiteral("DELETE FROM VRL_COLLECTION_PURCHASES"),
                     QStringLiteral("DELETE FROM VRL_COL_KEY_LINK"), QStringLiteral("DELETE FROM VRL_COL_STA_LINK"),
                     QStringLiteral("INSERT INTO VRL_COL_KEY_LINK (COL_ID, KEY_ID) "
                                    "SELECT C.ID, (SELECT MIN(ID) FROM VRL_KEYWORDS) FROM VRL_COLLECTION C"),
                     QStringLiteral("INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID) "
                                    "SELECT C.ID, (SELECT MIN(ID) FROM VRL_STATUS WHERE IS_GROUP = 0) FROM VRL_COLLECTION C"),
                     QStringLiteral("UPDATE VRL_COLLECTION SET NOTE = 'plain', MICHEL_NUMBER = NULL")});
        QAbstractItemView *shown = showView(view);
        const QList<qint64> ids = pageIds();
        // Rows 0 to 2 serve the edits and rows 3 to 5 the delete, so six records are the least
        // that will do.
        QVERIFY(ids.size() >= 6);
        // The unmarked record c sits between the marked ones: a in row 0, c in row 1, b in row 2.
        // An action that took the marks as a range from first to last would change c as well and
        // be caught.
        const qint64 a = ids.at(0), b = ids.at(2), c = ids.at(1);

        // The marks are set anew before each action, so no step depends on what the action before
        // it left selected.
        markTwoVisitThird(shown, a, b, c);
        QString label;
        // The label is copied while the dialog is open, since the form may no longer exist once
        // the action has returned.
        runAction("acnEditMultiQuantites", [&label](QWidget *dialog) {
            auto *form = qobject_cast<TfrmVorelCollectionMultiEditQuantity *>(dialog);
            QVERIFY(form);
            label = form->labMultiAdd->text();
            auto *have = child<QSpinBox>(form, "dbeQuantityHave");
            have->setFocus();
            // All holdings were deleted beforehand, so one step up from nothing should be stored
            // as 1; the final query expects "id|1" for both records.
            QTest::keyClick(have, Qt::Key_Up);
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
        });
        QCOMPARE(label, QStringLiteral("You have 2 selected records"));

        markTwoVisitThird(shown, a, b, c);
        // MICHEL_NUMBER was set to null for all records, so whatever carries "77b" at the end got
        // it from this form.
        runAction("acnEditMulti", [](QWidget *dialog) {
            auto *form = qobject_cast<TfrmVorelCollectionMultiEdit *>(dialog);
            QVERIFY(form);
            auto *michel = child<QLineEdit>(form, "dbeMichelNumber");
            michel->setFocus();
            QTest::keyClicks(michel, QStringLiteral("77b"));
            QTest::mouseClick(form->btnSaveExit, Qt::LeftButton);
        });

        markTwoVisitThird(shown, a, b, c);
        // No new keyword is chosen, only the removal is ticked. As each record began with exactly
        // one link, a and b should end with none and c with its one.
        runAction("acnEditKeywords", [](QWidget *dialog) {
            auto *form = qobject_cast<TfrmVorelMultiSelectKeywords *>(dialog);
            QVERIFY(form);
            tick(form->chkRemoveKeywords);
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
        });

        markTwoVisitThird(shown, a, b, c);
        // The same pattern as for the keywords, with the status links.
        runAction("acnEditStatus", [](QWidget *dialog) {
            auto *form = qobject_cast<TfrmVorelMultiSelectStatus *>(dialog);
            QVERIFY(form);
            tick(form->chkRemoveStatus);
            QTest::mouseClick(form->btnSaveExit, Qt::LeftButton);
        });

        markTwoVisitThird(shown, a, b, c);
        // Emptied so that the text read from the quantity form cannot satisfy the next comparison.
        label.clear();
        runAction("acnPurchaseAddMulti", [&label](QWidget *dialog) {
            label = child<QLabel>(dialog, "labMultiAdd")->text();
            auto *value = child<QLineEdit>(dialog, "dbeValue");
            value->setFocus();
            QTest::keyClicks(value, QStringLiteral("2.50"));
            QTest::mouseClick(child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QCOMPARE(label, QStringLiteral("You have 2 selected records"));

        markTwoVisitThird(shown, a, b, c);
        QString scope;
        runAction("acnFindAndReplace", [&scope](QWidget *dialog) {
            auto *form = qobject_cast<TfrmVorelCollectionFindAndReplace *>(dialog);
            QVERIFY(form);
            // A disabled button gives an empty text, so the one comparison after the dialog checks
            // both that the choice is offered and that it counts two records.
            scope = form->rbPar13->isEnabled() ? form->rbPar13->text() : QString();
            QTest::mouseClick(form->rbPar13, Qt::LeftButton);
            QTest::keyClicks(form->dbeFind, QStringLiteral("plain"));
            QTest::keyClicks(form->dbeReplace, QStringLiteral("fancy"));
            // The field is looked up by the program's own resource text, not a literal, so the
            // test follows the wording the form shows.
            const QList<QListWidgetItem *> note = form->grdFieldList->findItems(ResString(rsNote), Qt::MatchExactly);
            QCOMPARE(note.size(), 1);
            // The item must be scrolled into view before its rectangle is used. The click then
            // makes it the current item, and Space ticks it.
            form->grdFieldList->scrollToItem(note.first());
            QTest::mouseClick(form->grdFieldList->viewport(), Qt::LeftButton, {},
                              form->grdFieldList->visualItemRect(note.first()).center());
            QTest::keyClick(form->grdFieldList, Qt::Key_Space);
            QTest::mouseClick(form->btnReplace, Qt::LeftButton);
            QTest::mouseClick(form->btnClose, Qt::LeftButton);
        });
        QCOMPARE(scope, QStringLiteral("Selected Records (2)"));
        // The replacement reports through the recorded prompt. All records hold "plain" in the
        // note, so a count of 2 shows that the scope was respected.
        QVERIFY2(FPrompt->shown.contains(QStringLiteral("information: Replacement successfully finished.\n\n2 Records updated.")),
                 qPrintable(FPrompt->shown.join(u'\n')));

        markTwoVisitThird(shown, a, b, c);
        const QString file = TestPaths::freshFolder(QStringLiteral("export")) + QStringLiteral("/marked.txt");
        scope.clear();
        runAction("acnExportDataToTXT", [this, &scope, &file](QWidget *dialog) {
            auto *selected = child<QRadioButton>(dialog, "rbPar13");
            scope = selected->isEnabled() ? selected->text() : QString();
            QTest::mouseClick(selected, Qt::LeftButton);
            auto *destination = child<QLineEdit>(dialog, "dbeDestinationFile");
            destination->setText(file);
            // Has to be armed before the export button is clicked: a message box raised by the
            // export keeps mouseClick from returning, and the zero timer then fires inside the
            // box's own event loop. If no box is up, the timer does nothing.
            QTimer::singleShot(0, this, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->accept();
            });
            // The button is recognised by the action it carries, acnExport, and not by a name of
            // its own.
            for (QToolButton *button : dialog->findChildren<QToolButton *>())
                if (button->defaultAction() && button->defaultAction()->objectName() == QLatin1String("acnExport"))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        QCOMPARE(scope, QStringLiteral("Selected Records (2)"));
        // Accepts the path as typed or with a further ".txt" added by the export, which would give
        // "marked.txt.txt".
        QFile exported(QFile::exists(file) ? file : file + QStringLiteral(".txt"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(exported.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One heading line and one line for each marked record. Empty parts were skipped, so a
        // line end after the last record does not count as a fourth line.
        QCOMPARE(lines.size(), 3);
        const auto nameOf = [this](qint64 id) {
            return records().ValueAt(rowOf(id), records().FieldIndex(QStringLiteral("NAME"))).toString();
        };
        // The two records may come in either order. With just two data lines, finding both names
        // leaves no room for c.
        QVERIFY2(lines.at(1).contains(nameOf(a)) || lines.at(2).contains(nameOf(a)), qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.at(1).contains(nameOf(b)) || lines.at(2).contains(nameOf(b)), qPrintable(lines.join(u'\n')));

        // The delete: two others marked, a third current.
        const qint64 d = ids.at(3), e = ids.at(5), f = ids.at(4);
        markTwoVisitThird(shown, d, e, f);
        // Emptied so that the comparison below sees the delete question alone; the whole list is
        // compared, so a second prompt would fail it too.
        FPrompt->shown.clear();
        FPrompt->yesNoAnswer = true;
        const int before = records().RecordCount();
        // The key goes to the top-level window and not to the view, so it takes the way a real key
        // press takes to the delete action.
        QTest::keyClick(FWindow->windowHandle(), Qt::Key_Delete);
        QTRY_COMPARE(records().RecordCount(), before - 2);
        QCOMPARE(FPrompt->shown,
                 QStringList{QStringLiteral("yesno: Are you sure that you want to delete all selected (2) records ?")});
        closeProgram();

        const QString abc = idList({a, b, c});
        // The seven names take the row sets in the order of the seven statements, so a new query
        // needs its name at the same place. Each row is one text with its columns joined by "|".
        const auto [holdings, stamps, keywords, statuses, purchases, notes, left] = FirebirdTestDb::isqlRowSets(
            FPath, {QStringLiteral("SELECT COL_ID, QUANTITY_HAVE FROM VRL_COLLECTION_QUANTITES ORDER BY COL_ID;"),
                    QStringLiteral("SELECT ID FROM VRL_COLLECTION WHERE MICHEL_NUMBER = '77b' ORDER BY ID;"),
                    QStringLiteral("SELECT COL_ID FROM VRL_COL_KEY_LINK WHERE COL_ID IN (%1) ORDER BY COL_ID;").arg(abc),
                    QStringLiteral("SELECT COL_ID FROM VRL_COL_STA_LINK WHERE COL_ID IN (%1) ORDER BY COL_ID;").arg(abc),
                    QStringLiteral("SELECT COL_ID, PURCHASE_VALUE FROM VRL_COLLECTION_PURCHASES ORDER BY COL_ID;"),
                    QStringLiteral("SELECT ID FROM VRL_COLLECTION WHERE NOTE = 'fancy' ORDER BY ID;"),
                    QStringLiteral("SELECT ID FROM VRL_COLLECTION WHERE ID IN (%1) ORDER BY ID;").arg(idList({d, e, f}))});
        QList<qint64> marked{a, b};
        // The queries sort by id, while a and b come in page order: with a = 9 and b = 4 the
        // expected rows begin with 4, then 9.
        std::sort(marked.begin(), marked.end());
        const QString one = QString::number(marked.at(0)), two = QString::number(marked.at(1));
        // This query has no WHERE, so a holding written for c or for a record that was never
        // touched would show up as an extra row.
        QCOMPARE(holdings, (QStringList{one + QStringLiteral("|1"), two + QStringLiteral("|1")}));
        QCOMPARE(stamps, (QStringList{one, two}));
        // The links of a and b are gone and c has kept its own, so the removal reached the marked
        // records and spared the current one.
        QCOMPARE(keywords, QStringList{QString::number(c)});
        QCOMPARE(statuses, QStringList{QString::number(c)});
        QCOMPARE(purchases.size(), 2);
        // Only the record id in front of the "|" is compared; the form in which the value is
        // printed is left open.
        QVERIFY2(purchases.at(0).startsWith(one + u'|') && purchases.at(1).startsWith(two + u'|'),
                 qPrintable(purchases.join(u' ')));
        QCOMPARE(notes, (QStringList{one, two}));
        // Of d, e and f only f, current but not marked at the delete, may remain.
        QCOMPARE(left, QStringList{QString::number(f)});
    }

    // After "Save and Close" of a new record, after a clone's save and after
    // a header sort, the marked row is the current record and the one the
    // panes show, and "Delete Stamps" deletes that record.
    void theMarkedRowIsTheCurrentRecordAfterAnAddACloneAndASort()
    {
        openProgram();
        QAbstractItemView *table = showView(0);
        auto *heading = child<QLabel>(browser(), "dblNameYear");
        // RecNo counts from 1 and view rows from 0, so RecNo 3 belongs to row 2. The selection
        // must hold just that row, the view's current index must be on it, and the heading label
        // must show that record's name and year.
        const auto marksOnlyCurrent = [&] {
            const QModelIndexList rows = table->selectionModel()->selectedRows();
            return rows.size() == 1 && rows.first().row() == records().RecNo() - 1
                   && table->currentIndex().row() == records().RecNo() - 1
                   && heading->text()
                          == DetailHeading(records().Value(QStringLiteral("NAME")),
                                           records().Value(QStringLiteral("ISSUED_YEAR")));
        };
        FPrompt->yesNoAnswer = true;
        QList<qint64> deleted;
        const auto deleteMarked = [&] {
            // The id is taken before the key is sent, since afterwards the dataset stands on
            // another record.
            deleted << currentId();
            const int before = records().RecordCount();
            QTest::keyClick(FWindow->windowHandle(), Qt::Key_Delete);
            QTRY_COMPARE(records().RecordCount(), before - 1);
        };

        // Basel Dove, then a new record typed and saved with "Save and Close".
        const QList<qint64> ids = pageIds();
        // Stays 0 if the name is not found, which the check after the loop reports.
        qint64 basel = 0;
        for (qint64 id : ids)
            if (records().ValueAt(rowOf(id), records().FieldIndex(QStringLiteral("NAME"))).toString()
                == QLatin1String("Basel Dove"))
                basel = id;
        QVERIFY(basel > 0);
        // Puts the current record on a known old one, so the add has to move it. That old record
        // must also survive the delete that follows, which the query at the end confirms.
        clickRecord(table, basel);
        QTRY_COMPARE(currentId(), basel);
        whenModal([](QWidget *editor) {
            auto *name = child<QLineEdit>(editor, "dbeName");
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClicks(name, QStringLiteral("Aardvark Local"));
            QTest::mouseClick(child<QToolButton>(editor, "btnSaveClose"), Qt::LeftButton);
        });
        // Opens the editor for a new record by its shortcut; the function registered above fills
        // in the name and closes it.
        QTest::keyClick(FWindow->windowHandle(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(!QApplication::activeModalWidget() && records().Value(QStringLiteral("NAME")) == QStringLiteral("Aardvark Local"));
        activate();
        // The selection and the labels may follow the dataset a moment later, so the condition is
        // retried instead of being read once.
        QTRY_VERIFY(marksOnlyCurrent());
        deleteMarked();

        // A clone of the current record, saved.
        clickRecord(table, ids.at(1));
        QTRY_COMPARE(currentId(), ids.at(1));
        // The clone is saved unchanged, so it looks like its source and only the id tells them
        // apart.
        whenModal([](QWidget *editor) { QTest::mouseClick(child<QToolButton>(editor, "btnSaveClose"), Qt::LeftButton); });
        child<QAction>(browser(), "acnAddSingleClone")->trigger();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        activate();
        // `ids` was read before anything was added, so an id missing from it belongs to the clone
        // and not to the record it was made from.
        QVERIFY(!ids.contains(currentId()));
        QTRY_VERIFY(marksOnlyCurrent());
        deleteMarked();

        // A header sort keeps the record, now in another row.
        clickRecord(table, ids.at(4));
        QTRY_COMPARE(currentId(), ids.at(4));
        auto *header = qobject_cast<QTableView *>(table)->horizontalHeader();
        const int year = records().FieldIndex(QStringLiteral("ISSUED_YEAR"));
        // Clicks the middle of the section, away from the edges that resize a column: a section at
        // 300 with a width of 80 is hit at 340.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(year) + header->sectionSize(year) / 2, header->height() / 2));
        QTRY_COMPARE(currentId(), ids.at(4));
        QTRY_VERIFY(marksOnlyCurrent());
        deleteMarked();
        closeProgram();

        QStringList gone;
        for (qint64 id : std::as_const(deleted))
            gone << QString::number(id);
        // Asks for the three deleted ids together with the old record's id; that last one must be
        // the only row returned.
        const auto [left, count] = FirebirdTestDb::isqlRowSets(
            FPath, {QStringLiteral("SELECT ID FROM VRL_COLLECTION WHERE ID IN (%1);").arg(gone.join(u',') + u',' + QString::number(basel)),
                    QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION;")});
        QCOMPARE(left, QStringList{QString::number(basel)});
        // The added record and the clone each came and went, so the table is shorter by the sorted
        // record alone: 20 at the start would leave 19.
        QCOMPARE(count, QStringList{QString::number(ids.size() - 1)});
        QCOMPARE(deleted.at(2), ids.at(4));
    }

    // The status bar: the records shown of those found, after the first
    // page, a selection change, a delete and a search.
    void theStatusBarCountsTheRecords()
    {
        openProgram();
        const qint64 total =
            FRun->Vorelon->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong();
        // The whole sample fits on the first page, so the number shown and the number in the table
        // are the same here.
        QCOMPARE(records().RecordCount(), int(total));
        QTRY_COMPARE(panel(0), QStringLiteral("Showing %1 Records").arg(total));
        QCOMPARE(panel(1), QString());

        QAbstractItemView *cards = showView(2);
        const QList<qint64> ids = pageIds();
        clickRecord(cards, ids.at(0));
        clickRecord(cards, ids.at(1), Qt::ControlModifier);
        QTRY_COMPARE(panel(1), QStringLiteral("2 selected records"));
        clickRecord(cards, ids.at(3), Qt::ControlModifier);
        QTRY_COMPARE(panel(1), QStringLiteral("3 selected records"));
        // Takes the third mark back, so the delete below removes two records and the total drops
        // by two, not three.
        clickRecord(cards, ids.at(3), Qt::ControlModifier);
        FPrompt->yesNoAnswer = true;
        QTest::keyClick(FWindow->windowHandle(), Qt::Key_Delete);
        QTRY_COMPARE(records().RecordCount(), int(total - 2));
        QTRY_COMPARE(panel(0), QStringLiteral("Showing %1 Records").arg(total - 2));
        QCOMPARE(panel(1), QString());

        auto *box = child<QLineEdit>(FWindow.get(), "dbeFilterString");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, QStringLiteral("Tr"));
        QTest::keyClick(box, Qt::Key_Return);
        // The upper bound proves that the search has taken effect: the unfiltered list would still
        // have total - 2 rows. The number of matches is not fixed, so the label is compared with
        // the dataset's own count.
        QTRY_VERIFY(records().Active() && records().RecordCount() >= 1 && records().RecordCount() < total - 2);
        QTRY_COMPARE(panel(0), QStringLiteral("Showing %1 Records").arg(records().RecordCount()));
        QTest::mouseClick(child<QPushButton>(FWindow.get(), "btnSearchClear"), Qt::LeftButton);
        // Clearing the search brings back all records but the two deleted ones.
        QTRY_COMPARE(panel(0), QStringLiteral("Showing %1 Records").arg(total - 2));
    }
};

// Supplies main() with a QApplication. The moc output is included below because the class with
// Q_OBJECT is declared in this source file.
QTEST_MAIN(TestBrowserSelection)
#include "tst_browserselection.moc"
