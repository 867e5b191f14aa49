/*
 * Composes the SQL text for a report's data sets and runs none of it. ReportMainStatement selects
 * the records, and ReportDetailStatement picks the statement for a detail set by its alias. Both
 * take the filter as a complete WHERE clause written against the alias COL, so passing the same
 * one keeps the details to the records of the main set. Detail rows come ordered by COL_ID first,
 * which keeps the rows of one record together.
 */
#include "exchange/ReportDataSetStatements.h"

#include "collection/CollectionMainQuery.h"
#include "collection/CollectionOrderBy.h"
#include "database/SingleDecimalSql.h"
#include "framework/SqlQuote.h"

// The spelling, "Qunatities" included, must stay the same as in the comparisons of
// ReportDetailStatement; an alias changed in one place only would get an empty statement.
const QStringList &ReportDataSetAliases()
{
    static const QStringList aliases = {
        QStringLiteral("frDBDataset"),           QStringLiteral("frDBDatasetQunatities"),
        QStringLiteral("frDBDatasetQunatitiesAll"), QStringLiteral("frDBDatasetQunatitiesSell"),
        QStringLiteral("frDBDatasetQunatitiesPersonal"), QStringLiteral("frDBDatasetQunatitiesAlbum"),
        QStringLiteral("frDBDatasetPurchases"),  QStringLiteral("frDBDatasetSales"),
        QStringLiteral("frDBDatasetSum"),        QStringLiteral("frDBCustomFieldsNames")};
    return aliases;
}

// Needs at least one record column, as the list is followed by a comma. The display format travels
// as a constant column whose width is its own length, but at least 1: five characters give
// VARCHAR(5), an empty format VARCHAR(1). INDEX_AUTO_SHOW pads the ID to seven digits, so 42 reads
// 0000042. Keywords are gathered to one row per record before they are joined; joined singly, a
// record with three keywords would appear three times. The outer join keeps records that have
// none.
QString ReportMainStatement(const QStringList &recordColumns, const QString &displayFormat, const QString &where,
                            const QString &orderBy)
{
    QStringList columns;
    for (const QString &column : recordColumns)
        columns << QStringLiteral("COL.") + column;
    // The browser's status columns ride along so that each of its sort keys
    // names a column here too.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(", ")
           + QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(SqlQuoted(displayFormat)).arg(qMax(1, int(displayFormat.size())))
           + QStringLiteral(
               " AS DISPLAY_FORMAT_SHOW, "
               "  COALESCE(COL.NAME, '') || '  (' || COALESCE(CAST(COL.ISSUED_YEAR AS VARCHAR(4)), '') || ')' AS NAME_YEAR, "
               "  RIGHT('0000000' || COL.ID, 7) AS INDEX_AUTO_SHOW, STA.STA_ID AS STATUS_ID, STA.STA_NAME AS STATUS, "
               "  KEW.KEYWORDS, "
               "  Q.SUM_QUANTITY_HAVE, Q.SUM_QUANTITY_WISH, Q.SUM_QUANTITY_TRADE, Q.SUM_QUANTITY_SELL, Q.SUM_VALUE_SELL, "
               "  Q.SUM_VALUE_PRICE, Q.SUM_VALUE_ESTIMATE_VALUE, Q.SUM_VALUE_CATALOG, Q.SUM_VALUE_CATALOG_2, "
               "  P.SUM_PURCHASE_SUM, S.SUM_SALE_SUM, "
               "  STA.STA_NAME AS STATUS_NAME, STA_CUSTOM.COLOR_INDEX_LIST AS STATUS_CUSTOM, STA_CUSTOM.STATUS_CUSTOM_NAME, "
               "  STA_CUSTOM.COLOR_INDEX_LIST, CAST(0 AS INT) AS NEW_SORT "
               "FROM   VRL_COLLECTION COL ")
           + CollectionMainJoins()
           + QStringLiteral(
               "  LEFT OUTER JOIN (SELECT LNK.COL_ID, LIST(KW.NAME) AS KEYWORDS "
               "                   FROM VRL_COL_KEY_LINK LNK INNER JOIN VRL_KEYWORDS KW ON (KW.ID = LNK.KEY_ID) "
               "                   GROUP BY LNK.COL_ID) AS KEW ON (KEW.COL_ID = COL.ID) ")
           + where + QLatin1Char(' ') + OrderByUnder(where, orderBy);
}

namespace {

// An empty filter gives the IDs of all records. Only COL is available here, so a filter meant for
// the details as well cannot refer to the tables that the main statement joins.
QString filteredIds(const QString &where)
{
    return QStringLiteral("(SELECT COL.ID FROM VRL_COLLECTION COL ") + where + QLatin1Char(')');
}

// The condition must bring its own brackets when it contains OR. AND binds tighter, so without
// them its first terms would let in holdings of records outside the filter.
QString holdings(const QString &condition, const QString &where)
{
    return QStringLiteral("SELECT H.* FROM VRL_COLLECTION_QUANTITES H WHERE ") + condition
           + QStringLiteral(" AND H.COL_ID IN ") + filteredIds(where)
           + QStringLiteral(" ORDER BY H.COL_ID, H.CONDITION, H.GUM_CONDITION, H.STAMP_TYPE");
}

// A NULL counts as zero, and a negative number counts as filled. The list must not be empty, since
// "()" is no condition. The brackets let the result stand beside AND.
QString anyNonZero(const QStringList &columns)
{
    QStringList terms;
    for (const QString &column : columns)
        terms << QStringLiteral("COALESCE(H.%1, 0) <> 0").arg(column);
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The outer join keeps a trade without a person and gives it an empty PEO_NAME. Both arg calls
// work on their own piece of text before the filter is added, so a "%1" inside a LIKE pattern of
// the filter is not replaced.
QString trades(const QString &table, const QString &dateColumn, const QString &where)
{
    return QStringLiteral("SELECT T.*, COALESCE(PEO.NAME, '') AS PEO_NAME FROM %1 T "
                          "LEFT OUTER JOIN VRL_PEOPLE PEO ON (PEO.ID = T.PEO_ID) WHERE T.COL_ID IN ")
               .arg(table)
           + filteredIds(where) + QStringLiteral(" ORDER BY T.COL_ID, T.%1").arg(dateColumn);
}

}

QString ReportDetailStatement(const QString &alias, const QString &where)
{
    const QStringList quantities = {QStringLiteral("QUANTITY_HAVE"), QStringLiteral("QUANTITY_WISH"),
                                    QStringLiteral("QUANTITY_TRADE"), QStringLiteral("QUANTITY_SELL")};
    // Leaves out holdings whose quantities and values are all zero or NULL.
    if (alias == u"frDBDatasetQunatities")
        return holdings(anyNonZero(quantities + QStringList{QStringLiteral("VALUE_SELL"), QStringLiteral("VALUE_CATALOG"),
                                                              QStringLiteral("VALUE_CATALOG_2"), QStringLiteral("VALUE_PRICE"),
                                                              QStringLiteral("VALUE_ESTIMATE_VALUE")}),
                        where);
    // The condition that always holds fills the place before AND, so holdings needs no special
    // case.
    if (alias == u"frDBDatasetQunatitiesAll")
        return holdings(QStringLiteral("(1 = 1)"), where);
    if (alias == u"frDBDatasetQunatitiesSell")
        return holdings(anyNonZero({QStringLiteral("VALUE_SELL")}), where);
    if (alias == u"frDBDatasetQunatitiesPersonal")
        return holdings(anyNonZero({QStringLiteral("VALUE_PRICE"), QStringLiteral("VALUE_ESTIMATE_VALUE")}), where);
    // A holding without any quantity still counts here when an album or a location is entered. The
    // outer brackets hold the whole OR chain together.
    if (alias == u"frDBDatasetQunatitiesAlbum")
        return holdings(QStringLiteral("(") + anyNonZero(quantities)
                            + QStringLiteral(" OR COALESCE(H.LOCATION_ALBUM, '') <> '' OR COALESCE(H.LOCATION1, '') <> '')"),
                        where);
    if (alias == u"frDBDatasetPurchases")
        return trades(QStringLiteral("VRL_COLLECTION_PURCHASES"), QStringLiteral("PURCHASE_DATE"), where);
    if (alias == u"frDBDatasetSales")
        return trades(QStringLiteral("VRL_COLLECTION_SALES"), QStringLiteral("SALE_DATE"), where);
    // Purchases and sales are each summed per record before the join; joined row by row, two
    // purchases and three sales would make six rows and inflate both totals. The inner join gives
    // a row only to records that have both. Ten bought for 50 and four sold for 30 give
    // QUANTITY_SUM 6 and SUM_SUM -20.
    if (alias == u"frDBDatasetSum")
        return QStringLiteral(
                   "SELECT PU.COL_ID, PU.QUANTITY - SA.QUANTITY AS QUANTITY_SUM, SA.TOTAL - PU.TOTAL AS SUM_SUM FROM "
                   "(SELECT COL_ID, SUM(COALESCE(PURCHASE_QUANTITY, 0)) AS QUANTITY, SUM(%1) AS TOTAL "
                   " FROM VRL_COLLECTION_PURCHASES WHERE COL_ID IN ")
                   .arg(SingleDecimalOrZeroSql(QStringLiteral("PURCHASE_SUM")))
               + filteredIds(where)
               + QStringLiteral(
                   " GROUP BY COL_ID) PU INNER JOIN "
                   "(SELECT COL_ID, SUM(COALESCE(SALE_QUANTITY, 0)) AS QUANTITY, SUM(%1) AS TOTAL "
                   " FROM VRL_COLLECTION_SALES WHERE COL_ID IN ")
                   .arg(SingleDecimalOrZeroSql(QStringLiteral("SALE_SUM")))
               + filteredIds(where) + QStringLiteral(" GROUP BY COL_ID) SA ON (SA.COL_ID = PU.COL_ID) ORDER BY PU.COL_ID");
    // An unknown alias ends here, and so do frDBDataset and frDBCustomFieldsNames, which have no
    // detail statement. The caller must expect an empty string.
    return {};
}
