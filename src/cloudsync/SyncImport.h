#pragma once

#include "cloudsync/SyncCatalogPictures.h"
#include "cloudsync/SyncImportState.h"
#include "cloudsync/SyncProgress.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

class TDMVorelon;
class TFDConnection;
class TMemTable;
class CachedDataSet;

// One downloaded change file and the partner whose cloud folder it came from.
struct SyncImportFile {
    QString Path;
    QString PartnerGuid;
    QString PartnerName = {};
    qint64 Size = -1; // as the folder listing gave it; -1 without
};

// What an import did, for the run to show.
struct SyncImportCounts {
    int LookupRows = 0;
    int Inserted = 0;
    int Updated = 0;
    int Deletions = 0;
    int FailedRecords = 0; // record rows whose copy failed and was dropped
    QStringList Refused;   // files not imported, each with its partner and why
    QStringList LeftOut;   // rows left out or cut because a column could not hold a value
};

// Applies partners' change files to the open database, merging by
// UNIQUE_GUID; SYNC is never written, so nothing imported goes out again.
class SyncImporter {
public:
    SyncImporter(TDMVorelon &dataModule, TMemTable &pictureBuffer, SyncProgress &progress, SyncHttpGet httpGet);

    // Applies the files in order (the run sorts them by time stamp and
    // kind). Each applied file gets a row in VRL_SYNC_DB_LOG naming its
    // partner, written in the transaction of its rows, which several files
    // share. A file whose apply fails is shown and not logged, and that
    // partner's later files wait for the next run. A stop ends the import
    // with nothing of the interrupted batch applied. A file that is not
    // whole or cannot be read is refused: named in the counts, not logged
    // (the next run fetches it again), and the import goes on with the
    // next file; a refused lookup file holds back the record files of the
    // same export, whose links would lose their rows. A row whose value its
    // column cannot hold is left out (a text too long is cut), named in the
    // counts, and the rest of its file applied. The counts are those of
    // what was committed; deletions count the rows deleted.
    void ImportSyncFiles(const QList<SyncImportFile> &files, SyncImportCounts &counts);

private:
    // Each returns false when the file's apply failed or a stop ended it.
    bool importLookupFile(const QStringList &lines, SyncImportCounts &counts);
    bool importRecordFile(const QStringList &lines, SyncImportCounts &counts);
    bool importBatch(const QStringList &lines, bool insert, int &counted);
    bool saveRecords();
    // The datasets a record batch writes, in their order.
    QList<CachedDataSet *> batchDataSets();
    void importDeletionFile(const QStringList &lines, SyncImportCounts &counts);
    void logFile(const SyncImportFile &file);
    void refuse(const SyncImportFile &file, const QString &reason, SyncImportCounts &counts);
    void loadState();

    TDMVorelon &FDataModule;
    TMemTable &FPictureBuffer;
    SyncProgress &FProgress;
    SyncHttpGet FHttpGet;
    std::unique_ptr<SyncImportState> FState;
    bool FStopped = false;
};

// The newest time a file of the partner was imported; ZeroDateTime() when none.
QDateTime GetLastSyncImportDate(TFDConnection &connection, const QString &partnerGuid);
