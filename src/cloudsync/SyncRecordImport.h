#pragma once

#include "cloudsync/SyncImportState.h"

#include <QString>
#include <QStringList>

class TDMVorelon;

// (Re)opens the seven record datasets of the state for one record file:
// empty without IDs, else with the rows of the local records whose IDs are
// listed (any number: a partner's file may hold more than 100 lines).
void OpenCollectionDataSets(SyncImportState &state, TDMVorelon &dataModule, const QStringList &ids);

// Merges one record line into the record datasets: the record row, then its
// detail rows. insert: the record is new here. True when a row was posted.
bool ImportCollectionLine(SyncImportState &state, const QString &line, bool insert);

// Merges the record row; recordId is the local ID the line's details belong
// to, -1 when they must not be merged. A copy that fails is dropped before
// the next line and counted in state.FailedRecords; a field that cannot be
// read raises ESyncReadError.
bool ImportCollectionFields(SyncImportState &state, const QStringList &fields, bool insert, qint64 &recordId);
