#include "HomePageData.h"

#include "database/FDConnection.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QSqlQuery run(TFDConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EError(query.lastError().text());
    return query;
}

}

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

QString LoadStatisticsSummary(TFDConnection &connection)
{
    QSqlQuery query = run(connection, QStringLiteral("SELECT REC_COUNT, COUNTRY_COUNT FROM VRL_STATISTICS"));
    if (!query.next())
        return {};
    return QStringList{query.value(0).toString(), ResString(rsRecords3), ResString(rsFrom), query.value(1).toString(),
                       ResString(rsCountries)}
        .join(QLatin1Char(' '));
}

QString LastBackupText(const QVariant &lastBackup)
{
    if (lastBackup.isNull() || lastBackup.toString().trimmed().isEmpty())
        return ResString(rsNever);
    const QDate day = lastBackup.toDateTime().date();
    return day.isValid() ? QLocale().toString(day, QLocale::ShortFormat) : ResString(rsNever);
}
