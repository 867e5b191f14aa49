/*
 * Splits a cell into its normal content and a band at its foot, where the cell paints its slice of
 * a text running under the whole row. bandHeight decides whether there is a band, and cellOption
 * and paintPreview both go by it, so content and band never overlap. Painting and mouse handling
 * share the same shortened rectangle.
 */
#include "online/ui/VAPIResultsPreviewDelegate.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

VAPIResultsPreviewDelegate::VAPIResultsPreviewDelegate(int previewColumn, QObject *parent)
    : QStyledItemDelegate(parent), FPreviewColumn(previewColumn)
{
}

int VAPIResultsPreviewDelegate::bandHeight(const QStyleOptionViewItem &option) const
{
    const int line = option.fontMetrics.height() + 4;
    // With a font height of 16 a line takes 20 pixels: a row of 40 gives up 20 to the band, a row
    // of 39 gives up none.
    return option.rect.height() >= 2 * line ? line : 0;
}

QStyleOptionViewItem VAPIResultsPreviewDelegate::cellOption(const QStyleOptionViewItem &option) const
{
    QStyleOptionViewItem cell(option);
    cell.rect.setBottom(option.rect.bottom() - bandHeight(option));
    return cell;
}

void VAPIResultsPreviewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, cellOption(option), index);
    paintPreview(painter, option, index);
}

bool VAPIResultsPreviewDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                             const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return QStyledItemDelegate::editorEvent(event, model, cellOption(option), index);
}

void VAPIResultsPreviewDelegate::paintPreview(QPainter *painter, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    const int height = bandHeight(option);
    if (height == 0)
        return;
    // QRect's bottom is inclusive, hence the + 1: a cell over 0 to 39 with a band of 20 has its
    // band over 20 to 39.
    const QRect band(option.rect.left(), option.rect.bottom() - height + 1, option.rect.width(), height);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(band, selected ? option.palette.highlight() : option.palette.base());
    painter->setClipRect(band);
    // Each cell draws the whole line at the row's start; the clip keeps its part.
    const auto *view = qobject_cast<const QTableView *>(option.widget);
    // Scrolled right by 100 pixels, the row starts at -100 in the viewport, so neighbouring cells
    // agree on where the text begins.
    const int left = view ? -view->horizontalHeader()->offset() : option.rect.left();
    const int width = (view ? view->horizontalHeader()->length() : option.rect.width()) - 12;
    // simplified turns line breaks into spaces, as the band holds one line.
    const QString text = index.sibling(index.row(), FPreviewColumn).data().toString().simplified();
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : QColor(0x1E, 0x5A, 0xA8));
    painter->setFont(option.font);
    painter->drawText(QRect(left + 6, band.top(), width, height), Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, width));
    painter->restore();
}
