#pragma once

#include "collection/FilterFieldCatalog.h"
#include "collection/RenamedFieldCaptions.h"

#include <QList>
#include <QString>

#include <array>

// The fields the three parameter filters offer.

// A row of the filter-parameter list: its caption in the interface language
// and its type.
struct FilterParameterRow {
    QString name;
    FilterFieldType type = FilterFieldType::Text;
};

// A field as a parameter combo lists it: the caption shown (a renamed field
// as its user name and suffix, "Mine - C1") and the field as the filter
// state keeps it (the English caption, or the shown caption of a renamed one).
struct FilterOption {
    QString shown;
    QString field;
    FilterFieldType type = FilterFieldType::Text;
    bool operator==(const FilterOption &) const = default;
};

// Every row but the dates, in the list's order, renamed fields under their
// user names; rows that are no filter field are left out.
QList<FilterOption> FilterParameterOptions(const QList<FilterParameterRow> &rows, const RenamedFieldCaptions &renames);

// What one combo holds after SetFilterOptions.
struct FilterComboChoice {
    QList<FilterOption> items;
    QString text;
};

// The wanted caption of each combo is its argument when not blank, else its
// current text when not blank, else "Country", "Location", "Album"; each
// combo lists every option except the captions wanted by the other two.
std::array<FilterComboChoice, 3> ChooseFilterOptions(const QList<FilterOption> &options,
                                                     const std::array<QString, 3> &arguments,
                                                     const std::array<QString, 3> &current);

// The option shown as `text` (compared trimmed), or nothing.
std::optional<FilterOption> FindFilterOption(const QList<FilterOption> &options, const QString &text);
// The option a parameter combo has chosen: by its field, which stays the same
// when a language switch renames the list's rows, else by its shown text.
std::optional<FilterOption> FindChosenFilterOption(const QList<FilterOption> &options, const QString &field,
                                                   const QString &shown);

// Whether a parameter filter of this type takes its values from a check list
// (else from the text edit).
inline bool UsesCheckList(FilterFieldType type)
{
    return type == FilterFieldType::List || type == FilterFieldType::ListOfHoldings;
}
