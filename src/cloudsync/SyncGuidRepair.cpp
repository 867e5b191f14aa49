#include "cloudsync/SyncGuidRepair.h"

#include "database/FDConnection.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"

#include <QSqlQuery>

#include <algorithm>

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

QStringList guidsOf(TFDConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EError(SqlErrorText(query.lastError()));
    QStringList guids;
    while (query.next())
        guids << query.value(0).toString();
    return guids;
}

// GUIDs held by more than one row: of every row, or of the pending rows only,
// each looked up through the table's GUID index.
QStringList duplicatedGuids(TFDConnection &connection, const QString &table, bool everyRow)
{
    if (everyRow)
        return guidsOf(connection,
                       QStringLiteral("SELECT UNIQUE_GUID FROM %1 GROUP BY UNIQUE_GUID HAVING COUNT(UNIQUE_GUID) > 1")
                           .arg(table));
    QStringList guids = guidsOf(connection, QStringLiteral("SELECT S.UNIQUE_GUID FROM %1 S WHERE S.SYNC = 1 AND EXISTS "
                                                           "(SELECT 1 FROM %1 D WHERE D.UNIQUE_GUID = S.UNIQUE_GUID "
                                                           "AND D.ID <> S.ID)")
                                                .arg(table));
    guids.removeDuplicates();
    return guids;
}

void repairTable(TFDConnection &connection, const QString &table, bool everyRow)
{
    const QString update = QStringLiteral("UPDATE %1 SET UNIQUE_GUID = ?, SYNC = 1 WHERE ID = ?").arg(table);
    // Blanks only read as empty, as TRIM would, and the GUID index serves it.
    QList<qint64> renewed = idsOf(
        connection, QStringLiteral("SELECT ID FROM %1 WHERE UNIQUE_GUID IS NULL OR UNIQUE_GUID = ''").arg(table));
    for (const QString &guid : duplicatedGuids(connection, table, everyRow)) {
        // Sorted here: ORDER BY ID would walk the whole key index.
        QList<qint64> sharing =
            idsOf(connection, QStringLiteral("SELECT ID FROM %1 WHERE UNIQUE_GUID = ?").arg(table), {guid});
        std::sort(sharing.begin(), sharing.end());
        renewed += sharing.mid(1);
    }
    for (const qint64 id : renewed)
        connection.ExecSQL(update, {NewGuidText(), id});
}

}

void RepairUniqueGuids(TFDConnection &connection, bool everyRow)
{
    for (const QString &table : repairedTables()) {
        connection.StartTransaction();
        try {
            repairTable(connection, table, everyRow);
            connection.Commit();
        } catch (const EError &error) {
            connection.Rollback();
            throw EError(QStringLiteral("Error at Applying Data.\nDatabase Update - Records Update, DataSet: %1\n%2")
                             .arg(table, error.message()));
        }
    }
}
