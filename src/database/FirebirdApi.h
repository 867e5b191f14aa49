#pragma once

#include <QString>

#include <functional>

// What the SQL driver cannot do, done on the engine's C API: creating a
// database file, and backup and restore through the services manager.
struct FbResult {
    bool Ok = false;
    QString Message; // the engine's error text when not Ok
};

// Called with each line of a service's verbose output, as it arrives.
using FbLineHandler = std::function<void(const QString &line)>;

// Creates a new, empty database file (dialect 3) with the given page size and
// default character set, as the account of DatabaseAccount(). Fails when the
// file exists.
FbResult FbCreateDatabase(const QString &path, int pageSize = 16384,
                          const QString &characterSet = QStringLiteral("UTF8"));

// Writes an engine backup (.fbk) of a database file.
FbResult FbBackupDatabase(const QString &databasePath, const QString &backupPath,
                          const FbLineHandler &onLine = {});

// Restores an engine backup into a database file; replace allows overwriting
// an existing file, otherwise an existing file makes the restore fail.
FbResult FbRestoreDatabase(const QString &backupPath, const QString &databasePath,
                           bool replace, const FbLineHandler &onLine = {}, int pageSize = 0);
