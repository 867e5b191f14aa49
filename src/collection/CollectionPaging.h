#pragma once

#include "collection/CollectionFilterState.h"

#include <QString>

// The paging boxes and the record counts of the browser. The boxes accept any
// number, so every window is checked before it reaches FIRST/SKIP.

// "Next" and "Prior": move the window one page; the result tells whether it
// changed (the caller then restarts its paging timer).
bool PagingNext(PagingWindow &window, qint64 recCount, int pageSize);
bool PagingPrior(PagingWindow &window, qint64 recCount, int pageSize);

// The window the query uses: a negative, empty or reversed window, and one
// that starts at or after the last matching record, become the first page.
PagingWindow CheckedPagingWindow(const PagingWindow &window, qint64 recCount, int pageSize);

// Records of the window that exist: min(To, count) - From, never negative.
qint64 RecordCountInWindow(const PagingWindow &window, qint64 recCount);

// The count texts of the status bar and of the label beside the boxes.
struct RecordCountCaptions {
    QString showing;             // status bar panel 0
    QString selected;            // status bar panel 1
    QString itemsCount;          // label beside the paging boxes
    bool itemsCountVisible = false;
};
// `open` is false while the main query is closed, hidden or without a view.
// While the count is still being made (`countPending`) the captions say so
// instead of naming a total.
RecordCountCaptions SetNumberOfRecordsCaption(bool open, qint64 recCount, qint64 recCountView, qint64 selectedCount,
                                              bool countPending = false);

// The word the captions show in place of a count not known yet.
QString CountingCaption();
