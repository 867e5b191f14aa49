#pragma once

#include <QStyledItemDelegate>

class CachedDataSet;

// Cell editing in the record tables: a committed editor changes the current
// row of the dataset and leaves it in edit state, so that several cells of a
// record make one edit, posted when the selection moves on or the grid is
// left.
class PendingEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PendingEditDelegate(CachedDataSet &data, QObject *parent = nullptr);
    // The country has no editor here: its name alone would not change the
    // country the record refers to.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    CachedDataSet &FData;
};
