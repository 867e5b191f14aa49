/*
 * Keeps groups and statuses, both rows of VRL_STATUS told apart by IS_GROUP, in two cached data
 * sets. The constructor hooks supply the GUID and SYNC, prepare binds a set to the table and reads
 * it, and the Add methods append a row and hand the set to the caller's apply step. Because the
 * Add methods open the lists first, they can be called on closed lists.
 */
#include "collection/StatusPaneLists.h"

#include "database/FDConnection.h"
#include "framework/GuidFunctions.h"

namespace {

int NextPos(const CachedDataSet &set, const std::function<bool(int row)> &counts)
{
    const int pos = set.FieldIndex(QStringLiteral("POS"));
    // Starting from 0 gives the first row of an empty group POS 1. Gaps are not filled: positions
    // 1, 2 and 5 lead to 6.
    int last = 0;
    for (int row = 0; row < set.RecordCount(); ++row)
        if (counts(row))
            last = qMax(last, set.ValueAt(row, pos).toInt());
    return last + 1;
}

}

StatusPaneLists::StatusPaneLists(TFDConnection &connection) : FConnection(connection)
{
    for (CachedDataSet *set : {&tabStatusGroup, &tabStatusList}) {
        // The hooks sit on the data sets themselves, so they cover rows edited from outside this
        // class as well as those from AddStatus and AddGroup.
        set->OnNewRecord = [](CachedDataSet &row) { row.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText()); };
        set->BeforePost = [](CachedDataSet &row) { row.SetValue(QStringLiteral("SYNC"), 1); };
    }
}

void StatusPaneLists::prepare(CachedDataSet &set, int isGroup, const QString &order)
{
    // Closing first makes a forced Open read the rows afresh. CHECKED is selected as a constant 0,
    // so ticks held in the old rows are gone afterwards and must be set again.
    set.Close();
    set.SetConnection(&FConnection);
    set.SetUpdateTable(QStringLiteral("VRL_STATUS"));
    set.SetKeyField(QStringLiteral("ID"));
    set.SetGenerator(QStringLiteral("VRL_STATUS_ID_GEN"));
    set.SetReadOnlyFields({QStringLiteral("CHECKED")});
    // The order text goes into the SQL as it stands, so it must remain a fixed column list and not
    // come from input.
    set.SetSQL(QStringLiteral("SELECT CAST(0 AS INT) AS CHECKED, ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, "
                              "POS, SYS, SYS_INDEX, SYNC FROM VRL_STATUS WHERE (IS_GROUP = %1) ORDER BY %2")
                   .arg(isGroup)
                   .arg(order));
    set.Open();
}

void StatusPaneLists::Open(bool force)
{
    if (force || !tabStatusGroup.Active())
        prepare(tabStatusGroup, 1, QStringLiteral("POS"));
    if (force || !tabStatusList.Active())
        prepare(tabStatusList, 0, QStringLiteral("GROUP_ID, POS"));
}

void StatusPaneLists::Close()
{
    tabStatusGroup.Close();
    tabStatusList.Close();
}

int StatusPaneLists::NextStatusPos(qint64 groupId) const
{
    const int group = tabStatusList.FieldIndex(QStringLiteral("GROUP_ID"));
    return NextPos(tabStatusList, [&](int row) { return tabStatusList.ValueAt(row, group).toLongLong() == groupId; });
}

int StatusPaneLists::NextGroupPos() const
{
    return NextPos(tabStatusGroup, [](int) { return true; });
}

bool StatusPaneLists::AddStatus(const QString &name, qint64 groupId, int colorIndex, const ApplyStep &apply)
{
    Open();
    // The position is taken before Append, while the set holds just the existing rows.
    const int pos = NextStatusPos(groupId);
    tabStatusList.Append();
    tabStatusList.SetValue(QStringLiteral("NAME"), name);
    tabStatusList.SetValue(QStringLiteral("GROUP_ID"), groupId);
    tabStatusList.SetValue(QStringLiteral("IS_GROUP"), 0);
    tabStatusList.SetValue(QStringLiteral("COLOR_INDEX"), colorIndex);
    tabStatusList.SetValue(QStringLiteral("POS"), pos);
    tabStatusList.SetValue(QStringLiteral("SYS"), 0);
    tabStatusList.Post();
    // Post leaves the row in the cached set; whether it was saved is what apply reports, and that
    // answer is passed on unchanged.
    return apply({&tabStatusList});
}

bool StatusPaneLists::AddGroup(const QString &name, const ApplyStep &apply)
{
    Open();
    // Groups are numbered across the whole group list, whereas statuses are numbered within their
    // group.
    const int pos = NextGroupPos();
    tabStatusGroup.Append();
    tabStatusGroup.SetValue(QStringLiteral("NAME"), name);
    tabStatusGroup.SetValue(QStringLiteral("IS_GROUP"), 1);
    tabStatusGroup.SetValue(QStringLiteral("POS"), pos);
    tabStatusGroup.SetValue(QStringLiteral("SYS"), 0);
    tabStatusGroup.Post();
    return apply({&tabStatusGroup});
}
