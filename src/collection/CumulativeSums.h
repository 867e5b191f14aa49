#pragma once

#include "database/CachedDataSet.h"

#include <QString>
#include <QStringList>

class TFDConnection;

// The bottom pane's sums over the whole filtered collection: grouped by one
// of the first 19 "View by" dimensions, and their grand total.
inline constexpr int CumulativeDimensionCount = 19;
inline constexpr int CumulativeByKeywords = 3;

// The eleven sum columns both queries carry, in their order.
const QStringList &CumulativeSumColumns();

// "SELECT <dimension> AS NAME, <sums> FROM VRL_COLLECTION COL <per-record
// sums> <where> GROUP BY ..."; `where` is the browser's clause (" WHERE ..."
// or empty). Records without keyword drop out of the Keywords grouping.
QString CumulativeSetStatement(int dimension, const QString &where);
// The sums without grouping, plus SUM_SALE_PURCHASE_SUM (sales less purchases).
QString CumulativeTotalsStatement(const QString &where);

// Opens the grouped sums; the group with an empty name is shown, in memory,
// as "  [UNDEFINED]" in the interface language.
void OpenCumulativeSet(CachedDataSet &set, TFDConnection &connection, int dimension, const QString &where);
void OpenCumulativeTotals(CachedDataSet &totals, TFDConnection &connection, const QString &where);

// Both sets read on a connection of their own (a worker's), for the sets the
// pane shows to open with OpenFetched.
struct CumulativeSumsRead {
    TFetchedRows groups;
    TFetchedRows totals;
};
CumulativeSumsRead ReadCumulativeSums(TFDConnection &connection, int dimension, const QString &where);
