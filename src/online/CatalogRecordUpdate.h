#pragma once

#include "database/CachedDataSet.h"
#include "online/CatalogCodeMapping.h"
#include "online/CatalogRecordRow.h"
#include "online/UpdateFieldFlags.h"
#include "online/UpdateRun.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDMVorelList;
class TDMVorelon;

// The choices of the wizard's first page that the update reads.
struct TUpdateOptions {
    bool AllFields = true;  // "All Fields": every group, whatever the flags say
    bool OnlyEmpty = false; // "Edit only empty fields - don't change existing values"
    TUpdateFieldFlags Flags;
    TCatalogCodeMapping Mapping;
    int Days = 30;     // the period the update-log call reports
    QString LogHeader; // the five header lines and the empty line, CR LF ended
};

// Fetches the catalogue records of the found numbers ten at a time and
// writes them field group by field group into the local records with the
// same catalogue number, with a log row per phase; every batch with changes
// is saved in one transaction of the second connection. A batch that cannot
// be saved is rolled back and shown, its records are not counted, and the
// phase goes on with the next batch.
class CatalogRecordUpdate {
public:
    CatalogRecordUpdate(TDMVorelon &vorelon, TDMVorelList &lists, TUpdateRun &run, TUpdateOptions options,
                        TUpdateHttpGet get);

    void UpdateStampRecords(const QStringList &numbers, const TUpdateProgress &progress = {});
    void UpdateProductRecords(const QStringList &numbers, const TUpdateProgress &progress = {});

    // Opens the batch's records, their catalogue keyword links and their
    // additional pictures; numbers that are no whole numbers match nothing.
    void LoadLocalRecordsForBatch(const QStringList &numbers);
    // Writes the four queries in one transaction; false when it failed.
    bool SaveUpdatedRecords();

    // The log text of the phase that ran last.
    const QString &LogText() const { return FLogText; }
    const QString &FsUpdateLogID() const { return FLogId; }

    CachedDataSet tabCollectionList{QStringLiteral("tabCollectionList")};
    CachedDataSet tabKeywordStampLink{QStringLiteral("tabKeywordStampLink")};
    CachedDataSet tabImages{QStringLiteral("tabImages")};
    CachedDataSet tabUpdateLog{QStringLiteral("tabUpdateLog")};

private:
    void updatePhase(int importType, const QStringList &numbers, const TUpdateProgress &progress);
    bool updateRecord(const CatalogRecordRow &row, QString &lines);
    void writeLogRow();
    void readLookups();

    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    TUpdateRun &FRun;
    TUpdateOptions FOptions;
    TUpdateHttpGet FGet;
    QString FLogText;
    QString FLogId;
    QHash<QString, QPair<QVariant, QString>> FCountries; // UNIQUE_NUMBER -> (ID, NAME)
    QHash<QString, QPair<QVariant, QString>> FKeywords;
};
