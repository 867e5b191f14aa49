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

// Runs one statement without values on an open attachment (the driver's
// handle) in a transaction of its own and commits it; a failure, at the
// commit too, rolls the transaction back and is returned. The SQL driver
// loses a transaction whose commit failed, and with it the attachment.
FbResult FbExecuteCommitted(unsigned int databaseHandle, const QString &sql);

// An attachment of the C API that opens a file with a page cache of the given
// number of pages. The engine sizes a file's cache at the first attachment of
// the process and keeps it while any attachment lasts, so an attachment made
// while this one is held shares that cache, also after this one is gone.
// Detaches when destroyed. A file it cannot open leaves it unattached: the
// caller's own open then says why.
class FbCacheAttachment {
public:
    FbCacheAttachment(const QString &path, int pages);
    ~FbCacheAttachment();
    FbCacheAttachment(const FbCacheAttachment &) = delete;
    FbCacheAttachment &operator=(const FbCacheAttachment &) = delete;

private:
    unsigned int FHandle = 0;
};
