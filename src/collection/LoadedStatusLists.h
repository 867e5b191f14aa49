#pragma once

#include "collection/StatusListUpkeep.h"

#include <QList>
#include <QString>

class CachedDataSet;

// The status lists of the browser's loaded rows after a status changed on
// records. The rows take the new lists as read values: the records
// themselves are not edited and not marked for synchronisation.

// The current row's STATUS_ID / STATUS_NAME (system) or STATUS_CUSTOM /
// STATUS_CUSTOM_NAME; an empty list is stored as NULL, as the query gives it.
void StoreCurrentStatusLists(CachedDataSet &main, bool system, const StatusListPair &lists);

// Sets or clears one item (a SYS_INDEX, or a COLOR_INDEX) with its name in
// the loaded rows of the given records. Returns the rows changed.
int KeepLoadedStatusLists(CachedDataSet &main, const QList<qint64> &recordIds, bool system, const QString &item,
                          const QString &name, bool set);
