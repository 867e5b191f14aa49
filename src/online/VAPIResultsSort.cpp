/*
 * Derives the sort key of a column and updates the sort choice when its header is clicked.
 * SortFields holds the order of the keys, while a key's direction is given by which of the
 * ascending and descending lists contains it. The functions change only these lists; sorting the
 * rows is up to the caller.
 */
#include "online/VAPIResultsSort.h"

#include "framework/TarnSettings.h"
#include "online/VAPIResultsSettings.h"

QString VAPIResultsSortKey(const QString &field, const TSettings &settings)
{
    static const QStringList catalogNumbers{QStringLiteral("MICHEL_NUMBER"), QStringLiteral("STANLEY_GIBBONS_NUMBER"),
                                            QStringLiteral("WADP_WNS_NUMBER"), QStringLiteral("YVERT_ET_TELLIER_NUMBER"),
                                            QStringLiteral("STAMP_NUMBER"), QStringLiteral("AFA_NUMBER")};
    static const QStringList unsorted{QStringLiteral("IMAGE"), QStringLiteral("IMAGE_ADD"), QStringLiteral("CHECKED")};
    const QString key = field.trimmed().toUpper();
    if (key.isEmpty() || unsorted.contains(key))
        return {};
    if (settings.SortCatalogNoAsInteger && catalogNumbers.contains(key))
        return key + QStringLiteral("_K");
    if ((settings.SortName && key == QLatin1String("NAME")) || (settings.SortSeries && key == QLatin1String("SERIES")))
        return key + QStringLiteral("_SORT");
    return key;
}

void VAPIResultsHeaderClick(TVAPIResultsSettings &sort, const QString &key, bool shift)
{
    if (key.isEmpty())
        return;
    const bool ascending = sort.SortAscFields.contains(key);
    // A plain click drops all other keys. A key that was descending or not sorted at all becomes
    // ascending.
    if (!shift) {
        sort.SortFields = {key};
        if (ascending) {
            sort.SortDescFields = {key};
            sort.SortAscFields.clear();
        } else {
            sort.SortAscFields = {key};
            sort.SortDescFields.clear();
        }
        return;
    }
    if (ascending) {
        sort.SortAscFields.removeAll(key);
        sort.SortDescFields << key;
    } else if (sort.SortDescFields.contains(key)) {
        sort.SortDescFields.removeAll(key);
        sort.SortAscFields << key;
    } else {
        sort.SortAscFields << key;
    }
    // A key already present keeps its rank when its direction turns: with NAME, SERIES a Shift
    // click on NAME leaves it first.
    if (!sort.SortFields.contains(key))
        sort.SortFields << key;
}
