#pragma once

#include "database/CachedDataSet.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class TDMVorelon;

// Which records a replacement looks at.
enum class TReplaceScope { MainFormRecords, AllRecords, SelectedRecords };
// Where the text must stand for a record to be fetched.
enum class TReplaceType { Contains, BeginsWith, EndsWith };

struct FindAndReplaceRequest {
    QString find;                 // both texts are used trimmed
    QString replace;
    TReplaceScope scope = TReplaceScope::MainFormRecords;
    TReplaceType type = TReplaceType::Contains;
    QStringList fields;           // columns of the replaceable-field catalogue, in list order
    QString mainFormFilter;       // the browser's WHERE over COL (" WHERE ..."), or empty
    QStringList selectedIds;      // the browser's selected record IDs
};

// The work of "Find And Replace" on the second connection: the candidate
// records come from a case-insensitive LIKE over the chosen fields; the
// replacement itself is exact and case-sensitive, row by row, so that the
// dialog can show progress and stop between rows; the changed records are
// saved together in one transaction. A changed record is marked for
// synchronisation and gets today's edit date; a changed name or series its
// capital first letter and sort name, a changed catalogue number its
// integer twin (NULL without a first run of one to nine digits).
class FindAndReplace {
public:
    explicit FindAndReplace(TDMVorelon &vorelon);

    // The candidate SELECT; empty when a field is no plain column name.
    static QString CandidateSql(const FindAndReplaceRequest &request);

    // Opens the candidates of the request; raises EError on failure.
    void OpenCandidates(const FindAndReplaceRequest &request);
    int CandidateCount() const { return tabCollectionList.RecordCount(); }
    // Replaces in candidate row `row` (0-based) and posts it when a field
    // changed; returns whether one did. Counts changed rows in FiRecEditedCount.
    bool ReplaceRow(int row);
    // Writes the changed rows in one transaction of the second connection.
    // On failure everything is rolled back, the error shown and the pending
    // changes dropped; returns whether they were saved.
    bool Save();
    // Drops the replaced rows unsaved (a run stopped before its save).
    void Discard();
    // Before the dialog goes: the second connection is reopened after a
    // replacement changed records, so that its later readers see them.
    void Close();

    CachedDataSet tabCollectionList{QStringLiteral("tabCollectionList")};
    int FiRecEditedCount = 0;
    bool FbDataSetRefresh = false;

private:
    void keepDerivedColumns(CachedDataSet &record);

    TDMVorelon &FVorelon;
    QStringList FstSelectedFields;
    QString FFind;
    QString FReplace;
};
