/*
 * Moves the filter builder's result into the filter state and back: applying stores SQL text and
 * serialized criteria together, reopening decodes the criteria, and closing drops both.
 */
#include "collection/FilterBuilderApply.h"

#include "collection/FilterBuilderCaption.h"
#include "collection/FilterBuilderSql.h"

FilterBuilderApplied ApplyFilterBuilder(CollectionFilterState &state, const FilterBuilderGroup &criteria,
                                        const QList<FilterBuilderField> &fields)
{
    const QString text = FilterBuilderSql(criteria, fields).trimmed();
    // The generated SQL is compared, not the criteria, so a rearrangement giving the same SQL
    // keeps the stored layout.
    if (text == state.filterBuilderText.trimmed())
        return {};
    state.filterBuilderVisible = true;
    state.filterBuilderEnabled = true;
    state.filterBuilderText = text;
    state.filterBuilderLayout = SaveFilterBuilderCriteria(criteria);
    return {true, FilterBuilderCaption(criteria, fields).trimmed()};
}

FilterBuilderGroup LastFilterBuilderCriteria(const CollectionFilterState &state)
{
    if (state.filterBuilderLayout.isEmpty())
        return {};
    // Bytes that cannot be decoded count as no criteria.
    return LoadFilterBuilderCriteria(state.filterBuilderLayout).value_or(FilterBuilderGroup{});
}

bool CloseFilterBuilder(CollectionFilterState &state)
{
    // Has to be evaluated before the fields below are cleared.
    const bool inForce = !state.filterBuilderText.trimmed().isEmpty() && state.filterBuilderEnabled;
    state.filterBuilderText.clear();
    state.filterBuilderLayout.clear();
    state.filterBuilderVisible = false;
    state.filterBuilderEnabled = false;
    return inForce;
}
