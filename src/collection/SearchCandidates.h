#pragma once

#include "collection/CollectionFilterState.h"

#include <QString>

// The records a search over all fields must look at: a statement of IDs
// (a superset of the records it finds) read from the narrow kept search
// texts, or an empty text when nothing narrower than every record can be
// said. The search's own condition stays in the WHERE clause and decides.
QString SearchCandidateIds(const SearchBoxFilter &search);

// The FROM clause of a read of VRL_COLLECTION COL under `candidates`: the
// records alone without candidates, otherwise driven by them, so that the
// engine reads only the candidate records.
QString CollectionFromClause(const QString &candidates);
