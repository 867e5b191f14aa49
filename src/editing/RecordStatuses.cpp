/*
 * Turns the record's links and holding quantities into ticks on the list of all statuses, and
 * turns the ticks back into IDs and joined display texts. Ticking goes through the list's current
 * row and so moves the cursor: TickLinkedStatuses leaves it on the first row,
 * TickStatusesFromQuantities puts it back where it was. The reading functions go by row index and
 * leave the cursor alone.
 */
#include "editing/RecordStatuses.h"

#include "database/CachedDataSet.h"

#include <QStringList>

namespace {

bool ticked(const CachedDataSet &list, int row)
{
    return list.ValueAt(row, list.FieldIndex(QStringLiteral("CHECKED"))).toInt() == 1;
}

void setChecked(CachedDataSet &list, int checked)
{
    list.Edit();
    list.SetValue(QStringLiteral("CHECKED"), checked);
    list.Post();
}

}

void TickLinkedStatuses(CachedDataSet &statusList, const QList<qint64> &linkedIds)
{
    for (qint64 id : linkedIds)
        if (statusList.Locate(QStringLiteral("ID"), {id}))
            setChecked(statusList, 1);
    statusList.First();
}

void TickStatusesFromQuantities(CachedDataSet &statusList, const CachedDataSet &holdings)
{
    // The position in this list plus one is the SYS_INDEX, so the order matters: QUANTITY_TRADE at
    // 2 sets the status with SYS_INDEX 3.
    static const QStringList quantities{QStringLiteral("QUANTITY_HAVE"), QStringLiteral("QUANTITY_WISH"),
                                        QStringLiteral("QUANTITY_TRADE"), QStringLiteral("QUANTITY_SELL")};
    const TBookmark current = statusList.GetBookmark();
    for (int kind = 0; kind < quantities.size(); ++kind) {
        bool holds = false;
        const int field = holdings.FieldIndex(quantities.at(kind));
        // One row above 0 is enough. NULL reads as 0, and without holdings the statuses found are
        // unticked.
        for (int row = 0; row < holdings.RecordCount() && !holds; ++row)
            holds = holdings.ValueAt(row, field).toLongLong() > 0;
        if (statusList.Locate(QStringLiteral("SYS_INDEX"), {kind + 1}))
            setChecked(statusList, holds ? 1 : 0);
    }
    statusList.GotoBookmark(current);
}

QList<qint64> TickedStatusIds(const CachedDataSet &statusList)
{
    QList<qint64> ids;
    const int id = statusList.FieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < statusList.RecordCount(); ++row)
        if (ticked(statusList, row))
            ids << statusList.ValueAt(row, id).toLongLong();
    return ids;
}

RecordStatusTexts TickedStatusTexts(const CachedDataSet &statusList)
{
    QStringList ids, names, colours, colourNames;
    const auto at = [&statusList](int row, const char *field) {
        return statusList.ValueAt(row, statusList.FieldIndex(QLatin1String(field)));
    };
    for (int row = 0; row < statusList.RecordCount(); ++row) {
        if (!ticked(statusList, row))
            continue;
        const QString name = at(row, "NAME").toString().trimmed();
        // Built-in and coloured are separate tests, so a built-in status with a colour goes into
        // both pairs of lists and a custom one without a colour into neither.
        if (at(row, "SYS").toInt() == 1) {
            ids << at(row, "SYS_INDEX").toString().trimmed();
            names << name;
        }
        const QVariant colour = at(row, "COLOR_INDEX");
        if (!colour.isNull() && colour.toInt() != -1) {
            colours << colour.toString().trimmed();
            colourNames << name;
        }
    }
    const QString comma = QStringLiteral(",");
    return {ids.join(comma), names.join(comma), colours.join(comma), colourNames.join(comma)};
}
