#include "collection/ui/PendingEditDelegate.h"

#include "database/CachedDataSet.h"

#include <QMetaProperty>

PendingEditDelegate::PendingEditDelegate(CachedDataSet &data, QObject *parent) : QStyledItemDelegate(parent), FData(data)
{
}

QWidget *PendingEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    if (FData.Active() && FData.FieldDef(index.column()).Name == QLatin1String("COU_NAME"))
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void PendingEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Another row than the dataset's current one: the model posts at once.
    if (!FData.Active() || FData.RecNo() != index.row() + 1) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QByteArray property = editor->metaObject()->userProperty().name();
    QVariant value = editor->property(property.constData());
    const QVariant current = FData.Value(index.column());
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        value = QVariant();
    if (CachedDataSet::ValuesEqual(value, current) || (value.isNull() && current.toString().isEmpty()))
        return;
    if (FData.State() == dsBrowse)
        FData.Edit();
    FData.SetValue(index.column(), value);
}
