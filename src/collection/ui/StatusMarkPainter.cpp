/*
 * Draws rows of small status pictures into table cells or other painters. The geometry functions
 * decide where each mark goes, the status helpers decide which picture shows it lit or unlit, and
 * the pixmaps come from the framework module's image lists, or from lists built here when DMTarnel
 * is null. The delegate lets the style paint an empty cell first, then reads the marks' value from
 * another column of the same row and hands it to one of the two paint functions.
 */
#include "collection/ui/StatusMarkPainter.h"

#include "collection/StatusMarks.h"
#include "framework/DataModuleTarnel.h"
#include "framework/SharedImages.h"

#include <QApplication>
#include <QPainter>

namespace {

// Without the framework module (tools, tests) the pictures are drawn once here.
const TImageList &BadgeList()
{
    // The module is asked on each call, so its lists take over as soon as it exists; the static
    // list below is only built on the first call without it.
    if (DMTarnel)
        return DMTarnel->ImageListStatus32;
    static const TImageList own = [] {
        TImageList list(QSize(32, 32));
        SharedImages::FillStatus(list, {});
        return list;
    }();
    return own;
}

const TImageList &CustomList()
{
    if (DMTarnel)
        return DMTarnel->ImageListStatusCustom32;
    static const TImageList own = [] {
        TImageList list(QSize(32, 32));
        SharedImages::FillStatusCustom(list);
        return list;
    }();
    return own;
}

void DrawMark(QPainter *painter, const QRect &mark, const QPixmap &picture)
{
    // Only the upper 16 rows of a picture hold the mark.
    painter->drawPixmap(mark.topLeft(), picture, QRect(0, 0, mark.width(), mark.height()));
}

}

int ActiveStatusLanguage()
{
    // Language 1 stands in while there is no dispatcher to ask.
    return DMTarnel ? DMTarnel->siLangDispatcher.activeLanguage() : 1;
}

void PaintSystemStatusMarks(QPainter *painter, StatusView view, const StatusCell &cell, const QVariant &statusIds,
                            int language)
{
    const QVector<QRect> marks = SystemStatusMarkRects(view, cell);
    for (int k = 0; k < marks.size(); ++k) {
        // Rectangles count from 0 but system statuses from 1: the first rectangle, k = 0, shows
        // status 1.
        const int image = GetStatusImageIndex(QString::number(k + 1), SystemStatusLit(statusIds, k + 1), language);
        DrawMark(painter, marks.at(k), BadgeList().Pixmap(image));
    }
}

void PaintCustomStatusMarks(QPainter *painter, StatusView view, const StatusCell &cell, const QVariant &statusCustom,
                            const QVector<CustomStatus> &statuses)
{
    const QVector<QRect> marks = CustomStatusMarkRects(view, cell, int(statuses.size()));
    for (int i = 0; i < marks.size(); ++i) {
        // Rectangles and statuses run in parallel, but the lit test and the picture both go by the
        // status's colour index, not by its position.
        const int color = statuses.at(i).colorIndex;
        DrawMark(painter, marks.at(i), CustomList().Pixmap(CustomStatusImageIndex(color, CustomStatusLit(statusCustom, color))));
    }
}

// Only a reference to the statuses is kept: the caller's vector must outlive the delegate, and its
// changes show at the next paint.
StatusCellDelegate::StatusCellDelegate(StatusView view, bool custom, const QVector<CustomStatus> &statuses, QObject *parent)
    : QStyledItemDelegate(parent), FView(view), FCustom(custom), FStatuses(statuses)
{
}

QSize StatusCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(FWidth, StatusMarkHeight + 2);
}

void StatusCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    // initStyleOption fills in the model's text, so the text can only be cleared after it.
    plain.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    if (FCustom && FStatuses.isEmpty())
        return;
    const QVariant value = index.sibling(index.row(), FValueColumn).data(Qt::EditRole);
    // The view shares this painter among its cells; without save and restore the clip would stay
    // on for the next ones.
    painter->save();
    painter->setClipRect(option.rect);
    const StatusCell cell{option.rect, 0, 0};
    if (FCustom)
        PaintCustomStatusMarks(painter, FView, cell, value, FStatuses);
    else
        PaintSystemStatusMarks(painter, FView, cell, value, ActiveStatusLanguage());
    painter->restore();
}
