#include "cloudsync/SyncGuidRepair.h"

#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"
#include "database/SharedGuidLog.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

QVariantList valuesOf(TFDConnection &connection, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, sql, values) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    QVariantList found;
    while (query.next())
        found << query.value(0);
    return found;
}

QList<qint64> idsOf(TFDConnection &connection, const QString &sql, const QVariantList &values = {})
{
    QList<qint64> ids;
    for (const QVariant &id : valuesOf(connection, sql, values))
        ids << id.toLongLong();
    return ids;
}

// GUIDs held by more than one row. The notes of the writes since the last
// repair name them; a whole-table note, or a first export, has every GUID
// compared with every other.
QStringList sharedGuids(TFDConnection &connection, const QString &table, bool everyRow, const QVariantList &notes)
{
    QStringList guids;
    if (everyRow || std::any_of(notes.cbegin(), notes.cend(), [](const QVariant &note) { return note.isNull(); })) {
        for (const QVariant &guid :
             valuesOf(connection,
                      QStringLiteral("SELECT UNIQUE_GUID FROM %1 GROUP BY UNIQUE_GUID HAVING COUNT(UNIQUE_GUID) > 1").arg(table)))
            guids << guid.toString();
        return guids;
    }
    for (const QVariant &note : notes)
        guids << note.toString();
    guids.removeDuplicates();
    return guids;
}

void repairTable(TFDConnection &connection, const QString &table, bool everyRow)
{
    const QVariantList notes = valuesOf(
        connection, QStringLiteral("SELECT UNIQUE_GUID FROM %1 WHERE TABLE_NAME = ?").arg(SharedGuidLog::TableName()),
        {table});
    // Blanks only read as empty, as TRIM would, and the GUID index serves it.
    QList<qint64> renewed = idsOf(
        connection, QStringLiteral("SELECT ID FROM %1 WHERE UNIQUE_GUID IS NULL OR UNIQUE_GUID = ''").arg(table));
    for (const QString &guid : sharedGuids(connection, table, everyRow, notes)) {
        // Sorted here: ORDER BY ID would walk the whole key index. A noted
        // GUID whose other rows were deleted since is held by one row.
        QList<qint64> sharing =
            idsOf(connection, QStringLiteral("SELECT ID FROM %1 WHERE UNIQUE_GUID = ?").arg(table), {guid});
        std::sort(sharing.begin(), sharing.end());
        renewed += sharing.mid(1);
    }
    const QString update = QStringLiteral("UPDATE %1 SET UNIQUE_GUID = ?, SYNC = 1 WHERE ID = ?").arg(table);
    for (const qint64 id : renewed)
        connection.ExecSQL(update, {NewGuidText(), id});
    if (!notes.isEmpty())
        connection.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE TABLE_NAME = ?").arg(SharedGuidLog::TableName()), {table});
}

}

void RepairUniqueGuids(TFDConnection &connection, bool everyRow)
{
    for (const QString &table : DatabaseSchema::SynchronisedTables()) {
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
