/*
 * Looks up a description typed or saved for a list field in the table that holds the field's
 * values. SourceOf maps the field to table and column, then one query fetches the match. For a
 * known field only one of the two methods queries: findId when IsIdListField holds, findValue
 * otherwise.
 */
#include "collection/SqlParameterLookup.h"

#include "collection/FilterFieldCatalog.h"
#include "database/FDConnection.h"

namespace {

// The caption must be spelled as CanonicalFilterCaption returns it, because the comparison is
// exact. Table and column go into the SQL as they stand, so a name that needs quotes carries them
// itself, as SIZE does.
struct ListSource {
    const char *caption;
    const char *table;
    const char *column;
};

// Where each list field's values live; table and column names only from here.
const ListSource kSources[] = {
    {"Country", "VRL_COUNTRY", "NAME"},
    {"Keyword", "VRL_KEYWORDS", "NAME"},
    {"Purchased From", "VRL_PEOPLE", "NAME"},
    {"Sold To", "VRL_PEOPLE", "NAME"},
    {"People", "VRL_PEOPLE", "NAME"},
    {"Color", "VRL_COLLECTION", "COLOR"},
    {"Series", "VRL_COLLECTION", "SERIES"},
    {"Emission", "VRL_COLLECTION", "EMISSION"},
    {"Format", "VRL_COLLECTION", "FORMAT"},
    {"Subformat", "VRL_COLLECTION", "SUBFORMAT"},
    {"Issued By", "VRL_COLLECTION", "ISSUED_BY"},
    {"Printed By", "VRL_COLLECTION", "PRINTING_BY"},
    {"Watermark Type", "VRL_COLLECTION", "WATERMARK_TYPE"},
    {"Overprint Type", "VRL_COLLECTION", "OVERPRINT_TYPE"},
    {"Perforation", "VRL_COLLECTION", "PERFORATION"},
    {"Size", "VRL_COLLECTION", "\"SIZE\""},
    {"Printing Type", "VRL_COLLECTION", "PRINTING_TYPE"},
    {"Group", "VRL_COLLECTION", "GROUP_NAME"},
    {"Custom 3", "VRL_COLLECTION", "CUSTOM3"},
    {"Postmark", "VRL_COLLECTION_QUANTITES", "POSTMARK"},
    {"Postmark City", "VRL_COLLECTION_QUANTITES", "POSTMARK_CITY"},
    {"Album", "VRL_COLLECTION_QUANTITES", "LOCATION_ALBUM"},
    {"Location", "VRL_COLLECTION_QUANTITES", "LOCATION1"},
    {"Type", "VRL_COLLECTION_QUANTITES", "STAMP_TYPE"},
    {"Condition", "VRL_COLLECTION_QUANTITES", "CONDITION"},
    {"Gum Condition", "VRL_COLLECTION_QUANTITES", "GUM_CONDITION"},
};

const ListSource *SourceOf(const QString &field)
{
    const QString caption = CanonicalFilterCaption(field);
    for (const ListSource &source : kSources) {
        if (caption == QLatin1String(source.caption))
            return &source;
    }
    // Not a list field; both lookups then return nothing without a query.
    return nullptr;
}

}

std::optional<qint64> SqlParameterLookup::findId(const QString &field, const QString &description) const
{
    const ListSource *source = SourceOf(field);
    if (!source || !IsIdListField(CanonicalFilterCaption(field)))
        return std::nullopt;
    // Names come from kSources, while the description is bound as a parameter and needs no
    // quoting. If several rows share the name, the lowest ID is taken, so repeated lookups agree.
    const QVariant id = FConnection.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE %2 = ? ORDER BY ID")
                                                      .arg(QLatin1String(source->table), QLatin1String(source->column)),
                                                  {description});
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

std::optional<QString> SqlParameterLookup::findValue(const QString &field, const QString &description) const
{
    const ListSource *source = SourceOf(field);
    if (!source || IsIdListField(CanonicalFilterCaption(field)))
        return std::nullopt;
    // The column is inserted twice: Color gives "SELECT FIRST 1 COLOR FROM VRL_COLLECTION WHERE
    // COLOR = ?". Many records can hold the value, and one is enough to show that it is in use.
    const QVariant value = FConnection.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 %2 FROM %1 WHERE %2 = ?")
                                                         .arg(QLatin1String(source->table), QLatin1String(source->column)),
                                                     {description});
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}
