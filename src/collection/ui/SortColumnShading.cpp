/*
 * Fills the sorted columns' strips on the table's viewport from an event filter, just ahead of the
 * view's own paint; a changed column set only schedules a repaint, which then reads the new set.
 */
#include "collection/ui/SortColumnShading.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

SortColumnShading::SortColumnShading(QTableView *table) : QObject(table), FTable(table)
{
    table->viewport()->installEventFilter(this);
}

void SortColumnShading::SetColumns(const QSet<int> &columns)
{
    if (columns == FColumns)
        return;
    FColumns = columns;
    FTable->viewport()->update();
}

bool SortColumnShading::eventFilter(QObject *watched, QEvent *event)
{
    // Painted before the view draws its cells, which have no background.
    if (event->type() == QEvent::Paint && watched == FTable->viewport() && !FColumns.isEmpty()) {
        QPainter painter(FTable->viewport());
        const QHeaderView *header = FTable->horizontalHeader();
        const QHeaderView *rows = FTable->verticalHeader();
        // The shade ends at the last row's bottom edge: 10 rows of 20 pixels scrolled by 50 end at
        // 150.
        const int height = qMin(FTable->viewport()->height(), rows->length() - rows->offset());
        for (const int column : std::as_const(FColumns))
            if (!FTable->isColumnHidden(column))
                painter.fillRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), height,
                                 Colour());
    }
    // The event goes on, so the view paints its cells over the shade.
    return false;
}
