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
    QVariant seriesBefore;    // SERIES as stored and as saved, when it changed
    QVariant seriesAfter;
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

// Refreshes the pick lists whose values the save may have changed. An open
// series list is brought up to date in memory (the new series added, the
// old one dropped once no record has it), which gives the rows a fresh read
// would without grouping every record.
void RefreshChangedPickLists(TDMVorelList &pickLists, const RecordColumnChanges &columns,
                             const HoldingPickMarks &holdings, bool keywordsChanged);

// The series pick list after a record's series went from before to after,
// without reading it again.
void UpdateSeriesList(CachedDataSet &series, const QVariant &before, const QVariant &after);

// Whether the save touched the browser's "View by" dimension viewBy (0 to 28).
bool ChangeConcernsViewBy(int viewBy, const RecordColumnChanges &columns, const HoldingPickMarks &holdings,
                          const RecordListFlags &lists);
