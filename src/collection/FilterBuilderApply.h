#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/FilterBuilderCriteria.h"

// What the browser does with the filter builder's result and its strip.

struct FilterBuilderApplied {
    bool reload = false;   // the condition changed: reload the main query
    QString caption;       // the strip's text, when it changed
};

// OK of the dialog: a changed condition shows the strip ticked with the new
// caption, keeps the criteria for the next run and asks for a reload; an
// unchanged one changes nothing.
FilterBuilderApplied ApplyFilterBuilder(CollectionFilterState &state, const FilterBuilderGroup &criteria,
                                        const QList<FilterBuilderField> &fields);

// The criteria the dialog opens with: the last applied ones, else none.
FilterBuilderGroup LastFilterBuilderCriteria(const CollectionFilterState &state);

// The strip's close picture: the condition and criteria are dropped, the
// strip hidden and unticked. True when the condition was in force, so the
// main query must be reloaded.
bool CloseFilterBuilder(CollectionFilterState &state);
