#pragma once

#include "collection/StatusTree.h"

#include <QAbstractItemModel>

// The status tree for a tree view: groups at the top level, their statuses
// below with a check box and the colour mark. Ticks change only the model;
// TickChanged tells the form, which runs the check rules later.
class StatusTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    void SetTree(const StatusTreeData &tree);
    const StatusTreeData &Tree() const { return FTree; }
    void SetChecked(qint64 id, bool checked);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The status row of an index, or null for a group.
    const StatusTreeStatus *StatusAt(const QModelIndex &index) const;

signals:
    void TickChanged(qint64 statusId);

private:
    QVector<int> statusesOf(int group) const;

    StatusTreeData FTree;
    QVector<QVector<int>> FChildren; // per group, indexes into FTree.statuses
};
