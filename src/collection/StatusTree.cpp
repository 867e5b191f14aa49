/*
 * Builds the quick filter's tree and carries its ticks across a rebuild. LoadStatusTree runs the
 * two statements, copies the rows into plain structs and puts the pseudo rows in front. For a
 * rebuild, call RememberStatusTicks on the old tree, load a new one, then call RestoreStatusTicks
 * on it. TickedStatusIds gives the resulting selection.
 */
#include "collection/StatusTree.h"

#include "collection/CollectionFilterState.h"
#include "database/CachedDataSet.h"
#include "framework/TarnResourceString.h"

// Counts and tests go through the link table's index on STA_ID, one status
// at a time, instead of grouping every link.
QString StatusTreeGroupStatement()
{
    // A group appears only if at least one of its statuses has a link, so the tree shows no empty
    // database groups.
    return QStringLiteral(
        "SELECT    STAT.* FROM    VRL_STATUS AS STAT WHERE    (STAT.IS_GROUP = 1) AND    EXISTS "
        "(SELECT 1 FROM VRL_STATUS S WHERE (S.IS_GROUP = 0) AND (S.GROUP_ID = STAT.ID) AND "
        "EXISTS (SELECT 1 FROM VRL_COL_STA_LINK LNK WHERE LNK.STA_ID = S.ID)) ORDER BY    STAT.POS ");
}

QString StatusTreeStatusStatement(int language)
{
    // The inner SELECT computes REC_COUNT once under a name, which lets the outer one filter by it
    // and build NAME_SHOW from it. A status named "Lent" with 12 links shows as "Lent (12)", or
    // "Lent ... 12" for language 11.
    QString sql = QStringLiteral(
        "SELECT   STAT.ID, STAT.NAME, STAT.GROUP_ID, STAT.POS, STAT.COLOR_INDEX, STAT.CHECKED, STAT.REC_COUNT, ");
    if (language == 11)
        sql += QStringLiteral("  STAT.NAME || ' ... ' || CAST(STAT.REC_COUNT AS VARCHAR(10)) AS NAME_SHOW ");
    else
        sql += QStringLiteral("  STAT.NAME || ' (' || CAST(STAT.REC_COUNT AS VARCHAR(10)) || ')' AS NAME_SHOW ");
    sql += QStringLiteral(
        "FROM   (SELECT S.ID, S.NAME, S.GROUP_ID, S.POS, S.COLOR_INDEX, S.CHECKED, "
        "         (SELECT COUNT(*) FROM VRL_COL_STA_LINK LNK WHERE LNK.STA_ID = S.ID) AS REC_COUNT "
        "        FROM VRL_STATUS S WHERE S.IS_GROUP = 0) AS STAT "
        "WHERE   STAT.REC_COUNT > 0 "
        "ORDER BY   STAT.GROUP_ID, STAT.POS, STAT.ID ");
    return sql;
}

void AddStatusTreePseudoRows(StatusTreeData &tree, const QString &systemText, const QString &allText,
                             const QString &undefinedText)
{
    // The ID 0 matches the group ID 0 of the two rows below; that match is what places them under
    // this group.
    tree.groups.prepend(StatusTreeGroup{0, systemText, 0});
    // "undefined" goes in first because the second prepend pushes it down, leaving "all" on top.
    // Both have colour -1, meaning no colour, and a shown text without a count.
    tree.statuses.prepend(StatusTreeStatus{StatusTreeUndefined, undefinedText, 0, 2, -1, false, 0, undefinedText});
    tree.statuses.prepend(StatusTreeStatus{StatusTreeAll, allText, 0, 1, -1, true, 0, allText});
}

QList<qint64> RememberStatusTicks(const StatusTreeData &tree)
{
    QList<qint64> ids;
    // "all" is left out because a new tree has it ticked already and RestoreStatusTicks decides
    // whether it stays so.
    for (const StatusTreeStatus &status : tree.statuses)
        if (status.checked && status.id != StatusTreeAll)
            ids << status.id;
    return ids;
}

bool RestoreStatusTicks(StatusTreeData &tree, const QList<qint64> &remembered)
{
    // Ticks are only added to the single rows, so the tree should be freshly loaded. If 5 and 9
    // were remembered and only 5 still exists, 5 is ticked, "all" is cleared and the result is
    // true. If just 9 was remembered, the result is false and "all" stays.
    bool found = false;
    for (StatusTreeStatus &status : tree.statuses) {
        if (status.id != StatusTreeAll && remembered.contains(status.id)) {
            status.checked = true;
            found = true;
        }
    }
    if (found) {
        for (StatusTreeStatus &status : tree.statuses)
            if (status.id == StatusTreeAll)
                status.checked = false;
    }
    return found || remembered.isEmpty();
}

QList<qint64> TickedStatusIds(const StatusTreeData &tree)
{
    QList<qint64> ids;
    // If "all" is among the IDs, StatusTreeCountStatement takes the tree as restricting nothing.
    for (const StatusTreeStatus &status : tree.statuses)
        if (status.checked)
            ids << status.id;
    return ids;
}

StatusTreeData LoadStatusTree(TFDConnection &connection, int language)
{
    StatusTreeData tree;
    CachedDataSet groups(QStringLiteral("tabViewByStatusGroup"));
    groups.SetConnection(&connection);
    groups.SetSQL(StatusTreeGroupStatement());
    groups.Open();
    for (groups.First(); !groups.Eof(); groups.Next())
        tree.groups << StatusTreeGroup{groups.Value(QStringLiteral("ID")).toLongLong(),
                                       groups.Value(QStringLiteral("NAME")).toString(),
                                       groups.Value(QStringLiteral("POS")).toInt()};

    CachedDataSet statuses(QStringLiteral("tabViewByStatusList"));
    statuses.SetConnection(&connection);
    statuses.SetSQL(StatusTreeStatusStatement(language));
    statuses.Open();
    for (statuses.First(); !statuses.Eof(); statuses.Next()) {
        const QVariant colour = statuses.Value(QStringLiteral("COLOR_INDEX"));
        tree.statuses << StatusTreeStatus{statuses.Value(QStringLiteral("ID")).toLongLong(),
                                          statuses.Value(QStringLiteral("NAME")).toString(),
                                          statuses.Value(QStringLiteral("GROUP_ID")).toLongLong(),
                                          statuses.Value(QStringLiteral("POS")).toInt(),
                                          colour.isNull() ? -1 : colour.toInt(),
                                          false,
                                          statuses.Value(QStringLiteral("REC_COUNT")).toLongLong(),
                                          statuses.Value(QStringLiteral("NAME_SHOW")).toString()};
    }
    // The pseudo rows come last because they are prepended to the sorted rows; earlier, the loops
    // would append behind them with the same result only by chance of order.
    AddStatusTreePseudoRows(tree, ResString(rsSystem), ResString(rsAll), ResString(rsUndefined));
    return tree;
}
