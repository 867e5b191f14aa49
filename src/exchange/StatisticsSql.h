#pragma once

#include <QString>
#include <QStringList>

class ParameterLookup;
struct CollectionFilterState;

// The 30 "View by" dimensions of the statistics page in item order.
enum class TStatisticsDimension {
    Status = 0, Country = 1, YearOfIssue = 3, Keywords = 4, Custom3 = 19,
    Type = 20, PostmarkCity = 26, PurchasedFrom = 27, SoldTo = 28, People = 29
};
constexpr int StatisticsDimensionCount = 30;

// The English captions of the dimensions, in item order.
const QStringList &StatisticsDimensionCaptions();

bool IsStatisticsPeopleDimension(int dimension);

// The sum columns of dimensions 0 to 26 in result order.
const QStringList &StatisticsSumColumns();

// The aggregate statement of one dimension: per distinct value its ID, the
// record count REC_COUNT, NAME and the sums; `where` is empty or a
// " WHERE " clause over VRL_COLLECTION COL. An empty text for a dimension
// out of range.
QString BuildStatisticsSql(int dimension, const QString &where);

// The statistics page's filter clause: the browser's builder without the
// "View by" and filter-builder criteria, with text fields matched from
// their start and the Colnect number by the start of its digits.
QString BuildStatisticsWhere(const CollectionFilterState &state, const ParameterLookup &lookup);

// The search box's placeholder on the statistics page.
QString StatisticsSearchPlaceholder();
