/*
 * Maps each dimension number of the "View by" list to its caption and to the SQL that lists its
 * values with record counts. Pieces chooses the head, GROUP BY and HAVING parts, and ViewByListSql
 * joins them with the status restriction in between. Some heads already end in a WHERE clause and
 * some in a join, so the restriction must open with the matching word. The dimension numbers are
 * positions in the tables here, so a new or moved dimension has to be changed in all of them
 * alike.
 */
#include "collection/ViewByDimensions.h"

#include "collection/CollectionFilterState.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlLiterals.h"

#include <QStringList>

#include <iterator>

namespace {

// The VRL_COLLECTION column of the plain text dimensions 1 and 4..18.
const char *TextColumn(int dimension)
{
    // The position is the dimension number. The null entries 0, 2 and 3 are country, year and
    // keywords, which have queries of their own in Pieces.
    static const char *const columns[] = {
        nullptr,       "SERIES",         nullptr,          nullptr,     "FORMAT",        "SUBFORMAT",
        "EMISSION",    "COLOR",          "PERFORATION",    "SIZE",      "SHAPE",         "MATERIAL",
        "ISSUED_BY",   "PRINTING_TYPE",  "PRINTING_BY",    "WATERMARK_TYPE", "OVERPRINT_TYPE", "GROUP_NAME",
        "CUSTOM3"};
    // A number out of range and a null entry give the same answer, so Pieces simply goes on to its
    // next case.
    return dimension >= 0 && dimension < int(std::size(columns)) ? columns[dimension] : nullptr;
}

// The holdings column of the dimensions 19..25.
const char *HoldingColumn(int dimension)
{
    static const char *const columns[] = {"STAMP_TYPE", "LOCATION_ALBUM", "LOCATION1", "CONDITION",
                                          "GUM_CONDITION", "POSTMARK", "POSTMARK_CITY"};
    // The table starts at dimension 19, so 22 reads entry 3, CONDITION.
    return dimension >= 19 && dimension <= 25 ? columns[dimension - 19] : nullptr;
}

// `source` must supply COL_ID and PEO_ID under `alias`. The outer join to VRL_PEOPLE keeps trades
// without a known person, which are listed as '...' for both ID and name. `countColumn` is taken
// from the source rather than from PEO, because COUNT skips nulls and would give 0 for those
// trades.
QString PeopleHead(const QString &countColumn, const QString &source, const QString &alias)
{
    return QStringLiteral("SELECT   0 AS CHECKED,   1 AS SORT,   CAST(COALESCE(PEO.ID, '...') AS VARCHAR(10)) AS ID,   "
                          "COUNT(%1) AS REC_COUNT,    COALESCE(PEO.NAME, '...') AS NAME FROM   VRL_COLLECTION COL   "
                          "INNER JOIN %2 %3 ON (COL.ID = %3.COL_ID)   LEFT OUTER JOIN VRL_PEOPLE PEO ON (%3.PEO_ID = PEO.ID) ")
        .arg(countColumn, source, alias);
}

// The parts of one list query. An empty head marks an unknown dimension; headHasWhere tells
// whether a further condition continues with AND or must start the WHERE clause.
struct DimensionSql {
    QString head;
    QString group;
    QString having;
    bool headHasWhere = true;
};

// Every head gives the same five columns in the same order, because ReadViewByValues reads them by
// position. The column names put into the SQL come from the tables above, not from user input.
DimensionSql Pieces(int dimension)
{
    // Grouped by both ID and name: records with one COU_ID but two spellings of COU_NAME give two
    // rows with the same ID.
    if (dimension == ViewByCountry)
        return {QStringLiteral("SELECT   0 AS CHECKED,   1 AS SORT,   CAST(COU_ID AS VARCHAR(10)) AS ID,   "
                               "COUNT(COU_ID) AS REC_COUNT,   COU_NAME AS NAME FROM   VRL_COLLECTION COL WHERE   "
                               "(TRIM(COALESCE(COU_NAME, '')) <> '') "),
                QStringLiteral("  COU_ID,   COU_NAME "), QStringLiteral("  COUNT(COU_NAME) > 0 ")};
    // A text column has no key table, so the value itself serves as ID and as name. Blank values
    // are left out by the WHERE clause.
    if (const char *c = TextColumn(dimension)) {
        const QString column = QLatin1String(c);
        return {QStringLiteral("SELECT   0 AS CHECKED,   1 AS SORT,   %1 AS ID,   COUNT(%1) AS REC_COUNT,   %1 AS NAME "
                               "FROM   VRL_COLLECTION COL WHERE   (TRIM(COALESCE(%1, '')) <> '') ")
                    .arg(column),
                QStringLiteral("  %1 ").arg(column), QStringLiteral("  COUNT(%1) > 0 ").arg(column)};
    }
    // The year is cast to text so that ID and NAME come back as text, as in the other dimensions.
    if (dimension == 2)
        return {QStringLiteral("SELECT   0 AS CHECKED,   1 AS SORT,   CAST(ISSUED_YEAR AS VARCHAR(50)) AS ID,   "
                               "COUNT(ISSUED_YEAR) AS REC_COUNT,   CAST(ISSUED_YEAR AS VARCHAR(50)) AS NAME FROM   "
                               "VRL_COLLECTION COL WHERE   (TRIM(COALESCE(ISSUED_YEAR, '')) <> '') "),
                QStringLiteral("  ISSUED_YEAR "), QStringLiteral("  COUNT(ISSUED_YEAR) > 0 ")};
    // A record with two keywords is joined twice and counted under each of them; one without
    // keywords does not appear.
    if (dimension == ViewByKeywords)
        return {QStringLiteral("SELECT   0 AS CHECKED,   1 AS SORT,   CAST(KEW.ID AS VARCHAR(10)) AS ID,   "
                               "COUNT(KEW.NAME) AS REC_COUNT,   KEW.NAME AS NAME FROM   VRL_COLLECTION COL   "
                               "INNER JOIN VRL_COL_KEY_LINK LIN ON (COL.ID = LIN.COL_ID)   "
                               "INNER JOIN VRL_KEYWORDS KEW ON (LIN.KEY_ID = KEW.ID) "),
                QStringLiteral("  KEW.ID,   KEW.NAME "), QStringLiteral("  COUNT(KEW.NAME) > 0 "), false};
    // The inner query reduces the holdings to one row per record and value: three holdings of a
    // record in album A count once, while holdings in A and B count once under each. Null and
    // empty values are listed as '...'.
    if (const char *c = HoldingColumn(dimension)) {
        const QString column = QLatin1String(c);
        return {QStringLiteral("SELECT   0 AS CHECKED,   1 AS SORT,   %1 AS ID,   COUNT(%1) AS REC_COUNT,   %1 AS NAME "
                               "FROM   VRL_COLLECTION COL   INNER JOIN (SELECT COL_ID, "
                               "COALESCE(IIF(%1 = '', '...', %1), '...') AS %1               "
                               "FROM VRL_COLLECTION_QUANTITES GROUP BY COL_ID, %1) QUA ON (COL.ID = QUA.COL_ID) ")
                    .arg(column),
                QStringLiteral("  %1 ").arg(column), QStringLiteral("  COUNT(%1) > 0 ").arg(column), false};
    }
    // Grouping the purchases by record and person first makes two purchases of one record from the
    // same person count once.
    if (dimension == 26)
        return {PeopleHead(QStringLiteral("PUR.COL_ID"),
                           QStringLiteral("(SELECT COL_ID, PEO_ID FROM VRL_COLLECTION_PURCHASES GROUP BY COL_ID, PEO_ID)"),
                           QStringLiteral("PUR")),
                QStringLiteral("  PEO.ID,   PEO.NAME "), QStringLiteral("  COUNT(PUR.COL_ID) > 0 "), false};
    if (dimension == 27)
        return {PeopleHead(QStringLiteral("SAL.COL_ID"),
                           QStringLiteral("(SELECT COL_ID, PEO_ID FROM VRL_COLLECTION_SALES GROUP BY COL_ID, PEO_ID)"),
                           QStringLiteral("SAL")),
                QStringLiteral("  PEO.ID,   PEO.NAME "), QStringLiteral("  COUNT(SAL.COL_ID) > 0 "), false};
    // UNION drops equal pairs, so a person a record was bought from and later sold to counts once
    // for it. The alias SAL stands for both tables together here.
    if (dimension == 28)
        return {PeopleHead(QStringLiteral("SAL.COL_ID"),
                           QStringLiteral("(SELECT COL_ID, PEO_ID FROM                (SELECT COL_ID, PEO_ID FROM "
                                          "VRL_COLLECTION_PURCHASES                UNION                SELECT COL_ID, "
                                          "PEO_ID FROM VRL_COLLECTION_SALES)                GROUP BY COL_ID, PEO_ID)"),
                           QStringLiteral("SAL")),
                QStringLiteral("  PEO.ID,   PEO.NAME "), QStringLiteral("  COUNT(SAL.COL_ID) > 0 "), false};
    return {};
}

}

const char *ViewByDimensionCaption(int dimension)
{
    // The macro only marks the texts for the translation tools; the English text is returned and
    // the caller translates it.
    static const char *const captions[] = {
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Country"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Series"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Year of Issue"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Keywords"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Format"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Subformat"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Emission"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Color"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Perforation"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Size"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Shape"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Material"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Issued By"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Printing Type"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Printed By"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Watermark Type"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Overprint Type"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Group"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Custom 3"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Type"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Album"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Location"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Condition"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Gum Condition"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Postmark"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Postmark City"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Purchased From"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "Sold To"),
        QT_TRANSLATE_NOOP("TfrmVorelCollection", "People")};
    // Stops the build when a caption is missing or extra; it cannot notice two captions in the
    // wrong order.
    static_assert(std::size(captions) == ViewByDimensionCount);
    return dimension >= 0 && dimension < ViewByDimensionCount ? captions[dimension] : "";
}

QString ViewByStatusCondition(int dimension, const QList<qint64> &tickedStatuses)
{
    const QString condition = StatusTreeCondition(tickedStatuses);
    if (condition.isEmpty())
        return {};
    // With a status condition, dimension 4 continues with " AND " after its blank check, while
    // dimension 3, whose head ends in a join, starts with " WHERE ".
    return (Pieces(dimension).headHasWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condition;
}

QString ViewByListSql(int dimension, const QList<qint64> &tickedStatuses)
{
    const DimensionSql pieces = Pieces(dimension);
    if (pieces.head.isEmpty())
        return {};
    // No space is added before GROUP BY: the heads end in one, and a status condition has to end
    // so that GROUP BY can follow directly. There is no ORDER BY, as BuildViewByList sorts the
    // rows.
    return pieces.head + ViewByStatusCondition(dimension, tickedStatuses) + QStringLiteral("GROUP BY ") + pieces.group
           + QStringLiteral("HAVING ") + pieces.having;
}

bool ViewByCountsAddUp(int dimension)
{
    // Dimensions 0 to 18 except keywords read a single column of the record, so a record falls
    // under one value at most. From 19 on a record can match several: with holdings in albums A
    // and B it adds 1 to both counts, and ticking both would count it twice.
    return dimension >= 0 && dimension <= 18 && dimension != ViewByKeywords;
}
