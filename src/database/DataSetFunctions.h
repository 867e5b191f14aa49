#pragma once

#include <QStringList>

class CachedDataSet;

// Gives an open dataset the local index "SortFields" from the two field
// lists, with every COU_ID sorted by COU_NAME. On a query the index puts
// NULL first and, when both flags are set, NEW_SORT before the fields; an
// in-memory table gets a plain index and ignores the flags. A null or closed
// dataset is left alone. The position is kept, also when building fails
// (the error then reaches the caller).
void SetDataSetSortIndex(CachedDataSet *dataSet, const QStringList &sortFields,
                         const QStringList &descendingFields, bool indexWithoutSortFields,
                         bool newRowsFirst);

// Deletes the current local index of an open dataset.
void ClearDataSetSortIndex(CachedDataSet *dataSet);

// True when the current row is a cached insert, or when a field that takes
// part in updates differs from its old value; RECORD_LAST_EDIT,
// STATUS_NAME, STATUS_ID and blob fields do not count.
bool IsRecordModified(const CachedDataSet *dataSet);
