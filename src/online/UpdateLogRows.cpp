/*
 * Reads the update log: the latest run's day, all rows for display, and a row's text.
 */
#include "online/UpdateLogRows.h"

#include "database/DataModuleVorelon.h"

std::optional<QDate> LatestUpdateDate(TFDConnection &connection)
{
    // Newest first and limited to one row, so the scalar is the latest UPDATE_DATE; the second
    // column is not used.
    const QVariant date = connection.ExecSQLScalar(
        QStringLiteral("SELECT FIRST 1 SKIP 0   UPDATE_DATE, RECORDS_UPDATED_COUNT FROM   VRL_UPDATE_RECORDS_LOG "
                       "ORDER BY   UPDATE_DATE DESC "));
    if (date.isNull())
        return std::nullopt;
    // A date with a time is cut down to its day; other types are converted directly.
    return date.metaType().id() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
}

void SetDataSetUpdateLog(TDMVorelon &vorelon, CachedDataSet &log)
{
    vorelon.PrepareDataSet(log, QStringLiteral("VRL_UPDATE_RECORDS_LOG"), QStringLiteral("VRL_UPDATE_RECORDS_LOG_ID_GEN"),
                           QStringLiteral("SELECT   * FROM   VRL_UPDATE_RECORDS_LOG ORDER BY   UPDATE_DATE DESC "));
}

QString UpdateLogText(const QVariant &log)
{
    // The stored bytes are decoded as UTF-8, and a null column gives an empty text.
    return log.isNull() ? QString() : QString::fromUtf8(log.toByteArray());
}
