/*
 * Changes the sort lists on a header click, working with sort keys instead of field names. The
 * field is trimmed and upper-cased, mapped by SortKeyOfField and only then looked up, so the lists
 * must hold keys built under the same options.
 */
#include "collection/SortByColumn.h"

#include "collection/BrowserDataSetRules.h"

QString SortKeyOfField(const QString &field, const SortKeyOptions &options)
{
    if (options.catalogNoAsInteger && CatalogNumberFields().contains(field))
        return field + QStringLiteral("_K");
    if ((options.sortName && field == QLatin1String("NAME")) || (options.sortSeries && field == QLatin1String("SERIES")))
        return field + QStringLiteral("_SORT");
    return field;
}

bool ChangeSortByColumn(SortLists &lists, const QString &field, bool shift, const SortKeyOptions &options)
{
    const QString f = field.trimmed().toUpper();
    static const QStringList unsortable{QStringLiteral("IMAGE"), QStringLiteral("STATUS_ID"),
                                        QStringLiteral("STATUS_NAME"), QStringLiteral("STATUS_CUSTOM_NAME")};
    if (f.isEmpty() || unsortable.contains(f))
        return false;
    const QString key = SortKeyOfField(f, options);
    // Only asc decides the direction: a key in neither list starts ascending.
    const bool inAsc = lists.asc.contains(key);
    if (shift) {
        if (inAsc) {
            lists.asc.removeAll(key);
            lists.desc << key;
        } else {
            lists.desc.removeAll(key);
            lists.asc << key;
        }
        // A key already present keeps its priority: Shift on NAME in NAME, COLOR only turns its
        // direction.
        if (!lists.fields.contains(key))
            lists.fields << key;
        return true;
    }
    lists.fields = QStringList{key};
    if (inAsc) {
        lists.asc.clear();
        lists.desc = QStringList{key};
    } else {
        lists.asc = QStringList{key};
        lists.desc.clear();
    }
    return true;
}
