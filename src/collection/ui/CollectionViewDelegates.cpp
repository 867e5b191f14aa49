#include "collection/ui/CollectionViewDelegates.h"

#include "framework/DisplayFormat.h"

#include "collection/ThumbnailCache.h"

#include <QApplication>
#include <QPainter>

namespace {

QImage recordPicture(ThumbnailCache &cache, const QModelIndex &picture, int keyColumn, const QSize &box)
{
    if (!picture.isValid())
        return {};
    const QVariant raw = picture.data(Qt::EditRole);
    const quint64 key = picture.sibling(picture.row(), keyColumn).data(Qt::EditRole).toULongLong();
    return cache.Thumbnail(key, raw.toByteArray(), box);
}

void drawCentred(QPainter *painter, const QRect &area, const QImage &image)
{
    if (image.isNull())
        return;
    QRect target(QPoint(0, 0), image.size());
    target.moveCenter(area.center());
    painter->drawImage(target, image);
}

}

PictureCellDelegate::PictureCellDelegate(ThumbnailCache &cache, QObject *parent)
    : QStyledItemDelegate(parent), FCache(cache)
{
}

void PictureCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    plain.text.clear();
    plain.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    drawCentred(painter, option.rect, recordPicture(FCache, index, FKeyColumn, option.rect.size() - QSize(4, 4)));
}

RecordCardDelegate::RecordCardDelegate(ThumbnailCache &cache, bool details, QObject *parent)
    : QStyledItemDelegate(parent), FCache(cache), FDetails(details)
{
}

void RecordCardDelegate::SetPictureRow(int width, int lines)
{
    FPictureWidth = width;
    FLines = lines;
}

int RecordCardDelegate::lineHeight(const QStyleOptionViewItem &option) const
{
    return option.fontMetrics.height() + 2;
}

int RecordCardDelegate::cardWidth() const
{
    // Details cards put the captions beside the values.
    return FDetails ? FPictureWidth + 160 : FPictureWidth;
}

QSize RecordCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int lines = FLines + (FDetails ? int(FColumns.size()) : 1);
    return QSize(cardWidth() + 12, lines * lineHeight(option) + 12);
}

void RecordCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect card = option.rect.adjusted(3, 3, -3, -3);
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(card, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(option.palette.mid().color());
    painter->drawRect(card.adjusted(0, 0, -1, -1));

    const int line = lineHeight(option);
    const QRect pictureArea(card.left() + 3, card.top() + 3, card.width() - 6, FLines * line - 6);
    const QModelIndex picture = index.sibling(index.row(), FPictureColumn);
    drawCentred(painter, pictureArea, recordPicture(FCache, picture, FKeyColumn, QSize(FPictureWidth, FLines * line) - QSize(6, 6)));

    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    int top = card.top() + FLines * line;
    const QFontMetrics &metrics = option.fontMetrics;
    if (!FDetails) {
        const QString caption = index.sibling(index.row(), FCaptionColumn).data().toString();
        painter->drawText(QRect(card.left() + 4, top, card.width() - 8, line), Qt::AlignCenter,
                          metrics.elidedText(caption, Qt::ElideRight, card.width() - 8));
    } else {
        const int captionWidth = qMin(110, card.width() / 2);
        for (const auto &[column, caption] : FColumns) {
            const QString value = index.sibling(index.row(), column).data().toString();
            QFont bold = option.font;
            bold.setBold(true);
            painter->setFont(bold);
            painter->drawText(QRect(card.left() + 4, top, captionWidth - 6, line), Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(bold).elidedText(caption, Qt::ElideRight, captionWidth - 6));
            painter->setFont(option.font);
            const int valueWidth = card.width() - captionWidth - 8;
            painter->drawText(QRect(card.left() + captionWidth, top, valueWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(value, Qt::ElideRight, valueWidth));
            top += line;
        }
    }
    painter->restore();
}

QString DisplayFormatDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    bool number = false;
    const double amount = value.toDouble(&number);
    if (!number || value.isNull())
        return QStyledItemDelegate::displayText(value, locale);
    return FormatDisplayValue(amount, FFormat, locale);
}
