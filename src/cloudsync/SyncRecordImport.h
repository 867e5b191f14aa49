#pragma once

#include "cloudsync/SyncImportState.h"

#include <QString>
#include <QStringList>

class TDMVorelon;

// (Re)opens the seven record datasets of the state for one record file:
// empty without updates, else with the rows of the local records whose IDs
// are listed (comma-separated, at most a file's 100).
void OpenCollectionDataSets(SyncImportState &state, TDMVorelon &dataModule, bool hasUpdates, const QString &ids);

// Merges one record line into the record datasets: the record row, then its
// detail rows. insert: the record is new here. True when a row was posted.
bool ImportCollectionLine(SyncImportState &state, const QString &line, bool insert);

// Merges the record row; recordId is the local ID the line's details belong
// to, -1 when they must not be merged. A copy that fails is dropped before
// the next line and counted in state.FailedRecords; a field that cannot be
// read raises ESyncReadError.
bool ImportCollectionFields(SyncImportState &state, const QStringList &fields, bool insert, qint64 &recordId);
