/*
 * Merges partners' change files into the local database, one file after another. ImportSyncFiles
 * loads the shared state, then opens a savepoint for each file, checks its bytes and hands its
 * lines to the importer for its kind. The outcome decides whether the file is logged and kept,
 * undone, or refused. Record files pass through importBatch twice, for known and for new records,
 * and both passes use the index, picture queues and datasets in FState. FStopped tells a stop by
 * the user from a failed apply, since both return false.
 */
#include "cloudsync/SyncImport.h"

#include "cloudsync/SyncDeletionImport.h"
#include "cloudsync/SyncFieldRules.h"
#include "cloudsync/SyncFileCheck.h"
#include "cloudsync/SyncFileCodec.h"
#include "cloudsync/SyncFileNames.h"
#include "cloudsync/SyncImportBatch.h"
#include "cloudsync/SyncLookupMerge.h"
#include "cloudsync/SyncRecordImport.h"
#include "database/DataModuleVorelon.h"
#include "framework/DateFunctions.h"
#include "framework/TarnResourceString.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Record lines a transaction of the import holds before it is committed.
constexpr int linesPerCommit = 5000;

// Pairs a table with a pointer to its dataset member, so one loop in loadState can prepare the
// datasets of whatever state object the run has just made.
struct LookupTable {
    SyncDataSet SyncImportState::*dataSet;
    const char *table;
};

const LookupTable lookupTables[] = {
    {&SyncImportState::SyncCountry, "VRL_COUNTRY"},       {&SyncImportState::SyncKeywords, "VRL_KEYWORDS"},
    {&SyncImportState::SyncConditions, "VRL_CONDITIONS"}, {&SyncImportState::SyncGumConditions, "VRL_GUM_CONDITIONS"},
    {&SyncImportState::SyncPeople, "VRL_PEOPLE"},         {&SyncImportState::SyncStatus, "VRL_STATUS"},
};

// Calls row once for each row of the result, with the query standing on it; an empty result makes
// no call and a failed statement raises EError.
void readColumn(TFDConnection &connection, const QString &sql, const std::function<void(const QSqlQuery &)> &row)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EError(SqlErrorText(query.lastError()));
    while (query.next())
        row(query);
}

void forgetAll(const QList<CachedDataSet *> &dataSets)
{
    // The cast holds only because the lists passed here come from SyncImportState, whose datasets
    // are all SyncDataSet. Another kind of CachedDataSet in such a list would make it undefined
    // behaviour.
    for (CachedDataSet *dataSet : dataSets)
        static_cast<SyncDataSet *>(dataSet)->Forget();
}

// Switches the delete triggers off for a scope and on again however it ends.
class DeleteTriggersOff {
public:
    explicit DeleteTriggersOff(TDMVorelon &dataModule) : FDataModule(dataModule) { FDataModule.MngDatabaseDeleteTriggers(false); }
    ~DeleteTriggersOff()
    {
        // An exception leaving a destructor would end the program, so it is stopped here.
        try {
            FDataModule.MngDatabaseDeleteTriggers(true);
        } catch (const std::exception &) {
            // Reported by the next change of the parameters; the import's own error goes first.
        }
    }

private:
    TDMVorelon &FDataModule;
};
}

SyncImporter::SyncImporter(TDMVorelon &dataModule, TMemTable &pictureBuffer, SyncProgress &progress,
                           SyncHttpGet httpGet)
    : FDataModule(dataModule), FPictureBuffer(pictureBuffer), FProgress(progress), FHttpGet(std::move(httpGet))
{
}

void SyncImporter::loadState()
{
    FState = std::make_unique<SyncImportState>();
    TFDConnection &connection = FDataModule.FDConnection1;
    readColumn(connection, QStringLiteral("SELECT ID, UNIQUE_GUID FROM VRL_COLLECTION"), [this](const QSqlQuery &q) {
        const QString guid = q.value(1).toString();
        // When several rows share a GUID, the first one read stays in the index; a plain insert
        // would let the last one replace it.
        if (!FState->CollectionIndex.contains(guid))
            FState->CollectionIndex.insert(guid, q.value(0).toLongLong());
    });
    readColumn(connection, QStringLiteral("SELECT RECORD_UNIQUE_GUID FROM VRL_SYNC_DELETE_LOG"),
               [this](const QSqlQuery &q) { FState->DeletedGuids.insert(q.value(0).toString()); });
    QStringList tables;
    for (const LookupTable &lookup : lookupTables) {
        const QString table = QLatin1String(lookup.table);
        tables << table;
        // The generator's name is derived from the table's: VRL_PEOPLE gives VRL_PEOPLE_ID_GEN.
        FDataModule.PrepareDataSet(FState.get()->*lookup.dataSet, table, table + QStringLiteral("_ID_GEN"),
                                   QStringLiteral("SELECT * FROM ") + table, &connection, true);
    }
    // The record tables join the lookup tables already in the list, so the column limits of both
    // are loaded once for the run. A table newly written by the import has to be added here too.
    tables << QStringLiteral("VRL_COLLECTION") << QStringLiteral("VRL_COLLECTION_QUANTITES")
           << QStringLiteral("VRL_COLLECTION_PURCHASES") << QStringLiteral("VRL_COLLECTION_SALES")
           << QStringLiteral("VRL_IMAGE") << QStringLiteral("VRL_COL_KEY_LINK") << QStringLiteral("VRL_COL_STA_LINK");
    FState->Limits.Load(connection, tables);
}

namespace {
// Empties the source after adding it, so a second call adds nothing twice. Refused is not carried
// over: refuse writes straight to the caller's counts, because a refused file has no commit to
// wait for.
void addCounts(SyncImportCounts &to, SyncImportCounts &from)
{
    to.LookupRows += from.LookupRows;
    to.Inserted += from.Inserted;
    to.Updated += from.Updated;
    to.Deletions += from.Deletions;
    to.FailedRecords += from.FailedRecords;
    to.LeftOut << from.LeftOut;
    from = SyncImportCounts();
}
}

void SyncImporter::ImportSyncFiles(const QList<SyncImportFile> &files, SyncImportCounts &counts)
{
    if (FProgress.StopRequested())
        return;
    FStopped = false;
    loadState();
    FProgress.SetMaximum(SyncProgress::FileBar, files.size());
    FProgress.SetPosition(SyncProgress::FileBar, 0);
    FProgress.ProcessEvents();
    // Partners with a file that failed to apply; their later files in this run are passed over
    // without being logged.
    QSet<QString> waitingPartners;
    // Keys from SyncExportOf of the exports whose lookup file was refused.
    QSet<QString> heldBackExports;
    SyncImportBatch batch(FDataModule.FDConnection1, linesPerCommit);
    // What the files kept since the last commit did: counted once committed.
    SyncImportCounts uncommitted;
    // The counts move only after the commit has returned; if it throws, the caller's counts stay
    // without these files.
    auto commit = [&] {
        batch.Commit();
        addCounts(counts, uncommitted);
    };
    try {
        for (qsizetype i = 0; i < files.size(); ++i) {
            const SyncImportFile &file = files.at(i);
            if (FProgress.StopRequested())
                break;
            const QString name = QFileInfo(file.Path).fileName();
            const SyncFileKind kind = SyncFileKindOf(name);
            const QString exportKey = SyncExportOf(file.PartnerGuid, name);
            // This works only if a lookup file comes before the record files of its export in the
            // list. Deletion files are not held back.
            if (kind == SyncFileKind::Record && heldBackExports.contains(exportKey)) {
                refuse(file, QStringLiteral("its lookup file did not arrive whole"), counts);
            } else if (!waitingPartners.contains(file.PartnerGuid)) {
                bool applied = true;
                QString damage;
                qsizetype lineCount = 0;
                SyncImportCounts fileCounts;
                // Notes and failed records are gathered for one file at a time, so those of a file
                // that is dropped never reach the counts.
                FState->Notes.clear();
                FState->FailedRecords = 0;
                batch.BeginFile();
                try {
                    QFile source(file.Path);
                    if (!source.open(QIODevice::ReadOnly))
                        throw ESyncReadError(source.errorString());
                    const QByteArray bytes = source.readAll();
                    // An empty text means the file is whole. Otherwise it is the reason shown to
                    // the user, and no line of the file is read.
                    damage = SyncFileDamage(bytes, file.Size, kind);
                    if (damage.isEmpty()) {
                        FState->CurrentPartner = file.PartnerGuid;
                        FState->CurrentPartnerName = file.PartnerName.isEmpty() ? file.PartnerGuid : file.PartnerName;
                        const QStringList lines = SyncFileLines(bytes);
                        lineCount = lines.size();
                        switch (kind) {
                        case SyncFileKind::Lookup:
                            applied = importLookupFile(lines, fileCounts);
                            break;
                        case SyncFileKind::Record:
                            applied = importRecordFile(lines, fileCounts);
                            break;
                        case SyncFileKind::Deletion:
                            importDeletionFile(lines, fileCounts);
                            break;
                        default:
                            break;
                        }
                    }
                } catch (const ESyncReadError &e) {
                    // Only a read error becomes a refusal. Any other exception goes to the outer
                    // catch and ends the import.
                    damage = QStringLiteral("it cannot be read (%1)").arg(e.message());
                }
                // The interrupted file's savepoint is still open here; the commit after the loop
                // undoes that file and keeps the ones before it.
                if (FStopped)
                    break;
                if (!damage.isEmpty()) {
                    batch.DropFile();
                    refuse(file, damage, counts);
                    if (kind == SyncFileKind::Lookup)
                        heldBackExports.insert(exportKey);
                } else if (applied) {
                    // Logged before KeepFile, which may commit at once: the log row must be in the
                    // same transaction as the file's rows.
                    logFile(file);
                    fileCounts.FailedRecords = FState->FailedRecords;
                    fileCounts.LeftOut = FState->Notes;
                    addCounts(uncommitted, fileCounts);
                    // True means the batch was committed, this file included, so everything
                    // gathered in uncommitted may now be counted.
                    if (batch.KeepFile(int(lineCount)))
                        addCounts(counts, uncommitted);
                } else {
                    batch.DropFile();
                    waitingPartners.insert(file.PartnerGuid);
                }
            }
            FProgress.Advance(SyncProgress::FileBar, 1);
            if (i == files.size() - 1) {
                FProgress.SetPosition(SyncProgress::LineBar, 1);
                FProgress.SetMaximum(SyncProgress::LineBar, 1);
            } else {
                FProgress.SetMaximum(SyncProgress::LineBar, 0);
                FProgress.SetPosition(SyncProgress::LineBar, 0);
            }
            FProgress.ProcessEvents();
        }
    } catch (...) {
        // The failing file needs no DropFile of its own, since the commit below first undoes a
        // file begun and not kept.
        FState.reset();
        // The files before the failing one stay applied and logged.
        commit();
        throw;
    }
    FState.reset();
    // Reached after a stop as well as at the normal end; saves the files kept since the last full
    // batch.
    commit();
}

bool SyncImporter::importLookupFile(const QStringList &lines, SyncImportCounts &counts)
{
    const QList<CachedDataSet *> lookups = FState->LookupsInApplyOrder();
    FState->RenamedKeywords.clear();
    try {
        if (!ImportLookupData(*FState, lines, FProgress, counts.LookupRows))
            return true;
    } catch (...) {
        // The lookup datasets outlive the file, so changes left pending would be written along
        // with the next one.
        for (CachedDataSet *dataSet : lookups)
            dataSet->CancelUpdates();
        forgetAll(lookups);
        throw;
    }
    const bool saved = FDataModule.ApplyUpdates(ResString(rsSynchronizationLookupSaveDataSets), lookups);
    if (!saved) {
        forgetAll(lookups);
        return false;
    }
    // Marks the links of each renamed keyword as pending, though the link rows are otherwise
    // unchanged. A failed save has already returned above, so this runs only for renames that were
    // written.
    for (const qint64 keyword : std::as_const(FState->RenamedKeywords))
        FDataModule.FDCommand1.Execute(QStringLiteral("UPDATE VRL_COL_KEY_LINK SET SYNC = 1 WHERE KEY_ID = ?"), {keyword});
    return true;
}

bool SyncImporter::importRecordFile(const QStringList &lines, SyncImportCounts &counts)
{
    SyncImportState &state = *FState;
    // A batch that was dropped leaves its picture queues filled, so they are emptied before a new
    // file.
    state.SyncImageStampNumbers.clear();
    state.SyncImageProductNumbers.clear();
    state.SyncImageRecordGuids.clear();
    QStringList updates, inserts, ids;
    // Starts at 1: the first line is not taken as a record.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = SyncTrim(lines.at(i));
        if (line.isEmpty())
            continue;
        const QStringList pieces = SplitSyncText(line, SyncValueSeparator);
        if (pieces.size() < 3)
            continue;
        const QString guid = DecodeField(pieces.at(0));
        const auto found = state.CollectionIndex.constFind(guid);
        // The index decides between update and insert. The IDs of the known records are collected
        // so that OpenCollectionDataSets can be given just those.
        if (found != state.CollectionIndex.constEnd()) {
            updates << line;
            ids << QString::number(*found);
        } else if (!state.DeletedGuids.contains(guid)) {
            // A record deleted here stays deleted.
            inserts << line;
        }
    }
    // Counts only the lines that will be merged: 100 lines with 3 records deleted here give 96, as
    // the first line is left out too.
    FProgress.SetMaximum(SyncProgress::LineBar, updates.size() + inserts.size());
    FProgress.SetPosition(SyncProgress::LineBar, 0);
    // Kept for the import: what was read of their tables' columns, and their
    // prepared statements, serve every record file.
    if (!state.Records)
        state.Records = std::make_unique<SyncImportState::RecordDataSets>();
    bool applied = true;
    try {
        OpenCollectionDataSets(state, FDataModule, ids);
        // The call stands before "&& applied" so that it always runs. Inserts are therefore tried
        // even after the updates failed to save, but the file still returns false and is undone as
        // a whole.
        if (!updates.isEmpty())
            applied = importBatch(updates, false, counts.Updated) && applied;
        if (!FStopped && !inserts.isEmpty())
            applied = importBatch(inserts, true, counts.Inserted) && applied;
    } catch (...) {
        // After an exception the record datasets are discarded, and the next record file makes new
        // ones.
        state.Records.reset();
        throw;
    }
    return applied && !FStopped;
}

bool SyncImporter::importBatch(const QStringList &lines, bool insert, int &counted)
{
    SyncImportState &state = *FState;
    // GUIDs this batch put into CollectionIndex. They must leave it again if the batch is not
    // saved, or a later file would take those records for existing ones and try to update them.
    QStringList added;
    auto dropBatch = [&] {
        for (CachedDataSet *dataSet : batchDataSets()) {
            dataSet->Cancel();
            dataSet->CancelUpdates();
        }
        forgetAll(batchDataSets());
        // Cleared only after both uses of batchDataSets above, which leaves SyncKeywords out once
        // the flag is false.
        state.KeywordsAdded = false;
        for (const QString &guid : std::as_const(added))
            state.CollectionIndex.remove(guid);
    };
    int posted = 0;
    try {
        for (const QString &line : lines) {
            if (FProgress.StopRequested()) {
                FStopped = true;
                dropBatch();
                return false;
            }
            const qsizetype pictures = state.SyncImageStampNumbers.size() + state.SyncImageProductNumbers.size();
            const qsizetype indexed = state.CollectionIndex.size();
            if (ImportCollectionLine(state, line, insert))
                ++posted;
            // A grown index is the sign that this line added its record's GUID.
            if (state.CollectionIndex.size() > indexed)
                added << DecodeField(SplitSyncText(line, SyncValueSeparator).value(0));
            const bool queued =
                state.SyncImageStampNumbers.size() + state.SyncImageProductNumbers.size() > pictures;
            // A line that queued a picture moves the bar by half a step, leaving the other half
            // for the download.
            FProgress.Advance(SyncProgress::LineBar, queued ? 0.5 : 1);
            FProgress.ProcessEvents();
        }
        DownloadCatalogImages(state, FPictureBuffer, FProgress, FHttpGet);
    } catch (...) {
        dropBatch();
        throw;
    }
    // Emptied so that the insert batch does not fetch the pictures of the update batch again.
    state.SyncImageStampNumbers.clear();
    state.SyncImageProductNumbers.clear();
    state.SyncImageRecordGuids.clear();
    // saveRecords has already made the datasets forget the batch, so only the index is left to put
    // right.
    if (!saveRecords()) {
        for (const QString &guid : std::as_const(added))
            state.CollectionIndex.remove(guid);
        return false;
    }
    counted += posted;
    return true;
}

QList<CachedDataSet *> SyncImporter::batchDataSets()
{
    QList<CachedDataSet *> dataSets = FState->Records->InApplyOrder();
    // New keywords go first, so that they are written before the links that refer to them.
    if (FState->KeywordsAdded)
        dataSets.prepend(&FState->SyncKeywords);
    return dataSets;
}

bool SyncImporter::saveRecords()
{
    // The list is taken before KeywordsAdded is cleared; built afterwards it would lack
    // SyncKeywords, and a failed save would not make that dataset forget its rows.
    const QList<CachedDataSet *> records = batchDataSets();
    const bool saved = FDataModule.ApplyUpdates(ResString(rsSynchronization), records);
    FState->KeywordsAdded = false;
    if (!saved)
        forgetAll(records);
    return saved;
}

void SyncImporter::importDeletionFile(const QStringList &lines, SyncImportCounts &counts)
{
    // Must be a named object: a temporary would switch the triggers on again before the deletions
    // ran.
    DeleteTriggersOff triggersOff(FDataModule);
    counts.Deletions += ImportDeletions(FDataModule.FDCommand1, lines, FProgress);
}

void SyncImporter::refuse(const SyncImportFile &file, const QString &reason, SyncImportCounts &counts)
{
    counts.Refused << QStringLiteral("%1 of %2 was not imported: %3. It is fetched again at the next synchronization.")
                          .arg(QFileInfo(file.Path).fileName(), file.PartnerName, reason);
}

void SyncImporter::logFile(const SyncImportFile &file)
{
    // SYNC_DATE, by which GetLastSyncImportDate finds the newest row, is not given here and is
    // left to the database.
    FDataModule.FDCommand1.Execute(
        QStringLiteral("INSERT INTO VRL_SYNC_DB_LOG (DATABASE_UNIQUE_GUID, FILE_NAME) VALUES (?, ?)"),
        {file.PartnerGuid.trimmed(), QFileInfo(file.Path).fileName().trimmed()});
}

QDateTime GetLastSyncImportDate(TFDConnection &connection, const QString &partnerGuid)
{
    const QVariant newest = connection.ExecSQLScalar(
        QStringLiteral("SELECT FIRST 1 SYNC_DATE FROM VRL_SYNC_DB_LOG WHERE DATABASE_UNIQUE_GUID = ? "
                       "ORDER BY SYNC_DATE DESC"),
        {partnerGuid});
    return newest.isNull() ? ZeroDateTime() : newest.toDateTime();
}
