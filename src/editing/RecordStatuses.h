#pragma once

#include <QList>
#include <QString>

class CachedDataSet;

// The record editor's status ticks live in the CHECKED column of its list of
// all statuses (1 ticked, 0 or NULL not ticked).

// Ticks the statuses whose ID is among the record's links; other rows keep
// their value, IDs without a status are skipped.
void TickLinkedStatuses(CachedDataSet &statusList, const QList<qint64> &linkedIds);

// Have, Wish, Trade and Sell (SYS_INDEX 1 to 4) ticked exactly when some
// holding has a quantity of that kind above 0; other statuses stay.
void TickStatusesFromQuantities(CachedDataSet &statusList, const CachedDataSet &holdings);

// The IDs of the ticked statuses, in the list's order.
QList<qint64> TickedStatusIds(const CachedDataSet &statusList);

// The display lists of the main query for the ticked statuses.
struct RecordStatusTexts {
    QString statusId;          // SYS_INDEX of the built-in ones
    QString statusName;
    QString statusCustom;      // COLOR_INDEX of the coloured ones
    QString statusCustomName;
};
RecordStatusTexts TickedStatusTexts(const CachedDataSet &statusList);
