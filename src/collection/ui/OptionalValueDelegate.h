#pragma once

#include <QStyledItemDelegate>

class OptionalValueEdit;

// The cells of a grid over a DataSetTableModel whose value may be absent
// (dates, whole numbers, decimals) edit through an OptionalValueEdit: an
// empty cell opens empty, leaving it without typing writes nothing, and an
// emptied cell writes NULL. Other columns keep Qt's own editors.
class OptionalValueDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The editor for the column of index, or nullptr when the column's type
    // is none of the kinds (or the model is no DataSetTableModel).
    static OptionalValueEdit *NewEditor(const QModelIndex &index, QWidget *parent);
};
