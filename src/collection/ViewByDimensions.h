#pragma once

#include <QList>
#include <QString>

// The 29 dimensions of the "View by" list: their captions and the grouped
// query that lists each dimension's values with their record counts.

constexpr int ViewByDimensionCount = 29;
constexpr int ViewByCountry = 0;
constexpr int ViewByKeywords = 3;
constexpr int ViewByCustom3 = 18;

// The English caption of a dimension (translation context
// "TfrmVorelCollection"); empty outside 0..28.
const char *ViewByDimensionCaption(int dimension);

// The status tree's restriction of the list: empty when "all" is ticked or
// nothing is; otherwise the condition with the dimension's " AND " or
// " WHERE " before it.
QString ViewByStatusCondition(int dimension, const QList<qint64> &tickedStatuses);

// The list's query (columns CHECKED, SORT, ID, REC_COUNT, NAME), without
// the two special rows; empty outside 0..28.
QString ViewByListSql(int dimension, const QList<qint64> &tickedStatuses);

// True for the dimensions whose REC_COUNT is the exact number of records
// with the value, so ticked counts add up to the main query's count.
bool ViewByCountsAddUp(int dimension);
