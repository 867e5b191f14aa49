/*
 * Lets the user tick, order and, in the sort variant, choose a direction for fields in one or more
 * grids. Each grid is a view on a TExportPickerList: ticks, moves and drops change the list, and
 * Refresh then redraws the rows from it. FFilling marks a redraw, so signals caused by filling
 * cells are not taken for user input. The dialog owns the lists, and the grids hold references to
 * them.
 */
#include "exchange/ui/FormVorelMultiSelectFieldsExport.h"

#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Keeps a reference to the list, which must live as long as the grid. The sort picker has a third
// column for the direction.
TExportPickerGrid::TExportPickerGrid(TExportPickerList &list, bool sortPicker, QWidget *parent)
    : QTableWidget(parent), FList(list), FSortPicker(sortPicker)
{
    setColumnCount(sortPicker ? 3 : 2);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Without the direction column the caption is last and stretches. In the sort picker only
    // column 1 stretches, so the direction box keeps its width.
    horizontalHeader()->setStretchLastSection(!sortPicker);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    // cellChanged also fires when code sets an item, so the handler depends on FFilling to ignore
    // Refresh.
    connect(this, &QTableWidget::cellChanged, this, &TExportPickerGrid::cellChangedByUser);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!FFilling)
            FList.SetCurrentRow(row);
    });
    Refresh();
}

// Redraws every row from the list and restores the list's current row. Call it after each change
// to the list that the grid does not already show.
void TExportPickerGrid::Refresh()
{
    FFilling = true;
    setRowCount(FList.RowCount());
    for (int row = 0; row < FList.RowCount(); ++row) {
        const TExportPickerRow &field = FList.Row(row);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        tick->setCheckState(field.Selected ? Qt::Checked : Qt::Unchecked);
        setItem(row, 0, tick);
        auto *caption = new QTableWidgetItem(field.ParameterName);
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        setItem(row, 1, caption);
        if (FSortPicker) {
            auto *direction = new QComboBox(this);
            direction->setObjectName(QStringLiteral("cmbSortOrder_") + field.ParameterFieldName);
            direction->addItems({QStringLiteral("▲"), QStringLiteral("▼")});
            // The list stores 1 for up and 2 for down, and any other value shows as up. The box
            // counts from 0, so choosing ▼, index 1, is written back as 2.
            direction->setCurrentIndex(field.SortOrder == 2 ? 1 : 0);
            // activated is emitted for a user's choice, not for setCurrentIndex. The field is
            // found again by name, so the box does not depend on the row it was made for.
            connect(direction, &QComboBox::activated, this, [this, name = field.ParameterFieldName](int index) {
                for (int i = 0; i < FList.RowCount(); ++i)
                    if (FList.Row(i).ParameterFieldName == name)
                        FList.SetSortOrder(i, index + 1);
            });
            setCellWidget(row, 2, direction);
        }
    }
    resizeColumnToContents(0);
    const int current = FList.CurrentRow();
    // Done while FFilling is still set, so restoring the cursor does not write the row back to the
    // list.
    if (current >= 0)
        setCurrentCell(current, 1);
    FFilling = false;
}

void TExportPickerGrid::cellChangedByUser(int row, int column)
{
    // Column 0 holds the tick; changes to captions carry nothing for the list.
    if (FFilling || column != 0)
        return;
    FList.SetSelected(row, item(row, 0)->checkState() == Qt::Checked);
    // The sort picker is redrawn so that it shows whatever the list made of the tick.
    if (FSortPicker)
        Refresh();
}

void TExportPickerGrid::Move(int kind)
{
    // Acts on the list's current row, which follows the grid's cursor through currentCellChanged.
    FList.MoveField(kind);
    Refresh();
}

void TExportPickerGrid::mousePressEvent(QMouseEvent *event)
{
    QTableWidget::mousePressEvent(event);
    // Remembers the row a drag would start from; rowAt gives -1 below the last row, and startDrag
    // then does nothing.
    FDragRow = rowAt(event->position().toPoint().y());
}

void TExportPickerGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    FDragRow = -1;
}

void TExportPickerGrid::startDrag(Qt::DropActions)
{
    if (FDragRow < 0)
        return;
    // The rows stay where they are: only the drop moves a field, through the list.
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    // The field name only fills the payload: dropEvent works from FDragRow and does not read it.
    data->setData(QStringLiteral("application/x-vorelia-export-field"), FList.Row(FDragRow).ParameterFieldName.toUtf8());
    drag->setMimeData(data);
    // Blocks until the drag ends, and dropEvent runs inside this call, so FDragRow must stay set
    // until then. Resetting it afterwards covers a cancelled drag.
    drag->exec(Qt::MoveAction);
    FDragRow = -1;
}

bool TExportPickerGrid::acceptsDrag(const QDropEvent *event) const
{
    // A drag from another grid is refused; without a drag under way (a
    // drop sent by the system alone) the pressed row tells.
    return FDragRow >= 0 && (event->source() == this || event->source() == nullptr);
}

void TExportPickerGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrag(event))
        return event->ignore();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TExportPickerGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event))
        return event->ignore();
    // The base class scrolls and draws the drop indicator but may refuse the event, so the move is
    // accepted after it.
    QTableWidget::dragMoveEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Does not call the base class, which would move the table items itself; the list does the move
// and Refresh shows it.
void TExportPickerGrid::dropEvent(QDropEvent *event)
{
    if (!acceptsDrag(event) || FList.RowCount() == 0)
        return event->ignore();
    int target = rowAt(event->position().toPoint().y());
    // A drop below the last row counts as a drop on it: with five rows the target is row 4.
    if (target < 0)
        target = FList.RowCount() - 1;
    FList.SetCurrentRow(FDragRow);
    // The move takes the fields' Position values, not grid rows, so both rows are translated
    // first.
    FList.MoveField(TExportPickerList::MoveDrag, FList.Row(FDragRow).Position, FList.Row(target).Position);
    FDragRow = -1;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Refresh();
}

// Builds one list and one grid per catalogue, pairing catalogues with inLists by index.
TExportFieldPickerDialog::TExportFieldPickerDialog(Kind kind, const QList<TExportCatalogue> &catalogues,
                                                   const QList<QStringList> &inLists, QWidget *parent)
    : QDialog(parent)
{
    // Indexed by the kind, so the names must stay in the order of the enum.
    static const char *const Names[] = {"frmVorelMultiSelectFieldsExport", "frmVorelMultiSelectFieldsSortExport",
                                        "frmVorelMultiSelectFieldsExportAdditional"};
    setObjectName(QLatin1String(Names[kind]));
    setWindowTitle(kind == Fields ? tr("Select Fields for Export")
                   : kind == Sort ? tr("Select Sort Fields")
                                  : tr("Select Fields for Export - Additional"));
    // Shows a title bar without a close button, which points the user to the two buttons at the
    // bottom.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    const QStringList labels = {tr("Quantities"), tr("Purchases"), tr("Sales")};
    for (qsizetype i = 0; i < catalogues.size(); ++i) {
        // Each list sits behind its own pointer, so its address stays the same as more are added
        // and the grids' references remain valid.
        FLists.push_back(std::make_unique<TExportPickerList>(catalogues.at(i), kind == Sort));
        // value() gives an empty list when inLists is shorter than catalogues, where at() would
        // fail.
        FLists.back()->Show(inLists.value(i));
        if (kind == Additional)
            layout->addWidget(new QLabel(labels.value(i), this));
        auto *row = new QHBoxLayout;
        auto *grid = new TExportPickerGrid(*FLists.back(), kind == Sort, this);
        grid->setObjectName(QStringLiteral("grdFields%1").arg(i + 1));
        row->addWidget(grid);
        auto *moves = new QVBoxLayout;
        // The holding grid (and the single grid) move four ways, the
        // purchase and sale grids up and down.
        struct TMove {
            int Kind;
            QString Caption;
            const char *Name;
        };
        QList<TMove> actions = {{TExportPickerList::MoveUp, tr("Move Field Up"), "acnFieldUp"},
                                {TExportPickerList::MoveDown, tr("Move Field Down"), "acnFieldDown"}};
        if (i == 0) {
            // Prepending and appending gives the first grid the button order First, Up, Down,
            // Last.
            actions.prepend({TExportPickerList::MoveFirst, tr("Move Field to First"), "acnFieldFirst"});
            actions.append({TExportPickerList::MoveLast, tr("Move Field to Last"), "acnFieldLast"});
        }
        for (const TMove &move : actions) {
            auto *button = new QToolButton(this);
            // The first grid's buttons keep the plain name and later ones get a number:
            // acnFieldUp, then acnFieldUp2 and acnFieldUp3.
            button->setObjectName(QLatin1String(move.Name) + (i == 0 ? QString() : QString::number(i + 1)));
            button->setText(move.Caption);
            button->setToolTip(move.Caption);
            // The kind is copied into the handler, because the actions list is gone by the time
            // the button is clicked.
            connect(button, &QToolButton::clicked, grid, [grid, kind = move.Kind] { grid->Move(kind); });
            moves->addWidget(button);
        }
        moves->addStretch();
        row->addLayout(moves);
        layout->addLayout(row);
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(kind == Sort ? tr("OK") : tr("Save and close"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, kind == Additional ? 640 : 520);
}
