/*
 * Edits comma-separated lists by splitting them into trimmed items, changing those and joining
 * them again. The single-list functions go through the pair functions with an empty name list and
 * keep just the IDs, so both follow the same rules.
 */
#include "collection/StatusListUpkeep.h"

#include <QStringList>

namespace {

QStringList Items(const QString &list)
{
    QStringList items;
    // Splitting an empty text would give one empty item, so a blank list is answered with no items
    // here.
    if (list.trimmed().isEmpty())
        return items;
    for (const QString &item : list.split(QLatin1Char(',')))
        items << item.trimmed();
    return items;
}

}

bool StatusListContains(const QString &list, const QString &item)
{
    return Items(list).contains(item.trimmed());
}

QString StatusListWith(const QString &list, const QString &item)
{
    return StatusListsWith({list, QString()}, item, QString()).ids;
}

QString StatusListWithout(const QString &list, const QString &item)
{
    return StatusListsWithout({list, QString()}, item).ids;
}

StatusListPair StatusListsWith(const StatusListPair &lists, const QString &item, const QString &name)
{
    QStringList ids = Items(lists.ids);
    if (ids.contains(item.trimmed()))
        return lists;
    QStringList names = Items(lists.names);
    // The names are padded or cut to the number of IDs so the new name lands beside its ID: IDs
    // "1,3" with names "A", plus 5 and "C", give "1,3,5" and "A,,C".
    while (names.size() < ids.size())
        names << QString();
    names = names.mid(0, ids.size());
    ids << item.trimmed();
    names << name.trimmed();
    return {ids.join(QLatin1Char(',')), names.join(QLatin1Char(','))};
}

StatusListPair StatusListsWithout(const StatusListPair &lists, const QString &item)
{
    const QStringList ids = Items(lists.ids);
    const QStringList names = Items(lists.names);
    QStringList keptIds;
    QStringList keptNames;
    for (int i = 0; i < ids.size(); ++i) {
        if (ids.at(i) == item.trimmed())
            continue;
        keptIds << ids.at(i);
        keptNames << names.value(i);
    }
    // When the item was not found, the caller's text comes back unchanged, spacing included.
    if (keptIds.size() == ids.size())
        return lists;
    return {keptIds.join(QLatin1Char(',')), keptNames.join(QLatin1Char(','))};
}
