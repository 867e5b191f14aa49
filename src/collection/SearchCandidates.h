#pragma once

#include "collection/CollectionFilterState.h"

#include <QString>

class TFDConnection;

// The condition on the kept search texts (alias S) that every record the
// search finds passes, a superset of its records, or an empty text when
// nothing narrower than every record can be said. The search's own
// condition stays in the WHERE clause and decides.
QString SearchCandidateCondition(const SearchBoxFilter &search);

// The search's candidates as a read uses them: a condition on S, and
// whether they are few enough to be listed by ID.
struct SearchCandidates {
    static constexpr int MaxListed = 1500;   // the engine's longest IN list
    QString condition;
    bool few = false;
    bool operator==(const SearchCandidates &) const = default;
};

// Looks the candidates of `condition` up once: when no more than MaxListed
// records pass it, the condition becomes their IDs, so that the reads that
// follow fetch them by key instead of testing every kept row again.
SearchCandidates ResolveSearchCandidates(TFDConnection &connection, const QString &condition);

// The FROM clause of a read of VRL_COLLECTION COL under a candidates'
// condition: the records alone without one, otherwise driven by the kept
// rows that pass it, so that the engine reads only the candidate records.
QString CollectionFromClause(const QString &candidates);
