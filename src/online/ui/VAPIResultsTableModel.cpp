#include "online/ui/VAPIResultsTableModel.h"

#include "database/CachedDataSet.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>

VAPIResultsTableModel::VAPIResultsTableModel(CachedDataSet *results, QObject *parent)
    : DataSetTableModel(results, parent)
    , FChecked(results->FieldIndex(QStringLiteral("CHECKED")))
    , FStatus(results->FieldIndex(QStringLiteral("IN_COLLECTION")))
{
}

void VAPIResultsTableModel::SetStatusColours(bool on)
{
    if (FStatusColours == on)
        return;
    FStatusColours = on;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant VAPIResultsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    CachedDataSet &results = *DataSet();
    if (index.column() == FChecked) {
        if (role == Qt::CheckStateRole)
            return results.ValueAt(index.row(), FChecked).toBool() ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
    }
    const bool isNew = results.ValueAt(index.row(), FStatus).toInt() == -1;
    if (index.column() == FStatus && role == Qt::DisplayRole)
        return isNew ? QCoreApplication::translate("TfrmVorelImportDataFromWeb", "New Record")
                     : QCoreApplication::translate("TfrmVorelImportDataFromWeb", "Already in Collection");
    if (FStatusColours && (index.column() == FStatus || index.column() == FChecked)) {
        if (role == Qt::BackgroundRole)
            return QBrush(isNew ? QColor(0xC8, 0xF0, 0xC8) : QColor(0xF8, 0xC8, 0xC8));
        if (role == Qt::ForegroundRole)
            return QBrush(Qt::black);
    }
    return DataSetTableModel::data(index, role);
}

Qt::ItemFlags VAPIResultsTableModel::flags(const QModelIndex &index) const
{
    if (index.column() == FChecked)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return DataSetTableModel::flags(index) & ~Qt::ItemIsEditable;
}

bool VAPIResultsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.column() != FChecked || role != Qt::CheckStateRole)
        return false;
    CachedDataSet &results = *DataSet();
    results.SetRecNo(index.row() + 1);
    results.Edit();
    results.SetValue(FChecked, value.toInt() == Qt::Checked);
    results.Post();
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}
