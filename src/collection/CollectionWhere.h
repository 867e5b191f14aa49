#pragma once

#include "collection/CollectionFilterState.h"

#include <QColor>
#include <QString>

class ParameterLookup;

// The status tree's restriction: records linked to a ticked status, or
// without any status for "undefined"; empty when "all" or nothing is ticked.
QString StatusTreeCondition(const QList<qint64> &ticked);

// The WHERE clause over VRL_COLLECTION COL for everything the filter state
// restricts: " WHERE " and the conditions, or an empty text. The clause is
// self-contained SQL (exports and reports take it as text): text values are
// quoted literals, numbers and dates literals of their own, identifiers come
// only from fixed lists. A parameter filter whose ticked items are all gone
// from its lookup list is cleared in `state`.
QString BuildCollectionWhere(CollectionFilterState &state, const ParameterLookup &lookup);

// How the filter panel looks: active while any of its controls holds a value.
struct FilterPanelLook {
    bool active = false;
    QColor gradientStart;
    QColor gradientEnd;
    QColor comboBackground;
};
FilterPanelLook SetMainFilterActive(const CollectionFilterPanel &panel);

// Whether the search box adds a condition (a text that is not the placeholder).
bool SearchRestricts(const SearchBoxFilter &search);

// The search box's condition on its own (empty when it adds none), and the
// text it matches: trimmed in mode "A", without its leading blanks otherwise.
QString SearchBoxCondition(const SearchBoxFilter &search);
QString SearchedText(const SearchBoxFilter &search);

// The search box placeholder, and what the box shows when the focus enters
// (true) or leaves (false) it.
QString SearchPlaceholder();
struct SearchBoxShown {
    QString text;
    QColor textColour;
    bool changed = false;   // on entering: clear the box and put the caret at its start
};
SearchBoxShown ToggleSearchPlaceholder(bool entering, const QString &text);

// Clears the filter panel: placeholder in the search box, all fields, the
// first paging window, every condition empty.
void ResetQuickFilter(CollectionFilterPanel &panel, int pageSize);

// "Clear Filter". Returns true when the main query must be reloaded (a filter
// was in force); the quick-filter ticks then go back to "all".
bool ClearFilter(CollectionFilterState &state, bool mainFilterActive, bool quickFilterActive, int pageSize);
