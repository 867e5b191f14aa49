#pragma once

#include "cloudsync/CloudFileList.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

class TFDConnection;

// A configured partner database (a row of VRL_SYNC_DB_CONFIG) and how the
// last cloud listing found it.
struct SyncPartner {
    qint64 Id = 0;
    QString Guid;
    QString Name;
    QString Source;
    QDateTime LastExport; // null: no change file seen
    QDateTime LastImport; // null: never imported
    bool Missing = false; // no folder in the cloud
    QString StatusInfo;   // "Database Not Found" when missing
};

// The partner rows in ID order, matched with the listing: a partner found
// there gets its source, newest change time and last import stored; one not
// found is marked missing (nothing stored). Raises EError when a write fails.
QList<SyncPartner> LoadSyncDatabaseConfig(TFDConnection &connection, const CloudFileList &list);

// Adds the cloud database as partner, or replaces the partner's identity by
// it (its last import and log rows stay). Texts longer than their columns
// are cut.
void AddSyncPartner(TFDConnection &connection, const CloudDatabaseRow &database);
void EditSyncPartner(TFDConnection &connection, qint64 partnerId, const CloudDatabaseRow &database);
// Removes the partner and its imported-files log in one transaction; its
// cloud folder stays.
void DeleteSyncPartner(TFDConnection &connection, const SyncPartner &partner);

// The cloud databases "Select Database" offers: those not configured, plus
// in edit mode the edited partner's own.
QList<CloudDatabaseRow> SelectableSyncDatabases(const CloudFileList &list, const QList<SyncPartner> &partners,
                                                const QString &editedGuid = {});

// "<partner GUID>|<file name>" of every file already imported.
QSet<QString> ImportedSyncFileKeys(TFDConnection &connection);
