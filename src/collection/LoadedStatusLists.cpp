/*
 * Brings status lists already loaded in a data set up to date without a new query. A flag picks
 * the pair of fields, and both entry points write through one row function, which touches a field
 * only when its value differs. One takes finished lists for the current row; the other works out
 * new lists for each wanted row and counts the rows changed.
 */
#include "collection/LoadedStatusLists.h"

#include "database/CachedDataSet.h"

#include <QSet>

namespace {

QVariant Stored(const QString &list)
{
    // With NULL here, an empty list that stays empty compares equal to the loaded value and counts
    // as no change.
    return list.isEmpty() ? QVariant() : QVariant(list);
}

struct ListFields {
    int ids;
    int names;
};

ListFields FieldsOf(const CachedDataSet &main, bool system)
{
    return system ? ListFields{main.FieldIndex(QStringLiteral("STATUS_ID")), main.FieldIndex(QStringLiteral("STATUS_NAME"))}
                  : ListFields{main.FieldIndex(QStringLiteral("STATUS_CUSTOM")),
                               main.FieldIndex(QStringLiteral("STATUS_CUSTOM_NAME"))};
}

bool StoreRow(CachedDataSet &main, int row, const ListFields &fields, const StatusListPair &lists)
{
    bool changed = false;
    for (const auto &[field, value] : {qMakePair(fields.ids, Stored(lists.ids)), qMakePair(fields.names, Stored(lists.names))}) {
        if (CachedDataSet::ValuesEqual(main.ValueAt(row, field), value))
            continue;
        main.SetFetchedValue(row, field, value);
        changed = true;
    }
    // Sent once after both fields are written, so a listener never sees new indexes beside old
    // names.
    if (changed)
        emit main.RowChanged(row);
    return changed;
}

}

void StoreCurrentStatusLists(CachedDataSet &main, bool system, const StatusListPair &lists)
{
    const ListFields fields = FieldsOf(main, system);
    // RecNo counts from 1 and rows from 0; a RecNo of 0 gives -1, which is turned away below.
    const int row = main.RecNo() - 1;
    if (!main.Active() || row < 0 || fields.ids < 0 || fields.names < 0)
        return;
    StoreRow(main, row, fields, lists);
}

int KeepLoadedStatusLists(CachedDataSet &main, const QList<qint64> &recordIds, bool system, const QString &item,
                          const QString &name, bool set)
{
    const ListFields fields = FieldsOf(main, system);
    const int key = main.FieldIndex(QStringLiteral("ID"));
    if (!main.Active() || fields.ids < 0 || fields.names < 0 || key < 0)
        return 0;
    // The set keeps the test per loaded row cheap, and a record ID passed twice does no harm.
    const QSet<qint64> wanted(recordIds.cbegin(), recordIds.cend());
    int changed = 0;
    for (int row = 0; row < main.RecordCount(); ++row) {
        if (!wanted.contains(main.ValueAt(row, key).toLongLong()))
            continue;
        const StatusListPair lists{main.ValueAt(row, fields.ids).toString(), main.ValueAt(row, fields.names).toString()};
        const StatusListPair next = set ? StatusListsWith(lists, item, name) : StatusListsWithout(lists, item);
        if (StoreRow(main, row, fields, next))
            ++changed;
    }
    return changed;
}
