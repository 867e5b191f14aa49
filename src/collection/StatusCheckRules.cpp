/*
 * Settles the ticks after the user changes one row, so that "all" and the single rows exclude each
 * other. Both rule functions look up the changed row and the "all" row, correct the ticks in place
 * and return whether the records need reloading. An unknown changed ID leaves the rows untouched
 * and gives false.
 */
#include "collection/StatusCheckRules.h"

#include "collection/CollectionFilterState.h"

#include <algorithm>

namespace {

template <typename Row, typename Id>
Row *findRow(QVector<Row> &rows, const Id &id)
{
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Row &row) { return row.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

template <typename Row, typename Id>
bool untickAllBut(QVector<Row> &rows, const Id &keep)
{
    bool unticked = false;
    for (Row &row : rows) {
        if (row.id != keep && row.checked) {
            row.checked = false;
            unticked = true;
        }
    }
    return unticked;
}

template <typename Row>
bool anyTicked(const QVector<Row> &rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const Row &row) { return row.checked; });
}

}

bool ApplyStatusCheckRules(QVector<StatusTickRow> &rows, qint64 changedId)
{
    StatusTickRow *changed = findRow(rows, changedId);
    StatusTickRow *all = findRow(rows, StatusTreeAll);
    if (!changed)
        return false;
    if (changedId == StatusTreeAll) {
        // With "all" just ticked and status 5 still ticked, 5 is cleared and the result is true.
        // If no other row was ticked, the selection is the same as before and no reload is due.
        const bool unticked = untickAllBut(rows, StatusTreeAll);
        // "all" cannot be unticked directly.
        changed->checked = true;
        return unticked;
    }
    if (changed->checked) {
        if (all)
            all->checked = false;
        return true;
    }
    // Clearing the last single tick brings "all" back, so the tree is not left without a tick.
    if (!anyTicked(rows) && all)
        all->checked = true;
    return true;
}

bool ApplyViewByCheckRules(QVector<ViewByTickRow> &rows, const QString &changedId, const QString &allId)
{
    ViewByTickRow *changed = findRow(rows, changedId);
    ViewByTickRow *all = findRow(rows, allId);
    if (!changed)
        return false;
    if (changedId == allId) {
        if (changed->checked)
            return untickAllBut(rows, allId);
        // An unticked "all" is ticked again at once and the other rows stay as they are, so there
        // is nothing to reload.
        changed->checked = true;
        return false;
    }
    if (changed->checked) {
        if (!all)
            return false;
        all->checked = false;
        return true;
    }
    const bool otherTicked = std::any_of(rows.begin(), rows.end(),
                                         [&](const ViewByTickRow &row) { return row.id != allId && row.checked; });
    if (!otherTicked && all)
        all->checked = true;
    return true;
}
