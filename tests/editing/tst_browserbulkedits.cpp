// The browser's hand-overs to "Find And Replace" and to the table-style
// bulk editor, on a real database with sample records.
#include "collection/FindAndReplaceHandOver.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest>

#include <memory>

// Runs one browser form on one sample database for the whole class. The dialogs the browser would
// open are replaced by functions that note what they receive; every test sets its own and removes
// it at the end, because it captures the test's local variables.
class TestBrowserBulkEdits : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    // Built on the connection inside FDm, so it has to be destroyed first.
    std::unique_ptr<TfrmVorelCollection> FForm;
    // Belongs to the form and is found by name; not to be used once the form is gone.
    QTableView *FTable = nullptr;
    qint64 FTotal = 0;

    // The IDs come in page order, so an index into this list is also a row number for selectRows.
    QList<qint64> pageIds() const
    {
        QList<qint64> ids;
        const int id = FForm->tabCollectionList.FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < FForm->tabCollectionList.RecordCount(); ++row)
            ids << FForm->tabCollectionList.ValueAt(row, id).toLongLong();
        return ids;
    }

    // Selects the page rows with clicks, the later ones with Ctrl.
    void selectRows(const QList<int> &rows)
    {
        FTable->setFocus();
        const int name = FForm->tabCollectionList.FieldIndex(QStringLiteral("NAME"));
        // The clicks aim at the NAME cells, and a hidden column has no rectangle to click on.
        QVERIFY(!FTable->isColumnHidden(name));
        for (int at = 0; at < rows.size(); ++at) {
            const QModelIndex index = FTable->model()->index(rows.at(at), name);
            // The plain first click replaces whatever an earlier test had selected; Ctrl then adds
            // rows. The row numbers must differ, as a second Ctrl click would deselect a row.
            QTest::mouseClick(FTable->viewport(), Qt::LeftButton, at ? Qt::ControlModifier : Qt::NoModifier,
                              FTable->visualRect(index).center());
        }
        QCOMPARE(FTable->selectionModel()->selectedRows().size(), rows.size());
    }

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        // Set before the form is created. With more than 10 records in the sample, a page of 5
        // can't be mistaken for the whole table.
        Settings.PageSize = 5;
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        // The prompts recorded so far serve as the failure text, so a message from the database
        // code isn't lost.
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        FTotal = FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong();
        QVERIFY(FTotal > 10);
        FForm = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        FForm->resize(1200, 760);
        FForm->show();
        FForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        FForm->findChild<QAction *>(QStringLiteral("acnGridViewDetail"))->trigger();
        FTable = FForm->findChild<QTableView *>(QStringLiteral("tvListDetails"));
        QTRY_VERIFY(FTable->model()->rowCount() == 5);
    }
    void init() { failOnAnyWarning(); }

    // The dialog gets the counts, the filter and the selected IDs; a save it
    // reports reloads the records.
    void findAndReplaceHandOverAndReload()
    {
        selectRows({1, 3});
        // Read before the action runs, as the reload afterwards may leave the rows in another
        // order.
        const QList<qint64> ids = pageIds();
        FindAndReplaceHandOver seen;
        FForm->ShowFindAndReplace = [&](const FindAndReplaceHandOver &handOver) {
            seen = handOver;
            // Writes past the browser's data set, straight to the database. The browser can show
            // the new colour only if it reads the records again, which returning true asks for.
            FDm->FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET COLOR = 'Replaced' WHERE ID = ?"),
                                       {ids.at(1)});
            return true;
        };
        FForm->findChild<QAction *>(QStringLiteral("acnFindAndReplace"))->trigger();
        QCOMPARE(seen.FiAllItems, FTotal);
        QCOMPARE(seen.FiMainFormItems, FForm->FRecCount);
        QCOMPARE(seen.FiSelectedItems, 2);
        QStringList selected = seen.FstRecSelectedIDs;
        // Both lists are sorted because the order of the selected IDs is not part of what is
        // checked. They are text, so this is text order, the same on both sides.
        selected.sort();
        QStringList expected{QString::number(ids.at(1)), QString::number(ids.at(3))};
        expected.sort();
        QCOMPARE(selected, expected);
        QCOMPARE(seen.FsMainFormFilter, FForm->MainWhere());
        // The reload need not leave the changed record current, so it is looked up first.
        QVERIFY(FForm->tabCollectionList.Locate(QStringLiteral("ID"), {ids.at(1)}));
        QCOMPARE(FForm->tabCollectionList.Value(QStringLiteral("COLOR")).toString(), QStringLiteral("Replaced"));
        FForm->ShowFindAndReplace = nullptr;
    }

    // The editor sees only the selection when several records are chosen,
    // the whole page for one; the browser's row handlers wait meanwhile.
    void multiEditTableSeesTheSelection_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("shown");
        // A single selected record counts as no choice: row 2 alone gives the editor all 5 of the
        // page, while rows 0, 2 and 4 give it 3.
        QTest::newRow("one record, the page") << QList<int>{2} << 5;
        QTest::newRow("three records") << QList<int>{0, 2, 4} << 3;
    }
    void multiEditTableSeesTheSelection()
    {
        QFETCH(QList<int>, rows);
        QFETCH(int, shown);
        selectRows(rows);
        int seen = -1;
        bool handlersAside = false;
        FForm->ShowMultiEditTable = [&](CachedDataSet &records) {
            // Counted while the editor would be open, since the narrowing to the selection ends
            // with the call.
            seen = records.RecordCount();
            // An empty handler tests as false, so this holds when all three are detached.
            handlersAside = !records.BeforePost && !records.AfterPost && !records.AfterScroll;
            return false;
        };
        FForm->findChild<QAction *>(QStringLiteral("acnEditMultiTable"))->trigger();
        QCOMPARE(seen, shown);
        QVERIFY(handlersAside);
        // Afterwards the full page must be back and the handlers attached again, even though the
        // editor reported no change.
        QCOMPARE(FForm->tabCollectionList.RecordCount(), 5);
        QVERIFY(FForm->tabCollectionList.BeforePost && FForm->tabCollectionList.AfterScroll);
        FForm->ShowMultiEditTable = nullptr;
    }

    void cleanupTestCase()
    {
        // The form goes first, while the connection it uses still exists.
        FForm.reset();
        FDm.reset();
    }
};

QTEST_MAIN(TestBrowserBulkEdits)
#include "tst_browserbulkedits.moc"
