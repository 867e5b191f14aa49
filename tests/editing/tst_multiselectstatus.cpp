// The status tick dialog on a real collection file whose stored ticks were
// set by isql-fb, driven by clicks on its grid.
#include "collection/CollectionFixture.h"

#include "database/FDConnection.h"
#include "editing/RecordStatuses.h"
#include "editing/ui/FormVorelMultiSelectStatus.h"
#include "support/FailOnWarning.h"

#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Record 1 has Have (2) and "For replace" (7); Trade (4) stores CHECKED 1,
// Sell (5) CHECKED 0.
const char *const kRows = R"(
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (1, 'Zeppelin');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (2, 'Balloon');
INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID) VALUES (1, 2);
INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID) VALUES (1, 7);
UPDATE VRL_STATUS SET CHECKED = 1 WHERE ID = 4;
UPDATE VRL_STATUS SET CHECKED = 0 WHERE ID = 5;
)";

}

// The tests share one connection, and each builds its own dialog on it. Ticks are read back from
// the dialog's tabStatusList, where 1 is on, 0 is off and null is undetermined. The second test
// expects the start ticks from kRows, so a test must not change those.
class TestMultiSelectStatus : public QObject {
    Q_OBJECT

    std::unique_ptr<TFDConnection> FConnection;

    // Statuses sit one level below their groups, hence the recursive search, which compares column
    // 1, the name. An unknown name gives null.
    static QTreeWidgetItem *item(QTreeWidget *tree, const QString &name)
    {
        const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchRecursive | Qt::MatchExactly, 1);
        return found.value(0);
    }
    // Builds the index in two steps, the group among the top-level rows and then the status below
    // it. A status without a group has no parent and can't be passed here.
    static QModelIndex indexOf(QTreeWidget *tree, QTreeWidgetItem *status, int column)
    {
        QTreeWidgetItem *group = status->parent();
        const QModelIndex parent = tree->model()->index(tree->indexOfTopLevelItem(group), 0);
        return tree->model()->index(group->indexOfChild(status), column, parent);
    }
    // Clicks the tick itself rather than the cell. The style works out where the box lies, and for
    // that the option has to say that the item has both a check indicator and text.
    static void clickTick(QTreeWidget *tree, QTreeWidgetItem *status)
    {
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.rect = tree->visualRect(indexOf(tree, status, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    }
    // Returns the raw variant, so that callers can tell null from 0. An ID not in the list gives a
    // text, which is not null and so isn't taken for undetermined.
    static QVariant checked(const TfrmVorelMultiSelectStatus &dialog, qint64 id)
    {
        const CachedDataSet &list = dialog.tabStatusList;
        for (int row = 0; row < list.RecordCount(); ++row)
            if (list.ValueAt(row, list.FieldIndex(QStringLiteral("ID"))).toLongLong() == id)
                return list.ValueAt(row, list.FieldIndex(QStringLiteral("CHECKED")));
        return QStringLiteral("missing");
    }

private slots:
    void initTestCase()
    {
        const QString path = CreateCollectionFixture(QStringLiteral("tick_dialog"), QString::fromUtf8(kRows));
        QVERIFY(!path.isEmpty());
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
        FConnection->SetDatabase(path);
        FConnection->Open();
    }
    void init() { failOnAnyWarning(); }
    void cleanupTestCase() { FConnection.reset(); }

    void oneRecordShowsItsLinks()
    {
        TfrmVorelMultiSelectStatus dialog(*FConnection);
        // The record and the list type are set before show(), and the tree is waited for
        // afterwards.
        dialog.FID = QStringLiteral("1");
        dialog.FListType = 0;
        dialog.show();
        QTRY_VERIFY(dialog.dbgStatus->topLevelItemCount() == 2);
        QVERIFY(!dialog.panRemove->isVisible());
        QCOMPARE(TickedStatusIds(dialog.tabStatusList), (QList<qint64>{2, 7}));
        // Trade is stored as ticked in VRL_STATUS, but for one record just its own links count, so
        // it starts at 0.
        QCOMPARE(checked(dialog, 4).toInt(), 0);
        QCOMPARE(item(dialog.dbgStatus, QStringLiteral("Have"))->checkState(0), Qt::Checked);
        QCOMPARE(item(dialog.dbgStatus, QStringLiteral("Wish"))->checkState(0), Qt::Unchecked);
        QVERIFY(dialog.dbgStatus->isExpanded(dialog.dbgStatus->model()->index(0, 0)));

        // One record: a tick toggles 1 and 0.
        clickTick(dialog.dbgStatus, item(dialog.dbgStatus, QStringLiteral("Have")));
        QCOMPARE(checked(dialog, 2).toInt(), 0);
        clickTick(dialog.dbgStatus, item(dialog.dbgStatus, QStringLiteral("Have")));
        QTest::qWait(5);
        QCOMPARE(checked(dialog, 2).toInt(), 1);
        QTest::mouseClick(dialog.btnSaveExit, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The ticks can still be read after the dialog has closed. The list has no pending updates
        // then, so the ticks aren't left waiting to be written to the status table.
        QCOMPARE(TickedStatusIds(dialog.tabStatusList), (QList<qint64>{2, 7}));
        QVERIFY(!dialog.tabStatusList.UpdatesPending());
    }

    void severalRecordsCycleThroughThreeStates()
    {
        TfrmVorelMultiSelectStatus dialog(*FConnection);
        dialog.FListType = 1;
        // Makes null appear as the half-ticked state; with several records, null stands for a
        // status the user hasn't decided on.
        dialog.SetNullShownUndetermined(true);
        dialog.show();
        QTRY_VERIFY(dialog.dbgStatus->topLevelItemCount() == 2);
        QVERIFY(dialog.panRemove->isVisible());
        QTreeWidget *tree = dialog.dbgStatus;
        QTreeWidgetItem *wish = item(tree, QStringLiteral("Wish"));
        QCOMPARE(wish->checkState(0), Qt::PartiallyChecked);
        // The stored ticks are the start state.
        QCOMPARE(item(tree, QStringLiteral("Trade"))->checkState(0), Qt::Checked);
        QCOMPARE(checked(dialog, 5).toInt(), 0);
        // toInt() gives 0 for null as well, so this second check is what shows that Sell is off
        // and not undetermined.
        QVERIFY(!checked(dialog, 5).isNull());

        // Three clicks make one round: null to 1, 1 to 0, 0 back to null. The event loop runs
        // between them, so that each click is handled before the value is read.
        clickTick(tree, wish);
        QTest::qWait(5);
        QCOMPARE(checked(dialog, 3).toInt(), 1);
        clickTick(tree, wish);
        QTest::qWait(5);
        QCOMPARE(checked(dialog, 3).toInt(), 0);
        QVERIFY(!checked(dialog, 3).isNull());
        clickTick(tree, wish);
        QTRY_VERIFY(checked(dialog, 3).isNull());
        QCOMPARE(wish->checkState(0), Qt::PartiallyChecked);

        // A double click cycles on the name only.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(indexOf(tree, wish, 2)).center());
        QVERIFY(checked(dialog, 3).isNull());
        // The name is in column 1. From null, the double click moves one step, to 1, and not two.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(indexOf(tree, wish, 1)).center());
        QCOMPARE(checked(dialog, 3).toInt(), 1);
        QCOMPARE(wish->checkState(0), Qt::Checked);
    }
};

QTEST_MAIN(TestMultiSelectStatus)
#include "tst_multiselectstatus.moc"
