#pragma once

#include <QString>
#include <QStringList>

// The browser's sort lists and how a header click changes them.
struct SortLists {
    QStringList fields;   // the keys in priority order
    QStringList asc;
    QStringList desc;
};

struct SortKeyOptions {
    bool catalogNoAsInteger = false;  // catalogue numbers sort by their "_K" twin
    bool sortName = false;            // NAME sorts by NAME_SORT
    bool sortSeries = false;          // SERIES sorts by SERIES_SORT
};

// The sort key of a column's field under the sort settings.
QString SortKeyOfField(const QString &field, const SortKeyOptions &options);

// A header click on the column of `field`: alone it sorts by that column,
// ascending first and flipping on every further click; with Shift the key is
// added or its direction turned. Returns false (nothing changed) for columns
// that cannot sort: no field, the picture and the status lists.
bool ChangeSortByColumn(SortLists &lists, const QString &field, bool shift, const SortKeyOptions &options);
