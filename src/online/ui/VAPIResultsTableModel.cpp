/*
 * Lays ticks, status texts and colours over the dataset's plain table model. data answers for the
 * tick and status columns first, then for sorted columns, and leaves the rest to the base class. A
 * tick goes through setData into the dataset, while the setters keep display state and signal the
 * change so that attached views repaint.
 */
#include "online/ui/VAPIResultsTableModel.h"

#include "database/CachedDataSet.h"
#include "framework/DataModuleTarnel.h"
#include "framework/SkinHelpers.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The grid styles of the framework module; its own values while none exists.
QColor styleColour(TCellStyle TDMTarnel::*style)
{
    // Read at each call, so a change to the module's styles shows at the next repaint.
    if (DMTarnel)
        return (DMTarnel->*style).Color;
    if (style == &TDMTarnel::csGreen)
        return QColor(187, 242, 181);
    if (style == &TDMTarnel::csRed)
        return QColor(255, 151, 151);
    return QColor(242, 242, 242);
}

}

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
    // With no rows there is no valid index to span, hence the check. No roles are named because
    // both background and text colour change.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void VAPIResultsTableModel::SetSortColumns(const QSet<int> &columns)
{
    if (FSortColumns == columns)
        return;
    FSortColumns = columns;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void VAPIResultsTableModel::SetHeaderTickTag(int tag)
{
    FHeaderTickTag = tag;
    // Only the glyph depends on the tag: 0 draws a ticked box, other values an empty one.
    emit headerDataChanged(Qt::Horizontal, FChecked, FChecked);
}

QVariant VAPIResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section != FChecked)
        return DataSetTableModel::headerData(section, orientation, role);
    // The empty text also keeps this column out of the column customization list, which skips
    // columns without a caption.
    if (role == Qt::DisplayRole)
        return QString();
    if (role != Qt::DecorationRole)
        return {};
    // A ticked box offers to tick all, an empty one to untick all.
    QPixmap glyph(14, 14);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    QStyleOptionButton box;
    box.rect = glyph.rect();
    box.state = QStyle::State_Enabled | (FHeaderTickTag == 0 ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
    return glyph;
}

QVariant VAPIResultsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    CachedDataSet &results = *DataSet();
    if (index.column() == FChecked) {
        if (role == Qt::CheckStateRole)
            return results.ValueAt(index.row(), FChecked).toBool() ? Qt::Checked : Qt::Unchecked;
        // The tick column has no text, so the raw value does not appear beside the box. Other
        // roles go on to the colours below.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
    }
    // A status of -1 marks a new record; other values, an empty one included, read as already in
    // the collection.
    const bool isNew = results.ValueAt(index.row(), FStatus).toInt() == -1;
    if (index.column() == FStatus && role == Qt::DisplayRole)
        return isNew ? QCoreApplication::translate("TfrmVorelImportDataFromWeb", "New Record")
                     : QCoreApplication::translate("TfrmVorelImportDataFromWeb", "Already in Collection");
    // Comes before the sort colour, so a sorted status column stays green or red while the status
    // shows.
    if (FStatusColours && (index.column() == FStatus || index.column() == FChecked)) {
        const QColor colour = styleColour(isNew ? &TDMTarnel::csGreen : &TDMTarnel::csRed);
        if (role == Qt::BackgroundRole)
            return QBrush(colour);
        // The text turns black or white by the brightness of the background, which keeps it
        // readable when the module's styles change.
        if (role == Qt::ForegroundRole)
            return QBrush(IsLightColor(colour) ? Qt::black : Qt::white);
    }
    if (role == Qt::BackgroundRole && FSortColumns.contains(index.column()))
        return QBrush(styleColour(&TDMTarnel::csRowSortField));
    return DataSetTableModel::data(index, role);
}

Qt::ItemFlags VAPIResultsTableModel::flags(const QModelIndex &index) const
{
    if (index.column() == FChecked)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    // Outside the tick column nothing can be edited, in line with setData, which refuses the other
    // columns.
    return DataSetTableModel::flags(index) & ~Qt::ItemIsEditable;
}

bool VAPIResultsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.column() != FChecked || role != Qt::CheckStateRole)
        return false;
    CachedDataSet &results = *DataSet();
    // Rows count from 0 and record numbers from 1, so row 4 is record 5. The dataset must stand on
    // the record before Edit, and its current record stays there afterwards.
    results.SetRecNo(index.row() + 1);
    results.Edit();
    // Qt passes the tick as a number: 2 (checked) stores true, while 0 and 1 store false.
    results.SetValue(FChecked, value.toInt() == Qt::Checked);
    results.Post();
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}
