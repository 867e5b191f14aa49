#pragma once

#include "framework/VapiQueryBuilders.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The requests of the update from the web: which catalogue numbers changed
// within a period, and the notice of an update run.

// The days that the period list's item sends: 5 ... 730, -1 for "All records",
// 0 for any other index.
int UpdatePeriodDays(int index);
inline constexpr int UpdatePeriodAllRecords = 8;
// Whole days between the two dates, whichever comes first.
int UpdateDaysSince(const QDate &since, const QDate &today);

// "?&p1=..&p4=..&p5=<numbers>&p6=<days>"
QString BuildRecordsForUpdateQuery(const TApiIdentity &identity, const QString &numbers, int days);
// "?&p1=..&p4=..&p5=<days>&p6=<count>"
QString BuildUpdateLogQuery(const TApiIdentity &identity, int days, int count);

// 0 stamps, 1 philatelic products.
QString RecordsForUpdatePath(int importType);
QString UpdateLogPath(int importType);

// Which local records the search looks at.
enum class TUpdateScope { MainFormRecords, AllRecords, SelectedRecords };

// The WHERE text of the search's query over VRL_COLLECTION COL: the scope
// (the browser's filter, none, or the selected IDs) and the kind.
QString UpdateSearchCondition(TUpdateScope scope, const QString &mainFormFilter, const QStringList &selectedIds,
                              int importType);
// The search's statement for the condition.
QString UpdateSearchSql(const QString &condition);
