#pragma once

#include "collection/CollectionFilterState.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Filters the user saved under a name in SearchFilters.ini: one section per
// filter, every key written anew in a fixed order, lists joined with "¦".

// Everything a saved filter holds.
struct SavedFilter {
    QList<qint64> quickStatus;            // ticked status-tree IDs other than "all"; empty: only "all"
    int viewByItem = 0;                   // the "View by" dimension
    QStringList viewByItems;              // ticked "View by" IDs other than "all"; empty: only "all"
    CollectionFilterPanel panel;          // the paging window is not saved
    // The parameter filters' fields as their combos show them, and whether
    // each is saved from its check list (the ticked values) or its text.
    // A loaded filter holds the value key in both forms; the field's type
    // decides which one the panel shows.
    std::array<QString, 3> parameterCaptions;
    std::array<bool, 3> parameterIsList{false, false, false};
};

QStringList SavedFilterNames(const QString &fileName);
// Writes the filter under the trimmed name, replacing a filter of that name.
// False with the reason when the file cannot be written.
bool SaveFilter(const QString &fileName, const QString &name, const SavedFilter &filter, QString *error);
// A filter as saved. A missing or non-numeric index leaves that choice on
// its first item; dates read as "yyyy-MM-dd" or in the user's short format.
// Nothing when there is no such filter.
std::optional<SavedFilter> LoadSavedFilter(const QString &fileName, const QString &name);
bool DeleteSavedFilter(const QString &fileName, const QString &name, QString *error);

// The "View by" ticks as QuickViewByItemList holds them: the IDs of the ticked
// rows other than "all", the "undefined" row under its ID (the translated
// word), and back.
QStringList SavedViewByItems(const ViewByTicks &ticks, const QString &undefinedId);
ViewByTicks SavedViewByTicks(const QStringList &items, int dimension, const QString &undefinedId);
