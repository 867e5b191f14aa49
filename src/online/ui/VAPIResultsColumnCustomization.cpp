/*
 * Keeps a ticked list in step with the table's header. Fill rebuilds it from the header, storing
 * each logical column number in its item, and the itemChanged handler reads that number back to
 * hide or show the column. Closed goes out on hiding.
 */
#include "online/ui/VAPIResultsColumnCustomization.h"

#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"

#include <QHeaderView>
#include <QTableView>

VAPIResultsColumnCustomization::VAPIResultsColumnCustomization(QTableView *table, QWidget *parent)
    : QListWidget(parent), FTable(table)
{
    setObjectName(QStringLiteral("ColumnCustomization"));
    setWindowFlag(Qt::Tool);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        FTable->setColumnHidden(item->data(Qt::UserRole).toInt(), item->checkState() != Qt::Checked);
    });
}

void VAPIResultsColumnCustomization::Fill()
{
    // Without the blocker, setData below would fire itemChanged while the item has no tick yet,
    // and the handler would hide the column before its state is read.
    const QSignalBlocker quiet(this);
    clear();
    const auto *model = qobject_cast<const DataSetTableModel *>(FTable->model());
    const QHeaderView *header = FTable->horizontalHeader();
    for (int visual = 0; model && visual < header->count(); ++visual) {
        // The stored number is the logical one, which stays valid when the user moves columns.
        const int column = header->logicalIndex(visual);
        const QString caption = model->headerData(column, Qt::Horizontal).toString();
        // Columns without a caption of their own are not the user's to show.
        if (caption.isEmpty() || caption == model->DataSet()->FieldDef(column).Name)
            continue;
        auto *item = new QListWidgetItem(caption, this);
        item->setData(Qt::UserRole, column);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(FTable->isColumnHidden(column) ? Qt::Unchecked : Qt::Checked);
    }
}

void VAPIResultsColumnCustomization::hideEvent(QHideEvent *event)
{
    QListWidget::hideEvent(event);
    emit Closed();
}
