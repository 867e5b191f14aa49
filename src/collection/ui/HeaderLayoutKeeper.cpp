/*
 * Carries a table view's header state across model resets by listening to the two reset signals.
 * FState and FStateColumns are always set as a pair, by remember() or Apply(), and restore() uses
 * the state only if the names still match.
 */
#include "collection/ui/HeaderLayoutKeeper.h"

#include <QHeaderView>
#include <QTableView>

HeaderLayoutKeeper::HeaderLayoutKeeper(QTableView *view, std::function<QStringList()> columns, QObject *parent)
    : QObject(parent), FView(view), FColumns(std::move(columns))
{
    // The model is taken once, so the view needs its model before the keeper is built.
    connect(view->model(), &QAbstractItemModel::modelAboutToBeReset, this, &HeaderLayoutKeeper::remember);
    // Connected after the grid's own reset handlers, so the kept layout wins
    // over the designed columns they arrange.
    connect(view->model(), &QAbstractItemModel::modelReset, this, &HeaderLayoutKeeper::restore);
}

bool HeaderLayoutKeeper::HasColumns() const
{
    return FView->horizontalHeader()->count() > 0;
}

QByteArray HeaderLayoutKeeper::Current() const
{
    return HasColumns() ? FView->horizontalHeader()->saveState() : FState;
}

QStringList HeaderLayoutKeeper::CurrentColumns() const
{
    return HasColumns() ? FColumns() : FStateColumns;
}

void HeaderLayoutKeeper::Apply(const QByteArray &state, const QStringList &columns)
{
    FState = state;
    FStateColumns = columns;
    restore();
}

void HeaderLayoutKeeper::remember()
{
    // A reset that starts without columns must not replace the kept layout with an empty one.
    if (!HasColumns())
        return;
    FState = FView->horizontalHeader()->saveState();
    FStateColumns = FColumns();
}

void HeaderLayoutKeeper::restore()
{
    // The comparison includes order: a layout kept for A, B is not applied to B, A.
    if (FState.isEmpty() || !HasColumns() || FColumns() != FStateColumns)
        return;
    FView->horizontalHeader()->restoreState(FState);
}
