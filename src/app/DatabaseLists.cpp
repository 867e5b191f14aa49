/*
 * Pairs each known database path with its display text, in the order KnownDatabasePaths gives.
 */
#include "DatabaseLists.h"

#include "database/KnownDatabases.h"

QList<TDatabaseListItem> KnownDatabaseItems()
{
    QList<TDatabaseListItem> items;
    for (const QString &path : KnownDatabasePaths())
        items.append({DatabaseListEntry(path), path});
    return items;
}
