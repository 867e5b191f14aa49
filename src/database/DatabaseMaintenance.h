#pragma once

#include "database/FirebirdApi.h"

#include <QString>

#include <functional>

class TDMVorelon;

// Backup, restore and shrink of the open database file, and the debug
// statement. Replacing the file never loses it: a new file is made beside it,
// checked, and swapped in only after that; the original is set aside until
// the new one is open and upgraded, and is put back and reopened on failure.
class TDatabaseMaintenance {
public:
    struct TResult {
        bool Ok = false;
        QString Message; // why it failed
    };
    enum class TRestoreKind { Archive, EngineBackup, Unknown };

    // afterRestore runs once a restored file is open and upgraded (the
    // lookup lists are set up again).
    TDatabaseMaintenance(TDMVorelon &vorelon, std::function<void()> afterRestore = {});

    // The kind of a restore file by its extension, compared exactly:
    // ".orvbk" and ".fbk" only.
    static TRestoreKind RestoreKind(const QString &file);
    // The file a backup of the open database into folder makes.
    QString ArchivePath(const QString &folder) const;
    QString EngineBackupPath(const QString &folder) const;

    // Writes the ZIP archive of the open database into folder (replacing one
    // there); the connections are closed while the file is read and opened
    // again after. A failed archive is removed. Stores the backup date.
    TResult ZipBackup(const QString &folder, const std::function<void(int percent)> &onProgress = {});
    // An engine backup of the open database into folder; stores the date.
    TResult EngineBackup(const QString &folder, const FbLineHandler &onLine = {});
    // Replaces the open database with the one in file (ZIP archive or engine
    // backup). An unknown kind is refused before anything closes.
    TResult Restore(const QString &file, const FbLineHandler &onLine = {});
    // Rewrites the open database compactly through an engine backup and
    // restore.
    TResult Shrink(const FbLineHandler &onLine = {});
    // Runs one statement on the main connection in a transaction: committed
    // on success, rolled back with the engine's message on failure.
    TResult RunStatement(const QString &sql);

private:
    QString databaseFile() const;
    QString besideDatabase(const QString &suffix) const;
    void reopen();
    TResult restoreArchive(const QString &archive, const QString &guid);
    TResult restoreEngineBackup(const QString &backup, const QString &guid, const FbLineHandler &onLine);
    TResult swapIn(const QString &newFile, const QString &guid, bool upgrade);

    TDMVorelon &FVorelon;
    std::function<void()> FAfterRestore;
};
