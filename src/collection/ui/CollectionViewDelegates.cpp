/*
 * Paints records for the collection's item views: a picture scaled into a table cell, a whole
 * record as a card, and numbers in a display format. Both picture painters fetch thumbnails
 * through one helper and a cache held by reference, so the cache must outlive the delegates. For
 * cards, a single layout routine places the rows, and painting, size hints, hit tests and editor
 * placement all start from it, so a change there moves them together. Cards hand editing to a
 * separately set delegate, while formatted cells hand it to the view's own delegate.
 */
#include "collection/ui/CollectionViewDelegates.h"

#include "framework/DisplayFormat.h"

#include "collection/ThumbnailCache.h"
#include "collection/ui/PendingEditDelegate.h"
#include "collection/ui/StatusMarkPainter.h"
#include "framework/TarnResourceString.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// Reads the blob and the record key from the same model row and asks the cache for an image
// fitting the box. An invalid index, as a sibling lookup with column -1 gives, yields a null
// image, which drawCentred skips.
QImage recordPicture(ThumbnailCache &cache, const QModelIndex &picture, int keyColumn, const QSize &box)
{
    if (!picture.isValid())
        return {};
    const QVariant raw = picture.data(Qt::EditRole);
    const quint64 key = picture.sibling(picture.row(), keyColumn).data(Qt::EditRole).toULongLong();
    return cache.Thumbnail(key, raw.toByteArray(), box);
}

// Draws the image at its own size, without scaling, so the caller must already have asked for one
// that fits the area.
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
    // With text and icon emptied, the style still draws background, selection and focus, but not
    // the blob's text form beneath the picture.
    plain.text.clear();
    plain.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    // Taking 4 pixels off the box leaves at least 2 free on each side, since the image is centred
    // in the full cell.
    drawCentred(painter, option.rect, recordPicture(FCache, index, FKeyColumn, option.rect.size() - QSize(4, 4)));
}

RecordCardDelegate::RecordCardDelegate(ThumbnailCache &cache, bool details, QObject *parent)
    : QStyledItemDelegate(parent), FCache(cache), FDetails(details)
{
}

// Only stores the values. No size change is signalled from here, so the view has to lay its items
// out again before cards take the new size.
void RecordCardDelegate::SetPictureRow(int width, int lines)
{
    FPictureWidth = width;
    FLines = lines;
}

int RecordCardDelegate::lineHeight(const QStyleOptionViewItem &option) const
{
    return lineHeight(option.fontMetrics);
}

// The height of one text row. FLines counts in this unit too, so the picture area grows with the
// font.
int RecordCardDelegate::lineHeight(const QFontMetrics &metrics) const
{
    return metrics.height() + 2;
}

// Captions take 110 pixels, or half of a card narrower than 220: a card of 180 gives 90, one of
// 266 gives 110.
int RecordCardDelegate::captionWidth(const QRect &card) const
{
    return qMin(110, card.width() / 2);
}

// A negative statusIds removes the marks row and a negative statusCustom the custom row. statusRow
// matters to details cards only, where it must match a column of FColumns for the marks to appear.
void RecordCardDelegate::SetStatusColumns(int statusRow, int statusIds, int statusCustom)
{
    FStatusRow = statusRow;
    FStatusIds = statusIds;
    FStatusCustom = statusCustom;
}

// Stacks the rows downwards from below the picture; the card's height is never read, so sizeHint
// can pass 0. With a line of 16, FLines 8 and marks 16 high, the first row starts 128 below the
// card's top, text rows take 16 and status rows 18.
RecordCardDelegate::CardRows RecordCardDelegate::layoutRows(const QRect &card, const QFontMetrics &metrics) const
{
    // A status row holds marks 16 pixels high below a 1-pixel margin.
    const int line = lineHeight(metrics);
    const int statusLine = qMax(line, StatusMarkHeight + 2);
    CardRows rows;
    int top = card.top() + FLines * line;
    if (FDetails) {
        for (const auto &column : FColumns) {
            const bool status = column.first == FStatusRow && FStatusIds >= 0;
            const QRect row(card.left(), top, card.width(), status ? statusLine : line);
            // The status row goes into text as well, which keeps text and FColumns index for
            // index; other methods rely on that.
            rows.text << row;
            if (status)
                rows.status = row;
            top += row.height();
        }
    } else {
        rows.text << QRect(card.left(), top, card.width(), line);
        top += line;
        if (FStatusIds >= 0) {
            rows.status = QRect(card.left(), top, card.width(), statusLine);
            top += statusLine;
        }
    }
    // Depends on the switch and the column only, so the row takes up space even while the list of
    // custom statuses is empty.
    if (FShowCustom && FStatusCustom >= 0)
        rows.custom = QRect(card.left(), top, card.width(), statusLine);
    return rows;
}

// Insets the item by the same 3 pixels as paint, so marks located through this cell lie where they
// are drawn. A picture card has no caption, hence the 0.
StatusCell RecordCardDelegate::StatusRowCell(const QRect &itemRect, const QFontMetrics &metrics, bool custom) const
{
    const QRect card = itemRect.adjusted(3, 3, -3, -3);
    const CardRows rows = layoutRows(card, metrics);
    return {custom ? rows.custom : rows.status, FDetails ? captionWidth(card) : 0, card.width()};
}

int RecordCardDelegate::ColumnAt(const QRect &itemRect, const QFontMetrics &metrics, const QPoint &point) const
{
    const QRect card = itemRect.adjusted(3, 3, -3, -3);
    if (!card.contains(point))
        return -1;
    const CardRows rows = layoutRows(card, metrics);
    if (rows.status.contains(point))
        return FDetails ? FStatusRow : FStatusIds;
    if (rows.custom.contains(point))
        return FStatusCustom;
    // A picture card has one text row and no column list for it, so that row answers with the
    // caption column.
    for (int i = 0; i < rows.text.size(); ++i)
        if (rows.text.at(i).contains(point))
            return FDetails ? FColumns.at(i).first : FCaptionColumn;
    // Points past the text and status rows end up here too; only those above the first row count
    // as the picture.
    return point.y() < card.top() + FLines * lineHeight(metrics) ? FPictureColumn : -1;
}

// Compares rows, not whole indexes, since a card stands for a full record and the current index
// may be in another column. Row heights come from the view's font and must equal those paint gets
// from the option, or buttons and clicks drift apart.
int RecordCardDelegate::EditButtonAt(const QAbstractItemView &view, const QModelIndex &index, const QPoint &point) const
{
    if (!FEditButtons || !FDetails || !index.isValid() || index.row() != view.currentIndex().row())
        return -1;
    const QRect card = view.visualRect(index).adjusted(3, 3, -3, -3);
    const CardRows rows = layoutRows(card, view.fontMetrics());
    for (int i = 0; i < rows.text.size(); ++i) {
        const int column = FColumns.at(i).first;
        if (showsEditButton(index.siblingAtColumn(column)) && editButtonRect(card, rows.text.at(i)).contains(point))
            return column;
    }
    return -1;
}

bool RecordCardDelegate::showsEditButton(const QModelIndex &field) const
{
    return FEditing && FEditing->EditsByList(field);
}

// For a card with left edge 3 and width 266, a row 16 high gives a button 18 wide and 14 high
// starting at x 247, which leaves 3 free pixels at the card's right edge.
QRect RecordCardDelegate::editButtonRect(const QRect &card, const QRect &row)
{
    const int width = qMin(row.height() + 2, 18);
    return QRect(card.right() - 3 - width, row.top() + 1, width, row.height() - 2);
}

void RecordCardDelegate::paintEditButton(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QRect &button) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton frame;
    frame.initFrom(widget);
    frame.rect = button;
    // Set after initFrom, which copies the widget's state, so the button looks raised and enabled
    // whatever the view's own state is.
    frame.state = QStyle::State_Enabled | QStyle::State_Raised;
    style->drawPrimitive(QStyle::PE_PanelButtonBevel, &frame, painter, widget);
    QStyleOption arrow(frame);
    arrow.rect = button.adjusted(3, 3, -3, -3);
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
}

// Needs a non-null delegate, and one call per delegate: each call adds a connection and removes
// none, so a repeat would forward every commit twice.
void RecordCardDelegate::SetEditing(PendingEditDelegate *editing)
{
    FEditing = editing;
    // The editing delegate's own commits (a pick from a list) reach the view.
    connect(editing, &QAbstractItemDelegate::commitData, this, &QAbstractItemDelegate::commitData);
}

// Without an editing delegate the null result means the view opens no editor.
QWidget *RecordCardDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    return FEditing ? FEditing->createEditor(parent, option, index) : nullptr;
}

void RecordCardDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (FEditing)
        FEditing->setEditorData(editor, index);
}

void RecordCardDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (FEditing)
        FEditing->setModelData(editor, model, index);
}

void RecordCardDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    // option.rect is the card; the editor covers the value beside the caption.
    const QRect card = option.rect.adjusted(3, 3, -3, -3);
    const CardRows rows = layoutRows(card, option.fontMetrics);
    // The second bound matters on picture cards, which have a single text row however many columns
    // are set.
    for (int i = 0; i < FColumns.size() && i < rows.text.size(); ++i)
        if (FColumns.at(i).first == index.column()) {
            const QRect row = rows.text.at(i);
            editor->setGeometry(card.left() + captionWidth(card), row.top(), card.width() - captionWidth(card) - 4,
                                row.height());
            return;
        }
    // A column without a row on the card gets an editor over the whole card.
    editor->setGeometry(card);
}

// Returns before the caption when there is no row or no custom status, leaving reserved space
// blank. The caption uses the pen paint has set, so it follows the selection colour.
void RecordCardDelegate::paintStatusRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                        const QRect &card, const QRect &row, bool custom) const
{
    if (row.isEmpty() || (custom && (!FCustomStatuses || FCustomStatuses->isEmpty())))
        return;
    if (FDetails) {
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        const QString caption = ResString(custom ? rsStatusCustom : rsStatus) + QLatin1Char(':');
        painter->drawText(QRect(row.left() + 4, row.top(), captionWidth(card) - 6, row.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(bold).elidedText(caption, Qt::ElideRight, captionWidth(card) - 6));
        painter->setFont(option.font);
    }
    // The same three values as StatusRowCell returns; change both together, or hits on marks miss
    // what is painted.
    const StatusCell cell{row, FDetails ? captionWidth(card) : 0, card.width()};
    const QVariant value = index.sibling(index.row(), custom ? FStatusCustom : FStatusIds).data(Qt::EditRole);
    painter->save();
    // Marks that do not fit are cut at the row's edge instead of running into the neighbouring
    // card.
    painter->setClipRect(row.intersected(card));
    if (custom && FCustomStatuses)
        PaintCustomStatusMarks(painter, MarksView(), cell, value, *FCustomStatuses);
    else if (!custom)
        PaintSystemStatusMarks(painter, MarksView(), cell, value, ActiveStatusLanguage());
    painter->restore();
}

int RecordCardDelegate::cardWidth() const
{
    // Details cards put the captions beside the values.
    const int designed = FDetails ? FPictureWidth + 160 : FPictureWidth;
    // A card takes 12 pixels around its content and the view 4 between cards.
    const int outside = 16;
    if (FAutoWidth <= designed + outside)
        return designed;
    // The test above ensures at least one card per row, so the next division cannot be by zero.
    // With a designed width of 260 and a view of 900, 900 / 276 gives 3 cards, each 900 / 3 - 16 =
    // 284 wide.
    const int perRow = FAutoWidth / (designed + outside);
    return FAutoWidth / perRow - outside;
}

QSize RecordCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The hint is cardWidth() + 12 and paint insets it by 3 on each side, so the painted card is
    // cardWidth() + 6 wide, as laid out here.
    const CardRows rows = layoutRows(QRect(0, 0, cardWidth() + 6, 0), option.fontMetrics);
    int bottom = rows.text.isEmpty() ? FLines * lineHeight(option) : rows.text.last().bottom() + 1;
    // In details cards the status row may sit among the text rows, hence the maximum and not a
    // sum. QRect's bottom is the last pixel inside, so 1 is added.
    for (const QRect &row : {rows.status, rows.custom})
        if (!row.isEmpty())
            bottom = qMax(bottom, row.bottom() + 1);
    return QSize(cardWidth() + 12, bottom + 12);
}

void RecordCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect card = option.rect.adjusted(3, 3, -3, -3);
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(card, selected ? option.palette.highlight() : option.palette.base());
    if (FBorder) {
        painter->setPen(option.palette.mid().color());
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so it is shrunk to stay inside the card.
        painter->drawRect(card.adjusted(0, 0, -1, -1));
    }

    const int line = lineHeight(option);
    const QRect pictureArea(card.left() + 3, card.top() + 3, card.width() - 6, FLines * line - 6);
    const QModelIndex picture = index.sibling(index.row(), FPictureColumn);
    // The box follows the configured picture width, not the card's, so auto width moves the
    // picture but does not enlarge it: 100 by 128 asks for 94 by 122.
    drawCentred(painter, pictureArea, recordPicture(FCache, picture, FKeyColumn, QSize(FPictureWidth, FLines * line) - QSize(6, 6)));

    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    const QFontMetrics &metrics = option.fontMetrics;
    const CardRows rows = layoutRows(card, metrics);
    if (!FDetails) {
        const QRect row = rows.text.value(0);
        const QString caption = index.sibling(index.row(), FCaptionColumn).data().toString();
        painter->drawText(row.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                          metrics.elidedText(caption, Qt::ElideRight, card.width() - 8));
    } else {
        const int captionWidth = this->captionWidth(card);
        // The edit buttons belong to the focused card only.
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const bool focused = FEditButtons && view && view->currentIndex().row() == index.row();
        for (int i = 0; i < FColumns.size(); ++i) {
            const auto &[column, caption] = FColumns.at(i);
            const QRect row = rows.text.at(i);
            // This row's marks are painted after the loop. Without a STATUS_ID column rows.status
            // is empty, nothing matches, and the status column prints as plain text.
            if (row == rows.status)
                continue;
            const int top = row.top();
            const QString value = index.sibling(index.row(), column).data().toString();
            QFont bold = option.font;
            bold.setBold(true);
            painter->setFont(bold);
            painter->drawText(QRect(card.left() + 4, top, captionWidth - 6, line), Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(bold).elidedText(caption, Qt::ElideRight, captionWidth - 6));
            painter->setFont(option.font);
            int valueWidth = card.width() - captionWidth - 8;
            if (focused && showsEditButton(index.siblingAtColumn(column))) {
                const QRect button = editButtonRect(card, row);
                // Ends the value 2 pixels before the button. On a card 266 wide with its left edge
                // at 3, that is 247 - 2 - 3 - 110 = 132 instead of 148.
                valueWidth = button.left() - 2 - card.left() - captionWidth;
                paintEditButton(painter, option, button);
            }
            painter->drawText(QRect(card.left() + captionWidth, top, valueWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(value, Qt::ElideRight, valueWidth));
        }
    }
    paintStatusRow(painter, option, index, card, rows.status, false);
    paintStatusRow(painter, option, index, card, rows.custom, true);
    painter->restore();
}

// Numeric text converts too and gets the format. The null check is needed because a null of a
// numeric type can convert to 0, and an empty field would then show a formatted zero.
QString DisplayFormatDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    bool number = false;
    const double amount = value.toDouble(&number);
    if (!number || value.isNull())
        return QStyledItemDelegate::displayText(value, locale);
    return FormatDisplayValue(amount, FFormat, locale);
}

// Editors are children of the viewport, whose parent is the view. Returns null when this delegate
// is itself the view's, since forwarding would then call itself without end.
QAbstractItemDelegate *DisplayFormatDelegate::editing(const QWidget *viewport) const
{
    const auto *view = viewport ? qobject_cast<const QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    QAbstractItemDelegate *rows = view ? view->itemDelegate() : nullptr;
    return rows != this ? rows : nullptr;
}

QWidget *DisplayFormatDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    if (QAbstractItemDelegate *rows = editing(parent))
        return rows->createEditor(parent, option, index);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

// Finds the delegate again through the editor's parent, so the editor must remain a child of the
// viewport for the same delegate that created it to fill, read and place it.
void DisplayFormatDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (QAbstractItemDelegate *rows = editing(editor->parentWidget()))
        rows->setEditorData(editor, index);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DisplayFormatDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (QAbstractItemDelegate *rows = editing(editor->parentWidget()))
        rows->setModelData(editor, model, index);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void DisplayFormatDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                 const QModelIndex &index) const
{
    if (QAbstractItemDelegate *rows = editing(editor->parentWidget()))
        rows->updateEditorGeometry(editor, option, index);
    else
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}
