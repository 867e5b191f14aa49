/*
 * Computes the rectangles of the status marks within a cell and finds the mark under a point. The
 * picture table stacks marks downwards, while the other views lay them out in one row whose start
 * depends on the view. StatusMarkAt takes the rectangles built by the two Rects functions, so its
 * result counts in their order.
 */
#include "collection/StatusMarkGeometry.h"

namespace {

// One mark plus the 1-pixel gap to its neighbour.
constexpr int Step = StatusMarkWidth + 1;
constexpr int DownStep = StatusMarkHeight + 1;

// The left of the first mark in views that draw the marks in one row.
int RowStart(StatusView view, const StatusCell &cell, int shift)
{
    switch (view) {
    case StatusView::CardDetails:
        return cell.rect.left() + cell.captionWidth + 1;
    case StatusView::CardPicture:
        return cell.rect.left() + shift + 1;
    default:
        return cell.rect.left() + 1;
    }
}

}

int CardPictureSystemShift(int cardWidth)
{
    // A card 150 wide gives (150 - 128) / 2 - 4 = 7; RowStart adds 1, so the first badge begins 8
    // pixels from the card's left.
    return (cardWidth - 4 * StatusMarkWidth) / 2 - 4;
}

int CardPictureCustomShift(int cardWidth, int customCount)
{
    // Marks that would fill the card or overrun it start at the left edge: five need 5 * 33 = 165,
    // too many for a width of 150.
    if (customCount * Step >= cardWidth)
        return 0;
    const int n = customCount;
    // The correction b grows with the count, in whole numbers. Two marks on a width of 150 give b
    // = 3 and a shift of 43 - 3 = 40; four give b = 4 and 7, the same shift as the badges.
    const int b = n == 4 ? 4 : n < 4 ? 4 - n / 2 : (n - 4) / 2 + 4;
    return (cardWidth - n * StatusMarkWidth) / 2 - b;
}

QVector<QRect> SystemStatusMarkRects(StatusView view, const StatusCell &cell)
{
    QVector<QRect> marks;
    const int top = cell.rect.top() + 1;
    for (int k = 0; k < 4; ++k) {
        if (view == StatusView::DetailsPicture)
            marks << QRect(cell.rect.left() + 1, top + k * DownStep, StatusMarkWidth, StatusMarkHeight);
        else
            marks << QRect(RowStart(view, cell, CardPictureSystemShift(cell.cardWidth)) + k * Step, top,
                           StatusMarkWidth, StatusMarkHeight);
    }
    return marks;
}

QVector<QRect> CustomStatusMarkRects(StatusView view, const StatusCell &cell, int customCount)
{
    QVector<QRect> marks;
    const int top = cell.rect.top() + 1;
    // In the picture table, i = 5 falls in the second column and second row, 34 pixels right of
    // the cell's left and 17 below the first mark.
    for (int i = 0; i < customCount; ++i) {
        if (view == StatusView::DetailsPicture)
            marks << QRect(cell.rect.left() + 1 + (i / 4) * Step, top + (i % 4) * DownStep, StatusMarkWidth,
                           StatusMarkHeight);
        else
            marks << QRect(RowStart(view, cell, CardPictureCustomShift(cell.cardWidth, customCount)) + i * Step, top,
                           StatusMarkWidth, StatusMarkHeight);
    }
    return marks;
}

int StatusMarkAt(const QVector<QRect> &marks, const QPoint &point)
{
    for (int i = 0; i < marks.size(); ++i)
        if (marks.at(i).contains(point))
            return i + 1;
    return 0;
}
