/*
 * Turns the state of the collection's filters into the text of an SQL WHERE clause. Each kind of
 * filter has its own function that returns a condition, or blank text when it restricts nothing,
 * and BuildCollectionWhere joins the remaining ones with AND. Conditions on detail and link tables
 * are sub-selects on COL_ID, so the clause relies on the main query naming its table COL. Building
 * can also change the state, because ticks that no longer resolve are cleared. The remaining
 * functions work out the panel's colours, handle the search box's placeholder and reset the
 * filters.
 */
#include "collection/CollectionWhere.h"

#include "collection/FilterFieldCatalog.h"
#include "collection/ParameterLookup.h"
#include "collection/SqlLiterals.h"
#include "database/SingleDecimalSql.h"
#include "framework/SqlQuote.h"
#include "framework/TarnResourceString.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A link table's key as its sub-selects test it: the engine then reads each
// record's own links by their index on COL_ID. With the key's own index it
// would mark every link of the ticked keys again for each record it tests.
QString LinkedKey(const char *column)
{
    // STA_ID becomes STA_ID + 0, which has the same value but is an expression, so an index on the
    // bare column doesn't apply.
    return QLatin1String(column) + QStringLiteral(" + 0");
}

}

// Returns an empty text for no restriction. Ticks 3 and 5 find records linked to either status;
// with the undefined entry ticked too, records without any status link are added by OR.
QString StatusTreeCondition(const QList<qint64> &ticked)
{
    QStringList ids;
    bool undefined = false;
    for (qint64 id : ticked) {
        // This entry overrides every other tick, including ids already collected.
        if (id == StatusTreeAll)
            return {};
        if (id == StatusTreeUndefined)
            undefined = true;
        else
            ids << SqlInteger(id);
    }
    const QString noLink = QStringLiteral("(NOT(COL.ID IN (SELECT COL_ID FROM VRL_COL_STA_LINK)))");
    if (!ids.isEmpty()) {
        const QString linked = QStringLiteral(" (COL.ID IN (SELECT COL_ID FROM VRL_COL_STA_LINK WHERE ")
                               + SqlInList(LinkedKey("STA_ID"), ids) + QStringLiteral(")) ");
        return undefined ? QStringLiteral(" (") + linked + QStringLiteral(" OR ") + noLink + QStringLiteral(") ")
                         : linked;
    }
    // Reached without real ids: either just the undefined entry is ticked, or nothing is and the
    // tree doesn't restrict.
    return undefined ? QLatin1Char(' ') + noLink + QLatin1Char(' ') : QString();
}

namespace {

QString q(const QString &text)
{
    return SqlQuoted(text);
}

// ---- "View by" list ----------------------------------------------------

// Columns of VRL_COLLECTION for the dimensions 1, 2 and 4..18.
const char *RecordDimensionColumn(int dimension)
{
    // The position is the dimension number. 0 and 3 are empty because ViewByCondition handles them
    // itself, by country id and through the keyword links.
    static const char *const columns[] = {
        nullptr, "COL.SERIES", "COL.ISSUED_YEAR", nullptr, "COL.FORMAT", "COL.SUBFORMAT",
        "COL.EMISSION", "COL.COLOR", "COL.PERFORATION", "COL.SIZE", "COL.SHAPE", "COL.MATERIAL",
        "COL.ISSUED_BY", "COL.PRINTING_TYPE", "COL.PRINTING_BY", "COL.WATERMARK_TYPE",
        "COL.OVERPRINT_TYPE", "COL.GROUP_NAME", "COL.CUSTOM3"};
    return dimension >= 0 && dimension < int(std::size(columns)) ? columns[dimension] : nullptr;
}

// Holdings columns of the dimensions 19..25.
const char *HoldingDimensionColumn(int dimension)
{
    static const char *const columns[] = {"STAMP_TYPE", "LOCATION_ALBUM", "LOCATION1", "CONDITION",
                                          "GUM_CONDITION", "POSTMARK", "POSTMARK_CITY"};
    // The table starts at dimension 19, so 22 reads entry 3, CONDITION.
    return dimension >= 19 && dimension <= 25 ? columns[dimension - 19] : nullptr;
}

// Ids are compared as text because the ticked values arrive as quoted strings. A row without a
// person reads as '...', so a ticked value of '...' finds exactly those rows.
QString PersonInList(const char *table, const QStringList &list)
{
    return QStringLiteral("(COL.ID IN (SELECT COL_ID FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ")
           + SqlInList(QStringLiteral("CAST(COALESCE(PEO_ID, '...') AS VARCHAR(10))"), list)
           + QStringLiteral("))");
}

// The outer brackets keep the OR together when the condition is later joined to others with AND.
QString OrUndefined(const QString &condition, const QString &noDetail)
{
    return QStringLiteral(" (") + condition + QStringLiteral(" OR ") + noDetail + QStringLiteral(") ");
}

QString ViewByCondition(const ViewByTicks &viewBy)
{
    const int dim = viewBy.dimension;
    // Dimensions run from 0 to 28; anything outside restricts nothing.
    if (viewBy.all || dim < 0 || dim > 28)
        return {};
    QStringList list;
    for (const QString &value : viewBy.values)
        list << q(value);
    // Nothing ticked means no restriction, not an empty result.
    if (list.isEmpty() && !viewBy.undefined)
        return {};

    // "undefined" is a missing value, for a text column also an empty one.
    if (dim == 0)
        return QLatin1Char(' ') + SqlInListOrNull(QStringLiteral("COL.COU_ID"), list, viewBy.undefined)
               + QLatin1Char(' ');
    if (const char *column = RecordDimensionColumn(dim)) {
        // Dimension 2 is the issue year, the one column here that is not compared with an empty
        // string.
        const bool textColumn = dim != 2;
        if (viewBy.undefined && textColumn)
            list.prepend(q(QString()));
        return QLatin1Char(' ') + SqlInListOrNull(QLatin1String(column), list, viewBy.undefined) + QLatin1Char(' ');
    }

    // Only "undefined" ticked: a value that never occurs keeps the IN list valid.
    if (list.isEmpty())
        list << (HoldingDimensionColumn(dim) ? q(QString()) : q(QStringLiteral("-1")));

    // Undefined means that the record has no keyword link at all, so it needs its own sub-select
    // beside the list of ticked keys.
    if (dim == 3) {
        const QString linked = QStringLiteral(" (COL.ID IN (SELECT COL_ID FROM VRL_COL_KEY_LINK WHERE ")
                               + SqlInList(LinkedKey("KEY_ID"), list) + QStringLiteral(")) ");
        return viewBy.undefined
                   ? OrUndefined(linked, QStringLiteral("(NOT(COL.ID IN (SELECT COL_ID FROM VRL_COL_KEY_LINK)))"))
                   : linked;
    }
    // Empty and NULL values both read as '...', so that ticked value finds holdings rows lacking
    // the detail. This is also why the empty string put in above can't match a row. The undefined
    // part covers a different case: records with no holdings row at all.
    if (const char *c = HoldingDimensionColumn(dim)) {
        const QString column = QLatin1String(c);
        const QString held =
            QStringLiteral(" (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE ")
            + SqlInList(QStringLiteral("COALESCE(IIF(") + column + QStringLiteral(" = '', '...', ") + column
                            + QStringLiteral("), '...')"),
                        list)
            + QStringLiteral(")) ");
        return viewBy.undefined
                   ? OrUndefined(held,
                                 QStringLiteral("(NOT(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES)))"))
                   : held;
    }
    // 26 looks at purchases and 27 at sales; undefined then means no row in that one table.
    if (dim == 26 || dim == 27) {
        const char *table = dim == 26 ? "VRL_COLLECTION_PURCHASES" : "VRL_COLLECTION_SALES";
        const QString person = QLatin1Char(' ') + PersonInList(table, list) + QLatin1Char(' ');
        return viewBy.undefined ? OrUndefined(person, QStringLiteral("(NOT(COL.ID IN (SELECT COL_ID FROM ")
                                                          + QLatin1String(table) + QStringLiteral(")))"))
                                : person;
    }
    // What is left is dimension 28, where a person counts on either side, as seller or buyer.
    // Undefined therefore asks that the record has neither a purchase nor a sale, joined by AND.
    const QString people = QStringLiteral(" (") + PersonInList("VRL_COLLECTION_PURCHASES", list)
                           + QStringLiteral(" OR  (") + PersonInList("VRL_COLLECTION_SALES", list)
                           + QStringLiteral(")) ");
    return viewBy.undefined
               ? OrUndefined(people, QStringLiteral("((NOT(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_PURCHASES))) AND "
                                                    " (NOT(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_SALES))))"))
               : people;
}

// ---- filter panel --------------------------------------------------------

QString YearCondition(const YearRangeFilter &year)
{
    // One year alone, or the same year twice, asks for equality. Two different years make a range
    // in either order: 1960 and 1950 give BETWEEN '1950' AND '1960'.
    if (!year.from && !year.to)
        return {};
    const QString column = year.field == 1 ? QStringLiteral(" COL.EXPIRY_YEAR ") : QStringLiteral(" COL.ISSUED_YEAR ");
    if (year.from && year.to && *year.from != *year.to) {
        // BETWEEN matches nothing when its lower bound is the greater one, hence the ordering.
        const int low = std::min(*year.from, *year.to);
        const int high = std::max(*year.from, *year.to);
        return QStringLiteral(" (") + column + QStringLiteral(" BETWEEN ") + q(QString::number(low))
               + QStringLiteral(" AND ") + q(QString::number(high)) + QStringLiteral(") ");
    }
    const int single = year.from ? *year.from : *year.to;
    return QStringLiteral(" (") + column + QStringLiteral(" = ") + q(QString::number(single)) + QStringLiteral(") ");
}

// Detail tables of the dates 2 (postmark), 3 (purchase) and 4 (sale).
const char *DateDetailHead(int field)
{
    // Each head leaves two brackets open, which the caller has to close after adding the
    // comparison.
    switch (field) {
    case 2: return " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE POSTMARK_DATE";
    case 3: return " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_PURCHASES WHERE PURCHASE_DATE";
    case 4: return " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_SALES WHERE SALE_DATE";
    default: return nullptr;
    }
}

// Covers the dates kept in the main row. Its numbers and those of DateDetailHead don't overlap and
// together span 0 to 6, so callers try one and then the other.
const char *DateColumn(int field)
{
    switch (field) {
    case 0: return " COL.ISSUED_DATE ";
    case 1: return " COL.EXPIRY_DATE ";
    case 5: return " COL.RECORD_ADDED ";
    case 6: return " COL.RECORD_LAST_EDIT ";
    default: return nullptr;
    }
}

// The date must be set, as it is read without a check. An unknown field gives an empty text, which
// is filtered out later.
QString DateEquals(const DateFilter &filter)
{
    const QString d = SqlDate(*filter.date);
    if (const char *head = DateDetailHead(filter.field))
        return QLatin1String(head) + QStringLiteral(" = ") + d
               + QStringLiteral(")) ");
    if (const char *column = DateColumn(filter.field))
        return QStringLiteral(" (") + QLatin1String(column) + QStringLiteral(" = ") + d + QStringLiteral(") ");
    return {};
}

void AddDateConditions(const DateFilter &first, const DateFilter &second, QStringList &out)
{
    // Two dates on the same field form one range. Inside a single sub-select this asks for one
    // detail row within the range, where two separate conditions could be met by different rows.
    if (first.date && second.date && first.field == second.field) {
        const QString range = QStringLiteral(" BETWEEN ") + SqlDate(*first.date) + QStringLiteral(" AND ")
                              + SqlDate(*second.date);
        if (const char *head = DateDetailHead(first.field))
            out << QLatin1String(head) + range + QStringLiteral(" )) ");
        else if (const char *column = DateColumn(first.field))
            out << QStringLiteral(" (") + QLatin1String(column) + range + QStringLiteral(") ");
        return;
    }
    // With different fields, or just one date set, each date stands on its own as an exact match.
    for (const DateFilter *filter : {&first, &second}) {
        if (filter->date)
            out << DateEquals(*filter);
    }
}

// What a value condition compares. A single value compares with the typed
// number as it is (the engine compares them in single precision); sums, and
// trade sums kept to four places, take the values as typed.
QString ValueHead(int field)
{
    // Built once, at the first call, and indexed by the field number: 0 to 8 compare single detail
    // rows, 9 to 15 the totals of a record. The order of the list below is therefore part of the
    // meaning of a stored field number.
    static const QStringList heads = [] {
        const auto head = [](const char *table, const QString &compared) {
            // Leaves two brackets open, so every use of a head ends with two closing ones.
            return QStringLiteral(" (COL.ID IN (SELECT COL_ID FROM %1 %2 ").arg(QLatin1String(table), compared);
        };
        const auto single = [&](const char *table, const char *column) {
            return head(table, QStringLiteral("WHERE ") + QLatin1String(column));
        };
        // Rounds to four places before comparing, so that tiny binary remainders don't make an
        // equality fail.
        const auto rounded = [&](const char *table, const char *column) {
            return head(table, QStringLiteral("WHERE ROUND(%1, 4)").arg(SingleDecimalSql(QLatin1String(column))));
        };
        // The test sits in HAVING, after grouping by record. A record without detail rows forms no
        // group and so is not found, not even by a comparison with 0.
        const auto sum = [&](const char *table, const char *column) {
            return head(table, QStringLiteral("GROUP BY COL_ID HAVING ROUND(SUM(%1), 4)")
                                   .arg(SingleDecimalOrZeroSql(QLatin1String(column))));
        };
        const char *const holdings = "VRL_COLLECTION_QUANTITES";
        const char *const purchases = "VRL_COLLECTION_PURCHASES";
        const char *const sales = "VRL_COLLECTION_SALES";
        return QStringList{single(holdings, "VALUE_SELL"),     single(holdings, "VALUE_PRICE"),
                           single(holdings, "VALUE_ESTIMATE_VALUE"), single(holdings, "VALUE_CATALOG"),
                           single(holdings, "VALUE_CATALOG_2"), single(purchases, "PURCHASE_VALUE"),
                           rounded(purchases, "PURCHASE_SUM"),  single(sales, "SALE_VALUE"),
                           rounded(sales, "SALE_SUM"),          sum(holdings, "VALUE_SELL"),
                           sum(holdings, "VALUE_PRICE"),        sum(holdings, "VALUE_ESTIMATE_VALUE"),
                           sum(holdings, "VALUE_CATALOG"),      sum(holdings, "VALUE_CATALOG_2"),
                           sum(purchases, "PURCHASE_SUM"),      sum(sales, "SALE_SUM")};
    }();
    return field >= 0 && field < heads.size() ? heads.at(field) : QString();
}

const char *QuantityHead(int field)
{
    // Entries 0 to 3 test one holdings row, 4 to 7 the record's total. A record with rows of 1 and
    // 2 satisfies "= 3" for QUANTITY_HAVE with field 4, but not with field 0.
    static const char *const heads[] = {
        " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE QUANTITY_HAVE ",
        " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE QUANTITY_WISH ",
        " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE QUANTITY_TRADE ",
        " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE QUANTITY_SELL ",
        " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES GROUP BY COL_ID HAVING SUM(COALESCE(QUANTITY_HAVE, 0)) ",
        " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES GROUP BY COL_ID HAVING SUM(COALESCE(QUANTITY_WISH, 0)) ",
        " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES GROUP BY COL_ID HAVING SUM(COALESCE(QUANTITY_TRADE, 0)) ",
        " (COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES GROUP BY COL_ID HAVING SUM(COALESCE(QUANTITY_SELL, 0)) ",
    };
    return field >= 0 && field < int(std::size(heads)) ? heads[field] : nullptr;
}

QString CompareText(FilterCompare compare)
{
    switch (compare) {
    case FilterCompare::Greater: return QStringLiteral(" > ");
    case FilterCompare::Less: return QStringLiteral(" < ");
    case FilterCompare::NotEqual: return QStringLiteral(" <> ");
    // Equal shares the final return, which also gives the function a result for a value outside
    // the enumeration.
    case FilterCompare::Equal: break;
    }
    return QStringLiteral(" = ");
}

// A value edit holds a number; anything else (an empty edit, NaN, infinity) is no value.
std::optional<double> UsableValue(const ValueFilter &filter)
{
    if (filter.value && std::isfinite(*filter.value))
        return filter.value;
    return std::nullopt;
}

void AddValueConditions(const ValueFilter &first, const ValueFilter &second, QStringList &out)
{
    const std::optional<double> a = UsableValue(first);
    const std::optional<double> b = UsableValue(second);
    // Two equalities on one field are read as the ends of a range: = 10 and = 20 become BETWEEN 10
    // AND 20, since one value could not equal both.
    if (a && b && first.field == second.field && first.compare == FilterCompare::Equal
        && second.compare == FilterCompare::Equal) {
        if (const QString head = ValueHead(first.field); !head.isEmpty())
            out << head + QStringLiteral(" BETWEEN ") + SqlNumber(*a) + QStringLiteral(" AND ")
                       + SqlNumber(*b) + QStringLiteral(" )) ");
        return;
    }
    // Otherwise each filter gets its own sub-select. With > 10 and < 20 on a single-row field, the
    // two may be met by different detail rows of the same record.
    for (const auto &[filter, value] : {std::pair{&first, a}, std::pair{&second, b}}) {
        if (const QString head = ValueHead(filter->field); !head.isEmpty() && value)
            out << head + CompareText(filter->compare) + QLatin1Char(' ') + SqlNumber(*value)
                       + QStringLiteral(" )) ");
    }
}

QString QuantityCondition(const QuantityFilter &filter)
{
    // Without a value or with an unknown field there is no condition. The comparison closes the
    // two brackets left open by the head.
    const char *head = QuantityHead(filter.field);
    if (!filter.value || !head)
        return {};
    return QLatin1String(head) + CompareText(filter.compare) + QLatin1Char(' ') + SqlInteger(*filter.value)
           + QStringLiteral(" )) ");
}

// ---- parameter filters ---------------------------------------------------

bool IsCatalogueNumberField(const QString &caption)
{
    // Compared exactly, case included, with the captions of the filter field catalogue; a caption
    // changed there has to be changed here too, or the field falls back to the prefix search.
    static const char *const names[] = {"Michel No.", "Stanley G. No.", "Scott No.", "Yvert et Tellier No.",
                                        "AFA No.", "Catalog No.", "Catalog 2 No."};
    for (const char *name : names) {
        if (caption == QLatin1String(name))
            return true;
    }
    return false;
}

// Trailing blanks stay, because in a search for beginnings "Bl " and "Bl" ask for different
// things.
QString LeftTrimmed(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

// Catalogue numbers match anywhere in the text, the album page must match exactly, and other
// fields match from the start without regard to case.
QString ParameterTextCondition(const QString &caption, const QString &expression, const QString &text)
{
    if (IsCatalogueNumberField(caption))
        return QStringLiteral(" (") + expression + QStringLiteral(" CONTAINING ") + q(text) + QStringLiteral(") ");
    if (caption == QLatin1String("Album Page")) {
        // No stored page is longer than its column; a longer text would
        // only overflow the engine's index key.
        if (text.trimmed().size() > 50)
            return QStringLiteral(" (1 = 0) ");
        // The page belongs to the holdings rows, so this goes through a sub-select and ignores the
        // given expression.
        return QStringLiteral("(COL.ID IN (SELECT    COL_ID FROM    VRL_COLLECTION_QUANTITES WHERE   "
                              "(LOCATION_ALBUM_PAGE = ")
               + q(text.trimmed()) + QStringLiteral(")))");
    }
    // The added "%" makes this a search for beginnings; a "%" or "_" typed by the user works as a
    // wildcard too.
    return QStringLiteral(" (") + expression + QStringLiteral(" COLLATE UNICODE_CI LIKE ")
           + q(LeftTrimmed(text) + QLatin1Char('%')) + QStringLiteral(") ");
}

const char *HoldingListColumn(const QString &caption)
{
    static const struct {
        const char *caption;
        const char *column;
    } columns[] = {{"Postmark", "POSTMARK"},   {"Postmark City", "POSTMARK_CITY"}, {"Album", "LOCATION_ALBUM"},
                   {"Location", "LOCATION1"},  {"Condition", "CONDITION"},         {"Gum Condition", "GUM_CONDITION"},
                   {"Type", "STAMP_TYPE"}};
    for (const auto &entry : columns) {
        if (caption == QLatin1String(entry.caption))
            return entry.column;
    }
    return nullptr;
}

// The caption decides where the keys are looked up: the country id, the keyword links, a holdings
// column, purchases or sales. Any other caption compares its own expression on the main row. The
// keys arrive ready for SQL, as numbers or quoted text.
QString ParameterListCondition(const QString &caption, const QString &expression, const QStringList &keys)
{
    if (caption == QLatin1String("Country"))
        return QStringLiteral(" (") + SqlInList(QStringLiteral("COL.COU_ID"), keys) + QStringLiteral(") ");
    if (caption == QLatin1String("Keyword"))
        return QStringLiteral(" (COL.ID IN (SELECT    COL_ID FROM    VRL_COL_KEY_LINK K_LINK  WHERE    (")
               + SqlInList(LinkedKey("KEY_ID"), keys) + QStringLiteral(")) )");
    if (const char *column = HoldingListColumn(caption))
        return QStringLiteral(" (COL.ID IN (SELECT    COL_ID FROM    VRL_COLLECTION_QUANTITES WHERE  (")
               + SqlInList(QLatin1String(column), keys) + QStringLiteral(")) )");
    if (caption == QLatin1String("Purchased From") || caption == QLatin1String("Sold To")) {
        const char *table = caption == QLatin1String("Sold To") ? "VRL_COLLECTION_SALES" : "VRL_COLLECTION_PURCHASES";
        return QStringLiteral(" (COL.ID IN (SELECT    COL_ID FROM    ") + QLatin1String(table)
               + QStringLiteral(" WHERE    (") + SqlInList(QStringLiteral("PEO_ID"), keys) + QStringLiteral(")) )");
    }
    // The UNION merges sellers and buyers, so a record is found when any of the people appears in
    // a purchase or in a sale.
    if (caption == QLatin1String("People")) {
        const QString inList = SqlInList(QStringLiteral("PEO_ID"), keys);
        return QStringLiteral(" (COL.ID IN   (SELECT COL_ID FROM     (SELECT COL_ID FROM VRL_COLLECTION_PURCHASES WHERE (")
               + inList
               + QStringLiteral(")      UNION      SELECT COL_ID FROM VRL_COLLECTION_SALES WHERE (") + inList
               + QStringLiteral("))      GROUP BY COL_ID) )");
    }
    return QStringLiteral(" (") + SqlInList(expression, keys) + QStringLiteral(") ");
}

// The filter is taken by reference because its ticks may be cleared below.
QString ParameterCondition(ParameterFilter &filter, const ParameterLookup &lookup)
{
    if (filter.text.trimmed().isEmpty() && filter.ticked.isEmpty())
        return {};
    const std::optional<FilterField> field = FindFilterField(filter.field);
    if (!field)
        return {};
    const QString caption = QLatin1String(field->caption);
    const QString expression = QLatin1String(field->expression);

    // A text field looks at its text alone and ignores ticks; the other types ignore the text.
    if (field->type == FilterFieldType::Text)
        return filter.text.trimmed().isEmpty() ? QString() : ParameterTextCondition(caption, expression, filter.text);
    // Date fields yield no condition here, and neither does a list without ticks.
    if (field->type == FilterFieldType::Date || filter.ticked.isEmpty())
        return {};

    QStringList keys;
    // Id fields resolve to numbers, which go in unquoted; other lists resolve to stored values,
    // which are quoted. A description the lookup doesn't know is left out.
    const bool ids = IsIdListField(caption);
    for (const QString &description : std::as_const(filter.ticked)) {
        if (ids) {
            if (const std::optional<qint64> id = lookup.findId(caption, description))
                keys << SqlInteger(*id);
        } else if (const std::optional<QString> value = lookup.findValue(caption, description)) {
            keys << q(*value);
        }
    }
    // When no tick resolves, the filter would look set without restricting anything. Clearing the
    // ticks keeps SetMainFilterActive from counting it, provided that is called after the clause
    // has been built.
    if (keys.isEmpty()) {
        filter.ticked.clear();
        return {};
    }
    return ParameterListCondition(caption, expression, keys);
}

// Works like the linked part of StatusTreeCondition, but every id here is an ordinary status;
// there are no special entries for all or undefined.
QString StatusListCondition(const QList<qint64> &statusList)
{
    if (statusList.isEmpty())
        return {};
    QStringList ids;
    for (qint64 id : statusList)
        ids << SqlInteger(id);
    return QStringLiteral(" (COL.ID IN (SELECT COL_ID FROM VRL_COL_STA_LINK WHERE ") + SqlInList(LinkedKey("STA_ID"), ids)
           + QStringLiteral(")) ");
}

// ---- search box ------------------------------------------------------------

bool HasSearchText(const QString &text)
{
    // The placeholder sits in the same text as the user's input, so it has to count as empty.
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && trimmed != SearchPlaceholder();
}

QString SearchCondition(const SearchBoxFilter &search)
{
    if (!HasSearchText(search.text))
        return {};
    const QString text = SearchedText(search);
    const QString like = QStringLiteral(" COLLATE UNICODE_CI LIKE ");
    // The text columns compare case-insensitively (UNICODE_CI), as CONTAINING
    // does; unlike LIKE it takes "%" and "_" as they are.
    const QString contains = QStringLiteral(" CONTAINING ") + q(text);
    // For the text 12 the modes give LIKE '12%', CONTAINING '12' and LIKE '12'. In the last,
    // wildcards come from the user alone.
    QString match;
    switch (search.mode) {
    case SearchMode::BeginsWith: match = like + q(text + QLatin1Char('%')); break;
    case SearchMode::Contains: match = contains; break;
    case SearchMode::Pattern: match = like + q(text); break;
    }

    // With alwaysContains set, the field is searched for the text anywhere, whatever the chosen
    // mode.
    struct Field {
        const char *expression;
        bool alwaysContains;
    };
    // The position is the search field's number, with 0 standing for all fields. Entry 19 and the
    // last entry are also addressed by position below, so inserting a line shifts them. The record
    // id is padded to seven digits: 42 is compared as 0000042.
    static const Field fields[] = {
        {nullptr, false},
        {"COL.NAME", false},
        {"COL.COU_NAME", false},
        {"COL.SERIES", false},
        {"COL.COLOR", false},
        {"COL.FORMAT", false},
        {"COL.EMISSION", false},
        {"COL.MICHEL_NUMBER", true},
        {"COL.STANLEY_GIBBONS_NUMBER", true},
        {"COL.SCOTT_NUMBER", true},
        {"COL.YVERT_ET_TELLIER_NUMBER", true},
        {"COL.AFA_NUMBER", true},
        {"COL.WADP_WNS_NUMBER", true},
        {"COL.CATALOG_NUMBER", true},
        {"COL.CATALOG_NUMBER_2", true},
        {"COL.INDEX_CUSTOM", false},
        {"COL.CUSTOM1", false},
        {"COL.CUSTOM2", false},
        {"COL.CUSTOM3", false},
        {"RIGHT('0000000' || COL.ID, 7)", false},
        {"CAST(COL.UNIQUE_NUMBER AS VARCHAR(20))", true},
    };
    if (search.field < 0 || search.field >= int(std::size(fields)))
        return {};
    // The last entry, the unique number, can be searched from its start instead of anywhere,
    // depending on the colnectFromStart flag.
    const int colnect = int(std::size(fields)) - 1;
    const QString colnectFromStart = QStringLiteral("COL.UNIQUE_NUMBER LIKE ") + q(text + QLatin1Char('%'));
    // This choice comes before the general case, whose alwaysContains flag would otherwise turn it
    // into a search anywhere.
    if (search.colnectFromStart && search.field == colnect)
        return QStringLiteral(" (") + colnectFromStart + QStringLiteral(") ");
    if (search.field > 0) {
        const Field &field = fields[search.field];
        return QStringLiteral(" (") + QLatin1String(field.expression) + QLatin1Char(' ')
               + (field.alwaysContains ? contains : match) + QStringLiteral(") ");
    }
    // Every field, the catalogue numbers too: "Bl" or "MS" finds "Bl. 12" and
    // "MS123". A match anywhere in a catalogue number is served by no index,
    // so this search reads every record.
    QStringList terms;
    // Starts at 1 because entry 0 has no expression.
    for (int i = 1; i < int(std::size(fields)); ++i) {
        const Field &field = fields[i];
        const QString expression = i == 19 ? QStringLiteral("(RIGHT('0000000' || COL.ID, 7))")
                                           : QString::fromLatin1(field.expression);
        if (search.colnectFromStart && i == colnect)
            terms << QLatin1Char('(') + colnectFromStart + QLatin1Char(')');
        else
            terms << QLatin1Char('(') + expression + QLatin1Char(' ')
                         + (field.alwaysContains ? contains : match) + QLatin1Char(')');
    }
    // The brackets hold the OR terms together; AND binds tighter and would otherwise attach the
    // other filters to the first or last term only.
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

void Append(QString &where, const QString &condition)
{
    // Skipping blank conditions avoids an AND with nothing beside it. The first condition that is
    // added brings the word WHERE, the later ones AND.
    if (condition.trimmed().isEmpty())
        return;
    where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    where += condition;
}

bool Blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

}

// Returns either an empty text or a clause beginning with " WHERE ", so it can be put straight
// after the FROM part. The state is not constant because ParameterCondition may drop ticks.
QString BuildCollectionWhere(CollectionFilterState &state, const ParameterLookup &lookup)
{
    CollectionFilterPanel &panel = state.panel;
    QStringList panelConditions;
    panelConditions << YearCondition(panel.year);
    AddDateConditions(panel.date1, panel.date2, panelConditions);
    AddValueConditions(panel.value1, panel.value2, panelConditions);
    panelConditions << QuantityCondition(panel.quantity);
    for (ParameterFilter &filter : panel.parameters)
        panelConditions << ParameterCondition(filter, lookup);
    // Must happen before the join: Append checks only the joined text as a whole and would not
    // notice an empty part between two ANDs.
    panelConditions.removeIf([](const QString &condition) { return Blank(condition); });

    QString where;
    Append(where, StatusTreeCondition(state.statusTree));
    Append(where, ViewByCondition(state.viewBy));
    Append(where, panelConditions.join(QStringLiteral(" AND ")));
    Append(where, StatusListCondition(panel.statusList));
    Append(where, SearchCondition(panel.search));
    // The filter builder's text is kept while it is switched off, but counts only when enabled.
    if (state.filterBuilderEnabled)
        Append(where, state.filterBuilderText.trimmed());
    return where;
}

FilterPanelLook SetMainFilterActive(const CollectionFilterPanel &panel)
{
    // Looks at what has been entered, not at the conditions that result. Chosen fields and
    // comparisons don't count by themselves, nor do the status tree and the "View by" list, which
    // lie outside the panel.
    bool active = panel.year.from || panel.year.to || panel.value1.value || panel.value2.value
                  || panel.quantity.value || !panel.statusList.isEmpty() || panel.date1.date || panel.date2.date
                  || HasSearchText(panel.search.text);
    for (const ParameterFilter &filter : panel.parameters)
        active = active || !Blank(filter.text) || !filter.ticked.isEmpty();

    FilterPanelLook look;
    look.active = active;
    if (active) {
        look.gradientStart = QColor(250, 222, 112);
        look.gradientEnd = QColor(255, 216, 108);
        look.comboBackground = QColor(255, 216, 108);
    } else {
        look.gradientStart = look.gradientEnd = look.comboBackground = QColor(Qt::white);
    }
    return look;
}

bool SearchRestricts(const SearchBoxFilter &search)
{
    // Building the real condition keeps this answer in line with the clause: a placeholder, blank
    // text or a field number out of range all count as no restriction.
    return !SearchCondition(search).isEmpty();
}

QString SearchBoxCondition(const SearchBoxFilter &search)
{
    return SearchCondition(search);
}

QString SearchedText(const SearchBoxFilter &search)
{
    // A pattern loses the blanks at both ends, as a trailing one would have to match literally.
    // The other modes lose only the leading ones: " Bl " is searched as "Bl ".
    return search.mode == SearchMode::Pattern ? search.text.trimmed() : LeftTrimmed(search.text);
}

QString SearchPlaceholder()
{
    return ResString(rsSearchRecords);
}

// On entering, the placeholder gives way to an empty box with black text; on leaving, a blank box
// gets it back in grey. In all other cases the text comes back unchanged with an invalid colour
// and false as the last member.
SearchBoxShown ToggleSearchPlaceholder(bool entering, const QString &text)
{
    if (entering && text == SearchPlaceholder())
        return {QString(), QColor(Qt::black), true};
    if (!entering && Blank(text))
        return {SearchPlaceholder(), QColor(158, 158, 158), true};
    return {text, QColor(), false};
}

void ResetQuickFilter(CollectionFilterPanel &panel, int pageSize)
{
    // The placeholder rather than an empty text, since this is what an untouched box shows;
    // HasSearchText treats both alike.
    panel.search.text = SearchPlaceholder();
    panel.search.field = 0;
    // Goes back to the first page, because an offset from the filtered list has no meaning in the
    // full one.
    panel.window = PagingWindow{0, pageSize};
    panel.year.from.reset();
    panel.year.to.reset();
    panel.date1.date.reset();
    panel.date2.date.reset();
    // The comparison returns to Equal, while the chosen field stays, as it does for the year, the
    // dates and the quantity.
    for (ValueFilter *value : {&panel.value1, &panel.value2}) {
        value->value.reset();
        value->compare = FilterCompare::Equal;
    }
    panel.quantity.value.reset();
    panel.quantity.compare = FilterCompare::Equal;
    panel.statusList.clear();
    // The filters themselves and their chosen fields stay; only the input is emptied.
    for (ParameterFilter &filter : panel.parameters) {
        filter.text.clear();
        filter.ticked.clear();
    }
}

// The panel and the filter string are reset in any case. The result tells whether a filter was
// active or the filter builder visible, and so whether the rest was reset too.
bool ClearFilter(CollectionFilterState &state, bool mainFilterActive, bool quickFilterActive, int pageSize)
{
    ResetQuickFilter(state.panel, pageSize);
    state.filterString.clear();
    // The flags have to come from the caller, as the panel that could have shown them has just
    // been emptied.
    if (!mainFilterActive && !quickFilterActive && !state.filterBuilderVisible)
        return false;
    state.filterBuilderText.clear();
    state.filterBuilderLayout.clear();
    state.filterBuilderVisible = false;
    state.filterBuilderEnabled = false;
    // The status tree and the "View by" ticks are reset only for an active quick filter; otherwise
    // the user's selection there survives.
    if (quickFilterActive) {
        // With this single entry StatusTreeCondition returns no condition, just as viewBy.all does
        // for ViewByCondition.
        state.statusTree = {StatusTreeAll};
        state.viewBy.all = true;
        state.viewBy.undefined = false;
        state.viewBy.values.clear();
    }
    return true;
}
