/*
 * Paints a picture cell in layers: the style's cell with text and icon taken out, the row's
 * preview band, then the scaled picture, if there is one. The base class's cellOption and
 * paintPreview divide the cell between picture and band.
 */
#include "online/ui/VAPIResultsPictureDelegate.h"

#include <QApplication>
#include <QPainter>

void VAPIResultsPictureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QStyleOptionViewItem plain = cellOption(option);
    initStyleOption(&plain, index);
    plain.text.clear();
    plain.icon = QIcon();
    plain.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    paintPreview(painter, option, index);
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    if (image.isNull())
        return;
    // A 100 by 60 area leaves 96 by 56, so a 200 by 200 picture becomes 56 by 56.
    const QImage scaled = image.scaled(plain.rect.size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QRect target(QPoint(0, 0), scaled.size());
    target.moveCenter(plain.rect.center());
    painter->drawImage(target, scaled);
}
