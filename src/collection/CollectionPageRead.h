#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/CollectionKeyset.h"
#include "collection/PageStatusLists.h"
#include "database/CachedDataSet.h"

#include <QHash>
#include <QList>
#include <QString>

class TFDConnection;

// Everything one page of the browser's main query is read from, taken on the
// GUI thread, so that the read itself can run on any connection and thread.
struct CollectionPageRequest {
    QString where;
    CollectionKeyset keyset;   // prepared for the filter and sort
    PagingWindow window;       // as the boxes hold it
    int pageSize = 0;
    bool countFirst = false;   // counted anew before the window is checked
    bool countPending = false; // the count follows later: the window is read without it
    qint64 recCount = 0;       // the known count otherwise
};

// What the read brings back to the GUI thread.
struct CollectionPageRead {
    CollectionKeyset keyset;   // with the page's edge keys remembered
    PagingWindow window;       // the window read, after the checks
    qint64 recCount = 0;       // a lower bound while the count is pending
    bool counted = false;      // recCount was counted by this read
    qint64 recCountView = 0;
    CollectionKeyset::Read windowRead;
    CollectionKeyset::Read pageRead;
    QString pageSql;           // the statement of the rows, with its values
    QVariantList pageParams;
    TFetchedRows rows;
    QHash<qint64, RecordStatusLists> statuses;
};

// The number of records the WHERE clause lets through: the statistics row
// for an empty clause, a COUNT query otherwise, among the candidates of a
// search when given (a condition on the kept search texts).
qint64 CountCollectionRecords(TFDConnection &connection, const QString &where, const QString &candidates = {});

// Reads the request's window: its IDs by key, its rows (the computed
// columns kept out of writes) and their status lists. Raises EError on a
// database error.
CollectionPageRead ReadCollectionPage(TFDConnection &connection, const CollectionPageRequest &request);
