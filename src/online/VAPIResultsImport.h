#pragma once

#include "database/CachedDataSet.h"
#include "online/CatalogCodeMapping.h"
#include "online/VAPIImportFlags.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

class TDMVorelList;
class TDMVorelon;

// Inserts the visible rows of the search results (`results`, filtered to
// the chosen ones) as new collection records through the browser's records
// dataset, with their keyword links and additional pictures, in one
// transaction of the main connection.
class VAPIResultsImport {
public:
    VAPIResultsImport(TDMVorelon &vorelon, TDMVorelList &lists, CachedDataSet &results, CachedDataSet &records);

    struct Outcome {
        bool Committed = false;
        int Inserted = 0;
        QVariant FirstId;
        QString ErrorText; // the message to show when nothing was stored
    };
    // position: rows done so far; status: "Inserting Records..." or "Saving Records...".
    using Progress = std::function<void(int position, const QString &status)>;

    // With keepResults every imported result is marked IN_COLLECTION = 1;
    // a failed import takes the marks back and stores nothing.
    Outcome Import(const TVAPIImportFlags &flags, const TCatalogCodeMapping &mapping, bool keepResults,
                   const Progress &progress = {});

    CachedDataSet tabInsertKeywords{QStringLiteral("tabInsertKeywords")};
    CachedDataSet tabImages{QStringLiteral("tabImages")};

private:
    void prepareLinkSets();
    void insertRecord(const TVAPIImportFlags &flags, const TCatalogCodeMapping &mapping);
    void copyFields(const TVAPIImportFlags &flags);
    void insertKeywordLinks(const QVariant &recordId);
    void insertAdditionalPicture(const QVariant &recordId);
    void applyAll();
    void discardPending();

    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    CachedDataSet &FResults;
    CachedDataSet &FRecords;
    QHash<QString, QVariant> FKeywordIds; // catalogue number -> VRL_KEYWORDS.ID
};
