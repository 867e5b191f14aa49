#pragma once

class TFDConnection;

// The engine plans with the figures it stored when each index was last
// measured. A collection filled after its indexes were made keeps the figures
// of an empty table, and the planner then walks every index of a condition at
// once: a status filter over 100,000 records took seconds instead of a tenth.

// Whether the stored figures no longer fit the collection: it holds at least
// 1,000 records and its key index was measured at another size (by more than
// a tenth) or never.
bool IndexStatisticsDue(TFDConnection &connection);

// Measures the active indexes of the database's own tables again; returns how
// many were measured. Of the records table only its key is measured, which
// tells the size it was measured at: unmeasured, its column indexes are
// combined for the search box's terms, which the planner gives up for a walk
// in sort order once it knows how many records a short prefix matches.
int RefreshIndexStatistics(TFDConnection &connection);
