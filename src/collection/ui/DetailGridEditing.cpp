/*
 * Switches a grid between read-only and editable. A plain left double click on a cell turns
 * editing on; when the focus leaves the grid, a pending row is posted, or cancelled if the post
 * fails. The state lives in a flag owned by the caller, which SetEditing sets together with the
 * grid's edit triggers so that the two agree.
 */
#include "collection/ui/DetailGridEditing.h"

#include "database/CachedDataSet.h"
#include "framework/TarnTypes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

DetailGridEditing::DetailGridEditing(QTableView *grid, CachedDataSet &data, bool &flag, QObject *parent)
    : QObject(parent), FGrid(grid), FData(data), FFlag(flag)
{
    // An item view receives its mouse events on the viewport, so a filter on the grid itself would
    // miss them.
    grid->viewport()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &DetailGridEditing::focusChanged);
}

void DetailGridEditing::SetEditing(bool on)
{
    FGrid->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    FFlag = on;
}

bool DetailGridEditing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick || watched != FGrid->viewport())
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (FFlag || mouse->button() != Qt::LeftButton || (mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        || !FGrid->indexAt(mouse->position().toPoint()).isValid())
        return false;
    // The view then opens the cell's editor for this same double click.
    SetEditing(true);
    if (Started)
        Started();
    return false;
}

// Cell editors are children of the viewport, so walking up the parents counts them as part of the
// grid. A null object is outside.
bool DetailGridEditing::inside(const QObject *object) const
{
    for (const QObject *up = object; up; up = up->parent())
        if (up == FGrid)
            return true;
    return false;
}

void DetailGridEditing::focusChanged(QWidget *old, QWidget *now)
{
    // A null target, as when the application loses the focus, does not end the editing.
    if (!FFlag || !now || !inside(old) || inside(now))
        return;
    // The editor commits on its own focus loss; the post follows that.
    QTimer::singleShot(0, this, [this] {
        // Tested again because the focus may have come back, or the editing may have ended, before
        // the timer fires.
        if (FFlag && !inside(QApplication::focusWidget()))
            leave();
    });
}

void DetailGridEditing::leave()
{
    if (FData.Active() && (FData.State() == dsEdit || FData.State() == dsInsert)) {
        try {
            FData.Post();
            // Leaves the flag alone after a successful post, since the after-post step ends the
            // editing. Only a failed post or no pending edit goes on to SetEditing(false).
            return;
        } catch (const EError &error) {
            FData.Cancel();
            if (ShowPostError)
                ShowPostError(error.message());
        }
    }
    SetEditing(false);
}
