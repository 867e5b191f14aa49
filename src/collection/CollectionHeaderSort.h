#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/SortByColumn.h"

class CachedDataSet;

// What a header click on the record list leads to.
enum class HeaderSortOutcome {
    Unchanged,       // the column cannot sort
    SortedInMemory,  // every matching record is loaded: the rows were sorted in place
    Reload,          // the main query must be rebuilt with the new order
};

// Changes the sort lists for a click on `field` (with Shift: adds or turns
// the key) and decides how the new order reaches the rows: when the page
// holds every matching record and every sort key is a column of it, the rows
// of `records` are sorted in place (ID last, as the database would order
// them, the current row kept).
HeaderSortOutcome ApplyHeaderSort(CachedDataSet &records, SortLists &lists, const QString &field, bool shift,
                                  const SortKeyOptions &options, qint64 recCount, const PagingWindow &window);
