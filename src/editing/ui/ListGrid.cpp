#include "editing/ui/ListGrid.h"

#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/ui/KeyState.h"

#include <QHeaderView>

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

void ListGrid::showColumns()
{
    for (int column = 0; column < FModel->columnCount(); ++column) {
        const QString field = FDataSet.Active() ? FDataSet.FieldDef(column).Name : QString();
        bool shown = false;
        for (const auto &wanted : std::as_const(FColumns))
            shown = shown || wanted.first == field;
        setColumnHidden(column, !shown);
    }
}

void ListGrid::ShowCurrent()
{
    if (FSyncing)
        return;
    FSyncing = true;
    const int row = FDataSet.RecNo() - 1;
    if (row >= 0 && row < FModel->rowCount()) {
        int column = 0;
        while (column < FModel->columnCount() && isColumnHidden(column))
            ++column;
        setCurrentIndex(FModel->index(row, column));
    } else {
        clearSelection();
    }
    FSyncing = false;
}
