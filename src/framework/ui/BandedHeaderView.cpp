/*
 * Draws a header with a second row of captions above groups of columns. SetBands records which
 * band each column belongs to and moves the columns together; sizeHint then doubles the height,
 * paintSection keeps banded columns in the lower half, and paintEvent fills the upper half with
 * the areas from BandRect. The column numbers in the bands are logical, so they stay valid when
 * sections move.
 */
#include "framework/ui/BandedHeaderView.h"

#include <QPainter>
#include <QStyleOptionHeader>

BandedHeaderView::BandedHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // QTableView switches these on for the headers it creates itself; a header made separately
    // starts without them.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void BandedHeaderView::SetBands(const QList<Band> &bands)
{
    FBands = bands;
    FBandOf.clear();
    int visual = 0;
    for (int band = 0; band < FBands.size(); ++band)
        for (int column : std::as_const(FBands[band].columns)) {
            FBandOf.insert(column, band);
            // Columns the model does not have yet are not moved, so the model should be set before
            // the bands. With five columns, bands {2,3} and {0} give the order 2, 3, 0, 1, 4.
            if (column >= 0 && column < count())
                moveSection(visualIndex(column), visual++);
        }
    updateGeometry();
    viewport()->update();
}

void BandedHeaderView::SetBandCaption(int band, const QString &caption)
{
    if (band < 0 || band >= FBands.size())
        return;
    FBands[band].caption = caption;
    viewport()->update();
}

int BandedHeaderView::BandOf(int logicalColumn) const
{
    return FBandOf.value(logicalColumn, -1);
}

QRect BandedHeaderView::BandRect(int band) const
{
    if (band < 0 || band >= FBands.size())
        return {};
    // Starting from reversed extremes, left stays above right when no column shows, which gives
    // the empty area. Sections at 100 and 150, 50 and 70 wide, give a left of 100 and a width of
    // 120.
    int left = INT_MAX;
    int right = INT_MIN;
    for (int column : FBands[band].columns) {
        if (column < 0 || column >= count() || isSectionHidden(column))
            continue;
        const int x = sectionViewportPosition(column);
        left = std::min(left, x);
        right = std::max(right, x + sectionSize(column));
    }
    if (left >= right)
        return {};
    return QRect(left, 0, right - left, viewport()->height() / 2);
}

QSize BandedHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (!FBands.isEmpty())
        size.setHeight(size.height() * 2);
    return size;
}

void BandedHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (BandOf(logicalIndex) < 0) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Halved as in BandRect so that the rows meet: a height of 41 gives 20 above and 21 below.
    const int top = rect.height() / 2;
    QHeaderView::paintSection(painter, rect.adjusted(0, top, 0, 0), logicalIndex);
}

void BandedHeaderView::paintEvent(QPaintEvent *event)
{
    // The columns come first, and the base class has finished its own painter on the viewport
    // before a second one is opened there.
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    for (int band = 0; band < FBands.size(); ++band) {
        const QRect area = BandRect(band);
        if (area.isEmpty())
            continue;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = area;
        option.section = band;
        option.text = FBands[band].caption;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}
