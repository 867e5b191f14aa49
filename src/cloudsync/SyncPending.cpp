/*
 * Finds out what waits to be sent to the cloud by reading the SYNC marks and the delete log, and
 * sets or clears those marks in bulk. A record is pending when its own row or a row in one of its
 * child tables is marked. PendingCollectionRecordIds gathers the full list and
 * CountPendingCollectionRecords takes its size, while HasPendingRecordChanges answers yes or no
 * with short queries that stop at the first hit. Both ways draw on pendingChildTables, which keeps
 * their answers in agreement.
 */
#include "cloudsync/SyncPending.h"

#include "collection/SqlLiterals.h"
#include "database/FDCommand.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {
// VRL_CONDITIONS and VRL_GUM_CONDITIONS have a SYS column too, but their rows are marked and
// counted whatever it holds.
bool hasBuiltInRows(const QString &table)
{
    return table == QLatin1String("VRL_COUNTRY") || table == QLatin1String("VRL_KEYWORDS")
           || table == QLatin1String("VRL_STATUS");
}

// The tables whose marked rows make their record pending: the narrow child
// tables first.
QStringList pendingChildTables(bool withAdditionalImages)
{
    QStringList children{QStringLiteral("VRL_COL_STA_LINK"), QStringLiteral("VRL_COL_KEY_LINK"),
                         QStringLiteral("VRL_COLLECTION_QUANTITES"), QStringLiteral("VRL_COLLECTION_PURCHASES"),
                         QStringLiteral("VRL_COLLECTION_SALES")};
    if (withAdditionalImages)
        children << QStringLiteral("VRL_IMAGE");
    return children;
}

QList<qint64> idColumn(TFDConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EError(SqlErrorText(query.lastError()));
    QList<qint64> ids;
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}
}

QList<qint64> PendingCollectionRecordIds(TFDConnection &connection, bool withAdditionalImages)
{
    // Only marked rows are read, through the SYNC indexes; a record that a
    // marked child row names is looked up only when it is not marked itself.
    const QList<qint64> marked = idColumn(connection, QStringLiteral("SELECT ID FROM VRL_COLLECTION WHERE SYNC = 1"));
    // Say records 5 and 9 are marked and marked child rows name 5, 7 and 12, with no record 12.
    // Then 5 is skipped, 7 and 12 are looked up, and the lookup returns 7, giving 5, 7, 9.
    QSet<qint64> pending(marked.cbegin(), marked.cend());
    QSet<qint64> named;
    for (const QString &table : pendingChildTables(withAdditionalImages))
        for (const qint64 id : idColumn(connection, QStringLiteral("SELECT COL_ID FROM %1 WHERE SYNC = 1").arg(table)))
            if (!pending.contains(id))
                named.insert(id);
    QStringList lookups;
    for (const qint64 id : std::as_const(named))
        lookups << QString::number(id);
    // The lookup goes in batches: 3200 IDs make lists of 1500, 1500 and 200. With nothing to look
    // up the loop does not run, so no empty list reaches SqlInList.
    for (qsizetype start = 0; start < lookups.size(); start += 1500)
        for (const qint64 id : idColumn(connection, QStringLiteral("SELECT ID FROM VRL_COLLECTION WHERE ")
                                                        + SqlInList(QStringLiteral("ID"), lookups.mid(start, 1500))))
            pending.insert(id);
    QList<qint64> ids(pending.cbegin(), pending.cend());
    // A QSet has no defined order, so the ascending order promised to callers comes from this
    // sort.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool HasPendingRecordChanges(TFDConnection &connection, bool withAdditionalImages)
{
    // One short look per table, the wide record table last.
    for (const QString &table : pendingChildTables(withAdditionalImages)) {
        // EXISTS leaves out marked child rows whose record is gone, as the ID lookup in
        // PendingCollectionRecordIds does; without it the two answers could differ.
        const QString sql = QStringLiteral("SELECT FIRST 1 1 FROM %1 X WHERE X.SYNC = 1 AND EXISTS "
                                           "(SELECT 1 FROM VRL_COLLECTION COL WHERE COL.ID = X.COL_ID)")
                                .arg(table);
        if (!connection.ExecSQLScalar(sql).isNull())
            return true;
    }
    return !connection.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 1 FROM VRL_COLLECTION WHERE SYNC = 1")).isNull();
}

int CountPendingCollectionRecords(TFDConnection &connection, bool withAdditionalImages)
{
    return int(PendingCollectionRecordIds(connection, withAdditionalImages).size());
}

bool HasPendingLookupChanges(TFDConnection &connection)
{
    // COALESCE matters for rows whose SYS is NULL: NULL <> 1 is not true in SQL, so they would
    // drop out of the count.
    static const char *const queries[] = {
        "SELECT COUNT(*) FROM VRL_COUNTRY WHERE SYNC = 1 AND COALESCE(SYS, 0) <> 1",
        "SELECT COUNT(*) FROM VRL_KEYWORDS WHERE SYNC = 1 AND COALESCE(SYS, 0) <> 1",
        "SELECT COUNT(*) FROM VRL_CONDITIONS WHERE SYNC = 1",
        "SELECT COUNT(*) FROM VRL_GUM_CONDITIONS WHERE SYNC = 1",
        "SELECT COUNT(*) FROM VRL_PEOPLE WHERE SYNC = 1",
        "SELECT COUNT(*) FROM VRL_STATUS WHERE SYNC = 1 AND COALESCE(SYS, 0) <> 1",
    };
    for (const char *sql : queries) {
        if (connection.ExecSQLScalar(QString::fromLatin1(sql)).toLongLong() > 0)
            return true;
    }
    return false;
}

int CountPendingDeletions(TFDConnection &connection)
{
    return connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_SYNC_DELETE_LOG")).toInt();
}

bool HasPendingDeletions(TFDConnection &connection)
{
    return !connection.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 ID FROM VRL_SYNC_DELETE_LOG")).isNull();
}

const QStringList &SyncMarkedTables()
{
    static const QStringList tables = {
        QStringLiteral("VRL_COLLECTION"),     QStringLiteral("VRL_COLLECTION_QUANTITES"),
        QStringLiteral("VRL_COLLECTION_PURCHASES"), QStringLiteral("VRL_COLLECTION_SALES"),
        QStringLiteral("VRL_COL_KEY_LINK"),   QStringLiteral("VRL_COL_STA_LINK"),
        QStringLiteral("VRL_IMAGE"),          QStringLiteral("VRL_COUNTRY"),
        QStringLiteral("VRL_KEYWORDS"),       QStringLiteral("VRL_STATUS"),
        QStringLiteral("VRL_QUANTITES"),      QStringLiteral("VRL_PEOPLE"),
        QStringLiteral("VRL_CONDITIONS"),     QStringLiteral("VRL_GUM_CONDITIONS")};
    return tables;
}

void SetSyncFlags(TFDCommand &command, bool clear)
{
    for (const QString &table : SyncMarkedTables()) {
        if (clear) {
            // Rows with SYNC NULL are left as they are. The clearing has no SYS condition, so a
            // built-in row that carries a mark loses it as well.
            command.Execute(QStringLiteral("UPDATE %1 SET SYNC = 0 WHERE SYNC = 1").arg(table));
            continue;
        }
        QString sql = QStringLiteral("UPDATE %1 SET SYNC = 1 WHERE COALESCE(SYNC, 0) = 0").arg(table);
        if (hasBuiltInRows(table))
            sql += QStringLiteral(" AND COALESCE(SYS, 0) <> 1");
        command.Execute(sql);
    }
}

void ClearSyncDeleteLog(TFDCommand &command)
{
    command.Execute(QStringLiteral("DELETE FROM VRL_SYNC_DELETE_LOG"));
}
