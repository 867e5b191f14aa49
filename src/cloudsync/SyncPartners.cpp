/*
 * Keeps the configured partner databases in VRL_SYNC_DB_CONFIG in step with the cloud listing and
 * answers which files were already imported from them. LoadSyncDatabaseConfig reads the rows
 * first, then matches each by GUID with the listing and writes back what it found. Adding, editing
 * and deleting work on the same table, and deleting also clears the partner's rows in
 * VRL_SYNC_DB_LOG. GUIDs are trimmed when read from or written to the tables, since they tie
 * partner, listing and log together.
 */
#include "cloudsync/SyncPartners.h"

#include "cloudsync/SyncImport.h"
#include "database/FDConnection.h"
#include "framework/DateFunctions.h"
#include "framework/TarnTypes.h"

#include <QSqlQuery>

namespace {

// VARCHAR(50) of DATABASE_NAME and SOURCE: a longer value would be refused.
QString columnText(const QString &text)
{
    // Trimming comes before the cut, so blanks at the front do not use up any of the 50
    // characters.
    return text.trimmed().left(50);
}

QVariant optionalMoment(const QDateTime &moment)
{
    // An invalid moment becomes a null of date type, so the column is stored as NULL.
    return moment.isValid() ? QVariant(moment) : QVariant(QMetaType(QMetaType::QDateTime));
}

void runInTransaction(TFDConnection &connection, const std::function<void()> &work)
{
    connection.StartTransaction();
    try {
        work();
        // The commit is inside the try, so a failing commit is rolled back as well before the
        // exception goes on to the caller.
        connection.Commit();
    } catch (...) {
        connection.Rollback();
        throw;
    }
}

}

QList<SyncPartner> LoadSyncDatabaseConfig(TFDConnection &connection, const CloudFileList &list)
{
    QList<SyncPartner> partners;
    {
        // The inner block destroys the query before the loop below sends its UPDATEs over the same
        // connection.
        QSqlQuery query(connection.Db());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT ID, DATABASE_UNIQUE_GUID, DATABASE_NAME, SOURCE, LAST_SYNC_EXPORT, "
                                       "LAST_SYNC_IMPORT FROM VRL_SYNC_DB_CONFIG ORDER BY ID")))
            throw EError(SqlErrorText(query.lastError()));
        while (query.next())
            partners.append({query.value(0).toLongLong(), query.value(1).toString().trimmed(),
                             query.value(2).toString(), query.value(3).toString(), query.value(4).toDateTime(),
                             query.value(5).toDateTime(), false, {}});
    }
    for (SyncPartner &partner : partners) {
        const CloudDatabaseRow *database = list.database(partner.Guid);
        if (!database) {
            partner.Missing = true;
            partner.StatusInfo = QStringLiteral("Database Not Found");
            continue;
        }
        if (database->Source.trimmed() != partner.Source.trimmed())
            partner.Source = columnText(database->Source);
        partner.LastExport = database->SynchroDate;
        const QDateTime imported = GetLastSyncImportDate(connection, partner.Guid);
        // Without a usable import date from the lookup, the one read from the row is kept and
        // written back.
        if (imported.isValid() && imported != ZeroDateTime())
            partner.LastImport = imported;
        connection.ExecSQL(QStringLiteral("UPDATE VRL_SYNC_DB_CONFIG SET SOURCE = ?, LAST_SYNC_EXPORT = ?, "
                                          "LAST_SYNC_IMPORT = ? WHERE ID = ?"),
                           {partner.Source, optionalMoment(partner.LastExport), optionalMoment(partner.LastImport),
                            partner.Id});
    }
    return partners;
}

void AddSyncPartner(TFDConnection &connection, const CloudDatabaseRow &database)
{
    connection.ExecSQL(QStringLiteral("INSERT INTO VRL_SYNC_DB_CONFIG (DATABASE_UNIQUE_GUID, DATABASE_NAME, SOURCE, "
                                      "LAST_SYNC_EXPORT) VALUES (?, ?, ?, ?)"),
                       {database.DatabaseGUID.trimmed(), columnText(database.DatabaseName),
                        columnText(database.Source), optionalMoment(database.SynchroDate)});
}

void EditSyncPartner(TFDConnection &connection, qint64 partnerId, const CloudDatabaseRow &database)
{
    // The row is addressed by ID because its GUID is among the values being replaced.
    connection.ExecSQL(QStringLiteral("UPDATE VRL_SYNC_DB_CONFIG SET DATABASE_UNIQUE_GUID = ?, DATABASE_NAME = ?, "
                                      "SOURCE = ?, LAST_SYNC_EXPORT = ? WHERE ID = ?"),
                       {database.DatabaseGUID.trimmed(), columnText(database.DatabaseName),
                        columnText(database.Source), optionalMoment(database.SynchroDate), partnerId});
}

void DeleteSyncPartner(TFDConnection &connection, const SyncPartner &partner)
{
    // Log rows left behind would make ImportedSyncFileKeys go on listing the partner's files as
    // imported if it were added again, so both deletions succeed or fail together.
    runInTransaction(connection, [&] {
        connection.ExecSQL(QStringLiteral("DELETE FROM VRL_SYNC_DB_LOG WHERE DATABASE_UNIQUE_GUID = ?"),
                           {partner.Guid.trimmed()});
        connection.ExecSQL(QStringLiteral("DELETE FROM VRL_SYNC_DB_CONFIG WHERE ID = ?"), {partner.Id});
    });
}

QList<CloudDatabaseRow> SelectableSyncDatabases(const CloudFileList &list, const QList<SyncPartner> &partners,
                                                const QString &editedGuid)
{
    QSet<QString> configured;
    for (const SyncPartner &partner : partners)
        configured.insert(partner.Guid);
    QList<CloudDatabaseRow> offered;
    // With partners A and B and a listing of A, B and C, adding offers C, while editing A offers A
    // and C.
    for (const CloudDatabaseRow &database : list.Databases)
        if (!configured.contains(database.DatabaseGUID)
            || (!editedGuid.isEmpty() && database.DatabaseGUID == editedGuid))
            offered.append(database);
    return offered;
}

QSet<QString> ImportedSyncFileKeys(TFDConnection &connection)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT DATABASE_UNIQUE_GUID, FILE_NAME FROM VRL_SYNC_DB_LOG")))
        throw EError(SqlErrorText(query.lastError()));
    // A caller must build its key alike: GUID trimmed, file name as stored.
    QSet<QString> keys;
    while (query.next())
        keys.insert(query.value(0).toString().trimmed() + QLatin1Char('|') + query.value(1).toString());
    return keys;
}
