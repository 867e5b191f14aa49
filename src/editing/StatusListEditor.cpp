/*
 * Edits the status groups and their statuses, two lists over the one table VRL_STATUS, and stores
 * both in one transaction. The current rows of the two lists together form the selection, which
 * the Select methods keep in step. Adding, changing, deleting and moving touch only the lists and
 * FDeleteIDs; the database follows in Save, which first removes the links of deleted statuses and
 * then applies groups and statuses. Work on positions inside a group runs with the status list
 * filtered to that group, and the filter is lifted afterwards.
 */
#include "editing/StatusListEditor.h"

#include "database/DataModuleVorelon.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QScopeGuard>

namespace {

const QString kId = QStringLiteral("ID");
const QString kName = QStringLiteral("NAME");
const QString kPos = QStringLiteral("POS");
const QString kGroupId = QStringLiteral("GROUP_ID");
const QString kColorIndex = QStringLiteral("COLOR_INDEX");
const QString kSys = QStringLiteral("SYS");
const QString lineBreak = QStringLiteral("\n");

// The engine takes at most this many values in one IN list.
constexpr int MaxInValues = 1500;

// Counts only the rows the list shows, so for statuses the filter must already be set to the
// group. An empty list gives 0, which makes the first position 1.
int lastPosition(const CachedDataSet &list)
{
    int last = 0;
    const int field = list.FieldIndex(kPos);
    for (int row = 0; row < list.RecordCount(); ++row)
        last = qMax(last, list.ValueAt(row, field).toInt());
    return last;
}

// The handlers give each new row its own GUID and set SYNC to 1 on the rows that are posted.
void prepare(TDMVorelon &vorelon, CachedDataSet &list, const QString &sql, const QStringList &index)
{
    vorelon.PrepareDataSet(list, QStringLiteral("VRL_STATUS"), QStringLiteral("VRL_STATUS_ID_GEN"), sql,
                           &vorelon.FDConnection1, false);
    list.OnNewRecord = [](CachedDataSet &set) { set.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText()); };
    list.BeforePost = [](CachedDataSet &set) { set.SetValue(QStringLiteral("SYNC"), 1); };
    list.Open();
    list.AddIndex(QStringLiteral("SortFields"), index, {}, true);
    list.First();
}

} // namespace

StatusListEditor::StatusListEditor(const QString &formName, TDMVorelon &vorelon)
    : FFormName(formName), FVorelon(vorelon)
{
    prepare(vorelon, FGroups, QStringLiteral("SELECT * FROM VRL_STATUS WHERE IS_GROUP = 1 ORDER BY POS"), {kPos});
    prepare(vorelon, FStatuses,
            QStringLiteral("SELECT * FROM VRL_STATUS WHERE IS_GROUP = 0 ORDER BY GROUP_ID, POS, ID"),
            {kGroupId, kPos});
    // Taken before any edit and without the system statuses: it records whether a custom status
    // had a colour when the editor was opened. Save puts its question about colours only if this
    // is false.
    FbColorsSet = anyColoured(true);
    // Selecting the first status also moves the group list to that status's group.
    if (!FStatuses.IsEmpty())
        SelectStatus(FStatuses.Value(kId));
}

StatusListEditor::~StatusListEditor() = default;

// Reads by row index, so the selection does not move. A colour of NULL is given as -1, the same
// value CurrentStatusColor uses for none.
QList<StatusListEditor::TStatusRow> StatusListEditor::StatusesOf(const QVariant &groupId) const
{
    QList<TStatusRow> rows;
    const int id = FStatuses.FieldIndex(kId);
    const int group = FStatuses.FieldIndex(kGroupId);
    const int name = FStatuses.FieldIndex(kName);
    const int color = FStatuses.FieldIndex(kColorIndex);
    for (int row = 0; row < FStatuses.RecordCount(); ++row) {
        if (FStatuses.ValueAt(row, group).toLongLong() != groupId.toLongLong())
            continue;
        const QVariant colorIndex = FStatuses.ValueAt(row, color);
        rows << TStatusRow{FStatuses.ValueAt(row, id), FStatuses.ValueAt(row, name).toString(),
                           colorIndex.isNull() ? -1 : colorIndex.toInt()};
    }
    return rows;
}

bool StatusListEditor::SelectGroup(const QVariant &groupId)
{
    if (!FGroups.Locate(kId, {groupId}))
        return false;
    // The result is ignored on purpose: a group without statuses can still be selected, and
    // CurrentStatusId is then null.
    FStatuses.Locate(kGroupId, {groupId});
    return true;
}

bool StatusListEditor::SelectStatus(const QVariant &statusId)
{
    if (!FStatuses.Locate(kId, {statusId}))
        return false;
    FGroups.Locate(kId, {FStatuses.Value(kGroupId)});
    return true;
}

QVariant StatusListEditor::CurrentGroupId() const
{
    return FGroups.IsEmpty() ? QVariant() : FGroups.Value(kId);
}

// In an empty group the status list still stands on a row of some other group. Comparing GROUP_ID
// with the selected group keeps that row from being shown, edited, moved or deleted, so methods
// that act on the current status test this first.
QVariant StatusListEditor::CurrentStatusId() const
{
    const QVariant group = CurrentGroupId();
    if (group.isNull() || FStatuses.IsEmpty() || FStatuses.Value(kGroupId).toLongLong() != group.toLongLong())
        return {};
    return FStatuses.Value(kId);
}

QString StatusListEditor::CurrentGroupName() const
{
    return FGroups.IsEmpty() ? QString() : FGroups.Value(kName).toString();
}

QString StatusListEditor::CurrentStatusName() const
{
    return CurrentStatusId().isNull() ? QString() : FStatuses.Value(kName).toString();
}

int StatusListEditor::CurrentStatusColor() const
{
    if (CurrentStatusId().isNull() || FStatuses.IsNull(kColorIndex))
        return -1;
    return FStatuses.Value(kColorIndex).toInt();
}

// The statuses shown become those of one group, so that the POS routines
// see only its rows; the current row stays.
void StatusListEditor::filterToGroup(const QVariant &groupId)
{
    // Changing the filter can move the current row, so it is remembered and restored.
    const TBookmark current = FStatuses.GetBookmark();
    FStatuses.SetFilter(QStringLiteral("GROUP_ID = %1").arg(groupId.toLongLong()));
    FStatuses.SetFiltered(true);
    FStatuses.GotoBookmark(current);
}

void StatusListEditor::unfilter()
{
    const TBookmark current = FStatuses.GetBookmark();
    FStatuses.SetFiltered(false);
    FStatuses.GotoBookmark(current);
}

// The new group goes to the end: after positions 1, 2 and 3 it gets 4. Selecting it then leaves no
// status current, as it has none yet.
void StatusListEditor::AddGroup(const QString &name)
{
    const int position = lastPosition(FGroups) + 1;
    FGroups.Append();
    FGroups.SetValue(kName, name);
    FGroups.SetValue(QStringLiteral("IS_GROUP"), 1);
    FGroups.SetValue(kSys, 0);
    FGroups.SetValue(kPos, position);
    FGroups.Post();
    SelectGroup(FGroups.Value(kId));
}

void StatusListEditor::AddStatus(const QString &name, int colorIndex)
{
    const QVariant group = CurrentGroupId();
    if (group.isNull())
        return;
    filterToGroup(group);
    // The guard lifts the filter on every way out, exceptions included; otherwise the statuses of
    // the other groups would stay hidden from later calls.
    const auto restore = qScopeGuard([this] { unfilter(); });
    // Counted under the filter, so the new status comes last in its own group whatever positions
    // the other groups use.
    const int position = lastPosition(FStatuses) + 1;
    FStatuses.Append();
    FStatuses.SetValue(kName, name);
    FStatuses.SetValue(kGroupId, group);
    FStatuses.SetValue(QStringLiteral("IS_GROUP"), 0);
    FStatuses.SetValue(kSys, 0);
    FStatuses.SetValue(kColorIndex, colorIndex);
    FStatuses.SetValue(kPos, position);
    FStatuses.Post();
}

// Needs a current status to insert before and returns false without one; for an empty group
// AddStatus is the way.
bool StatusListEditor::InsertStatus(const QString &name, int colorIndex)
{
    const QVariant group = CurrentGroupId();
    if (CurrentStatusId().isNull())
        return false;
    // The new status takes over this position, so it is read before OpenGap works on the rows:
    // with the current status at 2, the new one gets 2.
    const int position = FStatuses.Value(kPos).toInt();
    filterToGroup(group);
    const auto restore = qScopeGuard([this] { unfilter(); });
    OrderedList::OpenGap(FStatuses, position);
    FStatuses.Insert();
    FStatuses.SetValue(kName, name);
    FStatuses.SetValue(kGroupId, group);
    FStatuses.SetValue(QStringLiteral("IS_GROUP"), 0);
    FStatuses.SetValue(kSys, 0);
    FStatuses.SetValue(kColorIndex, colorIndex);
    FStatuses.SetValue(kPos, position);
    FStatuses.Post();
    return true;
}

void StatusListEditor::RenameGroup(const QString &name)
{
    if (FGroups.IsEmpty())
        return;
    FGroups.Edit();
    FGroups.SetValue(kName, name);
    FGroups.Post();
}

// Reads the current row as it stands, so callers first make sure through CurrentStatusId that it
// belongs to the selected group.
bool StatusListEditor::statusIsSystem() const
{
    return FStatuses.Value(kSys).toInt() == 1;
}

// Tells the user when a system status is refused, but returns false silently when no status is
// current. EditStatus repeats both tests without a message.
bool StatusListEditor::CanEditStatus() const
{
    if (CurrentStatusId().isNull())
        return false;
    if (statusIsSystem()) {
        UserPrompt::current().showInformation(ResString(rsYouCannotEditSystemStatuses));
        return false;
    }
    return true;
}

void StatusListEditor::EditStatus(const QString &name, int colorIndex)
{
    if (CurrentStatusId().isNull() || statusIsSystem())
        return;
    FStatuses.Edit();
    FStatuses.SetValue(kName, name);
    FStatuses.SetValue(kColorIndex, colorIndex);
    FStatuses.Post();
}

bool StatusListEditor::groupHoldsSystemStatus(const QVariant &groupId) const
{
    const int group = FStatuses.FieldIndex(kGroupId);
    const int sys = FStatuses.FieldIndex(kSys);
    for (int row = 0; row < FStatuses.RecordCount(); ++row)
        if (FStatuses.ValueAt(row, group).toLongLong() == groupId.toLongLong()
            && FStatuses.ValueAt(row, sys).toInt() == 1)
            return true;
    return false;
}

bool StatusListEditor::DeleteGroup()
{
    const QVariant group = CurrentGroupId();
    if (group.isNull())
        return false;
    // The quantity rule and the imports find Have, Wish, Trade and Sell.
    if (groupHoldsSystemStatus(group)) {
        UserPrompt::current().showInformation(ResString(rsYouCannotDeleteSystemStatuses));
        return false;
    }
    if (!UserPrompt::current().askYesNo(ResString(rsDeleteSelectedGroup)))
        return false;
    filterToGroup(group);
    // Under the filter the list is empty once the group's own statuses are gone, which ends the
    // loop; unfiltered it would delete the statuses of all groups. Each ID is noted before its row
    // goes, because deleteLinks needs it later.
    while (!FStatuses.IsEmpty()) {
        FStatuses.First();
        FDeleteIDs << FStatuses.Value(kId);
        FStatuses.Delete();
    }
    unfilter();
    // Read before Delete, as CloseGap needs the position the removed group had.
    const int position = FGroups.Value(kPos).toInt();
    FGroups.Delete();
    OrderedList::CloseGap(FGroups, position);
    // The group list now stands on another group, so the status list is moved to match it.
    if (!FGroups.IsEmpty())
        SelectGroup(FGroups.Value(kId));
    return true;
}

bool StatusListEditor::DeleteStatus()
{
    const QVariant group = CurrentGroupId();
    if (CurrentStatusId().isNull())
        return false;
    if (statusIsSystem()) {
        UserPrompt::current().showInformation(ResString(rsYouCannotDeleteSystemStatuses));
        return false;
    }
    if (!UserPrompt::current().askYesNo(ResString(rsDeleteSelectedStatus)))
        return false;
    FDeleteIDs << FStatuses.Value(kId);
    const int position = FStatuses.Value(kPos).toInt();
    // CloseGap must see the rows of this group only, since positions are counted separately in
    // each group.
    filterToGroup(group);
    FStatuses.Delete();
    OrderedList::CloseGap(FStatuses, position);
    unfilter();
    // The row left current after the delete and the unfiltering may belong to another group.
    // Selecting the group again lands on one of its remaining statuses, if there are any.
    SelectGroup(group);
    return true;
}

bool StatusListEditor::MoveGroup(OrderedList::TMoveMode mode)
{
    return OrderedList::Move(FGroups, mode);
}

bool StatusListEditor::MoveStatus(OrderedList::TMoveMode mode)
{
    if (CurrentStatusId().isNull())
        return false;
    // The filter limits the move to neighbours within the group. MoveGroup needs none, as the
    // groups form a single ordered list.
    filterToGroup(CurrentGroupId());
    const auto restore = qScopeGuard([this] { unfilter(); });
    return OrderedList::Move(FStatuses, mode);
}

bool StatusListEditor::anyColoured(bool skipSystem) const
{
    const int color = FStatuses.FieldIndex(kColorIndex);
    const int sys = FStatuses.FieldIndex(kSys);
    for (int row = 0; row < FStatuses.RecordCount(); ++row) {
        if (skipSystem && FStatuses.ValueAt(row, sys).toInt() == 1)
            continue;
        const QVariant value = FStatuses.ValueAt(row, color);
        // Both NULL and -1 mean no colour, while 0 counts as one.
        if (!value.isNull() && value.toInt() >= 0)
            return true;
    }
    return false;
}

void StatusListEditor::deleteLinks()
{
    // Splits the IDs to stay within the limit: 3200 deleted statuses take three commands with
    // 1500, 1500 and 200 values. Each command has as many placeholders as its chunk has values,
    // and without deleted statuses none is run.
    for (qsizetype from = 0; from < FDeleteIDs.size(); from += MaxInValues) {
        const QVariantList chunk = FDeleteIDs.mid(from, MaxInValues);
        QStringList marks(chunk.size(), QStringLiteral("?"));
        FVorelon.FDCommand1.Execute(
            QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE STA_ID IN (%1)").arg(marks.join(QLatin1Char(','))),
            chunk);
    }
}

bool StatusListEditor::Save()
{
    FGroups.CheckBrowseMode();
    FStatuses.CheckBrowseMode();
    // Emptied first, so that the messages found after a failure belong to this save.
    FVorelon.FReconcileErrors.clear();
    TFDConnection &connection = FVorelon.FDConnection1;
    bool saved = false;
    try {
        connection.StartTransaction();
        // Runs inside the transaction, so a failure later on brings the links back together with
        // their statuses. Groups are applied before statuses, so a new group is stored before the
        // rows that name it in GROUP_ID.
        deleteLinks();
        TDMVorelon::ApplyOrRaise(FGroups, FFormName);
        TDMVorelon::ApplyOrRaise(FStatuses, FFormName);
        connection.Commit();
        FGroups.CommitUpdates();
        FStatuses.CommitUpdates();
        // Emptied only after the commit: following a failure the IDs are still there, and the next
        // Save removes the links again.
        FDeleteIDs.clear();
        saved = true;
    } catch (const std::exception &failure) {
        // StartTransaction itself may have thrown, and then there is nothing to roll back.
        if (connection.InTransaction())
            connection.Rollback();
        FGroups.RevertAppliedMarks();
        FStatuses.RevertAppliedMarks();
        const auto *error = dynamic_cast<const EError *>(&failure);
        QString text = error ? error->message() : QString::fromLocal8Bit(failure.what());
        // Messages collected while rows were applied replace the exception's own text, under a
        // heading with the form name.
        if (!FVorelon.FReconcileErrors.isEmpty()) {
            text = ResString(rsErrorAtApplyingData) + lineBreak + ResString(rsForm) + FFormName + lineBreak
                   + FVorelon.FReconcileErrors.join(lineBreak);
        }
        UserPrompt::current().showError(text);
    }
    FVorelon.FReconcileErrors.clear();
    // The user is asked last, when the save succeeded, FbCheckCustomStatus is set, no custom
    // status was coloured at the start and some status is now. The answer only sets
    // FbShowStatusCustomFields and does not alter the result.
    if (saved && FbCheckCustomStatus && !FbColorsSet && anyColoured(false)
        && UserPrompt::current().askYesNo(ResString(rsSetColorsCustomStatusesShowCustom)))
        FbShowStatusCustomFields = true;
    return saved;
}
