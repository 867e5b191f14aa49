/*
 * Builds a two-column details grid from row descriptions and the current record of a data set.
 * FillDetailRows recreates the lines and notes in their RowRole which entry of rows they stem
 * from; CaptionDetailRows reads that role to set the texts, so it can run again alone if it gets
 * the same rows.
 */
#include "collection/ui/CollectionDetailGrid.h"

#include "collection/ui/CollectionRightPaneDelegate.h"
#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"

#include <QTableWidget>

void FillDetailRows(QTableWidget *grid, const QVector<CollectionDetailRow> &rows, const CachedDataSet &main,
                    const DataSetTableModel *model)
{
    // RecNo counts from 1, model rows from 0. At -1 the loop below does not run and the grid stays
    // empty.
    const int row = main.Active() ? main.RecNo() - 1 : -1;
    grid->setRowCount(0);
    const char *category = nullptr;
    QFont bold = grid->font();
    bold.setBold(true);
    for (int at = 0; row >= 0 && at < rows.size(); ++at) {
        const CollectionDetailRow &detail = rows.at(at);
        // The country row edits the key and shows the name.
        const int column = main.FieldIndex(QLatin1String(detail.kind == CollectionDetailRow::Country ? "COU_NAME" : detail.field));
        // Tested before the heading is made, so a category whose fields are all absent gets no
        // heading.
        if (column < 0 || main.FieldIndex(QLatin1String(detail.field)) < 0)
            continue;
        int line = grid->rowCount();
        // Compares pointers, not text: the rows of a category must be adjacent and share one
        // pointer, or the heading repeats.
        if (category != detail.category) {
            category = detail.category;
            grid->insertRow(line);
            auto *heading = new QTableWidgetItem;
            // Headings are negative, rows are not: for at = 3 the role is -4, and
            // CaptionDetailRows gets 3 back from -1 - (-4). The extra 1 keeps the heading of row 0
            // apart from row 0 itself.
            heading->setData(CollectionRightPaneDelegate::RowRole, -1 - at);
            heading->setFont(bold);
            heading->setFlags(Qt::ItemIsEnabled);
            grid->setItem(line, 0, heading);
            grid->setSpan(line, 0, 1, 2);
            ++line;
        }
        grid->insertRow(line);
        auto *caption = new QTableWidgetItem;
        caption->setData(CollectionRightPaneDelegate::RowRole, at);
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(line, 0, caption);
        auto *value = new QTableWidgetItem;
        value->setData(CollectionRightPaneDelegate::RowRole, at);
        value->setData(CollectionRightPaneDelegate::EditableRole, detail.editable);
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Only -1 counts as ticked; 1 shows an empty box just as 0 does.
        if (detail.kind == CollectionDetailRow::Check)
            value->setCheckState(main.Value(column).toInt() == -1 ? Qt::Checked : Qt::Unchecked);
        else
            value->setText(model->data(model->index(row, column)).toString());
        grid->setItem(line, 1, value);
    }
    CaptionDetailRows(grid, rows);
}

void CaptionDetailRows(QTableWidget *grid, const QVector<CollectionDetailRow> &rows)
{
    for (int line = 0; line < grid->rowCount(); ++line) {
        QTableWidgetItem *item = grid->item(line, 0);
        // A line without an item gets 0 here and is passed over by both branches.
        const int at = item ? item->data(CollectionRightPaneDelegate::RowRole).toInt() : 0;
        if (at < 0)
            item->setText(CollectionDetailCategory(rows.at(-1 - at).category));
        else if (item)
            item->setText(CollectionDetailCaption(rows.at(at)));
    }
}
