#pragma once

#include "collection/SortByColumn.h"

#include <QList>
#include <QString>

// The rows of "Select Sort Fields": one per column of the details table, the
// sort columns first in their priority, the others after them in view order.

struct SortFieldRow {
    bool selected = false;
    QString fieldName;       // the column's field in the main query
    int sortOrder = -1;      // 1 ascending, 2 descending, -1 unticked
    int position = 0;        // order of the rows; the priority of the ticked ones
    QString caption;
    bool operator==(const SortFieldRow &) const = default;
};

struct SortColumn {
    QString fieldName;
    QString caption;
};

// Rows for the view's columns (the picture and status lists left out),
// ordered by position.
QList<SortFieldRow> SortFieldRows(const QList<SortColumn> &columns, const SortLists &lists,
                                  const SortKeyOptions &options);

// How MoveSortField moves the current row.
enum class SortMove { First = 1, Up = 2, Down = 3, Last = 4, Drag = 10 };

// Moves the row at `start` to `end`, the rows between shifting by one; for
// the four buttons start is the current row's position and end that of the
// first, previous, next or last row. Rows stay ordered by position.
// Returns the moved row's new index.
int MoveSortField(QList<SortFieldRow> &rows, SortMove kind, int current, int start = 0, int end = 0);

// Ticking gives ascending, unticking -1.
void TickSortField(SortFieldRow &row, bool ticked);

// The sort lists the ticked rows give, in position order.
SortLists SortListsOfRows(const QList<SortFieldRow> &rows, const SortKeyOptions &options);

// A new sort needs the main query again when more records match than the
// paging window holds.
inline bool SortNeedsReload(qint64 recCount, qint64 windowFrom, qint64 windowTo)
{
    return recCount > windowTo - windowFrom;
}

class CachedDataSet;
// Sorts the loaded rows by the lists (ID last, the current row kept) when no
// reload is needed and every key is a column of theirs. False: reload.
bool SortLoadedRows(CachedDataSet &records, const SortLists &lists, qint64 recCount, qint64 windowFrom,
                    qint64 windowTo);
