/*
 * Lets the user choose the sort fields, their order and their direction. FRows holds the state and
 * the tree only displays it: each tick, click, button or drag changes FRows, and showRows then
 * rebuilds the tree. Because the items stand in the same order as FRows, an item's index is also
 * its row's index. The event filter turns drops into moves of FRows in place of the tree's own
 * handling, and Result reads the outcome from FRows.
 */
#include "collection/ui/FormVorelMultiSelectFieldsSortGrid.h"

#include "framework/ui/ControlPasses.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmVorelMultiSelectFieldsSortGrid::TfrmVorelMultiSelectFieldsSortGrid(const QList<SortColumn> &columns,
                                                                       const SortLists &lists,
                                                                       const SortKeyOptions &options, QWidget *parent)
    : QDialog(parent), FOptions(options), FRows(SortFieldRows(columns, lists, options))
{
    setObjectName(QStringLiteral("frmVorelMultiSelectFieldsSortGrid"));
    setWindowTitle(tr("Select Sort Fields"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *middle = new QHBoxLayout;
    tvList = new QTreeWidget(this);
    tvList->setObjectName(QStringLiteral("tvList"));
    tvList->setHeaderHidden(true);
    tvList->setRootIsDecorated(false);
    tvList->setColumnCount(2);
    tvList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tvList->header()->setStretchLastSection(false);
    tvList->setDragDropMode(QAbstractItemView::InternalMove);
    // Mouse presses and drops reach the viewport and not the tree itself, so the filter has to sit
    // there.
    tvList->viewport()->installEventFilter(this);
    middle->addWidget(tvList, 1);
    auto *moves = new QVBoxLayout;
    const QList<std::tuple<const char *, QString, SortMove>> buttons{
        {"btnFieldFirst", tr("Move Field to First"), SortMove::First},
        {"btnFieldUp", tr("Move Field Up"), SortMove::Up},
        {"btnFieldDown", tr("Move Field Down"), SortMove::Down},
        {"btnFieldLast", tr("Move Field to Last"), SortMove::Last}};
    for (const auto &[name, text, kind] : buttons) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        moves->addWidget(button);
        // The move is copied into the lambda under its own name, since a structured binding cannot
        // be captured directly in C++17.
        connect(button, &QPushButton::clicked, this, [this, kind = kind] { MoveSortField(kind); });
    }
    moves->addStretch(1);
    middle->addLayout(moves);
    layout->addLayout(middle, 1);
    auto *bottom = new QHBoxLayout;
    auto *btnSaveExit = new QPushButton(tr("OK"), this);
    btnSaveExit->setObjectName(QStringLiteral("btnSaveExit"));
    auto *btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addStretch(1);
    bottom->addWidget(btnSaveExit);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    connect(btnSaveExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tvList, &QTreeWidget::itemChanged, this, &TfrmVorelMultiSelectFieldsSortGrid::itemChanged);
    connect(tvList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        // A click on the direction of a ticked row turns it.
        const int row = tvList->indexOfTopLevelItem(item);
        // Column 1 holds the arrow. Clicks in column 0 are left to the check box, and an unticked
        // row has no direction to turn.
        if (column != 1 || row < 0 || !FRows.at(row).selected)
            return;
        // 2 is descending and 1 ascending, so a 2 becomes 1 and everything else becomes 2.
        FRows[row].sortOrder = FRows.at(row).sortOrder == 2 ? 1 : 2;
        showRows(row);
    });
    resize(420, 460);
    showRows(0);
}

void TfrmVorelMultiSelectFieldsSortGrid::showEvent(QShowEvent *event)
{
    SetControlHints(this);
    QDialog::showEvent(event);
}

// Rebuilds all items from FRows and makes the given row current; an index outside the list selects
// none.
void TfrmVorelMultiSelectFieldsSortGrid::showRows(int current)
{
    // Setting texts and check states emits itemChanged, which would call showRows again from
    // within this loop.
    const QSignalBlocker quiet(tvList);
    tvList->clear();
    for (const SortFieldRow &row : std::as_const(FRows)) {
        auto *item = new QTreeWidgetItem(tvList);
        // Without the drop flag a row cannot take another row as its child, which keeps the list
        // flat.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setText(0, row.caption);
        item->setCheckState(0, row.selected ? Qt::Checked : Qt::Unchecked);
        if (row.selected)
            item->setIcon(1, style()->standardIcon(row.sortOrder == 2 ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
        item->setToolTip(1, row.sortOrder == 2 ? tr("Descending") : row.selected ? tr("Ascending") : QString());
    }
    if (current >= 0 && current < tvList->topLevelItemCount())
        tvList->setCurrentItem(tvList->topLevelItem(current));
}

// Handles ticks in column 0 only. The row index is taken first because showRows deletes the items,
// so the item must not be used after that call.
void TfrmVorelMultiSelectFieldsSortGrid::itemChanged(QTreeWidgetItem *item, int column)
{
    const int row = tvList->indexOfTopLevelItem(item);
    if (column != 0 || row < 0)
        return;
    TickSortField(FRows[row], item->checkState(0) == Qt::Checked);
    showRows(row);
}

void TfrmVorelMultiSelectFieldsSortGrid::MoveSortField(SortMove kind, int start, int end)
{
    // Without a current item the index is -1, and the first row is used. The free function
    // reorders FRows and returns the row to make current; start and end are given for a drag.
    const int current = qMax(0, tvList->indexOfTopLevelItem(tvList->currentItem()));
    showRows(::MoveSortField(FRows, kind, current, start, end));
}

bool TfrmVorelMultiSelectFieldsSortGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tvList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const int row = tvList->indexOfTopLevelItem(tvList->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
            // Remembers the sort position where a drag may begin; 0 means that the press hit no
            // row.
            FStartDragPos = row >= 0 ? FRows.at(row).position : 0;
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const int row = tvList->indexOfTopLevelItem(tvList->itemAt(drop->position().toPoint()));
            // With a move action the view would remove the dragged item itself after the drop.
            // Ignoring the action and returning true leaves the reordering to FRows.
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            // Dragging position 5 onto the row at position 2 calls the move with 5 and 2. A drop
            // on empty space, or a drag that began there, changes nothing.
            if (row >= 0 && FStartDragPos > 0)
                MoveSortField(SortMove::Drag, FStartDragPos, FRows.at(row).position);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Turns the rows back into sort lists under the same options they were built with.
SortLists TfrmVorelMultiSelectFieldsSortGrid::Result() const
{
    return SortListsOfRows(FRows, FOptions);
}
