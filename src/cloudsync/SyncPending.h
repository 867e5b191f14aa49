#pragma once

#include <QList>
#include <QStringList>

class TFDConnection;
class TFDCommand;

// Whether rows of the open database wait for the next cloud synchronisation,
// and the bulk reset of those marks. Lookup rows whose SYS is not 1 (NULL
// included: rows a partner sent) are the user's; built-in rows are never
// sent nor marked. Every query failure raises EError.

// True when a record, or one of its status links, keyword links, holdings,
// purchases or sales, carries SYNC = 1; with additional pictures
// synchronised, a changed picture row counts too. The same answer as
// CountPendingCollectionRecords, found table by table.
bool HasPendingRecordChanges(TFDConnection &connection, bool withAdditionalImages);

// The number of such records.
int CountPendingCollectionRecords(TFDConnection &connection, bool withAdditionalImages);

// The IDs of the pending records in ascending order, found through the
// pending marks' indexes; the same records the count counts.
QList<qint64> PendingCollectionRecordIds(TFDConnection &connection, bool withAdditionalImages);

// True as soon as one of the synchronised lookup lists has a changed row
// (countries, keywords, conditions, gum conditions, people, statuses; one
// count per table in that order, stopping at the first hit).
bool HasPendingLookupChanges(TFDConnection &connection);

// The rows of the local delete log.
int CountPendingDeletions(TFDConnection &connection);

// True when the delete log holds a row: a deletion waits to be sent.
bool HasPendingDeletions(TFDConnection &connection);

// The fourteen synchronised tables in the order their marks are reset.
const QStringList &SyncMarkedTables();

// clear: SYNC 1 becomes 0 on every table (after an upload). Otherwise SYNC 0
// or NULL becomes 1, on countries, keywords and statuses only for the user's
// rows (before a database's first export).
void SetSyncFlags(TFDCommand &command, bool clear);

// Empties the local delete log.
void ClearSyncDeleteLog(TFDCommand &command);
