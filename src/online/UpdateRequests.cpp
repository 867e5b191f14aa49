/*
 * Builds the texts that the update from the web sends out: the paths and query strings for the web
 * service, and the SQL that finds the local numbers. UpdateSearchCondition supplies the WHERE text
 * that UpdateSearchSql places between its SELECT and ORDER BY, so the blanks at the joints matter.
 */
#include "online/UpdateRequests.h"

#include "collection/SqlLiterals.h"
#include "framework/QueryValueEncoding.h"
#include "framework/SqlQuote.h"
#include "online/VAPISearchRow.h"

#include <cstdlib>

int UpdatePeriodDays(int index)
{
    static const int days[] = {5, 15, 30, 60, 90, 120, 365, 730, -1};
    // Index 2 gives 30, index 8 gives -1, and index 9 or a negative one gives 0.
    return index >= 0 && index < int(std::size(days)) ? days[index] : 0;
}

int UpdateDaysSince(const QDate &since, const QDate &today)
{
    // daysTo is negative when today is the earlier date: from 10 May to 3 May it gives -7,
    // returned as 7.
    return int(std::abs(since.daysTo(today)));
}

namespace {

QString param(int number, const QString &value)
{
    // Trimmed before encoding, so outer blanks are not sent; number 6 with value "30" gives
    // "&p6=30".
    return QStringLiteral("&p%1=").arg(number) + EncodeQueryValue(value.trimmed());
}

}

QString BuildRecordsForUpdateQuery(const TApiIdentity &identity, const QString &numbers, int days)
{
    return BuildIdentityQuery(identity) + param(5, numbers) + param(6, QString::number(days));
}

QString BuildUpdateLogQuery(const TApiIdentity &identity, int days, int count)
{
    return BuildIdentityQuery(identity) + param(5, QString::number(days)) + param(6, QString::number(count));
}

QString RecordsForUpdatePath(int importType)
{
    return importType == VAPIImportTypeProducts
               ? QStringLiteral("/VAPI/VAPIPhilatelicProductReturnRecordsForUpdate.php")
               : QStringLiteral("/VAPI/VAPIStampReturnRecordsForUpdate.php");
}

QString UpdateLogPath(int importType)
{
    return importType == VAPIImportTypeProducts ? QStringLiteral("/VAPI/VAPIPhilatelicProductUpdateLog.php")
                                                : QStringLiteral("/VAPI/VAPIStampUpdateLog.php");
}

QString UpdateSearchCondition(TUpdateScope scope, const QString &mainFormFilter, const QStringList &selectedIds,
                              int importType)
{
    QString where;
    if (scope == TUpdateScope::MainFormRecords) {
        where = mainFormFilter.trimmed();
    } else if (scope == TUpdateScope::SelectedRecords && !selectedIds.isEmpty()) {
        // Each ID is quoted as an SQL literal before it enters the IN list.
        QStringList quoted;
        for (const QString &id : selectedIds)
            quoted << SqlQuoted(id);
        where = QStringLiteral("WHERE (") + SqlInList(QStringLiteral("COL.ID"), quoted) + QLatin1Char(')');
    }
    // Only records with a catalogue number can be looked up by the service. The trailing blank
    // keeps the condition apart from the ORDER BY appended later.
    const QString kind = QStringLiteral("(COALESCE(COL.UNIQUE_NUMBER, '') <> '') AND (STAMP_IMPORT_TYPE = %1) ")
                             .arg(importType);
    if (where.isEmpty())
        return QStringLiteral("WHERE ") + kind;
    return where + QStringLiteral(" AND ") + kind;
}

QString UpdateSearchSql(const QString &condition)
{
    // The condition must end with a blank, since ORDER BY follows it directly.
    return QStringLiteral("SELECT   COL.UNIQUE_NUMBER FROM   VRL_COLLECTION COL ") + condition
           + QStringLiteral("ORDER BY   COL.UNIQUE_NUMBER ");
}
