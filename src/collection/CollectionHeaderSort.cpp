#include "collection/CollectionHeaderSort.h"

#include "database/CachedDataSet.h"

HeaderSortOutcome ApplyHeaderSort(CachedDataSet &records, SortLists &lists, const QString &field, bool shift,
                                  const SortKeyOptions &options, qint64 recCount, const PagingWindow &window)
{
    if (!ChangeSortByColumn(lists, field, shift, options))
        return HeaderSortOutcome::Unchanged;
    bool inMemory = records.Active() && recCount <= window.to - window.from;
    for (const QString &key : std::as_const(lists.fields))
        inMemory = inMemory && records.HasField(key);
    if (!inMemory)
        return HeaderSortOutcome::Reload;
    const TBookmark current = records.GetBookmark();
    QStringList keys = lists.fields;
    if (!keys.contains(QLatin1String("ID")))
        keys << QStringLiteral("ID");
    records.AddIndex(QStringLiteral("SortIndex"), keys, lists.desc, true);
    records.GotoBookmark(current);
    return HeaderSortOutcome::SortedInMemory;
}
