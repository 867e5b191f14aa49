#pragma once

#include "database/CachedDataSet.h"
#include "online/CatalogRecordRow.h"
#include "online/ColnectImportRun.h"
#include "online/ColnectTransport.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDMVorelList;
class TDMVorelon;

// Turns the items of Colnect lists into local records on the second
// connection: asks for the catalogue records ten at a time, inserts those
// the database lacks (matched by catalogue number) with their keyword links
// and pictures, queues the system-status statements, and writes everything
// in one transaction whenever more than 500 new records wait and when asked.
class ColnectItemInsertion {
public:
    ColnectItemInsertion(TDMVorelon &vorelon, TDMVorelList &lists, TColnectImportRun &run,
                         const TColnectImportChoices &choices, TColnectGet get, TColnectImportProgress progress);

    // Reads the known numbers and the system statuses, opens the new-row
    // datasets empty and empties the status script.
    void Open();
    // The item rows of one country of one list; returns also when the import
    // was abandoned (FForcedStopCommitted).
    void ImportUserItems(const QStringList &itemRows, int listIndex, int importType);
    // One transaction; a failure is rolled back and shown, and its records
    // are forgotten so that a later run adds them. False when it failed.
    bool SaveImportedRecords();
    void OpenEmptyDataSets();

    // Progress of the current list and of the whole import.
    void StartList(int total);
    void SetTotal(int total) { FTotal = total; }

    CachedDataSet tabCollectionList{QStringLiteral("tabCollectionList")};
    CachedDataSet tabKeywords{QStringLiteral("tabKeywords")};
    CachedDataSet tabImages{QStringLiteral("tabImages")};

private:
    void handleBatch(const QStringList &batch, int listIndex, int importType);
    QVariant insertRecord(const CatalogRecordRow &row, qint64 number);
    void fillRecord(const CatalogRecordRow &row);
    void queueStatuses(qint64 id, bool found, int listIndex);
    void advance();
    void readLookups();

    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    TColnectImportRun &FRun;
    const TColnectImportChoices &FChoices;
    TColnectGet FGet;
    TColnectImportProgress FProgress;
    QHash<qint64, qint64> tabUniqueNumbers; // catalogue number -> ID, the run's own rows included
    QHash<int, qint64> tabStatus;           // SYS_INDEX -> ID of the system statuses
    QHash<QString, QPair<QVariant, QString>> FCountries; // number -> (ID, NAME)
    QHash<QString, QVariant> FKeywords;                  // number -> ID
    QList<qint64> FUnsavedNumbers; // numbers added since the last save
    int FListPosition = 0;
    int FListTotal = 0;
    int FPosition = 0;
    int FTotal = 0;
};
