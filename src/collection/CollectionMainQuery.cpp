/*
 * Builds the SQL text of the browser's main query, its window and page reads and its counts;
 * nothing is executed here. The full statement joins grouped aggregates to VRL_COLLECTION, while
 * the page statements take record IDs, or a statement that selects them, and compute the sums in
 * sub-selects. The fixed parts are function-local statics, built on first use and shared by
 * reference, and the language makes that first use safe from several threads. The parts fit
 * together only through the aliases COL, STA, STA_CUSTOM, Q, P and S and through the blanks at
 * their ends, so both must be kept when a part changes.
 */
#include "collection/CollectionMainQuery.h"

#include "collection/CollectionOrderBy.h"
#include "collection/SearchCandidates.h"
#include "collection/SqlLiterals.h"
#include "database/KeptRecordSums.h"
#include "database/SingleDecimalSql.h"

#include <QStringList>

const QString &CollectionMainSelectList()
{
    // The text must start with exactly "  COL.*", because CollectionWindowStatement cuts that many
    // characters off. COALESCE keeps a NULL name or year from turning the whole of NAME_YEAR into
    // NULL: without a year the name is followed by "  ()". INDEX_AUTO_SHOW pads the ID to seven
    // digits, so 42 gives 0000042, and an eight-digit ID loses its first digit.
    static const QString text = QStringLiteral(
        "  COL.*, "
        "  COALESCE(COL.NAME, '') || '  (' || COALESCE(CAST(COL.ISSUED_YEAR AS VARCHAR(4)), '') || ')' AS NAME_YEAR, "
        "  RIGHT('0000000' || COL.ID, 7) AS INDEX_AUTO_SHOW, STA.STA_ID AS STATUS_ID, STA.STA_NAME AS STATUS_NAME, "
        "  STA_CUSTOM.COLOR_INDEX_LIST AS STATUS_CUSTOM, STA_CUSTOM.STATUS_CUSTOM_NAME, CAST(0 AS INT) AS NEW_SORT, "
        "  Q.SUM_QUANTITY_HAVE, Q.SUM_QUANTITY_WISH, Q.SUM_QUANTITY_TRADE, Q.SUM_QUANTITY_SELL, Q.SUM_VALUE_SELL, Q.SUM_VALUE_PRICE, Q.SUM_VALUE_ESTIMATE_VALUE, "
        "  Q.SUM_VALUE_CATALOG, Q.SUM_VALUE_CATALOG_2, "
        "  P.SUM_PURCHASE_SUM, S.SUM_SALE_SUM ");
    return text;
}

const QString &CollectionMainJoins()
{
    // Each joined sub-select is grouped by COL_ID and so yields at most one row per record.
    // Joining the link, quantity, purchase and sale rows directly would repeat records and
    // multiply the sums. The outer joins keep records that have no such rows, with NULL in the
    // joined columns.
    static const QString text = [] {
        QStringList holdings;
        // Only sums over the Q rows belong in this join; the purchase and sale totals have joins
        // of their own below. The columns made here must cover the Q names that
        // CollectionMainSelectList reads.
        for (const KeptRecordSums::Sum &sum : KeptRecordSums::Sums())
            if (sum.rowAlias == QLatin1String("Q"))
                holdings << QStringLiteral("SUM(%1) AS %2").arg(sum.expression, sum.column);
        // The closing arg() binds to the last literal alone, so the holdings expressions are not
        // searched for place markers. Its two values go in together, %1 for purchases and %2 for
        // sales.
        return QStringLiteral(
                   "  LEFT OUTER JOIN (SELECT LNK.COL_ID, LIST(STA.SYS_INDEX) AS STA_ID, LIST(STA.NAME) AS STA_NAME "
                   "                  FROM VRL_COL_STA_LINK LNK INNER JOIN (SELECT ID, SYS_INDEX, NAME FROM VRL_STATUS WHERE SYS = 1) STA ON (LNK.STA_ID = STA.ID) "
                   "                  GROUP BY LNK.COL_ID) AS STA ON (STA.COL_ID = COL.ID) "
                   "  LEFT OUTER JOIN (SELECT LNK.COL_ID, LIST(STA.COLOR_INDEX) AS COLOR_INDEX_LIST, LIST(STA.NAME) AS STATUS_CUSTOM_NAME "
                   "                  FROM VRL_COL_STA_LINK LNK INNER JOIN (SELECT ID, COLOR_INDEX, NAME FROM VRL_STATUS WHERE (COLOR_INDEX <> -1)) STA ON (LNK.STA_ID = STA.ID) "
                   "                  GROUP BY LNK.COL_ID) AS STA_CUSTOM ON (STA_CUSTOM.COL_ID = COL.ID) "
                   " LEFT OUTER JOIN (SELECT Q.COL_ID, ")
               + holdings.join(QStringLiteral(", "))
               + QStringLiteral(
                   "                  FROM VRL_COLLECTION_QUANTITES Q "
                   "                  GROUP BY Q.COL_ID) AS Q ON (Q.COL_ID = COL.ID) "
                   "                  LEFT OUTER JOIN (SELECT P.COL_ID, SUM(%1) AS SUM_PURCHASE_SUM "
                   "                                   FROM VRL_COLLECTION_PURCHASES P "
                   "                                   GROUP BY P.COL_ID) AS P ON (P.COL_ID = COL.ID) "
                   "                  LEFT OUTER JOIN (SELECT S.COL_ID, SUM(%2) AS SUM_SALE_SUM "
                   "                                   FROM VRL_COLLECTION_SALES S "
                   "                                   GROUP BY S.COL_ID) AS S ON (S.COL_ID = COL.ID) ")
                     .arg(TradeTotalOrZeroSql(QStringLiteral("P"), QStringLiteral("PURCHASE")),
                          TradeTotalOrZeroSql(QStringLiteral("S"), QStringLiteral("SALE")));
    }();
    return text;
}

namespace {

// Each per-record sum as a sub-select that reads only its record's rows
// through the COL_ID index, where a grouped join would group every row.
const QList<QPair<QString, QString>> &SumSubSelects()
{
    // The sub-selects are correlated on COL.ID, so a statement that uses them has to name
    // VRL_COLLECTION as COL.
    static const QList<QPair<QString, QString>> sums = [] {
        QList<QPair<QString, QString>> made;
        for (const KeptRecordSums::Sum &sum : KeptRecordSums::Sums())
            made << qMakePair(sum.column, KeptRecordSums::SubSelect(sum, QStringLiteral("COL.ID")));
        return made;
    }();
    return sums;
}

const QString &PageSelectList()
{
    static const QString selectList = [] {
        // The status lists are placeholders filled after the read: a wide
        // type would make the engine clear and copy kilobytes per row.
        QString columns = QStringLiteral(
            "SELECT   COL.*, "
            "  COALESCE(COL.NAME, '') || '  (' || COALESCE(CAST(COL.ISSUED_YEAR AS VARCHAR(4)), '') || ')' AS NAME_YEAR, "
            "  RIGHT('0000000' || COL.ID, 7) AS INDEX_AUTO_SHOW, CAST(NULL AS VARCHAR(1)) AS STATUS_ID, "
            "  CAST(NULL AS VARCHAR(1)) AS STATUS_NAME, CAST(NULL AS VARCHAR(1)) AS STATUS_CUSTOM, "
            "  CAST(NULL AS VARCHAR(1)) AS STATUS_CUSTOM_NAME, CAST(0 AS INT) AS NEW_SORT");
        // Every sum brings its own comma, so the fixed list above must end without one. The blank
        // added at the end separates the list from the FROM that callers append.
        for (const auto &[alias, sum] : SumSubSelects())
            columns += QStringLiteral(", ") + sum + QStringLiteral(" AS ") + alias;
        return columns + QLatin1Char(' ');
    }();
    return selectList;
}

}

QString CollectionPageStatement(const QList<qint64> &recordIds)
{
    // The IDs go into the text as literals, so this statement has no parameters to bind. Their
    // order in the list does not decide the order of the rows.
    QStringList ids;
    for (qint64 id : recordIds)
        ids << SqlInteger(id);
    // No page: the key is never NULL, and unlike (1 = 0), which the engine
    // tests on every record, the primary index answers at once.
    return PageSelectList() + QStringLiteral("FROM   VRL_COLLECTION COL ")
           + (ids.isEmpty() ? QStringLiteral(" WHERE COL.ID IS NULL") : QStringLiteral(" WHERE ") + SqlInList(QStringLiteral("COL.ID"), ids));
}

// The given statement becomes a derived table and must expose a column named ID. Its own COL alias
// stays inside the parentheses and does not clash with the outer one. An ORDER BY inside decides
// which records FIRST and SKIP pick, not the order in which the joined rows come out.
QString CollectionWindowPageStatement(const QString &windowIds)
{
    // A long IN list costs the engine far more to prepare than to run: the
    // window's own statement picks the records instead.
    return PageSelectList() + QStringLiteral("FROM   (") + windowIds
           + QStringLiteral(") WINDOW_IDS INNER JOIN VRL_COLLECTION COL ON (COL.ID = WINDOW_IDS.ID)");
}

const QString &CollectionMainColumnsAndJoins()
{
    // The blank that ends the joins lets a WHERE clause follow directly.
    static const QString text =
        CollectionMainSelectList() + QStringLiteral("FROM   VRL_COLLECTION COL ") + CollectionMainJoins();
    return text;
}

QString CollectionMainStatement(const PagingWindow &window, const QString &where, const QString &orderBy)
{
    // The window is half-open: from 200 to 300 gives FIRST 100 SKIP 200. Both numbers are filled
    // in before the other parts are appended, so a percent sign in a LIKE condition of the WHERE
    // clause is never taken for a place marker.
    return QStringLiteral("SELECT FIRST %1 SKIP %2").arg(window.to - window.from).arg(window.from)
           + CollectionMainColumnsAndJoins() + where + QLatin1Char(' ') + OrderByUnder(where, orderBy);
}

QString CollectionCountStatement(const QString &where, const QString &candidates)
{
    // None of the aggregate joins is present here, so the WHERE clause cannot refer to Q, P or S.
    // COL.ID is never NULL, so COUNT(COL.ID) counts every matching row.
    if (candidates.isEmpty())
        return QStringLiteral("SELECT   COUNT(COL.ID) AS REC_COUNT FROM   VRL_COLLECTION COL ") + where;
    return QStringLiteral("SELECT   COUNT(COL.ID) AS REC_COUNT") + CollectionFromClause(candidates) + where;
}

QString CollectionStatisticsCountStatement()
{
    return QStringLiteral("SELECT REC_COUNT FROM VRL_STATISTICS WHERE ID = 1");
}

namespace {

// Whether every term of the ORDER BY is a record column.
bool OrdersByRecordColumns(const QString &orderBy)
{
    // Looks at the text after the keyword, term by term: " ORDER BY COL.NAME DESC ,COL.ID" passes,
    // while "NAME_YEAR" or "Q.SUM_VALUE_SELL" fails and brings in the joins. The split takes every
    // comma as the end of a term, so a sort expression must not contain one.
    const QString terms = orderBy.trimmed().mid(QStringLiteral("ORDER BY").size());
    for (const QString &term : terms.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!term.trimmed().startsWith(QLatin1String("COL.")))
            return false;
    return true;
}

}

QString CollectionWindowStatement(const PagingWindow &window, const QString &where, const QString &orderBy,
                                  const QString &candidates)
{
    const QString head = QStringLiteral("SELECT FIRST %1 SKIP %2 COL.ID").arg(window.to - window.from).arg(window.from);
    // Without the joins only the ID is selected, and the WHERE clause has to manage with the
    // columns of the FROM clause.
    if (OrdersByRecordColumns(orderBy))
        return head + CollectionFromClause(candidates) + where + QLatin1Char(' ') + OrderByUnder(where, orderBy);
    // Sorting on a computed column needs them in the select list.
    static const QString allColumns = QStringLiteral("  COL.*");
    // Cutting "  COL.*" leaves a list that starts with its comma, so it continues "COL.ID" and ID
    // stays the first column. The list already ends in a blank, so the separator that opens the
    // FROM clause is dropped.
    return head + CollectionMainSelectList().mid(allColumns.size()) + CollectionFromClause(candidates).mid(1)
           + CollectionMainJoins() + where + QLatin1Char(' ') + OrderByUnder(where, orderBy);
}
