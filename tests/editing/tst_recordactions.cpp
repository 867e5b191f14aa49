// The browser's add and edit actions around the record editor: the hand-over
// and the read-back, reached by their shortcuts.
#include "EditorFixture.h"

#include "collection/ui/CollectionRecordActions.h"
#include "database/CachedDataSet.h"
#include "support/FailOnWarning.h"

#include <QAction>
#include <QWidget>
#include <QtTest>

namespace {

// Records what it was handed and answers with a set read-back.
class RecordingEditorHost final : public RecordEditorHost {
public:
    // Shows no window and returns at once, so an action runs through from hand-over to read-back
    // within a single call.
    RecordEditorReadBack ShowRecordEditor(const RecordEditorHandOver &handOver) override
    {
        handed << handOver;
        // The hand-over holds only a pointer to the records, whose state may change once the
        // action goes on, so the state is noted during the call.
        stateWhenShown = handOver.records->State();
        return answer;
    }
    QList<RecordEditorHandOver> handed;
    // Starts with a state that no test expects, so a host that was never called is noticed.
    TDataSetState stateWhenShown = dsInactive;
    RecordEditorReadBack answer;
};

}

// The actions reach the rest of the browser through function members such as Editor and
// SelectedRows. The tests fill in the ones they need with lambdas that note the call or return a
// fixed value, so no real browser or editor window is involved.
class TestRecordActions : public QObject {
    Q_OBJECT

    EditorFixture F;

private slots:
    void initTestCase() { QVERIFY(F.CreateTemplate()); }
    void init() { failOnAnyWarning(); }
    void cleanup() { F.Close(); }

    void shortcutsHandTheRowOverAndReadBack_data()
    {
        // The key and the state travel as int and are compared as int.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("state");
        QTest::newRow("Alt+Ctrl+M adds") << int(Qt::Key_M) << int(dsInsert);
        QTest::newRow("Alt+Ctrl+E edits") << int(Qt::Key_E) << int(dsEdit);
    }

    void shortcutsHandTheRowOverAndReadBack()
    {
        QFETCH(int, key);
        QFETCH(int, state);
        QVERIFY(F.Open(9001));
        // Leaves any edit or insert that Open may have begun, so the state the host notes is the
        // one the action itself brought about.
        F.Records().Cancel();
        QWidget browser;
        CollectionRecordActions actions(F.Records(), &browser);
        RecordingEditorHost host;
        // Only the third flag is false, and SetDataSetImages is the one recording hook missing
        // from the expected calls.
        host.answer = {true, true, false, true};
        QStringList calls;
        actions.Editor = [&host] { return &host; };
        actions.HideDownloadDialog = [&calls] { calls << "hide download"; };
        // An arbitrary number that must turn up unchanged as viewBy in the hand-over.
        actions.ViewByIndex = [] { return 10; };
        actions.RefrestDataSetFilteredBy = [&calls](bool keep) { calls << QString("view by %1").arg(keep); };
        actions.ManageCumulativeDataSet = [&calls] { calls << "cumulative"; };
        actions.SetStatusFilter = [&calls] { calls << "status filter"; };
        actions.SetViewByStatusGrid = [&calls](bool locate) { calls << QString("status grid %1").arg(locate); };
        actions.SetDataSetImages = [&calls] { calls << "images"; };
        actions.SetQuantitiesChangeStatuses = [&calls](bool on) { calls << QString("box %1").arg(on); };
        browser.show();
        // A shortcut needs a window that is shown; the key is sent to the browser and not to the
        // action.
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTest::keyClick(&browser, Qt::Key(key), Qt::AltModifier | Qt::ControlModifier);
        QCOMPARE(host.handed.size(), 1);
        QCOMPARE(int(host.stateWhenShown), state);
        QCOMPARE(host.handed.first().viewBy, 10);
        QCOMPARE(host.handed.first().quantitiesChangeStatuses, false);
        // Compares the order as well as the calls: the download dialog is hidden first and the
        // quantities box is set last. A true argument prints as 1.
        QCOMPARE(calls, (QStringList{"hide download", "view by 1", "cumulative", "status filter", "status grid 1", "box 1"}));
    }

    void editNeedsARow()
    {
        QVERIFY(F.Open(9001));
        F.Records().Cancel();
        // No record has this ID, so the filtered set is empty and editing must stop before the
        // host is asked.
        F.Records().SetFilter("ID = -1");
        F.Records().SetFiltered(true);
        QWidget browser;
        CollectionRecordActions actions(F.Records(), &browser);
        RecordingEditorHost host;
        actions.Editor = [&host] { return &host; };
        actions.acnEditSingle->trigger();
        QVERIFY(host.handed.isEmpty());
    }

    void cloneHandsOverANewRowAndItsSource()
    {
        QVERIFY(F.Open(9002));
        F.Records().Cancel();
        QWidget browser;
        CollectionRecordActions actions(F.Records(), &browser);
        RecordingEditorHost host;
        actions.Editor = [&host] { return &host; };
        actions.acnAddSingleClone->trigger();
        QCOMPARE(host.handed.size(), 1);
        // The dataset is already on the new row when the host is called, so the source can only be
        // known through sourceId, which carries the ID as text.
        QCOMPARE(int(host.stateWhenShown), int(dsInsert));
        QVERIFY(host.handed.first().clone);
        QCOMPARE(host.handed.first().sourceId, QStringLiteral("9002"));
    }

    void deleteAsksAsTheSelectionSays_data()
    {
        // The selection holds row indexes from 0, and an empty one stands for the current row. One
        // selected row gets the same question as none; three get the question with their number in
        // it.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("deleted");
        const QString one = QStringLiteral("yesno: Are you sure that you want to delete the selected record?");
        QTest::newRow("nothing selected: the current row") << QList<int>{} << true << one << 1;
        QTest::newRow("one selected") << QList<int>{2} << true << one << 1;
        QTest::newRow("three selected")
            << QList<int>{0, 2, 4} << true
            << QStringLiteral("yesno: Are you sure that you want to delete all selected (3) records ?") << 3;
        QTest::newRow("No changes nothing") << QList<int>{0, 2, 4} << false
                                             << QStringLiteral("yesno: Are you sure that you want to delete all selected (3) records ?")
                                             << 0;
    }

    void deleteAsksAsTheSelectionSays()
    {
        QFETCH(QList<int>, selected);
        QFETCH(bool, answer);
        QFETCH(int, deleted);
        QVERIFY(F.Open(9001));
        CachedDataSet &records = F.Records();
        records.Cancel();
        const int before = records.RecordCount();
        // Noted before the delete, to check later that it was this very row that went.
        const qint64 current = records.Value(QStringLiteral("ID")).toLongLong();
        QWidget browser;
        browser.setObjectName(QStringLiteral("frmVorelCollection"));
        CollectionRecordActions actions(records, &browser, F.Vorelon.get());
        actions.SelectedRows = [selected] { return selected; };
        QList<int> reported;
        actions.RecordsDeleted = [&reported](int count) { reported << count; };
        // A global setting shared by the tests, so it is switched on here and off again at the
        // end. The next test expects no question before its error.
        Settings.ConformationDelete = true;
        RecordingPrompt prompt;
        prompt.yesNoAnswer = answer;
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTest::keyClick(&browser, Qt::Key_Delete);
        QFETCH(QString, question);
        QCOMPARE(prompt.shown, QStringList{question});
        QCOMPARE(records.RecordCount(), before - deleted);
        // After No the hook must not be called at all, which differs from a report of 0.
        QCOMPARE(reported, deleted ? QList<int>{deleted} : QList<int>{});
        // Only without a selection is the current row sure to be the one deleted; otherwise the
        // count has to do.
        if (selected.isEmpty())
            QVERIFY(!records.Locate(QStringLiteral("ID"), {current}));
        Settings.ConformationDelete = false;
    }

    // Selects two records of which the database refuses one, and checks that the other stays too,
    // both in the list and in the file.
    void aRejectedBrowserDeleteChangesNoCountAndNoRow()
    {
        QVERIFY(F.Open(9001));
        CachedDataSet &records = F.Records();
        records.Cancel();
        // The exception has to exist before the trigger that names it can be created.
        F.Vorelon->FDConnection1.ExecSQL(QStringLiteral("CREATE EXCEPTION E_KEEP_9002 'Record 9002 stays'"));
        F.Vorelon->FDConnection1.ExecSQL(QStringLiteral(
            "CREATE TRIGGER KEEP_9002 FOR VRL_COLLECTION BEFORE DELETE AS "
            "BEGIN IF (OLD.ID = 9002) THEN EXCEPTION E_KEEP_9002; END"));
        const int before = records.RecordCount();
        QList<int> rows;
        for (const qint64 id : {9001, 9002}) {
            QVERIFY(records.Locate(QStringLiteral("ID"), {id}));
            // RecNo counts from 1 but SelectedRows from 0, so record number 1 becomes row 0.
            rows << records.RecNo() - 1;
        }
        QWidget browser;
        CollectionRecordActions actions(records, &browser, F.Vorelon.get());
        actions.SelectedRows = [rows] { return rows; };
        bool reported = false;
        actions.RecordsDeleted = [&reported](int) { reported = true; };
        RecordingPrompt prompt;
        actions.acnDelete->trigger();
        // The confirmation is off, so the single message is the engine's error.
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.first().contains(QStringLiteral("Record 9002 stays")), qPrintable(prompt.shown.first()));
        QVERIFY(!reported);
        QCOMPARE(records.RecordCount(), before);
        QVERIFY(records.Locate(QStringLiteral("ID"), {9001}));
        // Closed first, so that isql reads what the database kept and not what the open connection
        // sees.
        F.Close();
        // The fixed words label the two counts, and simplified() below reduces the column padding
        // to single blanks, so a count can be found as "LEFT 2". The link of 9001 must survive
        // together with its record.
        const FirebirdTestDb::IsqlResult left = FirebirdTestDb::runIsql(
            F.FPath, QStringLiteral("SELECT 'LEFT', COUNT(*) FROM VRL_COLLECTION WHERE ID IN (9001, 9002);"
                                    "SELECT 'LINKS', COUNT(*) FROM VRL_COL_KEY_LINK WHERE COL_ID = 9001;"));
        const QString output = left.Output.simplified();
        QVERIFY2(output.contains(QStringLiteral("LEFT 2")) && output.contains(QStringLiteral("LINKS 1")),
                 qPrintable(left.Output + left.Errors));
    }
};

QTEST_MAIN(TestRecordActions)
#include "tst_recordactions.moc"
