/*
 * Keeps a filter's check list in step with the pick list it is filled from. RefreshFilterParItems
 * reads the list's current values, returns early when nothing has changed, and otherwise rebuilds
 * the items while carrying the ticks over by value.
 */
#include "collection/FilterParItems.h"

#include "database/CachedDataSet.h"

#include <QSet>

namespace {

QStringList ListValues(const CachedDataSet &list, const QString &valueField)
{
    QStringList values;
    const int field = list.FieldIndex(valueField);
    // An unknown field gives no values, so a refresh then leaves the check list empty.
    if (field < 0)
        return values;
    values.reserve(list.RecordCount());
    for (int row = 0; row < list.RecordCount(); ++row)
        values << list.ValueAt(row, field).toString();
    return values;
}

// Compares without regard to order; the set keeps the lookup fast for long lists.
bool SameValues(const QList<CheckListItem> &items, const QStringList &values)
{
    if (items.size() != values.size())
        return false;
    const QSet<QString> listed(values.cbegin(), values.cend());
    for (const CheckListItem &item : items) {
        if (!listed.contains(item.description))
            return false;
    }
    return true;
}

}

bool RefreshFilterParItems(FilterParCheckList &check, const CachedDataSet &list, int listGeneration,
                           const QString &valueField)
{
    const QStringList values = ListValues(list, valueField);
    // Both tests are needed: the generation shows a reopened list, the comparison a list whose
    // rows changed while it stayed open.
    if (check.filledFrom == listGeneration && SameValues(check.items, values))
        return false;
    // The ticks must be gathered before the items are cleared. A ticked value that is gone from
    // the list loses its tick.
    QSet<QString> ticked;
    for (const CheckListItem &item : std::as_const(check.items)) {
        if (item.checked)
            ticked.insert(item.description);
    }
    check.items.clear();
    check.items.reserve(values.size());
    for (const QString &value : values)
        check.items.append({value, ShortCheckListDescription(value), ticked.contains(value), {}});
    check.filledFrom = listGeneration;
    return true;
}
