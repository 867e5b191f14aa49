/*
 * Holds the fixed table of parameter filter fields and finds rows in it by English caption. A
 * caption the user has given to a renamable field is recognised by its suffix: FindFilterField
 * passes it through CanonicalFilterCaption before searching. IsIdListField does no such mapping
 * and expects a caption that is already canonical.
 */
#include "collection/FilterFieldCatalog.h"

#include <iterator>

namespace {

using T = FilterFieldType;

// The captions are lookup keys and must match the texts used elsewhere for these fields, such as
// the suffix table below, so changing one here alone breaks the lookup. A row with an empty
// expression is still a valid field, so callers have to test the expression before putting it into
// SQL.
const FilterField kFields[] = {
    {"Name", "COL.NAME", T::Text},
    {"Country", "COU_NAME", T::List},
    {"Denomination", "COL.DENOMINATION", T::Text},
    {"Color", "COL.COLOR", T::List},
    {"Series", "COL.SERIES", T::List},
    {"Emission", "COL.EMISSION", T::List},
    {"Format", "COL.FORMAT", T::List},
    {"Subformat", "COL.SUBFORMAT", T::List},
    {"Michel No.", "COL.MICHEL_NUMBER", T::Text},
    {"Stanley G. No.", "COL.STANLEY_GIBBONS_NUMBER", T::Text},
    {"Scott No.", "COL.SCOTT_NUMBER", T::Text},
    {"Yvert et Tellier No.", "COL.YVERT_ET_TELLIER_NUMBER", T::Text},
    {"AFA No.", "COL.AFA_NUMBER", T::Text},
    {"WADP No.", "COL.WADP_WNS_NUMBER", T::Text},
    {"Catalog No.", "COL.CATALOG_NUMBER", T::Text},
    {"Catalog 2 No.", "COL.CATALOG_NUMBER_2", T::Text},
    {"Issued Date", "COL.ISSUED_DATE", T::Date},
    {"Issued By", "COL.ISSUED_BY", T::List},
    {"Printed By", "COL.PRINTING_BY", T::List},
    {"Watermark Type", "COL.WATERMARK_TYPE", T::List},
    {"Overprint Type", "COL.OVERPRINT_TYPE", T::List},
    {"Expiry Date", "COL.EXPIRY_DATE", T::Date},
    {"Perforation", "COL.PERFORATION", T::List},
    {"Size", "COL.SIZE", T::List},
    {"Printing Type", "COL.PRINTING_TYPE", T::List},
    {"Group", "COL.GROUP_NAME", T::List},
    {"Custom 1", "COL.CUSTOM1", T::Text},
    {"Custom 2", "COL.CUSTOM2", T::Text},
    {"Custom 3", "COL.CUSTOM3", T::List},
    {"Postmark", "", T::List},
    {"Postmark City", "", T::List},
    {"Postmark Date", "", T::Date},
    {"Album", "", T::ListOfHoldings},
    {"Album Page", "ALBUM_PAGE", T::Text},
    {"Location", "", T::ListOfHoldings},
    {"Purchase Date", "", T::Date},
    {"Purchased From", "", T::ListOfHoldings},
    {"Sale Date", "", T::Date},
    {"Sold To", "", T::ListOfHoldings},
    {"People", "", T::ListOfHoldings},
    {"Keyword", "", T::ListOfHoldings},
    {"Type", "", T::ListOfHoldings},
    {"Condition", "", T::List},
    {"Gum Condition", "", T::List},
    {"Description", "COL.DESCRIPTION", T::Text},
    {"Note", "COL.NOTE", T::Text},
};

// Ties the suffix of a user-named caption to the kFields caption of the field it renames.
struct Rename {
    const char *suffix;
    const char *caption;
};

// Longest suffix first: " - CAT2" also ends like " - CAT".
const Rename kRenames[] = {
    {" - CAT2", "Catalog 2 No."}, {" - CAT", "Catalog No."}, {" - C1", "Custom 1"},
    {" - C2", "Custom 2"},        {" - C3", "Custom 3"},
};

}

// Only the end of the text counts, with case: "Mine - C2" gives "Custom 2" whatever stands before
// the suffix. A caption without a known suffix, such as "Custom 2" itself, comes back unchanged,
// so calling this twice on a built-in caption does no harm.
QString CanonicalFilterCaption(const QString &caption)
{
    for (const Rename &rename : kRenames) {
        if (caption.endsWith(QLatin1String(rename.suffix)))
            return QString::fromLatin1(rename.caption);
    }
    return caption;
}

// Returns a copy of the row, whose text pointers refer to string literals and stay valid for the
// whole run. An empty or unknown caption gives no value.
std::optional<FilterField> FindFilterField(const QString &caption)
{
    const QString canonical = CanonicalFilterCaption(caption);
    for (const FilterField &field : kFields) {
        if (canonical == QLatin1String(field.caption))
            return field;
    }
    return std::nullopt;
}

bool IsIdListField(const QString &canonicalCaption)
{
    // The field type cannot replace this list: Country is a plain List, while the other four are
    // ListOfHoldings, a type that Album and Location also have without being ID lists.
    static const char *const idLists[] = {"Country", "Keyword", "Purchased From", "Sold To", "People"};
    for (const char *name : idLists) {
        if (canonicalCaption == QLatin1String(name))
            return true;
    }
    return false;
}
