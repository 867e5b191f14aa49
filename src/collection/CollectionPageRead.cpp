#include "collection/CollectionPageRead.h"

#include "collection/CollectionColumns.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionPaging.h"
#include "collection/SearchCandidates.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

QList<qint64> readWindowIds(TFDConnection &connection, CollectionPageRead &read, const PagingWindow &window,
                            qint64 recCount)
{
    read.windowRead = read.keyset.Plan(window, recCount);
    const CollectionKeyset::Read &plan = read.windowRead;
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, plan.sql, plan.params) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    QList<qint64> ids;
    QVariantList firstKey, lastKey;
    const int columns = query.record().count();
    while (query.next()) {
        ids << query.value(0).toLongLong();
        if (!read.keyset.ByKey())
            continue;
        lastKey.clear();
        for (int i = 1; i < columns; ++i)
            lastKey << query.value(i);
        if (ids.size() == 1)
            firstKey = lastKey;
    }
    if (query.lastError().isValid())
        throw EError(SqlErrorText(query.lastError()));
    if (plan.reversed) {
        std::reverse(ids.begin(), ids.end());
        std::swap(firstKey, lastKey);
    }
    read.pageRead = {};
    if (!ids.isEmpty() && read.keyset.ByKey()) {
        read.keyset.Remember(window.from, firstKey, window.from + ids.size() - 1, lastKey);
        // Picked again from the first row's key, the page skips nothing. The
        // first page needs no key: a descending sort's bound on it would have
        // the engine mark every record before reading the first thousand.
        const bool fromStart = window.from == 0 && !plan.reversed && plan.params.isEmpty();
        read.pageRead = fromStart ? read.keyset.FromStart(ids.size()) : read.keyset.From(firstKey, ids.size());
    }
    return ids;
}

}

qint64 CountCollectionRecords(TFDConnection &connection, const QString &where, const QString &candidates)
{
    // An unfiltered collection is never scanned for its size: triggers keep
    // the statistics row equal to the number of records.
    const QString sql = where.trimmed().isEmpty() ? CollectionStatisticsCountStatement()
                                                  : CollectionCountStatement(where, candidates);
    return connection.ExecSQLScalar(sql).toLongLong();
}

CollectionPageRead ReadCollectionPage(TFDConnection &connection, const CollectionPageRequest &request)
{
    CollectionPageRead read;
    read.keyset = request.keyset;
    if (!read.keyset.CandidateCondition().isEmpty())
        read.keyset.UseCandidates(ResolveSearchCandidates(connection, read.keyset.CandidateCondition()));
    // Listed candidates are counted at once: their records are read by key.
    read.counted = request.countFirst || (request.countPending && read.keyset.Candidates().few);
    read.recCount = read.counted
                        ? CountCollectionRecords(connection, request.where, read.keyset.Candidates().condition)
                        : request.recCount;
    QList<qint64> ids;
    if (request.countPending && !read.counted) {
        // Without the count, an empty window past the end means the first page.
        read.window = CheckedPagingWindow(request.window, request.window.to, request.pageSize);
        ids = readWindowIds(connection, read, read.window, -1);
        if (ids.isEmpty() && read.window.from > 0) {
            read.window = PagingWindow{0, std::max(request.pageSize, 1)};
            ids = readWindowIds(connection, read, read.window, -1);
        }
        read.recCountView = ids.size();
        // Until the count comes: what is known, and one more after a full page
        // so that "Next" can move on.
        const bool fullPage = ids.size() == read.window.to - read.window.from;
        read.recCount = read.window.from + ids.size() + (fullPage ? 1 : 0);
    } else {
        read.window = CheckedPagingWindow(request.window, read.recCount, request.pageSize);
        read.recCountView = RecordCountInWindow(read.window, read.recCount);
        ids = readWindowIds(connection, read, read.window, read.recCount);
    }

    CachedDataSet page(QStringLiteral("tabCollectionList"));
    page.SetConnection(&connection);
    page.SetUpdateTable(QStringLiteral("VRL_COLLECTION"));
    page.SetKeyField(QStringLiteral("ID"));
    page.SetReadOnlyFields(CollectionComputedColumns());
    if (read.pageRead.idsSql.isEmpty()) {
        read.pageSql = CollectionPageStatement(ids);
    } else {
        read.pageSql = CollectionWindowPageStatement(read.pageRead.idsSql);
        read.pageParams = read.pageRead.params;
    }
    page.SetSQL(read.pageSql);
    page.SetParams(read.pageParams);
    page.Open();
    read.rows = page.FetchedRows();
    read.statuses = read.pageRead.idsSql.isEmpty()
                        ? LoadPageStatusLists(connection, ids)
                        : LoadWindowStatusLists(connection, read.pageRead.idsSql, read.pageRead.params);
    return read;
}
