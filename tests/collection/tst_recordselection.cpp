// The Collections tab on a real sample database: the records marked with the
// mouse in each of the four views are the ones "Delete Stamps" deletes and
// the ones the counts name, whichever record is current; a header sort keeps
// the marked record marked and current. Read back with isql-fb.
#include "collection/ui/FormVorelCollection.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QListView>
#include <QTableView>
#include <QtTest>

#include <memory>

// Each test builds its own database and form with openForm, drives them with simulated mouse
// clicks, and lets both go through closeForm, which cleanup also calls. Records are followed by ID
// rather than by row, because deleting and sorting move the rows.
class TestRecordSelection : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    // Declared after FDm so that it is destroyed before it: the form is built on a connection that
    // FDm owns.
    std::unique_ptr<TfrmVorelCollection> FForm;
    // Holds just the latest captions the form reported. A test that has clicked waits for the
    // expected text with QTRY_COMPARE.
    RecordCountCaptions FCaptions;
    QString FPath;

    // A reference into the form, so it may be used only between openForm and closeForm.
    CachedDataSet &records() const { return FForm->tabCollectionList; }
    qint64 currentId() const { return records().Value(QStringLiteral("ID")).toLongLong(); }

    // A failed QVERIFY here returns from this helper alone, not from the test. Callers therefore
    // check QTest::currentTestFailed() before they touch the form.
    void openForm()
    {
        // Collects what the prompts show while the file is created and opened, so a failure
        // message can give the reason.
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        FPath = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(FPath, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(FPath), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        FForm = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        // Set before show(), so that captions reported from the first load on are caught.
        FForm->ShowRecordCountCaptions = [this](const RecordCountCaptions &captions) { FCaptions = captions; };
        FForm->resize(1200, 760);
        FForm->show();
        FForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        // The records may arrive after the window is exposed, hence the wait. The tests use rows 0
        // to 4, so more than six records are enough for them.
        QTRY_VERIFY(records().Active() && records().RecordCount() > 6);
    }

    // Lets the file go, so that isql-fb can open it.
    void closeForm()
    {
        // The form goes first because it works on the data module's connection. Resetting an empty
        // pointer does nothing, so cleanup can call this again after a test has already closed the
        // form.
        FForm.reset();
        FDm.reset();
    }

    // Switches the view through its action, then waits until the widget with the given object name
    // is visible. QVERIFY cannot be used in a function that returns a value, so a view that stays
    // hidden ends the whole run with qFatal.
    QAbstractItemView *showView(const char *action, const char *view)
    {
        FForm->findChild<QAction *>(QLatin1String(action))->trigger();
        auto *shown = FForm->findChild<QAbstractItemView *>(QLatin1String(view));
        if (!QTest::qWaitFor([shown] { return shown->isVisible(); }))
            qFatal("%s not shown", view);
        return shown;
    }

    // Searches the dataset anew on each call, since a row number is out of date after a sort or a
    // delete. qFatal does not return, so no value is needed for an ID that is not found.
    int rowOf(qint64 id) const
    {
        const int key = records().FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < records().RecordCount(); ++row)
            if (records().ValueAt(row, key).toLongLong() == id)
                return row;
        qFatal("record %lld not on the page", id);
    }

    qint64 idAt(int row) const { return records().ValueAt(row, records().FieldIndex(QStringLiteral("ID"))).toLongLong(); }

    // A click on the record's name cell, or near the top left of its card.
    void clickRecord(QAbstractItemView *view, qint64 id, Qt::KeyboardModifiers modifiers = {})
    {
        const QModelIndex index = view->model()->index(rowOf(id), records().FieldIndex(QStringLiteral("NAME")));
        // Scrolling comes first: visualRect answers in viewport coordinates, and the rectangle of
        // a row out of sight would put the click outside the viewport.
        view->scrollTo(index);
        const QRect place = view->visualRect(index);
        // The cast is null for a view that is not a QListView, and such a view is clicked in the
        // middle of the cell.
        const QPoint at = qobject_cast<QListView *>(view) ? place.topLeft() + QPoint(4, 4) : place.center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
    }

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        // The tests look records up by row and compare RecordCount before and after a delete, so
        // the page is made large.
        Settings.PageSize = 1000;
        // Both tests compare the text of the delete question, so the confirmation has to be on.
        Settings.ConformationDelete = true;
    }
    void init() { failOnAnyWarning(); }
    // Runs after a failed test as well, so the next one starts without an open form or file.
    void cleanup() { closeForm(); }

    // Two records marked with a click and a Ctrl+click, a third Ctrl+clicked
    // on and off again (current, not marked): the two are counted and
    // deleted, the third stays.
    void deleteRemovesTheMarkedRecordsNotTheCurrentOne_data()
    {
        // Each row names the action that switches the view and the object name of the view it
        // shows. The test runs once per row, each time on a new database.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("view");
        QTest::newRow("Detail") << "acnGridViewDetail" << "tvListDetails";
        QTest::newRow("Detail and Image") << "acnGridViewDetailPicture" << "tvListDetailsPicture";
        QTest::newRow("Card Detail") << "acnGridViewCardDetailPicture" << "tvListCardDetails";
        QTest::newRow("Card Image") << "acnGridViewCardPicture" << "tvListCardPicture";
    }
    void deleteRemovesTheMarkedRecordsNotTheCurrentOne()
    {
        QFETCH(QString, action);
        QFETCH(QString, view);
        openForm();
        if (QTest::currentTestFailed())
            return;
        QAbstractItemView *shown = showView(qPrintable(action), qPrintable(view));
        // c lies between a and b, so a delete that took the range from a to b instead of the
        // marked records would remove it too. The IDs are read before the clicks and stay valid
        // after the form is gone.
        const qint64 a = idAt(0), b = idAt(2), c = idAt(1);
        clickRecord(shown, a);
        QTRY_COMPARE(currentId(), a);
        clickRecord(shown, b, Qt::ControlModifier);
        clickRecord(shown, c, Qt::ControlModifier);
        QTRY_COMPARE(FCaptions.selected, QStringLiteral("3 selected records"));
        // The second Ctrl+click takes c out of the selection but leaves it current. From here the
        // current record (c) and the marked ones (a and b) differ, which is the state the delete
        // is tried in.
        clickRecord(shown, c, Qt::ControlModifier);
        QTRY_COMPARE(FCaptions.selected, QStringLiteral("2 selected records"));
        QCOMPARE(currentId(), c);
        QVERIFY(!shown->selectionModel()->isRowSelected(rowOf(c)));

        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        // The count is taken just before the delete; with two records marked it must fall by
        // exactly two.
        const int before = records().RecordCount();
        FForm->findChild<QAction *>(QStringLiteral("acnDelete"))->trigger();
        QCOMPARE(prompt.shown,
                 QStringList{QStringLiteral("yesno: Are you sure that you want to delete all selected (2) records ?")});
        QCOMPARE(records().RecordCount(), before - 2);
        // c must still be current although the row above it is gone.
        QTRY_COMPARE(currentId(), c);
        QTRY_COMPARE(FCaptions.selected, QString());
        QCOMPARE(FCaptions.showing, QStringLiteral("Showing %1 Records").arg(before - 2));
        closeForm();
        // Asks the file itself for all three IDs. Only c may come back, which shows that a and b
        // were deleted in the database and not just dropped from the view.
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, QStringLiteral("SELECT ID FROM VRL_COLLECTION WHERE ID IN (%1, %2, %3);")
                                                     .arg(a)
                                                     .arg(b)
                                                     .arg(c)),
                 QStringList{QString::number(c)});
    }

    // A header sort moves the rows: the marked record stays marked and
    // current, and it is the one deleted.
    void aHeaderSortKeepsTheMarkedRecordCurrent()
    {
        openForm();
        if (QTest::currentTestFailed())
            return;
        auto *table = qobject_cast<QTableView *>(showView("acnGridViewDetail", "tvListDetails"));
        const qint64 id = idAt(4);
        clickRecord(table, id);
        QTRY_COMPARE(currentId(), id);
        QHeaderView *header = table->horizontalHeader();
        const int year = records().FieldIndex(QStringLiteral("ISSUED_YEAR"));
        // A hidden column has a header section of width 0, so there would be nothing to click.
        QVERIFY(!table->isColumnHidden(year));
        // The middle of the section in viewport coordinates: a section that starts at 300 and is
        // 80 wide is clicked at x = 340.
        const QPoint at(header->sectionViewportPosition(year) + header->sectionSize(year) / 2, header->height() / 2);
        QList<qint64> order;
        for (int row = 0; row < records().RecordCount(); ++row)
            order << idAt(row);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(FForm->FSortFields.contains(QStringLiteral("ISSUED_YEAR")));
        // Makes sure that the sort moved something: one of the first two rows holds another
        // record, or the marked one has left row 4. Without this the checks below would also pass
        // if the click had no effect.
        QVERIFY(idAt(0) != order.at(0) || idAt(1) != order.at(1) || rowOf(id) != 4);
        QCOMPARE(currentId(), id);
        const QModelIndexList marked = table->selectionModel()->selectedRows();
        QCOMPARE(marked.size(), 1);
        QCOMPARE(marked.first().row(), rowOf(id));
        // The view's current index and the dataset's current record are kept separately, so both
        // are checked against the new row.
        QCOMPARE(table->currentIndex().row(), rowOf(id));

        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        FForm->findChild<QAction *>(QStringLiteral("acnDelete"))->trigger();
        // One marked record gives the singular question, without the count that the other test
        // sees.
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("yesno: Are you sure that you want to delete the selected record?")});
        closeForm();
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION WHERE ID = %1;").arg(id)),
                 QStringList{QStringLiteral("0")});
    }
};

// The form is a widget, so this needs the full QApplication that QTEST_MAIN sets up.
QTEST_MAIN(TestRecordSelection)
#include "tst_recordselection.moc"
