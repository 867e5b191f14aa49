/*
 * Runs an editing session on the details grid, from a double click to the post of the record.
 * startEditing opens a row and sets FFlag, the caller's flag shared by reference; the delegate
 * then writes committed values into FData. Enter on the grid, a submitted editor and focus leaving
 * the grid all end in postOrEnd, the first two through a short timer. It posts or cancels, makes
 * the rows read-only, clears the flag and calls Ended.
 */
#include "collection/ui/CollectionRightPaneEditing.h"

#include "collection/ui/CollectionRightPaneDelegate.h"
#include "database/CachedDataSet.h"
#include "framework/TarnTypes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

CollectionRightPaneEditing::CollectionRightPaneEditing(QTableWidget *grid, CachedDataSet &data, TDMVorelList *lists,
                                                       bool &flag, QObject *parent,
                                                       const QVector<CollectionDetailRow> &rows)
    : QObject(parent), FGrid(grid), FViewport(grid->viewport()), FData(data), FFlag(flag)
{
    // setItemDelegate does not take ownership, so the grid is made the delegate's parent.
    auto *delegate = new CollectionRightPaneDelegate(data, lists, grid, rows);
    grid->setItemDelegate(delegate);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Mouse events arrive at the viewport but key events at the grid itself, so both are filtered.
    FViewport->installEventFilter(this);
    grid->installEventFilter(this);
    // The delay lets the editor finish committing and closing before the record is posted; a
    // repeated start only restarts the timer.
    tmrDetailsKeyDown.setInterval(1);
    tmrDetailsKeyDown.setSingleShot(true);
    connect(&tmrDetailsKeyDown, &QTimer::timeout, this, &CollectionRightPaneEditing::postOrEnd);
    // Enter in an editor closes it with a submit; a multi-line editor keeps
    // Enter for its line breaks.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
        if (FFlag && hint == QAbstractItemDelegate::SubmitModelCache)
            tmrDetailsKeyDown.start();
    });
    connect(qApp, &QApplication::focusChanged, this, &CollectionRightPaneEditing::focusChanged);
}

void CollectionRightPaneEditing::SetDetailsEditing(bool on)
{
    // Column 1 holds the value cells; items without EditableRole keep their flags.
    for (int row = 0; row < FGrid->rowCount(); ++row)
        if (QTableWidgetItem *item = FGrid->item(row, 1); item && item->data(CollectionRightPaneDelegate::EditableRole).toBool())
            item->setFlags(on ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    FFlag = false;
}

void CollectionRightPaneEditing::startEditing(QTableWidgetItem *item)
{
    if (!item || !item->data(CollectionRightPaneDelegate::EditableRole).toBool() || !FData.Active() || FData.IsEmpty())
        return;
    // The view refuses to open an editor on an item without this flag, so it has to be set before
    // editItem.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    FFlag = true;
    FGrid->setCurrentItem(item);
    FGrid->editItem(item);
}

bool CollectionRightPaneEditing::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's own parts are not asked here: its destruction sends events too.
    if (event->type() == QEvent::MouseButtonDblClick && watched == FViewport) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A hit in either column counts: double clicking a row's caption opens the value cell
        // beside it.
        const QModelIndex hit = FGrid->indexAt(mouse->position().toPoint());
        if (hit.isValid())
            startEditing(FGrid->item(hit.row(), 1));
        // Consumed, so that the view's own double click trigger does not act on the same click.
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == FGrid && FFlag) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tmrDetailsKeyDown.start();
            return true;
        }
    }
    return false;
}

// Open editors are children of the grid's viewport, so walking up the parents finds them as well
// as the grid itself.
bool CollectionRightPaneEditing::inside(const QObject *object) const
{
    for (const QObject *up = object; up; up = up->parent())
        if (up == FGrid)
            return true;
    return false;
}

void CollectionRightPaneEditing::focusChanged(QWidget *old, QWidget *now)
{
    // No new focus widget means the application itself lost the focus; the session then goes on.
    // Moves between the grid and its editors do not end it either.
    if (!FFlag || !now || !inside(old) || inside(now))
        return;
    // The editor has committed on its own focus loss by now; posting here,
    // before a click elsewhere moves the record, keeps the edit on its record.
    postOrEnd();
}

void CollectionRightPaneEditing::postOrEnd()
{
    // Enter and a focus change can both ask for the same post; stopping the timer and testing
    // FFlag let only the first one through.
    tmrDetailsKeyDown.stop();
    if (!FFlag)
        return;
    if (FData.Active() && (FData.State() == dsEdit || FData.State() == dsInsert)) {
        try {
            FData.Post();
        } catch (const EError &error) {
            // A refused post drops the pending changes, so the record is out of edit state before
            // the message appears and before Ended shows it again.
            FData.Cancel();
            if (ShowPostError)
                ShowPostError(error.message());
        }
    }
    // The flag is cleared before Ended runs, so the callback already finds the session closed.
    SetDetailsEditing(false);
    if (Ended)
        Ended();
}
