/*
 * Backs up, restores and shrinks the database file, and runs single statements on it. Work that
 * copies or replaces the file closes both connections of FVorelon first and opens them again
 * before returning, whatever the outcome. A restored or shrunk file is built under a name with a
 * fresh GUID and then handed to swapIn, which keeps the original until the new file has opened.
 * Failures the code detects and EErrors it catches come back as a TResult with a message.
 */
#include "DatabaseMaintenance.h"

#include "database/BlockDeflate.h"
#include "database/DataModuleVorelon.h"
#include "framework/FileFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

// 1 MiB for each read while extracting, so memory use does not grow with the database.
constexpr qint64 CopyChunk = 1 << 20;
// The archive component's scale: 0 stored … 9 maximum.
constexpr int ArchiveCompressionLevel = 6;
// The one name an extracted database takes; the archive's stored path is never used.
const QString ExtractedName = QStringLiteral("Restore.fdb");

QString tr(const char *text)
{
    return QCoreApplication::translate("TDatabaseMaintenance", text);
}

TDatabaseMaintenance::TResult failed(const QString &message)
{
    return {false, message};
}

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Whether the engine opens the file as a collection database.
TDatabaseMaintenance::TResult checkIsDatabase(const QString &path)
{
    // A separate connection tests the file before swapIn touches the original. Opening alone is
    // not enough: COM_DATABASE must be readable too, so a database of another kind is refused. The
    // count itself does not matter, and an empty table passes.
    TFDConnection probe(QStringLiteral("RestoreProbe"));
    probe.SetDatabase(path);
    try {
        probe.Open();
        probe.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM COM_DATABASE"));
        probe.Close();
        return {true, {}};
    } catch (const EError &e) {
        // Closed on this path too, as the caller goes on to delete the file.
        probe.Close();
        return failed(tr("The backup does not hold a Vorelia database.") + QLatin1Char('\n') + e.message());
    }
}

}

TDatabaseMaintenance::TDatabaseMaintenance(TDMVorelon &vorelon, std::function<void()> afterRestore)
    : FVorelon(vorelon), FAfterRestore(std::move(afterRestore))
{
}

// Judged by the ending alone and case sensitive; the file is not opened here.
TDatabaseMaintenance::TRestoreKind TDatabaseMaintenance::RestoreKind(const QString &file)
{
    if (file.endsWith(QLatin1String(".orvbk")))
        return TRestoreKind::Archive;
    if (file.endsWith(QLatin1String(".fbk")))
        return TRestoreKind::EngineBackup;
    return TRestoreKind::Unknown;
}

QString TDatabaseMaintenance::databaseFile() const
{
    // A plain join, so FDatabasePath must end with a separator: "data/" and "main.fdb" give
    // "data/main.fdb".
    return FVorelon.FDatabasePath + FVorelon.FDatabaseName;
}

QString TDatabaseMaintenance::besideDatabase(const QString &suffix) const
{
    // Only the last suffix is dropped: "my.list.fdb" with "_X.fbk" gives "my.list_X.fbk". Staying
    // in the database's folder lets swapIn rename files instead of copying them across drives.
    return FVorelon.FDatabasePath + QFileInfo(FVorelon.FDatabaseName).completeBaseName() + suffix;
}

QString TDatabaseMaintenance::ArchivePath(const QString &folder) const
{
    return QDir(folder).filePath(QFileInfo(FVorelon.FDatabaseName).completeBaseName() + QStringLiteral(".orvbk"));
}

QString TDatabaseMaintenance::EngineBackupPath(const QString &folder) const
{
    return QDir(folder).filePath(QFileInfo(FVorelon.FDatabaseName).completeBaseName() + QStringLiteral(".fbk"));
}

void TDatabaseMaintenance::reopen()
{
    // Both connections get the file name before either opens. An EError from opening is left to
    // the caller.
    FVorelon.FDConnection1.SetDatabase(databaseFile());
    FVorelon.FDConnection2.SetDatabase(databaseFile());
    FVorelon.FDConnection1.Open();
    FVorelon.FDConnection2.Open();
}

TDatabaseMaintenance::TResult TDatabaseMaintenance::ZipBackup(const QString &folder,
                                                              const std::function<void(int)> &onProgress)
{
    if (!FVorelon.FDConnection1.Connected())
        return failed(tr("No database is open."));
    const QString archivePath = ArchivePath(folder);
    // Written under another name first, so a failed backup leaves an older one alone.
    const QString partial = archivePath + QStringLiteral(".partial");
    // Clears what an interrupted earlier run may have left.
    QFile::remove(partial);

    // The file is read byte by byte below, so the program's own connections must not write to it
    // meanwhile.
    FVorelon.FDConnection1.Close();
    FVorelon.FDConnection2.Close();
    QString error;
    {
        // This block ends before the rename, so the source and the archive are both released by
        // then.
        QFile source(databaseFile());
        QuaZip zip(partial);
        // Lets the archive hold a database larger than 4 GB.
        zip.setZip64Enabled(true);
        zip.setUtf8Enabled(false);
        if (!source.open(QIODevice::ReadOnly)) {
            error = source.errorString();
        } else if (!zip.open(QuaZip::mdCreate)) {
            error = tr("The archive cannot be created.");
        } else {
            // The entry is compressed on several threads and written raw, so its CRC is taken first.
            const quint32 crc = DeviceCrc32(source, error);
            QuaZipFile entry(&zip);
            QuaZipNewInfo info(FVorelon.FDatabaseName, source.fileName());
            // In raw mode the library sees only compressed bytes, so the original size has to be
            // given to it.
            info.uncompressedSize = source.size();
            // Compression has to start at byte 0 again after the CRC pass.
            if (!error.isEmpty() || !source.seek(0)) {
                error = source.errorString();
            } else if (!entry.open(QIODevice::WriteOnly, info, nullptr, crc, Z_DEFLATED, ArchiveCompressionLevel,
                                   true)) {
                error = tr("The archive cannot be written.");
            } else {
                // At least 1, so an empty file cannot cause a division by zero.
                const qint64 total = qMax<qint64>(1, source.size());
                const QString failure =
                    DeflateInBlocks(source, ArchiveCompressionLevel, [&](const QByteArray &compressed, qint64 done) {
                        // A short write returns false to report the failure to DeflateInBlocks.
                        if (entry.write(compressed) != compressed.size())
                            return false;
                        if (onProgress)
                            onProgress(int(done * 100 / total));
                        return true;
                    });
                // Only whether there is a failure text counts. The message shown comes from the
                // source file if reading it failed, otherwise the archive is named as the cause.
                if (!failure.isEmpty())
                    error = source.error() != QFile::NoError ? source.errorString()
                                                             : tr("The archive cannot be written.");
                entry.close();
                // Closing writes the entry's last data, so its errors show only now; the same goes
                // for the archive below.
                if (error.isEmpty() && entry.getZipError() != ZIP_OK)
                    error = tr("The archive cannot be written.");
            }
            zip.close();
            if (error.isEmpty() && zip.getZipError() != ZIP_OK)
                error = tr("The archive cannot be written.");
        }
    }
    if (error.isEmpty()) {
        // QFile::rename does not overwrite, so the older archive must go first, and it goes only
        // once the new one is complete.
        QFile::remove(archivePath);
        if (!QFile::rename(partial, archivePath))
            error = tr("The archive cannot be written.");
    }
    // After a successful rename nothing is left under this name; after a failure this removes the
    // incomplete archive.
    QFile::remove(partial);

    // Done after a failed backup too, so the program gets its database back. A failure to reopen
    // is reported ahead of an archive error.
    try {
        reopen();
    } catch (const EError &e) {
        return failed(e.message());
    }
    if (!error.isEmpty())
        return failed(error);
    // Needs the open connections and a finished archive, so the archive itself does not contain
    // this record.
    FVorelon.InsertDatabaseInfoBackup(QDateTime::currentDateTime());
    return {true, {}};
}

TDatabaseMaintenance::TResult TDatabaseMaintenance::EngineBackup(const QString &folder, const FbLineHandler &onLine)
{
    if (!FVorelon.FDConnection1.Connected())
        return failed(tr("No database is open."));
    // Unlike ZipBackup this leaves the connections open, as the engine makes the backup rather
    // than a file copy.
    const FbResult backup = FbBackupDatabase(databaseFile(), EngineBackupPath(folder), onLine);
    if (!backup.Ok)
        return failed(backup.Message);
    FVorelon.InsertDatabaseInfoBackup(QDateTime::currentDateTime());
    return {true, {}};
}

TDatabaseMaintenance::TResult TDatabaseMaintenance::Restore(const QString &file, const FbLineHandler &onLine)
{
    // All checks come before the connections close, so a wrong file leaves the running database
    // undisturbed.
    const TRestoreKind kind = RestoreKind(file);
    if (kind == TRestoreKind::Unknown)
        return failed(tr("Only a Vorelia Backup (.orvbk) or an engine backup (.fbk) can be restored."));
    if (!QFileInfo(file).isFile())
        return failed(ResString(rsTheSpecifiedFileDoesNotExist));
    if (FVorelon.FDatabaseName.isEmpty())
        return failed(tr("No database is open."));

    // One GUID names all temporary files of this run, so they cannot meet those of another.
    const QString guid = newGuid();
    FVorelon.FDConnection1.Close();
    FVorelon.FDConnection2.Close();
    TResult result = kind == TRestoreKind::Archive ? restoreArchive(file, guid)
                                                   : restoreEngineBackup(file, guid, onLine);
    // A successful swapIn leaves the connections open. When they are closed here, the original
    // file is in place and is opened again.
    if (!FVorelon.FDConnection1.Connected()) {
        try {
            reopen();
        } catch (const EError &e) {
            result.Ok = false;
            // Added on a new line, so the first cause stays readable above the reopening error.
            result.Message += (result.Message.isEmpty() ? QString() : QStringLiteral("\n")) + e.message();
        }
    }
    // Runs last, when the restored database is already open.
    if (result.Ok && FAfterRestore)
        FAfterRestore();
    return result;
}

TDatabaseMaintenance::TResult TDatabaseMaintenance::restoreArchive(const QString &archive, const QString &guid)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return failed(tr("The backup file cannot be read."));
    if (zip.getEntriesCount() == 0)
        return {true, {}}; // nothing to restore
    // Made under the database's own folder, so swapIn can move the extracted file by renaming it.
    const QString folder = FVorelon.FDatabasePath + QStringLiteral("Temp(") + guid + QStringLiteral(")/");
    if (!QDir().mkpath(folder))
        return failed(ResString(rsCannotCreateSpecifiedDirectory));
    const QString extracted = folder + ExtractedName;

    QString error;
    // Only the first entry is extracted, whatever others the archive holds.
    if (!zip.goToFirstFile()) {
        error = tr("The backup file cannot be read.");
    } else {
        QuaZipFile entry(&zip);
        QFile target(extracted);
        if (!entry.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
            error = tr("The backup file cannot be read.");
        } else {
            while (!entry.atEnd() && error.isEmpty()) {
                const QByteArray chunk = entry.read(CopyChunk);
                // An empty read is an error only if the library reports one; otherwise writing 0
                // bytes passes and atEnd decides whether to go on.
                if (chunk.isEmpty() && entry.getZipError() != UNZ_OK)
                    error = tr("The backup file cannot be read.");
                else if (target.write(chunk) != chunk.size())
                    error = target.errorString();
            }
            target.close();
            entry.close(); // checks the entry's CRC
            if (error.isEmpty() && entry.getZipError() != UNZ_OK)
                error = tr("The backup file cannot be read.");
        }
    }
    zip.close();

    // Both the archive and the target are closed by now, so the probe reads a complete file. A
    // failed extraction skips the probe and keeps its own message.
    TResult result = error.isEmpty() ? checkIsDatabase(extracted) : failed(error);
    if (result.Ok)
        result = swapIn(extracted, guid, true);
    // Runs on success as well, when the database has already been moved out. cleanPath takes off
    // the trailing slash.
    DeletePathSilently(QDir::cleanPath(folder));
    return result;
}

TDatabaseMaintenance::TResult TDatabaseMaintenance::restoreEngineBackup(const QString &backup, const QString &guid,
                                                                        const FbLineHandler &onLine)
{
    // For "main.fdb" this is "main_GUID.fdb" in the same folder.
    const QString restored = besideDatabase(QStringLiteral("_") + guid + QStringLiteral(".fdb"));
    const FbResult restore = FbRestoreDatabase(backup, restored, false, onLine);
    TResult result = restore.Ok ? checkIsDatabase(restored) : failed(restore.Message);
    if (result.Ok)
        return swapIn(restored, guid, true);
    // Reached only when swapIn was not called; swapIn moves or removes the file itself.
    QFile::remove(restored);
    return result;
}

// Puts newFile in place of the database (connections closed). The original
// is set aside until the new file is open (and upgraded), and is put back
// on failure, leaving the connections closed for the caller to reopen.
TDatabaseMaintenance::TResult TDatabaseMaintenance::swapIn(const QString &newFile, const QString &guid, bool upgrade)
{
    const QString database = databaseFile();
    // "main.fdb" is set aside as "main(GUID).fdb".
    const QString setAside = besideDatabase(QStringLiteral("(") + guid + QStringLiteral(").")
                                            + QFileInfo(FVorelon.FDatabaseName).suffix());
    if (!QFile::rename(database, setAside)) {
        QFile::remove(newFile);
        return failed(tr("The database file cannot be replaced."));
    }
    if (!QFile::rename(newFile, database)) {
        QFile::remove(newFile);
        // Undoes the first rename, so the caller finds the original under its usual name.
        QFile::rename(setAside, database);
        return failed(tr("The database file cannot be replaced."));
    }
    try {
        // The upgrade and the stamp come after this because they work on the open database. Each
        // is skipped when it is not set.
        reopen();
        if (upgrade && FVorelon.UpgradeDatabase)
            FVorelon.UpgradeDatabase();
        if (upgrade && FVorelon.StampDatabaseLastRun)
            FVorelon.StampDatabaseLastRun();
        // Catches connections closed during the upgrade steps; throwing leads into the same way
        // back as any other error.
        if (!FVorelon.FDConnection1.Connected())
            throw EError(tr("The restored database cannot be opened."));
    } catch (const EError &e) {
        // Both must let go of the file before it is deleted and the original takes its name again.
        FVorelon.FDConnection1.Close();
        FVorelon.FDConnection2.Close();
        QFile::remove(database);
        QFile::rename(setAside, database);
        return failed(e.message());
    }
    // Only now is the original given up: the new file has opened and any upgrade has passed.
    QFile::remove(setAside);
    return {true, {}};
}

TDatabaseMaintenance::TResult TDatabaseMaintenance::Shrink(const FbLineHandler &onLine)
{
    if (!FVorelon.FDConnection1.Connected())
        return failed(tr("No database is open."));
    // Lets the steps below report without testing each time whether a handler was given.
    const auto log = [&onLine](const QString &line) {
        if (onLine)
            onLine(line);
    };
    const QString guid = newGuid();
    const QString backup = besideDatabase(QStringLiteral("_") + guid + QStringLiteral(".fbk"));
    const QString restored = besideDatabase(QStringLiteral("_") + guid + QStringLiteral(".fdb"));
    const QString indent = QStringLiteral("  ");

    // Closed before the backup is made, since anything written between backup and swap would be
    // lost with the old file.
    FVorelon.FDConnection1.Close();
    FVorelon.FDConnection2.Close();
    TResult result;
    const FbResult made = FbBackupDatabase(databaseFile(), backup);
    if (!made.Ok) {
        result = failed(made.Message);
    } else {
        log(QString());
        log(indent + ResString(rsBackupSuccessfullyCreated));
        log(QString());
        log(indent + ResString(rsShrinkingDatabase));
        const FbResult restore = FbRestoreDatabase(backup, restored, false);
        // No upgrade is asked for, as the content is that of the database that was already in use.
        result = restore.Ok ? swapIn(restored, guid, false) : failed(restore.Message);
        // Nothing is left here after a successful swap; after a failed restore this removes a
        // partly written file.
        QFile::remove(restored);
        log(QString());
        log(indent + ResString(rsDeletingTemporaryFiles));
    }
    // The backup was only a step on the way, so it goes in either case.
    QFile::remove(backup);
    // As in Restore, closed connections here mean the original file is back or was never moved.
    if (!FVorelon.FDConnection1.Connected()) {
        try {
            reopen();
        } catch (const EError &e) {
            result.Ok = false;
            result.Message += (result.Message.isEmpty() ? QString() : QStringLiteral("\n")) + e.message();
        }
    }
    return result;
}

TDatabaseMaintenance::TResult TDatabaseMaintenance::RunStatement(const QString &sql)
{
    TFDConnection &connection = FVorelon.FDConnection1;
    if (!connection.Connected())
        return failed(tr("No database is open."));
    try {
        connection.StartTransaction();
        // Any rows the statement yields are not passed on; the caller learns only success or the
        // error text.
        connection.ExecSQL(sql.trimmed());
        connection.Commit();
        return {true, {}};
    } catch (const EError &e) {
        // StartTransaction may itself have failed, and then there is nothing to roll back.
        if (connection.InTransaction())
            connection.Rollback();
        return failed(e.message());
    }
}
