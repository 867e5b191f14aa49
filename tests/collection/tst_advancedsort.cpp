/*
 * Checks the sorting by several fields in three layers: the plain functions on rows, the ORDER BY
 * text built from them, and the dialog driven by mouse clicks. Column definitions and saved sort
 * lists become rows through SortFieldRows; ticking and moving change those rows, and
 * SortListsOfRows turns them back into lists. The tests share only the constant column list, so
 * each one starts from fresh rows.
 */
#include "collection/AdvancedSortFields.h"
#include "collection/CollectionOrderBy.h"
#include "collection/ui/FormVorelMultiSelectFieldsSortGrid.h"

#include <QPushButton>
#include <QTreeWidget>

#include <QtTest>

namespace {

// Eight columns go in, but the tests expect six rows: IMAGE and STATUS_NAME are not offered for
// sorting.
const QList<SortColumn> kColumns{
    {QStringLiteral("NAME"), QStringLiteral("Name")},           {QStringLiteral("IMAGE"), QStringLiteral("Image")},
    {QStringLiteral("COU_NAME"), QStringLiteral("Country")},    {QStringLiteral("SERIES"), QStringLiteral("Series")},
    {QStringLiteral("STATUS_NAME"), QStringLiteral("Status")},  {QStringLiteral("ISSUED_YEAR"), QStringLiteral("Year")},
    {QStringLiteral("MICHEL_NUMBER"), QStringLiteral("Michel No.")}, {QStringLiteral("COLOR"), QStringLiteral("Color")},
};

QStringList Captions(const QList<SortFieldRow> &rows)
{
    QStringList captions;
    for (const SortFieldRow &row : rows)
        captions << row.caption;
    return captions;
}

// Gives the rows in view order with positions 1 to 6, the starting state for the move and key
// tests. Positions count from 1 while list indexes count from 0.
QList<SortFieldRow> AllTicked()
{
    QList<SortFieldRow> rows = SortFieldRows(kColumns, {}, {});
    for (int i = 0; i < rows.size(); ++i) {
        TickSortField(rows[i], true);
        rows[i].position = i + 1;
    }
    return rows;
}

}

class TestAdvancedSort : public QObject {
    Q_OBJECT

private slots:
    // The pattern matches a warning unless it starts with the platform plugin's notice, so other
    // warnings fail the test. It is set in init() because Qt Test drops it after each test
    // function.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )"))); }

    void sortColumnsComeFirstThenTheViewOrder()
    {
        // The field list gives the order, and the other two say which fields ascend and which
        // descend. Country therefore leads with sortOrder 2 (descending) and Name follows with 1
        // (ascending), ahead of the unselected rows in view order.
        const SortLists lists{{QStringLiteral("COU_NAME"), QStringLiteral("NAME")}, {QStringLiteral("NAME")},
                              {QStringLiteral("COU_NAME")}};
        const QList<SortFieldRow> rows = SortFieldRows(kColumns, lists, {});
        QCOMPARE(Captions(rows), (QStringList{"Country", "Name", "Series", "Year", "Michel No.", "Color"}));
        QCOMPARE(rows.at(0).sortOrder, 2);
        QCOMPARE(rows.at(1).sortOrder, 1);
        QVERIFY(!rows.at(2).selected);
        QCOMPARE(SortListsOfRows(rows, {}).desc, QStringList{QStringLiteral("COU_NAME")});
    }

    void moves_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("newIndex");
        const QStringList view{"Name", "Country", "Series", "Year", "Michel No.", "Color"};
        // A drag names its places by position, counted from 1, while current and newIndex count
        // from 0. Here "Michel No." goes from position 5 to 2 and ends at index 1.
        QTest::newRow("fifth dragged onto second")
            << int(SortMove::Drag) << 4 << 5 << 2 << QStringList{"Name", "Michel No.", "Country", "Series", "Year", "Color"} << 1;
        // Dragging downwards lands on the target's own place: Country takes position 5, and
        // Series, Year and "Michel No." each close up by one.
        QTest::newRow("second dragged onto fifth")
            << int(SortMove::Drag) << 1 << 2 << 5 << QStringList{"Name", "Series", "Year", "Michel No.", "Country", "Color"} << 4;
        QTest::newRow("first up") << int(SortMove::Up) << 0 << 0 << 0 << view << 0;
        QTest::newRow("last down") << int(SortMove::Down) << 5 << 0 << 0 << view << 5;
        QTest::newRow("to first") << int(SortMove::First) << 3 << 0 << 0 << QStringList{"Year", "Name", "Country", "Series", "Michel No.", "Color"} << 0;
        QTest::newRow("to last") << int(SortMove::Last) << 1 << 0 << 0 << QStringList{"Name", "Series", "Year", "Michel No.", "Color", "Country"} << 5;
        QTest::newRow("down") << int(SortMove::Down) << 2 << 0 << 0 << QStringList{"Name", "Country", "Year", "Series", "Michel No.", "Color"} << 3;
        // 7 is no known move, so order and current index must both stay as they were.
        QTest::newRow("unknown kind") << 7 << 2 << 0 << 0 << view << 2;
    }

    void moves()
    {
        QFETCH(int, kind);
        QFETCH(int, current);
        QFETCH(int, start);
        QFETCH(int, end);
        QList<SortFieldRow> rows = AllTicked();
        const int moved = MoveSortField(rows, SortMove(kind), current, start, end);
        QFETCH(QStringList, order);
        QCOMPARE(Captions(rows), order);
        QTEST(moved, "newIndex");
        // Whatever the move, the positions must run from 1 without gaps or repeats.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i).position, i + 1);
    }

    void untickedRowsAndSortKeys()
    {
        QList<SortFieldRow> rows = AllTicked();
        for (SortFieldRow &row : rows)
            TickSortField(row, false);
        const SortLists none = SortListsOfRows(rows, {});
        // With no field ticked, the query still gets a fixed order, by the record ID.
        QVERIFY(none.fields.isEmpty());
        QCOMPARE(BuildCollectionOrderBy(none.fields, none.desc).simplified(), QStringLiteral("ORDER BY COL.ID"));

        // Ticked in the reverse of row order on purpose: the resulting lists follow the rows, not
        // the order of ticking.
        TickSortField(rows[4], true);   // "Michel No."
        TickSortField(rows[0], true);
        rows[0].sortOrder = 2;
        // With these flags some fields are sorted by a twin column: NAME becomes NAME_SORT and
        // MICHEL_NUMBER becomes MICHEL_NUMBER_K.
        const SortLists lists = SortListsOfRows(rows, {true, true, false});
        QCOMPARE(lists.fields, (QStringList{"NAME_SORT", "MICHEL_NUMBER_K"}));
        QCOMPARE(lists.desc, QStringList{"NAME_SORT"});
        QCOMPARE(lists.asc, QStringList{"MICHEL_NUMBER_K"});
        // The dialog opened again finds the keys by their twins.
        const QList<SortFieldRow> again = SortFieldRows(kColumns, lists, {true, true, false});
        QCOMPARE(Captions(again).mid(0, 2), (QStringList{"Name", "Michel No."}));
    }

    void dialogMovesTheCurrentRowWithTheButtons()
    {
        TfrmVorelMultiSelectFieldsSortGrid dialog(kColumns, {}, {}, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("tvList"));
        QVERIFY(tree);
        const auto shown = [tree] {
            QStringList texts;
            for (int row = 0; row < tree->topLevelItemCount(); ++row)
                texts << tree->topLevelItem(row)->text(0);
            return texts;
        };
        QCOMPARE(shown(), (QStringList{"Name", "Country", "Series", "Year", "Michel No.", "Color"}));

        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)).center());
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnFieldLast")), Qt::LeftButton);
        QCOMPARE(shown(), (QStringList{"Name", "Series", "Year", "Michel No.", "Color", "Country"}));
        // The moved field must stay the current row, since the next two buttons act on it without
        // another click in the list.
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Country"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnFieldDown")), Qt::LeftButton);
        // Country is already last, so Down leaves it there.
        QCOMPARE(shown().last(), QStringLiteral("Country"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnFieldFirst")), Qt::LeftButton);
        QCOMPARE(shown().first(), QStringLiteral("Country"));
    }

    void reloadOnlyBeyondTheWindow()
    {
        QVERIFY(!SortNeedsReload(800, 0, 1000));
        // The limit itself still counts as inside the window: 1000 against 1000 needs no reload.
        QVERIFY(!SortNeedsReload(1000, 0, 1000));
        QVERIFY(SortNeedsReload(5000, 0, 1000));
    }
};

// The moc file is included because the test class, with its Q_OBJECT macro, is declared in this
// source file.
QTEST_MAIN(TestAdvancedSort)
#include "tst_advancedsort.moc"
