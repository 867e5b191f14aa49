#pragma once

#include "editing/HoldingsList.h"

#include <QDateTime>
#include <QSet>
#include <QString>

class CachedDataSet;
class TDMVorelList;

// Which of the record's lists hold unsaved changes.
struct RecordListFlags {
    bool images = false;
    bool keywords = false;
    bool statuses = false;
    bool holdings = false;
    bool purchases = false;
    bool sales = false;
};

// What a save changed of the record's own columns.
struct RecordColumnChanges {
    QStringList columns;      // the compared columns that changed ("COU_NAME" for the country)
    bool catalogueData = false;
};

// The derived columns of the record row before it is posted: COU_NAME from
// the text the country box shows (a difference counts as a country change),
// RECORD_LAST_COLNECT_DATA_EDIT when catalogue data changed, NAME_YEAR when
// the name or year changed, and the integer twins of the catalogue numbers
// (NULL without a first run of one to nine digits). The row is in edit or
// insert state.
RecordColumnChanges ApplyRecordSaveRules(CachedDataSet &record, const QString &countryText,
                                         const RecordListFlags &lists,
                                         const QDateTime &now = QDateTime::currentDateTime());

// Refreshes the pick lists whose values the save may have changed.
void RefreshChangedPickLists(TDMVorelList &pickLists, const RecordColumnChanges &columns,
                             const HoldingPickMarks &holdings, bool keywordsChanged);

// Whether the save touched the browser's "View by" dimension viewBy (0 to 28).
bool ChangeConcernsViewBy(int viewBy, const RecordColumnChanges &columns, const HoldingPickMarks &holdings,
                          const RecordListFlags &lists);
