/*
 * Makes the status marks drawn in four record views respond to the mouse. The views share one data
 * set and one list of custom statuses, FCustom, which is fetched through OpenCustomStatuses when
 * first needed. An event filter on the viewports sends moves to hover and plain left clicks to
 * press; both use HitAt to turn a point into a row, a status kind and a mark number. Hovering
 * changes the cursor and shows hints, while a press makes the record current and emits a signal,
 * leaving the status change itself to the receiver.
 */
#include "collection/ui/CollectionStatusMarks.h"

#include "collection/ui/CollectionViewDelegates.h"
#include "collection/ui/StatusMarkPainter.h"
#include "database/CachedDataSet.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/KeyState.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>

namespace {

// Distance of the hint from the pointer, in pixels.
constexpr int HintOffsetX = 55;
constexpr int HintOffsetY = 35;
constexpr int HintMilliseconds = 3000;

}

// The order of views matters: 0 and 1 must be table views, since ConfigureColumns casts them, 2
// shows the details cards and 3 the picture cards. HitAt picks its geometry by the same positions.
CollectionStatusMarks::CollectionStatusMarks(const QVector<QAbstractItemView *> &views, RecordCardDelegate *detailsCards,
                                             RecordCardDelegate *pictureCards, CachedDataSet &data, QObject *parent)
    : QObject(parent), FViews(views), FDetailsCards(detailsCards), FPictureCards(pictureCards), FData(data)
{
    // The first index is the table, the second is 0 for system and 1 for custom statuses; the same
    // scheme is used for the widths below.
    for (int table = 0; table < 2; ++table)
        for (int custom = 0; custom < 2; ++custom)
            FDelegates[table][custom] = new StatusCellDelegate(table == 0 ? StatusView::Details : StatusView::DetailsPicture,
                                                               custom == 1, FCustom, this);
    // The cards receive the list's address, so assigning FCustom later reaches them without
    // another call.
    for (RecordCardDelegate *cards : {FDetailsCards, FPictureCards})
        cards->SetCustomStatuses(&FCustom);
    for (QAbstractItemView *view : std::as_const(FViews)) {
        // Without tracking, move events would arrive only while a button is held down.
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }
}

void CollectionStatusMarks::ConfigureColumns()
{
    // Column numbers are field positions of the data set, so they can be read only while it is
    // open.
    if (!FData.Active())
        return;
    const int name = FData.FieldIndex(QStringLiteral("STATUS_NAME"));
    const int customName = FData.FieldIndex(QStringLiteral("STATUS_CUSTOM_NAME"));
    const int ids = FData.FieldIndex(QStringLiteral("STATUS_ID"));
    const int custom = FData.FieldIndex(QStringLiteral("STATUS_CUSTOM"));
    // By table, then system and custom: the second table's custom column is 100 wide.
    const int widths[2][2] = {{134, 134}, {90, 100}};
    for (int table = 0; table < 2; ++table) {
        auto *view = static_cast<QTableView *>(FViews.at(table));
        FDelegates[table][0]->SetValueColumn(ids);
        FDelegates[table][1]->SetValueColumn(custom);
        FDelegates[table][0]->SetWidth(widths[table][0]);
        FDelegates[table][1]->SetWidth(widths[table][1]);
        if (name >= 0) {
            view->setItemDelegateForColumn(name, FDelegates[table][0]);
            view->setColumnWidth(name, widths[table][0]);
        }
        if (customName >= 0) {
            view->setItemDelegateForColumn(customName, FDelegates[table][1]);
            view->setColumnHidden(customName, !FShowCustom);
            view->setColumnWidth(customName, widths[table][1]);
            QHeaderView *header = view->horizontalHeader();
            // Places the custom column directly after the name column: with the name at visual
            // position 3 and the custom one at 9, it moves to 4. Calling this again then changes
            // nothing, as it already stands there.
            if (name >= 0)
                header->moveSection(header->visualIndex(customName), header->visualIndex(name) + 1);
        }
    }
    FDetailsCards->SetStatusColumns(name, ids, custom);
    FPictureCards->SetStatusColumns(name, ids, custom);
}

void CollectionStatusMarks::ShowCustomColumns(bool show)
{
    FShowCustom = show;
    for (RecordCardDelegate *cards : {FDetailsCards, FPictureCards})
        cards->SetShowCustom(show);
    ConfigureColumns();
    // A repaint alone would keep the old item rectangles; the new layout asks for the item sizes
    // again.
    for (QAbstractItemView *view : std::as_const(FViews)) {
        view->doItemsLayout();
        view->viewport()->update();
    }
}

void CollectionStatusMarks::SetCustomStatuses(const QVector<CustomStatus> &statuses)
{
    FCustom = statuses;
    // An empty list counts as loaded too, so it is not requested over and over.
    FCustomLoaded = true;
    for (QAbstractItemView *view : std::as_const(FViews))
        view->viewport()->update();
}

// FCustomLoaded is set by SetCustomStatuses, so OpenCustomStatuses is expected to lead there;
// until it does, each hover over an item asks again.
void CollectionStatusMarks::ensureCustomStatuses()
{
    if (!FCustomLoaded && OpenCustomStatuses)
        OpenCustomStatuses();
}

QAbstractItemView *CollectionStatusMarks::viewOf(QObject *viewport) const
{
    for (QAbstractItemView *view : FViews)
        if (view->viewport() == viewport)
            return view;
    return nullptr;
}

// The row is filled in for any valid item, even away from the marks. Mark numbers count from 1, so
// mark 3 is FCustom.at(2), and the callers take 0 or less as no mark.
CollectionStatusMarks::Hit CollectionStatusMarks::HitAt(QAbstractItemView *view, const QPoint &point) const
{
    Hit hit;
    const QModelIndex index = view->indexAt(point);
    if (!index.isValid() || !FData.Active())
        return hit;
    hit.row = index.row();
    const int table = FViews.indexOf(view);
    StatusCell cell;
    StatusView marksView = StatusView::Details;
    if (table == 0 || table == 1) {
        const int column = index.column();
        if (column == FData.FieldIndex(QStringLiteral("STATUS_NAME")))
            hit.statusCell = true;
        else if (column == FData.FieldIndex(QStringLiteral("STATUS_CUSTOM_NAME")))
            hit.statusCell = hit.custom = true;
        cell.rect = view->visualRect(index);
        marksView = table == 0 ? StatusView::Details : StatusView::DetailsPicture;
    } else {
        RecordCardDelegate *cards = table == 2 ? FDetailsCards : FPictureCards;
        const QRect item = view->visualRect(index);
        // A card has no columns, so the delegate is asked for the rectangle of each status line;
        // an empty one is skipped.
        for (bool custom : {false, true}) {
            const StatusCell row = cards->StatusRowCell(item, view->fontMetrics(), custom);
            if (!row.rect.isEmpty() && row.rect.contains(point)) {
                hit.statusCell = true;
                hit.custom = custom;
                cell = row;
            }
        }
        marksView = cards->MarksView();
    }
    if (!hit.statusCell)
        return hit;
    // The custom marks' rectangles depend on how many statuses there are, so FCustom has to be
    // current before a hit is computed.
    const QVector<QRect> marks =
        hit.custom ? CustomStatusMarkRects(marksView, cell, int(FCustom.size())) : SystemStatusMarkRects(marksView, cell);
    hit.mark = StatusMarkAt(marks, point);
    return hit;
}

bool CollectionStatusMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, event);
    QAbstractItemView *view = viewOf(watched);
    // With status editing switched off the marks neither react to clicks nor change the cursor.
    if (!view || !Settings.MainDataStatusEdit)
        return QObject::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint point = mouse->position().toPoint();
    if (event->type() == QEvent::MouseMove) {
        hover(view, point);
        // Moves are not consumed, so the view's own tracking keeps working.
        return false;
    }
    // Other buttons and clicks with Shift or Ctrl are left to the view, whose selection handling
    // uses them.
    if (mouse->button() != Qt::LeftButton || IsShiftDown() || IsCtrlDown()
        || (mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return false;
    return press(view, point);
}

void CollectionStatusMarks::hover(QAbstractItemView *view, const QPoint &point)
{
    try {
        if (!view->indexAt(point).isValid())
            return;
        // Must come before HitAt: with an unloaded list no custom mark could be found.
        ensureCustomStatuses();
        const Hit hit = HitAt(view, point);
        const bool onMark = hit.statusCell && hit.mark > 0 && (!hit.custom || hit.mark <= FCustom.size());
        view->viewport()->setCursor(onMark ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (!onMark) {
            hideHint();
            return;
        }
        // Moving within the same mark would otherwise show the hint anew on every mouse move.
        if (!hit.custom || !Settings.ShowHintsCustomStatuses || (QToolTip::isVisible() && FHintIndex == hit.mark))
            return;
        const CustomStatus &status = FCustom.at(hit.mark - 1);
        if (FData.IsEmpty() || FData.Value(QStringLiteral("ID")).toString().isEmpty() || status.id <= 0)
            return;
        FHintIndex = hit.mark;
        // The hint is rich text, so the names are escaped; a "<" in a status name appears as
        // typed.
        const QString text = QStringLiteral("<b>%1</b><br>%2").arg(ResString(rsCustomStatus).toHtmlEscaped(),
                                                                   status.name.toHtmlEscaped());
        QToolTip::showText(view->viewport()->mapToGlobal(point + QPoint(HintOffsetX, HintOffsetY)), text,
                           view->viewport(), QRect(), HintMilliseconds);
        emit CustomStatusHinted(hit.mark);
    } catch (const EError &) {
        view->viewport()->setCursor(Qt::ArrowCursor);
    }
}

void CollectionStatusMarks::hideHint()
{
    // Hides the tooltip only after a hint was shown from here, so tooltips of other origin stay.
    if (FHintIndex != 0)
        QToolTip::hideText();
    FHintIndex = 0;
}

// True consumes the press, so the view never sees it; that is why the record is made current here.
// False passes it on.
bool CollectionStatusMarks::press(QAbstractItemView *view, const QPoint &point)
{
    Hit hit = HitAt(view, point);
    if (hit.row < 0 || !hit.statusCell)
        return false;
    // Pending edits belong to the record that is still current, so they are applied before the
    // selection moves. The index is looked up only afterwards.
    if (ApplyPendingEdits)
        ApplyPendingEdits();
    // The click acts on the record under the pointer.
    const QModelIndex index = view->indexAt(point);
    if (index.isValid())
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (hit.custom) {
        // The list may have changed elsewhere since it was drawn.
        if (FCustomLoaded && OpenCustomStatuses)
            OpenCustomStatuses();
        // Exactly one of the two calls fetches the list: the one above refreshes a loaded list,
        // this one loads it the first time.
        ensureCustomStatuses();
        // The reload may have changed the number of marks and so their places. If five statuses
        // became three, a former hit on mark 5 must not be reported.
        hit = HitAt(view, point);
        if (hit.mark <= 0 || hit.mark > FCustom.size())
            return false;
        emit CustomStatusClicked(hit.mark);
        return true;
    }
    // A click in the status cell but beside the marks has already made the record current; the
    // view still receives it.
    if (hit.mark <= 0)
        return false;
    emit SystemStatusClicked(hit.mark);
    return true;
}
