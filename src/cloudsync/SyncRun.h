#pragma once

#include "cloudsync/CloudFileList.h"
#include "cloudsync/SyncCatalogPictures.h"
#include "cloudsync/SyncExport.h"
#include "cloudsync/SyncImport.h"
#include "cloudsync/SyncPartners.h"

#include <functional>

class CloudFileService;
class TDMVorelon;
class TMemTable;

// The pages a run passes, for the dialog to show.
enum class SyncRunPage { Downloading, Importing, Exporting, Uploading };

struct SyncRunOptions {
    bool DontExport = false;
    bool DontImport = false;
    bool ExportMainImages = false;
    bool ExportAdditionalImages = false;
};

// What one run did.
struct SyncRunResult {
    enum class Outcome { Finished, Cancelled, NotConnected, NoWorkFolder };
    Outcome Result = Outcome::Finished;
    SyncImportCounts Imported;
    int RecordsExported = 0;
    int AdditionalExported = 0; // deletions and lookup rows written
    bool MarksKept = false;     // some change is still to be sent
    bool DataChanged = false;   // the import wrote something: reload
    QStringList Problems;       // what went wrong along the way, for the result page
};

// What a run works with.
struct SyncRunContext {
    TDMVorelon &DataModule;
    TMemTable &PictureBuffer;
    CloudFileService &Cloud;
    SyncProgress &Progress;
    QString WorkFolder; // "<temp folder>/SynchoTemp/"
    SyncWriterIdentity Identity;
    std::function<QDateTime()> Clock; // the export's moment
    SyncHttpGet HttpGet;              // catalogue pictures
    std::function<void(SyncRunPage)> ShowPage = [](SyncRunPage) {};
};

// One synchronisation of the open database: repairs row identities, marks
// everything on a first export, downloads and imports the partners' change
// files not imported yet, exports and uploads the own changes, and clears
// the marks only when every file was uploaded. The work folder is removed
// afterwards. A failed identity repair raises EError before anything else.
SyncRunResult RunSynchronization(SyncRunContext &context, const CloudFileList &list,
                                 const QList<SyncPartner> &partners, const SyncRunOptions &options);

// The partners' change files to fetch, in the order they are applied (time
// stamp, then lookups, records, deletions), leaving out those already
// imported and names the run does not write.
QList<CloudFileRow> ChooseSyncFiles(const CloudFileList &list, const QList<SyncPartner> &partners,
                                    const QSet<QString> &imported);

// The own folder in the cloud: "<root>/<database GUID> <database name>".
QString OwnCloudFolder(const QString &databaseGuid, const QString &databaseFile);
