/*
 * Draws a triangle, and from place 2 on a small number, over the right end of a section the base
 * header has painted. The marks are looked up by logical column in a hash that SetMarks replaces,
 * repainting only on a difference. The size hint reserves the strip that the painting uses.
 */
#include "collection/ui/SortMarkHeader.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int MarkWidth = 18;

}

SortMarkHeader::SortMarkHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

void SortMarkHeader::SetMarks(const QHash<int, Mark> &marks)
{
    // With equal sizes, finding each new key with the same order and place proves the hashes
    // equal.
    if (marks.size() == FMarks.size()) {
        bool same = true;
        for (auto it = marks.begin(); it != marks.end() && same; ++it)
            same = FMarks.contains(it.key()) && FMarks.value(it.key()).order == it->order
                   && FMarks.value(it.key()).place == it->place;
        if (same)
            return;
    }
    FMarks = marks;
    viewport()->update();
}

QSize SortMarkHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    size.rwidth() += MarkWidth;
    return size;
}

void SortMarkHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Painter state that the base changes must not carry over into the mark.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const auto found = FMarks.constFind(logicalIndex);
    // A section narrower than the strip shows no mark.
    if (found == FMarks.constEnd() || rect.width() < MarkWidth)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor colour = palette().color(QPalette::WindowText);
    // With rect.right() at 99 the centre is x 90: the triangle spans 86 to 94 and the number
    // starts at 93, in the section's upper half.
    const QPointF centre(rect.right() - MarkWidth / 2.0, rect.center().y() + 0.5);
    QPainterPath triangle;
    if (found->order == Qt::AscendingOrder) {
        triangle.moveTo(centre.x() - 4, centre.y() + 2);
        triangle.lineTo(centre.x() + 4, centre.y() + 2);
        triangle.lineTo(centre.x(), centre.y() - 3);
    } else {
        triangle.moveTo(centre.x() - 4, centre.y() - 2);
        triangle.lineTo(centre.x() + 4, centre.y() - 2);
        triangle.lineTo(centre.x(), centre.y() + 3);
    }
    triangle.closeSubpath();
    painter->fillPath(triangle, colour);
    if (found->place > 1) {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.7);
        painter->setFont(small);
        painter->setPen(colour);
        painter->drawText(QRectF(centre.x() + 3, rect.top(), MarkWidth / 2.0, rect.height() / 2.0),
                          Qt::AlignLeft | Qt::AlignVCenter, QString::number(found->place));
    }
    painter->restore();
}
