#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/CollectionKeyset.h"
#include "database/CachedDataSet.h"

#include <QString>
#include <QStringList>

class AsyncRecordCount;
class CollectionPageReader;
struct CollectionPageRead;
class ParameterLookup;
class TFDConnection;

// The browser's main query: one window of the matching records, sorted by
// the database, with the count of all matching records beside it. Page moves
// read by key (CollectionKeyset). With a counter, a search in the search box
// shows its page first and the counter delivers the count (TakeCount). With a
// reader, the count and the page are read on a connection of its own while
// the window keeps painting; a build started meanwhile supersedes the one
// waiting. Inside a transaction of the connection, whose changes no other
// connection sees yet, the page is read on the connection itself.
class CollectionMainDataSet {
public:
    explicit CollectionMainDataSet(TFDConnection &connection, AsyncRecordCount *counter = nullptr,
                                   CollectionPageReader *reader = nullptr);

    CachedDataSet &tabCollectionList() { return FDataSet; }

    // Builds and opens the main query for the filter state. With
    // recCountRefresh the matching records are counted anew (from the
    // statistics row when nothing restricts them); otherwise recCount is
    // taken when it is not -1, else the old count stays. The window in
    // state.panel is checked and written back. Nothing happens while the
    // connection is closed, nor when a newer build superseded this one; a
    // database error propagates after the clean-up.
    void SetDataSetMain(CollectionFilterState &state, const ParameterLookup &lookup, int pageSize,
                        bool recCountRefresh, qint64 recCount);

    // The count the counter delivered for the current filter.
    void TakeCount(qint64 count);

    qint64 FRecCount = 0;
    bool FRecCountPending = false;   // FRecCount is a lower bound until the counter answers
    qint64 FRecCountView = 0;
    QStringList FSortFields{QStringLiteral("NAME")};
    QStringList FSortAscFields{QStringLiteral("NAME")};
    QStringList FSortDescFields;
    bool FInProgress = false;
    bool FMainFilterActive = false;
    QString FDatabaseName;      // file name of the database last opened on
    QString FWhere;             // the clauses of the last build, for exports and reports
    QString FCandidates;        // the kept texts its search narrows the reads to (SearchCandidateCondition)
    bool FNarrowSearch = true;  // off: a search reads every record (the benches' comparison)
    QString FOrderBy;
    CollectionKeyset::Read FWindowRead;   // how the last window's IDs were read
    CollectionKeyset::Read FPageRead;     // how its rows were picked again; empty: by their IDs

    // How the last build reads its filter's pages (its keys and search candidates).
    const CollectionKeyset &Keyset() const { return FKeyset; }

private:
    void SetSortIndex();
    void FillStatusLists(const CollectionPageRead &read);

    TFDConnection &FConnection;
    AsyncRecordCount *FCounter;
    CollectionPageReader *FReader;
    CachedDataSet FDataSet;
    CollectionKeyset FKeyset;
};
