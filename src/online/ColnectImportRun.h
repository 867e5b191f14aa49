#pragma once

#include "online/CatalogCodeMapping.h"
#include "online/ColnectAccountLists.h"

#include <QSet>
#include <QString>

#include <functional>

// The state of one Colnect account import that the wizard and the
// insertion share: the stop flags, the counters the opener reads, and the
// records whose system statuses this step already set or cleared.
struct TColnectImportRun {
    bool FForcedStop = false;          // Cancel was pressed while a step runs
    bool FForcedStopCommitted = false; // the import is abandoned
    int FiRecInsertCount = 0;
    int FiRecEditCount = 0;
    int FiRecApplyCount = 0;
    QSet<qint64> FstDeletedIDs;
};

// The choices of the wizard's second page. Lists: [0] stamps, [1] products.
struct TColnectImportChoices {
    bool Ticked[2][ColnectListCount] = {{true, true, true, true}, {true, true, true, true}};
    bool AdditionalImages = true;
    bool ImportStatuses = true;
    bool ChangeSystemStatuses = true;
    TCatalogCodeMapping Mapping;
};

// How the import shows its progress and lets Cancel be clicked.
struct TColnectImportProgress {
    // A list starts: its caption line and its total.
    std::function<void(const QString &caption, int total)> ListStarted;
    // The positions of the current list and of the whole import.
    std::function<void(int listPosition, int listTotal, int position, int total)> Advanced;
    std::function<void()> ProcessEvents;
};

// Asks before a requested stop ends the import: true when the user confirmed
// (FForcedStopCommitted is then set); a No clears FForcedStop.
bool ConfirmColnectImportStop(TColnectImportRun &run);
