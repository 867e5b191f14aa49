#pragma once

#include <QString>

#include <optional>

// The record fields the filter panels offer as parameter filters, keyed by
// their English caption, with the SQL expression the WHERE builder uses.
enum class FilterFieldType { Text = 1, List = 2, Date = 3, ListOfHoldings = 4 };

struct FilterField {
    const char *caption;
    const char *expression;   // empty for fields the builder forms itself
    FilterFieldType type;
};

// The catalogue row for a caption; a user-named caption ("Mine - CAT") is
// first mapped back to the field it renames.
std::optional<FilterField> FindFilterField(const QString &caption);

// "Mine - CAT" -> "Catalog No.", "Mine - CAT2" -> "Catalog 2 No.",
// "Mine - C1".."Mine - C3" -> "Custom 1".."Custom 3"; any other caption as it is.
QString CanonicalFilterCaption(const QString &caption);

// Fields whose check list stands for row IDs of a named list rather than values.
bool IsIdListField(const QString &canonicalCaption);
