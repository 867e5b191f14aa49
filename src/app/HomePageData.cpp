/*
 * Reads the Home page's figures with fixed queries and turns two of them into text. The loaders
 * share one helper that throws EError when a query fails, so an empty result means missing rows
 * and not an error.
 */
#include "HomePageData.h"

#include "database/FDConnection.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The query returned stands before its first row, so callers must call next() before reading a
// value.
QSqlQuery run(TFDConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EError(query.lastError().text());
    return query;
}

}

// In SQL, joining text with a null gives null, hence the COALESCE calls: Penny of 1902 becomes
// "Penny  (1902)", without a year "Penny  ()".
QList<THomeLatestRecord> LoadLatestAdded(TFDConnection &connection)
{
    QSqlQuery query = run(connection, QStringLiteral(
        "SELECT FIRST 25 ID, IMAGE, UNIQUE_NUMBER, STAMP_IMPORT_TYPE, "
        "COALESCE(NAME, '') || '  (' || COALESCE(CAST(ISSUED_YEAR AS VARCHAR(4)), '') || ')' AS NAME_YEAR "
        "FROM VRL_COLLECTION WHERE NOT (IMAGE IS NULL) ORDER BY ID DESC"));
    QList<THomeLatestRecord> records;
    while (query.next())
        records << THomeLatestRecord{query.value(0).toLongLong(), query.value(1).toByteArray(),
                                     query.value(2).toString(), query.value(3).toInt(), query.value(4).toString()};
    return records;
}

qint64 NewestRecordId(TFDConnection &connection)
{
    QSqlQuery query = run(connection, QStringLiteral("SELECT FIRST 1 ID FROM VRL_COLLECTION ORDER BY ID DESC"));
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Only the first row is read.
std::optional<THomeStatistics> LoadStatistics(TFDConnection &connection)
{
    QSqlQuery query = run(connection, QStringLiteral("SELECT REC_COUNT, COUNTRY_COUNT FROM VRL_STATISTICS"));
    if (!query.next())
        return std::nullopt;
    return THomeStatistics{query.value(0).toLongLong(), query.value(1).toLongLong()};
}

QString StatisticsSummary(const THomeStatistics &statistics)
{
    // One text, so a language can put the counts where its grammar wants them.
    return QCoreApplication::translate("TfrmVorelHome", "%1 Records from %2 Countries")
        .arg(statistics.Records)
        .arg(statistics.Countries);
}

// A null, blank text and a value that does not convert to a date all give "Never".
QString LastBackupText(const QVariant &lastBackup)
{
    if (lastBackup.isNull() || lastBackup.toString().trimmed().isEmpty())
        return ResString(rsNever);
    const QDate day = lastBackup.toDateTime().date();
    return day.isValid() ? QLocale().toString(day, QLocale::ShortFormat) : ResString(rsNever);
}
