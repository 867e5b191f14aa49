#include "collection/ui/RecordCardView.h"

QRect RecordCardView::visualRect(const QModelIndex &index) const
{
    if (index.isValid() && index.column() != modelColumn())
        return QListView::visualRect(index.siblingAtColumn(modelColumn()));
    return QListView::visualRect(index);
}

QWidget *RecordCardView::FieldEditor() const
{
    // The view's editors are the only widgets it puts on its viewport.
    for (QWidget *child : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

bool RecordCardView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool opened = QListView::edit(index, trigger, event);
    if (opened && index.column() != modelColumn())
        FEditedField = index;
    return opened;
}

void RecordCardView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base commits and closes the editor of the index it is told was left.
    const bool fieldLeft = FEditedField.isValid() && previous.isValid() && FEditedField.row() == previous.row();
    const QModelIndex left = fieldLeft ? QModelIndex(FEditedField) : previous;
    FEditedField = QPersistentModelIndex();
    QListView::currentChanged(current, left);
}
