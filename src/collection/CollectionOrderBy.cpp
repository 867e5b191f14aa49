/*
 * Turns lists of column names into the ORDER BY clause of the main query. Names are trimmed,
 * upper-cased and checked against fixed sets, then mapped to an expression with the right table
 * alias, and COL.ID is added as a tie-breaker when it is not among them. The terms are then joined
 * into text. OrderByUnder comes later, once the WHERE clause is known, and relies on the exact
 * spelling of that text.
 */
#include "collection/CollectionOrderBy.h"

#include <QSet>

namespace {

const QSet<QString> &RecordColumns()
{
    // Sort names become part of the SQL text and cannot be bound as values, so this fixed set
    // decides what gets through. Lookups are case-sensitive, so entries must be in upper case.
    static const QSet<QString> columns = {
        "ID", "NAME", "NAME_SORT", "COU_ID", "COU_NAME", "SERIES", "SERIES_SORT", "ISSUED_YEAR",
        "DENOMINATION", "PRINT_RUN", "COLOR", "EMISSION", "FORMAT", "SUBFORMAT", "MICHEL_NUMBER",
        "MICHEL_NUMBER_K", "STANLEY_GIBBONS_NUMBER", "STANLEY_GIBBONS_NUMBER_K", "SCOTT_NUMBER",
        "SCOTT_NUMBER_K", "YVERT_ET_TELLIER_NUMBER", "YVERT_ET_TELLIER_NUMBER_K", "AFA_NUMBER",
        "AFA_NUMBER_K", "WADP_WNS_NUMBER", "WADP_WNS_NUMBER_K", "CATALOG_NUMBER", "CATALOG_NUMBER_K",
        "CATALOG_NUMBER_2", "CATALOG_NUMBER_2_K", "COLNECT_CATALOG_NUMBER", "OVERPRINT", "OVERPRINT_TYPE",
        "ISSUED_DATE", "ISSUED_BY", "EXPIRY_YEAR", "EXPIRY_DATE", "PERFORATION", "SIZE", "SHAPE",
        "SHAPE_ID", "MATERIAL", "MATERIAL_ID", "PRINTING_TYPE", "PRINTING_BY", "WATERMARKED",
        "WATERMARK_TYPE", "INDEX_CUSTOM", "GROUP_NAME", "CUSTOM1", "CUSTOM2", "CUSTOM3", "DESCRIPTION",
        "NOTE", "RECORD_ADDED", "RECORD_LAST_EDIT", "RECORD_LAST_COLNECT_DATA_EDIT",
        "RECORD_LAST_COLNECT_SEND", "WEB_LINK1", "WEB_LINK2", "UNIQUE_NUMBER", "UNIQUE_GUID",
        "COLNECT_IMAGE_EXISTS", "COLNECT_IMAGE_URL", "IMAGE_ID", "STAMP_IMPORT_TYPE", "SYNC"};
    return columns;
}

// Computed columns, sorted by their own name (select-list aliases).
const QSet<QString> &ComputedColumns()
{
    static const QSet<QString> columns = {"NAME_YEAR",          "INDEX_AUTO_SHOW", "STATUS_ID",       "STATUS_NAME",
                                          "STATUS_CUSTOM",      "STATUS_CUSTOM_NAME", "COLOR_INDEX_LIST", "NEW_SORT"};
    return columns;
}

const QSet<QString> &HoldingSums()
{
    // These names get the prefix Q and must exist as columns of the grouped Q join in
    // CollectionMainJoins.
    static const QSet<QString> columns = {
        "SUM_QUANTITY_HAVE", "SUM_QUANTITY_WISH",        "SUM_QUANTITY_TRADE", "SUM_QUANTITY_SELL",
        "SUM_VALUE_SELL",    "SUM_VALUE_PRICE",          "SUM_VALUE_ESTIMATE_VALUE",
        "SUM_VALUE_CATALOG", "SUM_VALUE_CATALOG_2"};
    return columns;
}

// Expects a name that IsSortableMainColumn has accepted, since anything unmatched falls through to
// the COL prefix unchecked.
QString SortTerm(const QString &column)
{
    if (HoldingSums().contains(column))
        return QStringLiteral("Q.") + column;
    if (column == QLatin1String("SUM_PURCHASE_SUM"))
        return QStringLiteral("P.") + column;
    if (column == QLatin1String("SUM_SALE_SUM"))
        return QStringLiteral("S.") + column;
    if (ComputedColumns().contains(column))
        return column;
    // Sorting on the country's ID goes by its name, so the records come in alphabetical rather
    // than numeric order.
    if (column == QLatin1String("COU_ID"))
        return QStringLiteral("COL.COU_NAME");
    return QStringLiteral("COL.") + column;
}

}

// Compares the name as given, so callers trim and upper-case it first, as CollectionSortTerms
// does.
bool IsSortableMainColumn(const QString &name)
{
    return RecordColumns().contains(name) || ComputedColumns().contains(name) || HoldingSums().contains(name)
           || name == QLatin1String("SUM_PURCHASE_SUM") || name == QLatin1String("SUM_SALE_SUM");
}

QList<CollectionSortTerm> CollectionSortTerms(const QStringList &sortFields, const QStringList &sortDescFields)
{
    // This list only sets directions: a name found here but not among the sort fields adds no
    // term.
    QSet<QString> descending;
    for (const QString &name : sortDescFields)
        descending.insert(name.trimmed().toUpper());

    QList<CollectionSortTerm> terms;
    bool hasId = false;
    for (const QString &entry : sortFields) {
        const QString column = entry.trimmed().toUpper();
        if (!IsSortableMainColumn(column))
            continue;
        // An ID the user sorts on keeps its place and direction, and no second one is added.
        hasId = hasId || column == QLatin1String("ID");
        terms << CollectionSortTerm{SortTerm(column), descending.contains(column)};
    }
    // Ties run the way the last term runs: one index on (column, ID), read
    // forward or backward, then serves the sort in either direction.
    if (!hasId)
        terms << CollectionSortTerm{QStringLiteral("COL.ID"), !terms.isEmpty() && terms.last().descending};
    return terms;
}

QString OrderByClause(const QList<CollectionSortTerm> &terms)
{
    // Sorting by NAME and then SUM_SALE_SUM descending gives " ORDER BY COL.NAME,S.SUM_SALE_SUM
    // DESC ,COL.ID DESC ". The list must not be empty, which CollectionSortTerms ensures by adding
    // COL.ID.
    QStringList texts;
    for (const CollectionSortTerm &term : terms)
        texts << (term.descending ? term.expression + QStringLiteral(" DESC ") : term.expression);
    return QStringLiteral(" ORDER BY ") + texts.join(QLatin1Char(','));
}

QString BuildCollectionOrderBy(const QStringList &sortFields, const QStringList &sortDescFields)
{
    return OrderByClause(CollectionSortTerms(sortFields, sortDescFields));
}

QString OrderByUnder(const QString &where, const QString &orderBy)
{
    static const QString idFirst = QStringLiteral(" ORDER BY COL.ID");
    if (where.trimmed().isEmpty() || !orderBy.startsWith(idFirst))
        return orderBy;
    // The prefix must end at a term boundary, or a longer column name starting with ID would be
    // split. " ORDER BY COL.ID DESC " becomes " ORDER BY COL.ID + 0 DESC ".
    const QString rest = orderBy.mid(idFirst.size());
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(' ')) && !rest.startsWith(QLatin1Char(',')))
        return orderBy;
    return idFirst + QStringLiteral(" + 0") + rest;
}
