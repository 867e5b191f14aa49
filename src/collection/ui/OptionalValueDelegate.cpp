/*
 * Picks the cell editor from the dataset column behind the index and carries the value both ways,
 * handing whatever is not an OptionalValueEdit to Qt's own delegate.
 */
#include "collection/ui/OptionalValueDelegate.h"

#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/ui/OptionalValueEdit.h"

OptionalValueEdit *OptionalValueDelegate::NewEditor(const QModelIndex &index, QWidget *parent)
{
    // A proxy model fails this cast as well, so a grid over a proxy gets Qt's own editors.
    const auto *model = qobject_cast<const DataSetTableModel *>(index.model());
    const CachedDataSet *rows = model ? model->DataSet() : nullptr;
    if (!rows || !rows->Active() || index.column() >= rows->FieldCount())
        return nullptr;
    const TFieldDef &field = rows->FieldDef(index.column());
    return NewOptionalValueEdit(field.Name, field.Type, parent);
}

QWidget *OptionalValueDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    if (OptionalValueEdit *editor = NewEditor(index, parent))
        return editor;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void OptionalValueDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *value = qobject_cast<OptionalValueEdit *>(editor))
        value->SetValue(index.data(Qt::EditRole));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void OptionalValueDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *value = qobject_cast<OptionalValueEdit *>(editor);
    if (!value) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // An empty optional means nothing was typed, so the model is not called; a typed NULL is still
    // a value and is written, which is how a cell is emptied.
    if (const auto typed = value->TypedValue())
        model->setData(index, *typed);
}
