/*
 * Fills chosen rows of a table's viewport with a colour just before the table paints itself. The
 * filter sees the viewport's paint event first and returns false, so the view then draws its cells
 * over the fill.
 */
#include "collection/ui/StoredRowShading.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

StoredRowShading::StoredRowShading(QTableView *table, std::function<bool(int row)> shaded)
    : QObject(table), FTable(table), FShaded(std::move(shaded))
{
    table->viewport()->installEventFilter(this);
}

bool StoredRowShading::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || watched != FTable->viewport() || !FTable->model())
        return false;
    QPainter painter(FTable->viewport());
    const QHeaderView *rows = FTable->verticalHeader();
    // The right edge of the last column in viewport coordinates: columns 900 wide scrolled by 200
    // end at 700.
    const int width = FTable->horizontalHeader()->length() - FTable->horizontalHeader()->offset();
    // logicalIndexAt gives -1 when no row lies there; the loop then starts at 0.
    const int first = qMax(0, rows->logicalIndexAt(0));
    for (int row = first; row < FTable->model()->rowCount(); ++row) {
        const int top = rows->sectionViewportPosition(row);
        if (top > FTable->viewport()->height())
            break;
        if (FShaded(row))
            painter.fillRect(0, top, width, rows->sectionSize(row), Colour());
    }
    return false;
}
