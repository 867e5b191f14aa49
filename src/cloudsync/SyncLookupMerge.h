#pragma once

#include "cloudsync/SyncImportState.h"
#include "cloudsync/SyncProgress.h"

#include <QStringList>

// Merges the rows of a lookup file (its lines, the header first) into the
// lookup datasets of the state by UNIQUE_GUID; counts every row of a known
// section that has enough fields. True when a row was changed or added.
// Rows appended keep SYNC NULL; changed rows keep their mark.
bool ImportLookupData(SyncImportState &state, const QStringList &lines, SyncProgress &progress, int &lookupRows);
