#pragma once

#include "framework/CheckListItem.h"

#include <QList>

class CachedDataSet;

// A parameter filter's check list and the generation of the pick list it was
// last filled from (the owner counts the list's reopens and resets).
struct FilterParCheckList {
    QList<CheckListItem> items;
    int filledFrom = -1;
};

// Refills the check list from the pick list when the list's generation
// differs from the last fill, when the counts differ, or when some value is
// no longer in the list; ticked values that are still listed stay ticked.
// Returns true when it refilled.
bool RefreshFilterParItems(FilterParCheckList &check, const CachedDataSet &list, int listGeneration,
                           const QString &valueField);
