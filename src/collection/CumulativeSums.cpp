/*
 * Builds and runs two Firebird queries over the filtered collection, one grouped by a chosen
 * dimension and one without grouping. Both share the same FROM text, in which quantities,
 * purchases and sales are summed per record before they are joined, and the same list of outer
 * sums, so their common columns match. The caller's WHERE text is appended as it stands after the
 * joins. A worker can open both sets locally and hand back just the fetched rows.
 */
#include "collection/CumulativeSums.h"

#include "database/CachedDataSet.h"
#include "database/SingleDecimalSql.h"
#include "framework/TarnResourceString.h"

#include <iterator>

namespace {

// Gives the SQL expression used both as NAME and as the grouping key. The dimension number indexes
// the table directly, so the order of its entries is part of the contract. The null entry at index
// 3 is the Keywords slot, which has to be answered before the table is read.
QString NameExpression(int dimension)
{
    static const char *const columns[] = {
        "COU_NAME",      "SERIES",        "ISSUED_YEAR",   nullptr,          "FORMAT",         "SUBFORMAT",
        "EMISSION",      "COLOR",         "PERFORATION",   "SIZE",           "SHAPE",          "MATERIAL",
        "ISSUED_BY",     "PRINTING_TYPE", "PRINTING_BY",   "WATERMARK_TYPE", "OVERPRINT_TYPE", "GROUP_NAME",
        "CUSTOM3"};
    if (dimension == CumulativeByKeywords)
        return QStringLiteral(" KEW.NAME ");
    // Any other number outside the table, such as -1 or 19, falls back to grouping by COU_NAME.
    if (dimension < 0 || dimension >= int(std::size(columns)))
        dimension = 0;
    // NULL, empty and blank-only values all become the empty text, so they share one group instead
    // of forming several.
    return QStringLiteral(" TRIM(COALESCE(COL.%1, '')) ").arg(QLatin1String(columns[dimension]));
}

// The per-record sums of holdings (Q), purchases (P) and sales (S), of the
// values as typed.
QString PerRecordSums()
{
    // The text depends on no argument, so it is built once; C++ runs this initialiser a single
    // time even when several threads arrive together.
    static const QString sums = [] {
        QStringList holdings{QStringLiteral("SUM(COALESCE(Q.QUANTITY_HAVE, 0)) AS SUM_QUANTITY_HAVE"),
                             QStringLiteral("SUM(COALESCE(Q.QUANTITY_WISH, 0)) AS SUM_QUANTITY_WISH"),
                             QStringLiteral("SUM(COALESCE(Q.QUANTITY_TRADE, 0)) AS SUM_QUANTITY_TRADE"),
                             QStringLiteral("SUM(COALESCE(Q.QUANTITY_SELL, 0)) AS SUM_QUANTITY_SELL")};
        // Each value is multiplied by the quantity it belongs to: VALUE_SELL by the pieces for
        // sale, the others by the pieces held. A record with 3 pieces held at a VALUE_PRICE of 2.5
        // and 1 at 4 contributes 11.5 to SUM_VALUE_PRICE.
        for (const auto &[value, quantity] : {std::pair{"VALUE_SELL", "QUANTITY_SELL"}, std::pair{"VALUE_PRICE", "QUANTITY_HAVE"},
                                              std::pair{"VALUE_ESTIMATE_VALUE", "QUANTITY_HAVE"},
                                              std::pair{"VALUE_CATALOG", "QUANTITY_HAVE"},
                                              std::pair{"VALUE_CATALOG_2", "QUANTITY_HAVE"}})
            holdings << QStringLiteral("SUM(%1 * COALESCE(Q.%2, 0)) AS SUM_%3")
                            .arg(SingleDecimalOrZeroSql(QStringLiteral("Q.") + QLatin1String(value)),
                                 QLatin1String(quantity), QLatin1String(value));
        // Grouping each detail table by COL_ID before the join keeps one row per record. Joined
        // directly, a record with 2 quantity rows and 3 purchases would yield 6 rows and count
        // everything several times. The outer joins keep records without details, whose sums are
        // then NULL.
        return QStringLiteral("FROM        VRL_COLLECTION COL "
                              "  LEFT OUTER JOIN (SELECT Q.COL_ID, %1 "
                              "FROM VRL_COLLECTION_QUANTITES Q GROUP BY Q.COL_ID) Q ON (COL.ID = Q.COL_ID) "
                              "  LEFT OUTER JOIN (SELECT P.COL_ID, SUM(%2) AS SUM_PURCHASE_SUM "
                              "FROM VRL_COLLECTION_PURCHASES P GROUP BY P.COL_ID) P ON (COL.ID = P.COL_ID) "
                              "  LEFT OUTER JOIN (SELECT S.COL_ID, SUM(%3) AS SUM_SALE_SUM "
                              "FROM VRL_COLLECTION_SALES S GROUP BY S.COL_ID) S ON (COL.ID = S.COL_ID) ")
            .arg(holdings.join(QStringLiteral(", ")), TradeTotalOrZeroSql(QStringLiteral("P"), QStringLiteral("PURCHASE")),
                 TradeTotalOrZeroSql(QStringLiteral("S"), QStringLiteral("SALE")));
    }();
    return sums;
}

// The alias of the subquery that supplies a sum column; anything but the purchase and sale sums is
// taken from the holdings.
QString GroupSource(const QString &column)
{
    return column == QLatin1String("SUM_PURCHASE_SUM") ? QStringLiteral("P")
           : column == QLatin1String("SUM_SALE_SUM")   ? QStringLiteral("S")
                                                       : QStringLiteral("Q");
}

QString SumList()
{
    QStringList terms;
    for (const QString &column : CumulativeSumColumns()) {
        const QString type = column.startsWith(QLatin1String("SUM_QUANTITY")) ? QStringLiteral("BIGINT")
                                                                               : QStringLiteral("DOUBLE PRECISION");
        // SUM_SALE_SUM, for example, becomes CAST(COALESCE(SUM(S.SUM_SALE_SUM), 0) AS DOUBLE
        // PRECISION) AS SUM_SALE_SUM. The COALESCE turns the NULL of a group without any sales
        // into 0.
        terms << QStringLiteral("CAST(COALESCE(SUM(%1.%2), 0) AS %3) AS %2").arg(GroupSource(column), column, type);
    }
    return terms.join(QStringLiteral(", "));
}

// Closing first lets a set that is already open be reused for a new statement. The parameters are
// emptied because the statements carry their values as literals.
void OpenPlain(CachedDataSet &set, TFDConnection &connection, const QString &sql)
{
    set.Close();
    set.SetConnection(&connection);
    set.SetSQL(sql);
    set.SetParams({});
    set.SetUpdateTable(QStringLiteral("VRL_COLLECTION"));
    set.SetKeyField(QStringLiteral("ID"));
    set.Open();
}

}

// Every name here must also be an alias in PerRecordSums, and its prefix decides the SQL type in
// SumList.
const QStringList &CumulativeSumColumns()
{
    static const QStringList columns{
        QStringLiteral("SUM_QUANTITY_HAVE"),   QStringLiteral("SUM_QUANTITY_WISH"),
        QStringLiteral("SUM_QUANTITY_TRADE"),  QStringLiteral("SUM_QUANTITY_SELL"),
        QStringLiteral("SUM_VALUE_SELL"),      QStringLiteral("SUM_VALUE_PRICE"),
        QStringLiteral("SUM_VALUE_ESTIMATE_VALUE"), QStringLiteral("SUM_VALUE_CATALOG"),
        QStringLiteral("SUM_VALUE_CATALOG_2"), QStringLiteral("SUM_PURCHASE_SUM"),
        QStringLiteral("SUM_SALE_SUM")};
    return columns;
}

QString CumulativeSetStatement(int dimension, const QString &where)
{
    const QString name = NameExpression(dimension);
    QString sql = QStringLiteral("SELECT ") + name + QStringLiteral(" AS NAME, ") + SumList() + QLatin1Char(' ')
                  + PerRecordSums();
    // A record linked to two keywords appears in both groups, so the groups can add up to more
    // than the grand total. The joins have to precede the WHERE text.
    if (dimension == CumulativeByKeywords)
        sql += QStringLiteral("  INNER JOIN VRL_COL_KEY_LINK LIN ON (COL.ID = LIN.COL_ID) "
                              "  INNER JOIN VRL_KEYWORDS KEW ON (LIN.KEY_ID = KEW.ID) ");
    // Firebird groups by the expression, not by its alias.
    return sql + where + QStringLiteral(" GROUP BY ") + name;
}

QString CumulativeTotalsStatement(const QString &where)
{
    // The COALESCE inside each SUM keeps the difference from turning NULL when one side has no
    // entries: sales of 10 without any purchase give 10.
    return QStringLiteral("SELECT ") + SumList()
           + QStringLiteral(", CAST(SUM(COALESCE(S.SUM_SALE_SUM, 0)) - SUM(COALESCE(P.SUM_PURCHASE_SUM, 0)) "
                            "AS DOUBLE PRECISION) AS SUM_SALE_PURCHASE_SUM ")
           + PerRecordSums() + where;
}

void OpenCumulativeSet(CachedDataSet &set, TFDConnection &connection, int dimension, const QString &where)
{
    OpenPlain(set, connection, CumulativeSetStatement(dimension, where));
    const int name = set.FieldIndex(QStringLiteral("NAME"));
    QString undefined = ResString(rsUndefined);
    // Only the letters a to z are raised; accented and non-Latin letters of a translation stay as
    // they are.
    for (QChar &c : undefined)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    for (int row = 0; row < set.RecordCount(); ++row)
        if (set.ValueAt(row, name).toString().isEmpty())
            set.SetFetchedValue(row, name, QStringLiteral("  [") + undefined + QLatin1Char(']'));
    // Leaves the set on its first row for the caller.
    set.First();
}

void OpenCumulativeTotals(CachedDataSet &totals, TFDConnection &connection, const QString &where)
{
    OpenPlain(totals, connection, CumulativeTotalsStatement(where));
}

// Both sets are local and use the connection passed in. The grouped one is opened through
// OpenCumulativeSet, so the empty name is already replaced when its rows are taken.
CumulativeSumsRead ReadCumulativeSums(TFDConnection &connection, int dimension, const QString &where)
{
    CachedDataSet groups(QStringLiteral("tabCumulative"));
    CachedDataSet totals(QStringLiteral("tabCumulativeTotal"));
    OpenCumulativeSet(groups, connection, dimension, where);
    OpenCumulativeTotals(totals, connection, where);
    return {groups.FetchedRows(), totals.FetchedRows()};
}
