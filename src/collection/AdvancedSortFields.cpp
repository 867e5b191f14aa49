/*
 * Turns the view's columns and the current sort lists into editable rows, and the edited rows back
 * into sort lists. The row position carries the order throughout: SortFieldRows assigns it,
 * MoveSortField renumbers it, and SortListsOfRows reads the priority from it. SortLoadedRows then
 * applies the lists to rows already in memory, or returns false when the query has to run again.
 */
#include "collection/AdvancedSortFields.h"

#include "database/CachedDataSet.h"

#include <algorithm>

namespace {

// The sort is stable, so columns that share a sort key, and thus a position, keep their view
// order.
void OrderByPosition(QList<SortFieldRow> &rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SortFieldRow &a, const SortFieldRow &b) { return a.position < b.position; });
}

}

QList<SortFieldRow> SortFieldRows(const QList<SortColumn> &columns, const SortLists &lists,
                                  const SortKeyOptions &options)
{
    static const QStringList leftOut{QStringLiteral("STATUS_NAME"), QStringLiteral("STATUS_CUSTOM_NAME"),
                                     QStringLiteral("IMAGE")};
    QList<SortFieldRow> rows;
    for (const SortColumn &column : columns) {
        if (column.fieldName.isEmpty() || leftOut.contains(column.fieldName))
            continue;
        SortFieldRow row;
        row.fieldName = column.fieldName;
        row.caption = column.caption;
        const QString key = SortKeyOfField(column.fieldName, options);
        const qsizetype priority = lists.fields.indexOf(key);
        if (priority < 0) {
            // The offset puts unticked rows behind the ticked ones while keeping view order: an
            // unticked third row gets 2 + 1 + 666 = 669.
            row.position = int(rows.size()) + 1 + 666;
        } else {
            row.selected = true;
            row.sortOrder = lists.desc.contains(key) ? 2 : 1;
            row.position = int(priority) + 1;
        }
        rows.append(row);
    }
    OrderByPosition(rows);
    return rows;
}

int MoveSortField(QList<SortFieldRow> &rows, SortMove kind, int current, int start, int end)
{
    if (rows.isEmpty() || current < 0 || current >= rows.size())
        return current;
    // The four buttons work out start and end themselves; a drag uses the positions passed in. Up
    // on the first row, or Down on the last, gives equal positions and so changes nothing.
    switch (kind) {
    case SortMove::First:
    case SortMove::Up:
    case SortMove::Down:
    case SortMove::Last: {
        const int target = kind == SortMove::First ? 0
                           : kind == SortMove::Up  ? qMax(0, current - 1)
                           : kind == SortMove::Down ? qMin(int(rows.size()) - 1, current + 1)
                                                    : int(rows.size()) - 1;
        start = rows.at(current).position;
        end = rows.at(target).position;
        break;
    }
    case SortMove::Drag:
        break;
    default:
        return current;
    }
    if (start == end)
        return current;
    const auto moved = std::find_if(rows.begin(), rows.end(), [start](const SortFieldRow &row) { return row.position == start; });
    if (moved == rows.end())
        return current;
    // A negative position takes the moved row out of the shifting below, which only touches
    // positions above 0. Moving 3 to 1 parks it at -3, turns 1 and 2 into 2 and 3, then sets it to
    // 1. Gaps do no harm: moving 2 to 667 turns 667 into 666.
    moved->position = -start;
    for (SortFieldRow &row : rows) {
        if (end < start && row.position >= end && row.position < start && row.position > 0)
            ++row.position;
        else if (start < end && row.position > start && row.position <= end && row.position > 0)
            --row.position;
    }
    // Remembered by name because sorting puts another row where the iterator points.
    const QString field = moved->fieldName;
    moved->position = end;
    OrderByPosition(rows);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).fieldName == field)
            return i;
    }
    return current;
}

void TickSortField(SortFieldRow &row, bool ticked)
{
    // The position is left alone, so a newly ticked row gets its priority from where it stands.
    row.selected = ticked;
    row.sortOrder = ticked ? 1 : -1;
}

SortLists SortListsOfRows(const QList<SortFieldRow> &rows, const SortKeyOptions &options)
{
    // Sorts a copy, so the caller's list keeps its order.
    QList<SortFieldRow> ordered = rows;
    OrderByPosition(ordered);
    SortLists lists;
    for (const SortFieldRow &row : std::as_const(ordered)) {
        if (!row.selected)
            continue;
        const QString key = SortKeyOfField(row.fieldName, options);
        lists.fields << key;
        (row.sortOrder == 2 ? lists.desc : lists.asc) << key;
    }
    return lists;
}

bool SortLoadedRows(CachedDataSet &records, const SortLists &lists, qint64 recCount, qint64 windowFrom,
                    qint64 windowTo)
{
    // The checks come before any change, so a false result leaves the dataset as it was.
    if (!records.Active() || SortNeedsReload(recCount, windowFrom, windowTo))
        return false;
    for (const QString &key : lists.fields) {
        if (!records.HasField(key))
            return false;
    }
    const TBookmark current = records.GetBookmark();
    QStringList keys = lists.fields;
    // ID as the last key gives rows with equal sort values a definite order.
    if (!keys.contains(QLatin1String("ID")))
        keys << QStringLiteral("ID");
    records.AddIndex(QStringLiteral("SortIndex"), keys, lists.desc, true);
    records.GotoBookmark(current);
    return true;
}
