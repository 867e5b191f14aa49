#pragma once

#include "framework/TarnSettings.h"

#include <QDateTime>
#include <QString>

// The names of the four kinds of change file and the texts they are built of.

enum class SyncFileKind { Other, Source, Lookup, Record, Deletion };

inline const QString SyncSourceExtension = QStringLiteral(".vr_sync_A");
inline const QString SyncLookupExtension = QStringLiteral(".vr_sync_0");
inline const QString SyncRecordExtension = QStringLiteral(".vr_sync_1");
inline const QString SyncDeletionExtension = QStringLiteral(".vr_sync_2");

// The kind by the name's extension (exact letter case).
SyncFileKind SyncFileKindOf(const QString &fileName);

// "<computer> - <OS>", "Unknown" for a blank computer name and "Unknown OS"
// for a blank OS name.
QString GetSyncSourceText(const TSettings &settings);

// The source file's name: the source text with "/" and every other
// character a file name cannot hold turned into "-", then ".vr_sync_A".
QString SyncSourceFileName(const QString &sourceText);

// The database file name without folder and with every occurrence of its
// extension removed: "/x/Coll.fdb" gives "Coll".
QString SyncDatabaseName(const QString &databaseFile);

// "yyyymmddhhnnss" of the export's one moment.
QString SyncTimeStamp(const QDateTime &moment);

// "<stamp> <db>.vr_sync_0", "<stamp> <db>.vr_sync_1" for the first record
// file and "<stamp> <db>_<n>.vr_sync_1" for the n-th, "<stamp> <db>.vr_sync_2".
QString SyncLookupFileName(const QString &stamp, const QString &database);
QString SyncRecordFileName(const QString &stamp, const QString &database, int number);
QString SyncDeletionFileName(const QString &stamp, const QString &database);

// The one export a partner's change file belongs to: the partner and the
// file's time stamp.
QString SyncExportOf(const QString &partnerGuid, const QString &fileName);

// "<SynchroTempFolder>/SynchoTemp/" (the database folder when the setting is
// empty).
QString SyncWorkFolder(const QString &synchroTempFolder, const QString &databaseFolder);
