// The browser's add and edit actions around the record editor: the hand-over
// and the read-back, reached by their shortcuts.
#include "EditorFixture.h"

#include "collection/ui/CollectionRecordActions.h"
#include "support/FailOnWarning.h"

#include <QAction>
#include <QWidget>
#include <QtTest>

namespace {

// Records what it was handed and answers with a set read-back.
class RecordingEditorHost final : public RecordEditorHost {
public:
    RecordEditorReadBack ShowRecordEditor(const RecordEditorHandOver &handOver) override
    {
        handed << handOver;
        stateWhenShown = handOver.records->State();
        return answer;
    }
    QList<RecordEditorHandOver> handed;
    TDataSetState stateWhenShown = dsInactive;
    RecordEditorReadBack answer;
};

}

class TestRecordActions : public QObject {
    Q_OBJECT

    EditorFixture F;

private slots:
    void initTestCase() { QVERIFY(F.CreateTemplate()); }
    void init() { failOnAnyWarning(); }
    void cleanup() { F.Close(); }

    void shortcutsHandTheRowOverAndReadBack_data()
    {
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
        F.Records().Cancel();
        QWidget browser;
        CollectionRecordActions actions(F.Records(), &browser);
        RecordingEditorHost host;
        host.answer = {true, true, false, true};
        QStringList calls;
        actions.Editor = [&host] { return &host; };
        actions.HideDownloadDialog = [&calls] { calls << "hide download"; };
        actions.ViewByIndex = [] { return 10; };
        actions.RefrestDataSetFilteredBy = [&calls](bool keep) { calls << QString("view by %1").arg(keep); };
        actions.ManageCumulativeDataSet = [&calls] { calls << "cumulative"; };
        actions.SetStatusFilter = [&calls] { calls << "status filter"; };
        actions.SetViewByStatusGrid = [&calls](bool locate) { calls << QString("status grid %1").arg(locate); };
        actions.SetDataSetImages = [&calls] { calls << "images"; };
        actions.SetQuantitiesChangeStatuses = [&calls](bool on) { calls << QString("box %1").arg(on); };
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTest::keyClick(&browser, Qt::Key(key), Qt::AltModifier | Qt::ControlModifier);
        QCOMPARE(host.handed.size(), 1);
        QCOMPARE(int(host.stateWhenShown), state);
        QCOMPARE(host.handed.first().viewBy, 10);
        QCOMPARE(host.handed.first().quantitiesChangeStatuses, false);
        QCOMPARE(calls, (QStringList{"hide download", "view by 1", "cumulative", "status filter", "status grid 1", "box 1"}));
    }

    void editNeedsARow()
    {
        QVERIFY(F.Open(9001));
        F.Records().Cancel();
        F.Records().SetFilter("ID = -1");
        F.Records().SetFiltered(true);
        QWidget browser;
        CollectionRecordActions actions(F.Records(), &browser);
        RecordingEditorHost host;
        actions.Editor = [&host] { return &host; };
        actions.acnEditSingle->trigger();
        QVERIFY(host.handed.isEmpty());
    }
};

QTEST_MAIN(TestRecordActions)
#include "tst_recordactions.moc"
