/*
 * Builds the list of fields the filter builder can use. A constant table holds a key, a caption
 * source, an SQL expression and a value kind for each field. FilterBuilderFields turns the rows
 * into FilterBuilderField records in table order, taking a caption from the resource strings or,
 * for a row whose caption is 0, from RenamedCaption. FindFilterBuilderField then looks up a key in
 * such a list, so the list has to be built first and kept alive while its result is in use.
 */
#include "collection/FilterBuilderFields.h"

#include "framework/TarnResourceString.h"

namespace {

using K = FilterBuilderKind;

struct FieldRow {
    const char *key;
    int caption;          // resource string; 0 for the renamable fields
    const char *expression;
    K kind;
};

// Row order is the order of the resulting list. AUTO_INDEX compares the ID padded to seven digits,
// so ID 42 is matched as '0000042'. NAME_YEAR joins name and year with two spaces, as in 'Rose
// (1950)'; the COALESCE calls keep a missing name or year from turning the whole text into NULL,
// so a record without a year gives 'Rose  ()'.
const FieldRow kRows[] = {
    {"AUTO_INDEX", rsAutoIndex, "RIGHT('0000000' || COL.ID, 7)", K::Text},
    {"INDEX_CUSTOM", rsCustomIndex, "COL.INDEX_CUSTOM", K::Text},
    {"NAME", rsName, "COL.NAME", K::Text},
    {"NAME_YEAR", rsNameAndYear,
     "COALESCE(COL.NAME, '') || '  (' || COALESCE(CAST(COL.ISSUED_YEAR AS VARCHAR(4)), '') || ')'", K::Text},
    {"COU_NAME", rsCountry, "COL.COU_NAME", K::Text},
    {"SERIES", rsSeries, "COL.SERIES", K::Text},
    {"ISSUED_YEAR", rsYearOfIssue, "COL.ISSUED_YEAR", K::Number},
    {"DENOMINATION", rsDenomination, "COL.DENOMINATION", K::Text},
    {"PRINT_RUN", rsPrintRun, "COL.PRINT_RUN", K::Number},
    {"COLOR", rsColor, "COL.COLOR", K::Text},
    {"FORMAT", rsFormat, "COL.FORMAT", K::Text},
    {"SUBFORMAT", rsSubformat, "COL.SUBFORMAT", K::Text},
    {"EMISSION", rsEmission, "COL.EMISSION", K::Text},
    {"MICHEL_NUMBER", rsMichelNo, "COL.MICHEL_NUMBER", K::Text},
    {"STANLEY_GIBBONS_NUMBER", rsStanleyGNo, "COL.STANLEY_GIBBONS_NUMBER", K::Text},
    {"SCOTT_NUMBER", rsScottNo, "COL.SCOTT_NUMBER", K::Text},
    {"YVERT_ET_TELLIER_NUMBER", rsYvertEtTellierNo, "COL.YVERT_ET_TELLIER_NUMBER", K::Text},
    {"AFA_NUMBER", rsAFANo, "COL.AFA_NUMBER", K::Text},
    {"WADP_WNS_NUMBER", rsWADPNo, "COL.WADP_WNS_NUMBER", K::Text},
    {"CATALOG_NUMBER", 0, "COL.CATALOG_NUMBER", K::Text},
    {"CATALOG_NUMBER_2", 0, "COL.CATALOG_NUMBER_2", K::Text},
    {"OVERPRINT", rsOverprint, "COL.OVERPRINT", K::Check},
    {"OVERPRINT_TYPE", rsOverprintType, "COL.OVERPRINT_TYPE", K::Text},
    {"PERFORATION", rsPerforation, "COL.PERFORATION", K::Text},
    {"SIZE", rsSize, "COL.SIZE", K::Text},
    {"SHAPE", rsShape, "COL.SHAPE", K::Text},
    {"MATERIAL", rsMaterial, "COL.MATERIAL", K::Text},
    {"PRINTING_TYPE", rsPrintingType, "COL.PRINTING_TYPE", K::Text},
    {"WATERMARKED", rsWatermark, "COL.WATERMARKED", K::Check},
    {"WATERMARK_TYPE", rsWatermarkType, "COL.WATERMARK_TYPE", K::Text},
    {"ISSUED_DATE", rsDateOfIssue, "COL.ISSUED_DATE", K::Date},
    {"ISSUED_BY", rsIssuedBy, "COL.ISSUED_BY", K::Text},
    {"PRINTING_BY", rsPrintedBy, "COL.PRINTING_BY", K::Text},
    {"EXPIRY_YEAR", rsYearOfExpiry, "COL.EXPIRY_YEAR", K::Number},
    {"EXPIRY_DATE", rsDateOfExpiry, "COL.EXPIRY_DATE", K::Date},
    {"GROUP_NAME", rsGroup, "COL.GROUP_NAME", K::Text},
    {"CUSTOM1", 0, "COL.CUSTOM1", K::Text},
    {"CUSTOM2", 0, "COL.CUSTOM2", K::Text},
    {"CUSTOM3", 0, "COL.CUSTOM3", K::Text},
    {"RECORD_ADDED", rsRecordAdded, "COL.RECORD_ADDED", K::Date},
    {"RECORD_LAST_EDIT", rsRecordLastEdited, "COL.RECORD_LAST_EDIT", K::Date},
    {"UNIQUE_NUMBER", rsColnectNo, "COL.UNIQUE_NUMBER", K::Number},
};

// Gives the caption of a row that has none in the table: the user's name, trimmed, or the built-in
// resource string when that name is blank.
QString RenamedCaption(const QString &key, const RenamedFieldCaptions &renames)
{
    // Each row of kRows with caption 0 needs an entry here. Without one its caption comes out
    // empty and FilterBuilderFields drops the field.
    const QList<std::tuple<const char *, QString, int>> renamable{
        {"CATALOG_NUMBER", renames.catalog, rsCatalogNo},   {"CATALOG_NUMBER_2", renames.catalog2, rsCatalog2No},
        {"CUSTOM1", renames.custom1, rsCustom1},            {"CUSTOM2", renames.custom2, rsCustom2},
        {"CUSTOM3", renames.custom3, rsCustom3}};
    for (const auto &[name, userCaption, builtIn] : renamable) {
        if (key == QLatin1String(name))
            return userCaption.trimmed().isEmpty() ? ResString(builtIn) : userCaption.trimmed();
    }
    return {};
}

}

QList<FilterBuilderField> FilterBuilderFields(const RenamedFieldCaptions &renames)
{
    QList<FilterBuilderField> fields;
    for (const FieldRow &row : kRows) {
        const QString key = QString::fromLatin1(row.key);
        const QString caption = row.caption ? ResString(row.caption) : RenamedCaption(key, renames);
        // A field without a visible caption could not be told apart in a list, so it is left out
        // rather than shown blank.
        if (caption.trimmed().isEmpty())
            continue;
        fields.append({key, caption, QString::fromLatin1(row.expression), row.kind});
    }
    return fields;
}

// The key is compared exactly, including case. The result points into the caller's list, so it
// must not be used after that list is changed or destroyed.
const FilterBuilderField *FindFilterBuilderField(const QList<FilterBuilderField> &fields, const QString &key)
{
    for (const FilterBuilderField &field : fields) {
        if (field.key == key)
            return &field;
    }
    return nullptr;
}
