/*
 * Feeds a small status tree into StatusTreeModel and checks the model through the calls a tree
 * view makes: row counts, indexes, roles, flags and ticks. The tests build the tree with
 * sampleTree, hand it over with SetTree and then read it back; a Qt model tester attached
 * beforehand watches the same calls for broken model rules. Ticks are tried along two paths,
 * setData as a view would call it and SetChecked as code would, because the two differ in the
 * signals they send. Each test makes its own model, so nothing carries over.
 */
#include "collection/CollectionFilterState.h"
#include "collection/StatusTree.h"
#include "collection/StatusTreeModel.h"
#include "framework/SharedImages.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Groups "Have" (5) with two statuses, "Wish" (7) with one and "Empty" (9)
// with none, below the pseudo group "System" with "all" and "undefined".
StatusTreeData sampleTree()
{
    StatusTreeData tree;
    tree.groups = {{5, QStringLiteral("Have"), 1}, {7, QStringLiteral("Wish"), 2}, {9, QStringLiteral("Empty"), 3}};
    // The third value ties a status to its group's id. The fifth is the colour index, chosen for
    // three cases: 3 is in range, -1 means no colour, and StatusColorCount is the first index past
    // the list.
    tree.statuses = {
        {11, QStringLiteral("Mint"), 5, 1, 3, false, 4, QStringLiteral("Mint (4)")},
        {12, QStringLiteral("Used"), 5, 2, -1, true, 2, QStringLiteral("Used (2)")},
        {21, QStringLiteral("Wanted"), 7, 1, SharedImages::StatusColorCount, false, 1, QStringLiteral("Wanted (1)")},
    };
    // The pseudo rows are added once the real groups are in place, yet the model shows their group
    // first, at row 0.
    AddStatusTreePseudoRows(tree, QStringLiteral("System"), QStringLiteral("all"), QStringLiteral("undefined"));
    return tree;
}

} // namespace

class TestStatusTreeModel : public QObject {
    Q_OBJECT

private slots:
    // Qt forgets this setting after each test function, so it is renewed in init and not set once
    // for the class.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void shapeAndRoles()
    {
        StatusTreeModel model;
        // Attached while the model is still empty, so that the reset done by SetTree is checked as
        // well. In this mode a broken rule counts as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetTree(sampleTree());

        QCOMPARE(model.rowCount(), 4);
        const QStringList groups{QStringLiteral("System"), QStringLiteral("Have"), QStringLiteral("Wish"),
                                 QStringLiteral("Empty")};
        // System brings its two pseudo rows. Empty keeps its place as a group although it has no
        // children.
        const QList<int> childCounts{2, 2, 1, 0};
        for (int g = 0; g < groups.size(); ++g) {
            const QModelIndex group = model.index(g, 0);
            QCOMPARE(group.data().toString(), groups.at(g));
            QCOMPARE(model.rowCount(group), childCounts.at(g));
            // A group has no status, no tick box and no check state. An invalid value is what
            // keeps a view from drawing a box.
            QVERIFY(!model.StatusAt(group));
            QVERIFY(!(model.flags(group) & Qt::ItemIsUserCheckable));
            QVERIFY(!group.data(Qt::CheckStateRole).isValid());
        }

        const QModelIndex all = model.index(0, 0, model.index(0, 0));
        QCOMPARE(model.StatusAt(all)->id, StatusTreeAll);
        // Nothing in the sample ticks this row; AddStatusTreePseudoRows adds it ticked.
        QCOMPARE(all.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.StatusAt(model.index(1, 0, model.index(0, 0)))->id, StatusTreeUndefined);

        const QModelIndex have = model.index(1, 0);
        const QModelIndex mint = model.index(0, 0, have);
        QCOMPARE(mint.parent(), have);
        QCOMPARE(mint.data().toString(), QStringLiteral("Mint (4)"));
        QCOMPARE(mint.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(model.flags(mint) & Qt::ItemIsUserCheckable);
        QVERIFY(mint.data(Qt::DecorationRole).canConvert<QColor>());
        // The tick comes from the status data itself: Used is stored as ticked, Mint is not.
        QCOMPARE(model.index(1, 0, have).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // No colour for "no colour" and for an index past the colour list.
        QVERIFY(!model.index(1, 0, have).data(Qt::DecorationRole).isValid());
        QVERIFY(!model.index(0, 0, model.index(2, 0)).data(Qt::DecorationRole).isValid());

        // Rows and columns past the ends give no index.
        QVERIFY(!model.index(4, 0).isValid());
        // The tree has a single column, so column 1 is already outside.
        QVERIFY(!model.index(0, 1).isValid());
        QVERIFY(!model.index(2, 0, have).isValid());
        QVERIFY(!model.index(0, 0, model.index(3, 0)).isValid());
    }

    void ticksChangeTheModelAndTellTheForm()
    {
        StatusTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetTree(sampleTree());
        // The spies start after SetTree, so the counts below hold nothing from the loading.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy ticks(&model, &StatusTreeModel::TickChanged);

        const QModelIndex wanted = model.index(0, 0, model.index(2, 0));
        // The path of a user's click: the model stores the tick, tells the view through
        // dataChanged and tells the form through TickChanged with the status id.
        QVERIFY(model.setData(wanted, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(ticks.size(), 1);
        QCOMPARE(ticks.at(0).at(0).toLongLong(), 21);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), wanted);
        // Naming just the check role spares views from refreshing text and colour.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{Qt::CheckStateRole});
        QCOMPARE(wanted.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(TickedStatusIds(model.Tree()).contains(21));

        // Setting the state a row already has changes nothing in the view.
        model.SetChecked(21, true);
        QCOMPARE(changed.size(), 1);

        // A change made by code reaches the view but sends no TickChanged, so a form that sets
        // ticks does not hear its own change as a user's.
        model.SetChecked(StatusTreeAll, false);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(0, 0, model.index(0, 0)));
        QCOMPARE(ticks.size(), 1); // only a user's tick tells the form

        // Groups take no tick, and other roles are not edited.
        QVERIFY(!model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!model.setData(wanted, QStringLiteral("x"), Qt::EditRole));
        QCOMPARE(ticks.size(), 1);
    }

    void aNewTreeResetsTheModel()
    {
        StatusTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetTree(sampleTree());
        // Created after the first SetTree, so the single reset counted below belongs to the second
        // tree.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        StatusTreeData smaller;
        smaller.groups = {{7, QStringLiteral("Wish"), 2}};
        smaller.statuses = {{21, QStringLiteral("Wanted"), 7, 1, 0, true, 1, QStringLiteral("Wanted (1)")}};
        AddStatusTreePseudoRows(smaller, QStringLiteral("System"), QStringLiteral("all"), QStringLiteral("undefined"));
        model.SetTree(smaller);

        QCOMPARE(reset.size(), 1);
        // System and Wish remain. Wish was at row 2 before and is now at row 1, and row 2 must be
        // gone.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rowCount(model.index(1, 0)), 1);
        QVERIFY(!model.index(2, 0).isValid());
        QCOMPARE(model.index(0, 0, model.index(1, 0)).data().toString(), QStringLiteral("Wanted (1)"));

        // SetTree adds no pseudo rows of its own, so an empty tree really has no rows.
        model.SetTree({});
        QCOMPARE(reset.size(), 2);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.index(0, 0).isValid());
    }
};

QTEST_MAIN(TestStatusTreeModel)
#include "tst_statustreemodel.moc"
