#include "cloudsync/SyncGuidRepair.h"

#include "database/FDConnection.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"

#include <QSqlQuery>

namespace {

// The order in which the tables are repaired.
const QStringList &repairedTables()
{
    static const QStringList tables = {
        QStringLiteral("VRL_COLLECTION"),     QStringLiteral("VRL_COLLECTION_QUANTITES"),
        QStringLiteral("VRL_COLLECTION_PURCHASES"), QStringLiteral("VRL_COLLECTION_SALES"),
        QStringLiteral("VRL_COUNTRY"),        QStringLiteral("VRL_KEYWORDS"),
        QStringLiteral("VRL_COL_KEY_LINK"),   QStringLiteral("VRL_IMAGE"),
        QStringLiteral("VRL_STATUS"),         QStringLiteral("VRL_COL_STA_LINK"),
        QStringLiteral("VRL_QUANTITES"),      QStringLiteral("VRL_PEOPLE"),
        QStringLiteral("VRL_CONDITIONS"),     QStringLiteral("VRL_GUM_CONDITIONS")};
    return tables;
}

QList<qint64> idsOf(TFDConnection &connection, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    QList<qint64> ids;
    if (!PrepareWithValues(query, sql, values) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

QStringList duplicatedGuids(TFDConnection &connection, const QString &table)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT UNIQUE_GUID FROM %1 GROUP BY UNIQUE_GUID HAVING COUNT(UNIQUE_GUID) > 1")
                        .arg(table)))
        throw EError(SqlErrorText(query.lastError()));
    QStringList guids;
    while (query.next())
        guids << query.value(0).toString();
    return guids;
}

void repairTable(TFDConnection &connection, const QString &table)
{
    const QString update = QStringLiteral("UPDATE %1 SET UNIQUE_GUID = ?, SYNC = 1 WHERE ID = ?").arg(table);
    QList<qint64> renewed = idsOf(
        connection, QStringLiteral("SELECT ID FROM %1 WHERE UNIQUE_GUID IS NULL OR TRIM(UNIQUE_GUID) = ''").arg(table));
    for (const QString &guid : duplicatedGuids(connection, table))
        renewed += idsOf(connection, QStringLiteral("SELECT ID FROM %1 WHERE UNIQUE_GUID = ? ORDER BY ID").arg(table),
                         {guid})
                       .mid(1);
    for (const qint64 id : renewed)
        connection.ExecSQL(update, {NewGuidText(), id});
}

}

void RepairUniqueGuids(TFDConnection &connection)
{
    for (const QString &table : repairedTables()) {
        connection.StartTransaction();
        try {
            repairTable(connection, table);
            connection.Commit();
        } catch (const EError &error) {
            connection.Rollback();
            throw EError(QStringLiteral("Error at Applying Data.\nDatabase Update - Records Update, DataSet: %1\n%2")
                             .arg(table, error.message()));
        }
    }
}
