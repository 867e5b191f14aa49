/*
 * Presents a StatusTreeData as a two-level Qt item model, with groups at the top and checkable
 * statuses below. FChildren lists, for each group row, the positions of its statuses in
 * FTree.statuses, and the index, count and data methods go through it. A click arrives in setData,
 * which stores the tick and emits TickChanged; code that corrects ticks uses SetChecked, which
 * informs the views alone.
 */
#include "collection/StatusTreeModel.h"

#include "framework/SharedImages.h"

namespace {
// An index's internal ID is 0 for a group and the group's row + 1 for a status, so the parent can
// be found without pointers into the tree.
constexpr quintptr kGroupLevel = 0;
}

void StatusTreeModel::SetTree(const StatusTreeData &tree)
{
    beginResetModel();
    FTree = tree;
    FChildren.clear();
    // A status whose group ID matches no group gets no row. The reset around the rebuild is needed
    // because old indexes would point at the wrong rows.
    for (const StatusTreeGroup &group : FTree.groups) {
        QVector<int> children;
        for (int i = 0; i < FTree.statuses.size(); ++i)
            if (FTree.statuses.at(i).groupId == group.id)
                children << i;
        FChildren << children;
    }
    endResetModel();
}

void StatusTreeModel::SetChecked(qint64 id, bool checked)
{
    for (int g = 0; g < FChildren.size(); ++g) {
        for (int r = 0; r < FChildren.at(g).size(); ++r) {
            StatusTreeStatus &status = FTree.statuses[FChildren.at(g).at(r)];
            // Views are told only about a real change, so setting the same tick again costs no
            // repaint.
            if (status.id == id && status.checked != checked) {
                status.checked = checked;
                const QModelIndex at = index(r, 0, index(g, 0));
                emit dataChanged(at, at, {Qt::CheckStateRole});
            }
        }
    }
}

QModelIndex StatusTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < FChildren.size() ? createIndex(row, 0, kGroupLevel) : QModelIndex();
    if (parent.internalId() != kGroupLevel || row >= FChildren.at(parent.row()).size())
        return {};
    // A status in the first group gets internal ID 1, and parent() turns that back into row 0.
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex StatusTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == kGroupLevel)
        return {};
    return createIndex(int(child.internalId() - 1), 0, kGroupLevel);
}

int StatusTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(FChildren.size());
    if (parent.internalId() == kGroupLevel)
        return int(FChildren.at(parent.row()).size());
    return 0;
}

int StatusTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

const StatusTreeStatus *StatusTreeModel::StatusAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == kGroupLevel)
        return nullptr;
    const int group = int(index.internalId() - 1);
    return &FTree.statuses.at(FChildren.at(group).at(index.row()));
}

QVariant StatusTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const StatusTreeStatus *status = StatusAt(index);
    if (!status)
        return role == Qt::DisplayRole ? QVariant(FTree.groups.at(index.row()).name) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return status->nameShow;
    case Qt::CheckStateRole:
        return status->checked ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        // Colour -1, as the pseudo rows have it, or an index beyond the known colours gives no
        // picture.
        return status->colorIndex >= 0 && status->colorIndex < SharedImages::StatusColorCount ? QVariant(SharedImages::StatusColor(status->colorIndex))
                                                                                 : QVariant();
    default:
        return {};
    }
}

bool StatusTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const StatusTreeStatus *status = StatusAt(index);
    if (!status || role != Qt::CheckStateRole)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    // The ID is copied first because SetChecked writes to FTree.statuses, which may detach the
    // vector and leave the status pointer dangling.
    const qint64 id = status->id;
    SetChecked(id, checked);
    // The signal follows the change, so a receiver already finds the new tick in the tree.
    emit TickChanged(id);
    return true;
}

Qt::ItemFlags StatusTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows can be opened but neither selected nor ticked.
    if (!StatusAt(index))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}
