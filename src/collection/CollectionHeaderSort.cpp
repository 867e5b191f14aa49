/*
 * Applies a header click to the sort lists, then either orders the loaded rows through a local
 * index or leaves the new order to a rebuild by the caller.
 */
#include "collection/CollectionHeaderSort.h"

#include "collection/CollectionOrderBy.h"

#include "database/CachedDataSet.h"

HeaderSortOutcome ApplyHeaderSort(CachedDataSet &records, SortLists &lists, const QString &field, bool shift,
                                  const SortKeyOptions &options, qint64 recCount, const PagingWindow &window)
{
    if (!ChangeSortByColumn(lists, field, shift, options))
        return HeaderSortOutcome::Unchanged;
    // A window from 0 to 100 spans 100 rows, so 100 matching records can be sorted here and 101
    // cannot.
    bool inMemory = records.Active() && recCount <= window.to - window.from;
    for (const QString &key : std::as_const(lists.fields))
        inMemory = inMemory && records.HasField(key);
    if (!inMemory)
        return HeaderSortOutcome::Reload;
    // Taken before the index reorders the rows, so that the same record is current afterwards.
    const TBookmark current = records.GetBookmark();
    QStringList keys = lists.fields;
    QStringList descending = lists.desc;
    if (!keys.contains(QLatin1String("ID"))) {
        // Ties the way the database orders them.
        if (CollectionSortTerms(lists.fields, lists.desc).last().descending)
            descending << QStringLiteral("ID");
        keys << QStringLiteral("ID");
    }
    records.AddIndex(QStringLiteral("SortIndex"), keys, descending, true);
    records.GotoBookmark(current);
    return HeaderSortOutcome::SortedInMemory;
}
