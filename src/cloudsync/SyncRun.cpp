/*
 * Carries out one synchronisation: it repairs row identities, fetches and imports the partners'
 * change files, then exports and uploads the own changes. A Run object lives for a single call and
 * gathers problems, counts and the outcome in FResult, while stop requests and a refused token are
 * checked between steps. Import comes before export, and the marks on changed rows are cleared
 * only after a complete upload, so an interrupted run can be repeated. ChooseSyncFiles decides
 * which cloud files are fetched and in which order they are applied.
 */
#include "cloudsync/SyncRun.h"

#include "cloudsync/CloudFiles.h"
#include "cloudsync/SyncFileNames.h"
#include "cloudsync/SyncGuidRepair.h"
#include "cloudsync/SyncPending.h"
#include "database/DataModuleVorelon.h"
#include "framework/FileFunctions.h"
#include "framework/TarnTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace {

bool isChangeFileName(const QString &name)
{
    // Takes 14 digits, a space, at least one character and an ending from 0 to 2: "00000000000001
    // a.vr_sync_1" passes, "1 a.vr_sync_1" and "00000000000001 a.vr_sync_3" do not.
    static const QRegularExpression pattern(QStringLiteral("^\\d{14} .+\\.vr_sync_[012]$"));
    return pattern.match(name).hasMatch();
}

// A cloud name allows 255 UTF-16 units and characters a local name cannot hold.
bool isLocalFileName(const QString &name)
{
    // The limit counts UTF-8 bytes, not characters: 128 two-byte letters make 256 bytes and are
    // refused, though the cloud would accept them.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.toUtf8().size() > 255)
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// The GUID becomes a folder name in localPath(), so slashes and dots must not get in. Only the
// length and the characters are checked, not where the hyphens stand.
bool isGuidText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z-]{36}$"));
    return pattern.match(text).hasMatch();
}

// Holds references to the context and the cloud list, so both must outlive it. It is made for one
// execute() call: FResult and the flags are not reset.
class Run {
public:
    Run(SyncRunContext &context, const CloudFileList &list, const SyncRunOptions &options)
        : C(context)
        , FList(list)
        , FOptions(options)
        , FConnection(context.DataModule.FDConnection1)
        , FGuid(context.DataModule.FDatabaseID)
    {
    }

    SyncRunResult execute(const QList<SyncPartner> &partners)
    {
        // Judged by the cloud, not by the database: when the list has no file of this GUID,
        // everything has to be sent, even if it was sent before.
        FFirstExport = !FList.hasFilesOf(FGuid);
        RepairUniqueGuids(FConnection, FFirstExport);
        if (!QDir().mkpath(C.WorkFolder)) {
            FResult.Result = SyncRunResult::Outcome::NoWorkFolder;
            return FResult;
        }
        // On a first export all rows are marked as unsent. The marks must be set before
        // exportAndUpload() counts what is pending.
        if (FFirstExport) {
            SetSyncFlags(C.DataModule.FDCommand1, false);
            ClearSyncDeleteLog(C.DataModule.FDCommand1);
        }
        if (!FOptions.DontImport && !partners.isEmpty())
            importFrom(partners);
        // Problems with single files or an import error do not prevent the export; a refused token
        // or a stop request does.
        if (!FNotConnected && !stopped() && !FOptions.DontExport)
            exportAndUpload();
        DeletePathSilently(QDir::cleanPath(C.WorkFolder));
        // A lost connection takes precedence over a stop request. Finished does not mean that each
        // file went through: failed transfers are listed in Problems.
        FResult.Result = FNotConnected ? SyncRunResult::Outcome::NotConnected
                         : stopped()   ? SyncRunResult::Outcome::Cancelled
                                       : SyncRunResult::Outcome::Finished;
        return FResult;
    }

private:
    bool stopped() const { return C.Progress.StopRequested(); }

    QString partnerName(const CloudFileRow &file) const
    {
        // A partner without a database row or with an empty name is shown by its GUID, so messages
        // still tell whose file it was.
        const CloudDatabaseRow *database = FList.database(file.DatabaseGUID);
        return database && !database->DatabaseName.isEmpty() ? database->DatabaseName : file.DatabaseGUID;
    }

    // Where a partner's file is put: inside the work folder, or empty when
    // its name cannot be a local file name.
    QString localPath(const CloudFileRow &file) const
    {
        if (!isLocalFileName(file.FileName))
            return {};
        // One folder per database keeps files of the same name from two partners apart. WorkFolder
        // must end with a slash, as the GUID is appended directly.
        const QString folder = C.WorkFolder + file.DatabaseGUID + QLatin1Char('/');
        const QString local = QDir::cleanPath(folder + file.FileName);
        // cleanPath() drops the closing slash, so it is added again for the comparison; without
        // it, a work folder "/t/a" would also match "/t/ab/x". The folder is created only once
        // this test has passed.
        if (!local.startsWith(QDir::cleanPath(C.WorkFolder) + QLatin1Char('/')) || !QDir().mkpath(folder))
            return {};
        return local;
    }

    // Downloads all chosen files first and imports them in one go afterwards. A stop or a refused
    // token during the downloads therefore leaves the database without any of them.
    void importFrom(const QList<SyncPartner> &partners)
    {
        const QList<CloudFileRow> chosen = ChooseSyncFiles(FList, partners, ImportedSyncFileKeys(FConnection));
        if (chosen.isEmpty() || stopped())
            return;
        C.ShowPage(SyncRunPage::Downloading);
        C.Progress.SetMaximum(SyncProgress::FileBar, chosen.size());
        C.Progress.SetPosition(SyncProgress::FileBar, 0);
        QList<SyncImportFile> downloaded;
        QSet<QString> missingLookups;
        for (const CloudFileRow &file : chosen) {
            if (stopped())
                return;
            const QString partner = partnerName(file);
            const QString local = localPath(file);
            if (local.isEmpty()) {
                FResult.Problems << QStringLiteral("%1 of %2 was skipped: its name cannot be a local file name.")
                                        .arg(file.FileName, partner);
            } else {
                // Starting from CloudError sends a download that raised an exception into the
                // failure branch below, as if the service had reported the error.
                QString word = CloudError;
                try {
                    word = C.Cloud.CloudDownloadFile(file.FilePath + QLatin1Char('/') + file.FileName, local);
                } catch (const EError &error) {
                    FResult.Problems << error.message();
                }
                if (word == CloudOk)
                    downloaded.append({local, file.DatabaseGUID, partner, file.Size});
                else if (word == CloudInvalidToken) {
                    // Ends the whole run: execute() sees the flag and skips the export, so
                    // MarksKept tells that own changes may still be waiting.
                    FNotConnected = true;
                    FResult.MarksKept = true;
                    return;
                } else {
                    FResult.Problems << QStringLiteral("Cannot download %1").arg(file.FileName);
                    // The key names the export a lookup file belongs to, not the file itself, so
                    // the record files of the same export can be matched with it below.
                    if (file.FileExt == SyncLookupExtension)
                        missingLookups.insert(SyncExportOf(file.DatabaseGUID, file.FileName));
                }
            }
            C.Progress.Advance(SyncProgress::FileBar, 1);
            C.Progress.ProcessEvents();
        }
        // Links to rows of a lookup file that did not come would be dropped
        // for good: its export's record files wait for the next run.
        downloaded.removeIf([&](const SyncImportFile &file) {
            // Only record files are held back; lookup and deletion files of the same export stay
            // in the list. Files removed here are not passed to the importer.
            return SyncFileKindOf(QFileInfo(file.Path).fileName()) == SyncFileKind::Record
                   && missingLookups.contains(SyncExportOf(file.PartnerGuid, QFileInfo(file.Path).fileName()));
        });
        if (downloaded.isEmpty() || stopped())
            return;
        C.ShowPage(SyncRunPage::Importing);
        SyncImporter importer(C.DataModule, C.PictureBuffer, C.Progress, C.HttpGet);
        try {
            // The counts are filled in place, so whatever was counted before an EError still
            // reaches the result and DataChanged.
            importer.ImportSyncFiles(downloaded, FResult.Imported);
        } catch (const EError &error) {
            FResult.Problems << error.message();
        }
        FResult.Problems << FResult.Imported.Refused << FResult.Imported.LeftOut;
        const SyncImportCounts &counts = FResult.Imported;
        FResult.DataChanged = counts.Inserted > 0 || counts.Updated > 0 || counts.Deletions > 0 || counts.LookupRows > 0;
    }

    // Counts the pending changes after the import, writes them to files and uploads these. When
    // nothing is pending it returns without touching the marks.
    void exportAndUpload()
    {
        const bool lookups = HasPendingLookupChanges(FConnection);
        const int records = CountPendingCollectionRecords(FConnection, FOptions.ExportAdditionalImages);
        // On a first export no partner has rows from here that would need deleting, so deletions
        // count as 0 and the log is emptied instead.
        const int deletions = FFirstExport ? 0 : CountPendingDeletions(FConnection);
        if (FFirstExport)
            ClearSyncDeleteLog(C.DataModule.FDCommand1);
        if (records == 0 && !lookups && deletions == 0)
            return;
        // Set in advance, so that each early return below, after an export error, a stop or a
        // failed upload, reports unsent changes. Only the end of the method takes it back.
        FResult.MarksKept = true;
        C.ShowPage(SyncRunPage::Exporting);
        SyncExportRequest request;
        request.Lookups = lookups;
        request.Records = records > 0;
        request.MainImages = FOptions.ExportMainImages;
        request.AdditionalImages = FOptions.ExportAdditionalImages;
        request.Deletions = deletions > 0;
        request.RecordCount = records;
        request.WorkFolder = C.WorkFolder;
        request.DatabaseFile = C.DataModule.FDatabasePath + C.DataModule.FDatabaseName;
        SyncExporter exporter(FConnection, C.Identity, C.Progress, C.Clock);
        int lookupRows = 0;
        QStringList files;
        try {
            files = exporter.ExportSyncFiles(request, lookupRows);
        } catch (const EError &error) {
            FResult.Problems << error.message();
            return;
        }
        if (stopped())
            return;
        if (!upload(files, request.DatabaseFile))
            return;
        // Must not move above the upload: once the rows are flagged as sent, a file that failed to
        // arrive would not be written again by the next run.
        SetSyncFlags(C.DataModule.FDCommand1, true);
        if (!FFirstExport)
            ClearSyncDeleteLog(C.DataModule.FDCommand1);
        FResult.MarksKept = false;
        FResult.RecordsExported = records;
        FResult.AdditionalExported = deletions + lookupRows;
    }

    // True when every file is in the cloud.
    bool upload(const QStringList &files, const QString &databaseFile)
    {
        C.ShowPage(SyncRunPage::Uploading);
        // With fewer than two files the bar's maximum is 0; with two it is 2, one step for each
        // file.
        C.Progress.SetMaximum(SyncProgress::FileBar, files.size() < 2 ? 0 : files.size());
        C.Progress.SetPosition(SyncProgress::FileBar, 0);
        const QString target = OwnCloudFolder(FGuid, databaseFile);
        bool allSent = true;
        for (const QString &local : files) {
            if (stopped())
                return false;
            const QString name = QFileInfo(local).fileName();
            QString word = CloudOk;
            bool send = true;
            // The source file is kept once per database: a cloud copy with the same name makes a
            // new upload needless, and those with another name are deleted. The rows' own FilePath
            // is used, as it may differ from the target folder.
            if (name.endsWith(SyncSourceExtension)) {
                for (const CloudFileRow &row : FList.Files) {
                    if (row.DatabaseGUID != FGuid || row.FileExt != SyncSourceExtension)
                        continue;
                    if (row.FileName.trimmed() == name)
                        send = false;
                    else
                        word = C.Cloud.CloudDeleteFile(row.FilePath + QLatin1Char('/') + row.FileName);
                }
            }
            // A source file that is already there keeps the word CloudOk, so it counts as sent.
            if (word != CloudInvalidToken && send)
                word = C.Cloud.CloudUploadFile(local, target + QLatin1Char('/') + name);
            if (word == CloudInvalidToken) {
                FNotConnected = true;
                return false;
            }
            // The remaining files are still tried, but one failure makes the result false, and the
            // caller then keeps all marks.
            if (word != CloudOk) {
                allSent = false;
                FResult.Problems << QStringLiteral("Cannot upload %1").arg(name);
            }
            C.Progress.Advance(SyncProgress::FileBar, 1);
            C.Progress.ProcessEvents();
        }
        return allSent;
    }

    SyncRunContext &C;
    const CloudFileList &FList;
    SyncRunOptions FOptions;
    TFDConnection &FConnection;
    QString FGuid;
    bool FFirstExport = false;
    bool FNotConnected = false;
    SyncRunResult FResult;
};

}

// Keeps the files of the given partners that are named like change files and have not been
// imported. The keys in imported must have the form "GUID|file name", with the name just as the
// cloud lists it.
QList<CloudFileRow> ChooseSyncFiles(const CloudFileList &list, const QList<SyncPartner> &partners,
                                    const QSet<QString> &imported)
{
    QSet<QString> partnerGuids;
    for (const SyncPartner &partner : partners)
        partnerGuids.insert(partner.Guid);
    QList<CloudFileRow> chosen;
    for (const CloudFileRow &file : list.Files)
        if (partnerGuids.contains(file.DatabaseGUID) && isGuidText(file.DatabaseGUID) && !file.SynchroDateTemp.isEmpty()
            && isChangeFileName(file.FileName) && !imported.contains(file.DatabaseGUID + QLatin1Char('|') + file.FileName))
            chosen.append(file);
    // Within one export, "_10" follows "_9": the shorter name comes first.
    std::stable_sort(chosen.begin(), chosen.end(), [](const CloudFileRow &a, const CloudFileRow &b) {
        // The extension is compared before the database, so with equal time stamps the lookup
        // files of all partners come ahead of the record files. By text alone "x_10" would precede
        // "x_9"; by length, 4 against 3, it follows.
        return std::make_tuple(a.SynchroDate, a.FileExt, a.DatabaseGUID, a.FileName.size(), a.FileName)
               < std::make_tuple(b.SynchroDate, b.FileExt, b.DatabaseGUID, b.FileName.size(), b.FileName);
    });
    return chosen;
}

QString OwnCloudFolder(const QString &databaseGuid, const QString &databaseFile)
{
    // The database name is part of the folder, so a renamed database uploads to another folder,
    // while its older files are still found by GUID.
    return CloudSyncRoot + QLatin1Char('/') + databaseGuid + QLatin1Char(' ') + SyncDatabaseName(databaseFile);
}

SyncRunResult RunSynchronization(SyncRunContext &context, const CloudFileList &list,
                                 const QList<SyncPartner> &partners, const SyncRunOptions &options)
{
    return Run(context, list, options).execute(partners);
}
