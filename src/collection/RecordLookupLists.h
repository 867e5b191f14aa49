#pragma once

#include <QList>
#include <QStringList>

class CachedDataSet;
class TDMVorelList;

// The record columns that the drop-down lists and the "View by" dimensions
// draw on: after a record's column changed, its pick list is read again, and
// the "View by" list when it shows that column's dimension.
struct RecordLookupColumn {
    const char *column;
    void (TDMVorelList::*refresh)(bool);   // none for lists the browser does not keep
    int viewBy;                            // the "View by" dimension, -1 for none
};

const QList<RecordLookupColumn> &RecordLookupColumns();

// The lookup columns whose value in `record`'s current row differs from the
// one it had before the edit.
QStringList ChangedLookupColumns(const CachedDataSet &record);

// Reads again the pick lists of `columns` (the country list with the list of
// countries in use); a failure is shown. True when one of them is the
// "View by" dimension `viewBy`.
bool RefreshRecordLookupLists(TDMVorelList *lists, const QStringList &columns, int viewBy);
