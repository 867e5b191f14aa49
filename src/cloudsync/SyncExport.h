#pragma once

#include "cloudsync/SyncProgress.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TFDConnection;

// What one export writes and where.
struct SyncExportRequest {
    bool Lookups = false;          // write the lookup file
    bool Records = false;          // write record files
    bool MainImages = false;       // "Export main images"
    bool AdditionalImages = false; // "Export additional images"
    bool Deletions = false;        // write the deletion file
    int RecordCount = 0;           // pending records with the same picture choice
    QString WorkFolder;            // ends with "/"
    QString DatabaseFile;          // the open database file, for the file names
};

// The identity the files carry: header line values and the source text.
struct SyncWriterIdentity {
    int ApplicationId = 1;
    int AppVersion = 0;
    QString ApplicationTitle;
    QString SourceText;
    QChar DecimalSeparator = QLatin1Char('.');
};

// Writes the changes of the open database into change files.
class SyncExporter {
public:
    // clock: the export's one moment (the internet time, else the local clock).
    SyncExporter(TFDConnection &connection, SyncWriterIdentity identity, SyncProgress &progress,
                 std::function<QDateTime()> clock);

    // The full paths of the files written (source, lookup, records by number,
    // deletion); empty when the stop flag was set before. A stop ends it after
    // the last whole line, with the files so far. A file that cannot be
    // created or written raises EError: nothing may be uploaded then.
    QStringList ExportSyncFiles(const SyncExportRequest &request, int &lookupRowsWritten);

private:
    // Each adds the files it wrote; false after a stop.
    bool exportLookups(QStringList &files, int &lookupRowsWritten);
    bool exportRecords(QStringList &files);
    bool exportDeletions(QStringList &files);
    QString begin(class SyncFileWriter &writer, QStringList &files);

    TFDConnection &FConnection;
    SyncWriterIdentity FIdentity;
    SyncProgress &FProgress;
    std::function<QDateTime()> FClock;
    SyncExportRequest FRequest;
    QString FHeader;
    QString FStamp;
    QString FDatabaseName;
};
