#include "cloudsync/SyncPending.h"

#include "database/FDCommand.h"
#include "database/FDConnection.h"

namespace {
bool hasBuiltInRows(const QString &table)
{
    return table == QLatin1String("VRL_COUNTRY") || table == QLatin1String("VRL_KEYWORDS")
           || table == QLatin1String("VRL_STATUS");
}
}

QString PendingRecordCondition(bool withAdditionalImages)
{
    QString condition = QStringLiteral(
        "((COL.SYNC = 1) OR "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COL_STA_LINK WHERE SYNC = 1)) OR "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COL_KEY_LINK WHERE SYNC = 1)) OR "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE SYNC = 1)) OR "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_PURCHASES WHERE SYNC = 1)) OR "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_SALES WHERE SYNC = 1))");
    if (withAdditionalImages)
        condition += QStringLiteral(" OR (COL.ID IN (SELECT COL_ID FROM VRL_IMAGE WHERE SYNC = 1))");
    return condition + QLatin1Char(')');
}

bool HasPendingRecordChanges(TFDConnection &connection, bool withAdditionalImages)
{
    // One short look per table instead of five sub-selects per record: the
    // narrow child tables first, the wide record table last.
    QStringList children{QStringLiteral("VRL_COL_STA_LINK"), QStringLiteral("VRL_COL_KEY_LINK"),
                         QStringLiteral("VRL_COLLECTION_QUANTITES"), QStringLiteral("VRL_COLLECTION_PURCHASES"),
                         QStringLiteral("VRL_COLLECTION_SALES")};
    if (withAdditionalImages)
        children << QStringLiteral("VRL_IMAGE");
    for (const QString &table : std::as_const(children)) {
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
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION COL WHERE ")
                        + PendingRecordCondition(withAdditionalImages);
    return connection.ExecSQLScalar(sql).toInt();
}

bool HasPendingLookupChanges(TFDConnection &connection)
{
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
