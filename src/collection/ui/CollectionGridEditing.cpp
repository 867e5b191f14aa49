/*
 * Turns mouse and focus events of the record views into in-place editing. The event filter on the
 * viewports sends a left press to the card list buttons and a left double click either to a
 * field's editor or to the record editor. SetMainGridEditing switches the views and the shared
 * flag together; a focus change away from the views leads to EndMainGridEditing, which posts a
 * pending edit.
 */
#include "collection/ui/CollectionGridEditing.h"
#include "collection/ui/CollectionViewDelegates.h"
#include "collection/ui/RecordCardView.h"

#include "database/CachedDataSet.h"
#include "framework/TarnTypes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

namespace {

constexpr QAbstractItemView::EditTriggers InPlaceTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
    | QAbstractItemView::AnyKeyPressed;

}

CollectionGridEditing::CollectionGridEditing(const QList<QAbstractItemView *> &views, CachedDataSet &data,
                                             bool &mainGridEdit, QObject *parent)
    : QObject(parent), FViews(views), FData(data), FMainGridEdit(mainGridEdit)
{
    // Mouse events of a scroll area arrive at its viewport, so a filter on the view itself would
    // miss them.
    for (QAbstractItemView *view : views)
        view->viewport()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &CollectionGridEditing::focusChanged);
}

bool CollectionGridEditing::OpensRecordEditor(const QString &field)
{
    return field == QLatin1String("NAME_YEAR") || field == QLatin1String("IMAGE");
}

bool CollectionGridEditing::IsStatusField(const QString &field)
{
    return field == QLatin1String("STATUS_ID") || field == QLatin1String("STATUS_NAME")
           || field == QLatin1String("STATUS_CUSTOM") || field == QLatin1String("STATUS_CUSTOM_NAME");
}

// Walks up the parents, so a viewport or an open cell editor counts as its view. Null or a widget
// outside the views gives null.
QAbstractItemView *CollectionGridEditing::viewOf(const QObject *object) const
{
    for (QAbstractItemView *view : FViews)
        for (const QObject *up = object; up; up = up->parent())
            if (up == view)
                return view;
    return nullptr;
}

bool CollectionGridEditing::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonDblClick)
        return false;
    QAbstractItemView *view = viewOf(watched);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (!view || mouse->button() != Qt::LeftButton)
        return false;
    const QPoint position = mouse->position().toPoint();
    return press ? editButtonPress(view, position) : doubleClick(view, position, mouse->modifiers());
}

bool CollectionGridEditing::editButtonPress(QAbstractItemView *view, const QPoint &position)
{
    auto *cards = qobject_cast<RecordCardView *>(view);
    const auto *delegate = cards ? qobject_cast<const RecordCardDelegate *>(cards->itemDelegate()) : nullptr;
    if (!FMainGridEdit || !delegate)
        return false;
    const QModelIndex hit = view->indexAt(position);
    const int column = delegate->EditButtonAt(*view, hit, position);
    if (column < 0)
        return false;
    // Another field's open editor commits on the focus it loses.
    if (cards->FieldEditor())
        cards->setFocus(Qt::MouseFocusReason);
    if (!cards->EditField(hit.siblingAtColumn(column)))
        return false;
    // The list drops down at once, so one press on the button is enough to reach the choices.
    if (auto *list = qobject_cast<QComboBox *>(cards->FieldEditor()))
        list->showPopup();
    return true;
}

int CollectionGridEditing::columnAt(QAbstractItemView *view, const QModelIndex &hit, const QPoint &position) const
{
    if (!hit.isValid() || !FData.Active())
        return -1;
    if (qobject_cast<QTableView *>(view))
        return hit.column();
    const auto *cards = qobject_cast<const RecordCardDelegate *>(view->itemDelegate());
    return cards ? cards->ColumnAt(view->visualRect(hit), view->fontMetrics(), position) : -1;
}

bool CollectionGridEditing::doubleClick(QAbstractItemView *view, const QPoint &position, Qt::KeyboardModifiers modifiers)
{
    // With Shift or Ctrl held, the double click is swallowed and opens nothing.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return true;
    const QModelIndex hit = view->indexAt(position);
    const int column = columnAt(view, hit, position);
    const QString field = column >= 0 ? FData.FieldDef(column).Name : QString();
    if (IsStatusField(field))
        return true;
    // Outside a field the column is -1 and the name empty, which still counts as editable here:
    // editing is switched on but no card field opens.
    if (!OpensRecordEditor(field) && DblClickEditsInPlace && DblClickEditsInPlace()) {
        SetMainGridEditing(true);
        // SetMainGridEditing has just allowed the DoubleClicked trigger, so the table opens the
        // cell itself when the event is passed on.
        if (qobject_cast<QTableView *>(view))
            return false;
        // A card edits the field under the pointer, not the one it shows by.
        if (auto *cards = qobject_cast<RecordCardView *>(view); cards && column >= 0)
            cards->EditField(hit.siblingAtColumn(column));
        return true;
    }
    if (hit.isValid() && OpenRecordEditor)
        OpenRecordEditor();
    return true;
}

void CollectionGridEditing::SetMainGridEditing(bool on)
{
    for (QAbstractItemView *view : std::as_const(FViews)) {
        const bool shown = view->isVisibleTo(view->window());
        const bool table = qobject_cast<QTableView *>(view);
        // Cards get no triggers even while editing, since their fields open through EditField.
        view->setEditTriggers(on && shown && table ? InPlaceTriggers : QAbstractItemView::NoEditTriggers);
        if (auto *cards = qobject_cast<RecordCardDelegate *>(view->itemDelegate());
            cards && cards->EditButtons() != (on && shown)) {
            cards->SetEditButtons(on && shown);
            view->viewport()->update();
        }
    }
    FMainGridEdit = on;
}

void CollectionGridEditing::EndMainGridEditing()
{
    if (!FMainGridEdit)
        return;
    if (FData.Active() && (FData.State() == dsEdit || FData.State() == dsInsert)) {
        try {
            // The after-post writes the edit and ends the editing.
            FData.Post();
            return;
        } catch (const EError &error) {
            // Cancelling first leaves nothing pending when the message takes the focus; a later
            // call then just ends the editing instead of posting the same bad record again.
            FData.Cancel();
            if (ShowPostError)
                ShowPostError(error.message());
        }
    }
    SetMainGridEditing(false);
}

void CollectionGridEditing::focusChanged(QWidget *old, QWidget *now)
{
    // A null target means no widget of the application has the focus, as when the user switches to
    // another program; the edit stays open then, as it does when moving between two views.
    if (!FMainGridEdit || !now || !viewOf(old) || viewOf(now))
        return;
    // The editor commits on its own focus loss; the post follows that.
    QTimer::singleShot(0, this, [this] {
        // The focus may have come back to a view by the time the timer fires, so it is checked
        // anew.
        if (!viewOf(QApplication::focusWidget()))
            EndMainGridEditing();
    });
}
