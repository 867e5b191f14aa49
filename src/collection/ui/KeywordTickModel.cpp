/*
 * Presents the selection's keyword table with SELECTED as a check box of three states and leaves
 * the other columns to the base model. Reading and writing a tick both go through FSelection, and
 * a successful write emits TickChanged so that the owner can react.
 */
#include "KeywordTickModel.h"

#include "collection/KeywordSelection.h"
#include "framework/TarnTypes.h"

KeywordTickModel::KeywordTickModel(TKeywordSelection &selection, QObject *parent)
    : DataSetTableModel(&selection.tabKeywords, parent), FSelection(selection)
{
}

int KeywordTickModel::SelectedColumn() const
{
    return DataSet()->FieldIndex(QStringLiteral("SELECTED"));
}

int KeywordTickModel::NameColumn() const
{
    return DataSet()->FieldIndex(QStringLiteral("NAME"));
}

QVariant KeywordTickModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != SelectedColumn())
        return DataSetTableModel::data(index, role);
    if (role == Qt::CheckStateRole) {
        switch (FSelection.Selected(index.row())) {
        case 1:
            return Qt::Checked;
        case 0:
            return Qt::Unchecked;
        default:
            return Qt::PartiallyChecked;
        }
    }
    // Other roles stay empty, so the number is not drawn beside the box.
    return {};
}

Qt::ItemFlags KeywordTickModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = DataSetTableModel::flags(index) & ~Qt::ItemIsEditable;
    if (index.isValid() && index.column() == SelectedColumn())
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool KeywordTickModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != SelectedColumn())
        return false;
    try {
        // Only Checked gives 1; Unchecked and PartiallyChecked both give 0, so -1 is not set from
        // here.
        FSelection.SetSelected(index.row(), value.toInt() == Qt::Checked ? 1 : 0);
    } catch (const EError &) {
        // Drops the failed edit; TickChanged is not emitted.
        DataSet()->Cancel();
        return false;
    }
    emit TickChanged();
    return true;
}
