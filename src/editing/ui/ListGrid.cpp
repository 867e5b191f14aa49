/*
 * Shows a dataset in a table view and keeps the view's current row and the dataset's current
 * record in step. Columns are matched by field name, so a model reset works out again which ones
 * are hidden and which draw a tick. FSyncing guards the row sync in both directions: while one
 * side is moving the other, the answering signal is ignored.
 */
#include "editing/ui/ListGrid.h"

#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/ui/KeyState.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

// A read-only tick box in place of a 1/0 value.
class TickCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant value = index.data(Qt::EditRole);
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        // NULL is tested apart from 0, and both show unticked; 1 and -1 both show ticked.
        option->checkState = !value.isNull() && value.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
    }
};

ListGrid::ListGrid(const QString &objectName, CachedDataSet &dataSet, const QList<QPair<QString, QString>> &columns,
                   QWidget *parent)
    : QTableView(parent), FDataSet(dataSet), FModel(new DataSetTableModel(&dataSet, this)), FColumns(columns)
{
    setObjectName(objectName);
    setModel(FModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    for (const auto &[field, caption] : columns)
        FModel->SetCaption(field, caption);
    showColumns();
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        showColumns();
        ShowCurrent();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // Record numbers start at 1 and view rows at 0, so view row 4 is record 5.
        if (FSyncing || !current.isValid() || current.row() + 1 == FDataSet.RecNo())
            return;
        FSyncing = true;
        FDataSet.SetRecNo(current.row() + 1);
        FSyncing = false;
    });
    connect(&dataSet, &CachedDataSet::CurrentChanged, this, [this] { ShowCurrent(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] {
        if (!IsShiftDown() && !IsCtrlDown())
            emit RowDoubleClicked();
    });
}

void ListGrid::SetTickColumn(const QString &field)
{
    if (!FTickDelegate)
        FTickDelegate = new TickCellDelegate(this);
    FTickColumns << field;
    showColumns();
}

void ListGrid::showColumns()
{
    for (int column = 0; column < FModel->columnCount(); ++column) {
        // A closed dataset gives an empty name, which matches no named field, so the column is
        // hidden.
        const QString field = FDataSet.Active() ? FDataSet.FieldDef(column).Name : QString();
        bool shown = false;
        for (const auto &wanted : std::as_const(FColumns))
            shown = shown || wanted.first == field;
        setColumnHidden(column, !shown);
        // Delegates belong to column positions, not fields. Passing nullptr takes the tick off a
        // position that holds another field after a reset.
        if (FTickDelegate)
            setItemDelegateForColumn(column, FTickColumns.contains(field) ? FTickDelegate : nullptr);
    }
}

void ListGrid::ShowCurrent()
{
    if (FSyncing)
        return;
    FSyncing = true;
    const int row = FDataSet.RecNo() - 1;
    if (row >= 0 && row < FModel->rowCount()) {
        // The current cell goes in the first visible column: with columns 0 and 1 hidden, that is
        // column 2.
        int column = 0;
        while (column < FModel->columnCount() && isColumnHidden(column))
            ++column;
        setCurrentIndex(FModel->index(row, column));
    } else {
        // A record number of 0 gives row -1 and ends here, with no row left highlighted.
        clearSelection();
    }
    FSyncing = false;
}
