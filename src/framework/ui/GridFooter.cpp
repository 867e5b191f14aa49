/*
 * Paints a row of texts aligned with the columns of a table view. Nothing about the columns is
 * stored: CellRect asks the header for positions at each paint, and the header and scroll bar
 * signals only trigger a repaint. Texts are keyed by logical column, so they follow a column that
 * is moved.
 */
#include "framework/ui/GridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>

GridFooter::GridFooter(QTableView *view, QWidget *parent) : QWidget(parent), FView(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView *header = FView->horizontalHeader();
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(FView->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void GridFooter::SetText(int column, const QString &text)
{
    // A column without an entry reads as an empty text, so setting an empty text there changes
    // nothing and costs no repaint.
    if (FTexts.value(column) == text)
        return;
    FTexts.insert(column, text);
    update();
}

void GridFooter::Clear()
{
    FTexts.clear();
    update();
}

QRect GridFooter::CellRect(int column) const
{
    const QHeaderView *header = FView->horizontalHeader();
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return {};
    // Section positions count from the left of the view's viewport.
    const int left = FView->viewport()->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    // The offset left is found by way of the common window, so the footer and the view must sit in
    // the same one. With left 30, a section scrolled to -20 and 100 wide spans 10 to 109; the
    // intersection below cuts it to start at 30 with width 80.
    const QRect cell(left + header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
    const QRect visible(left, 0, FView->viewport()->width(), height());
    return cell.intersected(visible);
}

QSize GridFooter::sizeHint() const
{
    return {FView->sizeHint().width(), fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.fillRect(rect(), option.palette.button());
    painter.setPen(option.palette.mid().color());
    painter.drawLine(rect().topLeft(), rect().topRight());
    for (auto it = FTexts.constBegin(); it != FTexts.constEnd(); ++it) {
        const QRect cell = CellRect(it.key());
        if (cell.isEmpty() || it.value().isEmpty())
            continue;
        painter.setPen(option.palette.mid().color());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(option.palette.buttonText().color());
        // The 7 pixels are the margins of 3 and 4; a text too long loses its beginning, not its
        // end.
        painter.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                         fontMetrics().elidedText(it.value(), Qt::ElideLeft, cell.width() - 7));
    }
}
