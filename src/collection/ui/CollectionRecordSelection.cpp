/*
 * Keeps the views' shared marks and the data set's current record in step, in both directions.
 * Moves of the record and changes of the marks only schedule a follow-up, and settle decides once
 * the event loop is reached which side follows the other. IDs of the marked records are kept with
 * each change, so that restoreMarks can find them again after a model reset, when row numbers no
 * longer hold. View rows count from 0 and RecNo from 1, hence the steps of one between them.
 */
#include "collection/ui/CollectionRecordSelection.h"

#include "database/CachedDataSet.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QSet>
#include <QTimer>

CollectionRecordSelection::CollectionRecordSelection(CachedDataSet &records, QItemSelectionModel *selection,
                                                     QObject *parent)
    : QObject(parent), FRecords(records), FSelection(selection), FModel(selection->model())
{
    connect(&FRecords, &CachedDataSet::CurrentChanged, this, [this] {
        FCurrentMoved = true;
        schedule();
    });
    connect(FSelection, &QItemSelectionModel::selectionChanged, this, [this] {
        keepMarks();
        schedule();
        emit Changed();
    });
    // The views clear the shared selection on a reset without a signal;
    // this connection comes after theirs.
    connect(FModel, &QAbstractItemModel::modelReset, this, &CollectionRecordSelection::restoreMarks);
}

int CollectionRecordSelection::keyColumn() const
{
    return FRecords.FieldIndex(QStringLiteral("ID"));
}

int CollectionRecordSelection::viewColumn() const
{
    // The column the card views show by, and the table's current cell.
    return qMax(0, FRecords.FieldIndex(QStringLiteral("NAME")));
}

QList<int> CollectionRecordSelection::rowsNow() const
{
    QList<int> rows;
    if (!FRecords.Active() || FRecords.ControlsDisabled())
        return rows;
    // A row with any marked index is a marked record.
    QSet<int> seen;
    // Several ranges can touch the same row, such as single cells side by side; seen lets it count
    // once, at its first place. Rows beyond the last record are dropped.
    for (const QItemSelectionRange &range : FSelection->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (row < FRecords.RecordCount() && !seen.contains(row)) {
                seen.insert(row);
                rows << row;
            }
    return rows;
}

QList<qint64> CollectionRecordSelection::idsOf(const QList<int> &rows) const
{
    QList<qint64> ids;
    const int key = keyColumn();
    if (key < 0)
        return ids;
    for (int row : rows)
        ids << FRecords.ValueAt(row, key).toLongLong();
    return ids;
}

QList<int> CollectionRecordSelection::MarkedRows()
{
    // Called directly instead of waiting for the timer, so that a caller right after a move gets
    // marks that already follow it.
    settle();
    return rowsNow();
}

QList<qint64> CollectionRecordSelection::MarkedIds()
{
    return idsOf(MarkedRows());
}

QList<qint64> CollectionRecordSelection::ActedOn()
{
    const QList<qint64> marked = MarkedIds();
    // An empty list is returned when no record is current or the query has no ID; otherwise the
    // current record stands in for missing marks.
    if (!marked.isEmpty() || !FRecords.Active() || FRecords.IsEmpty() || keyColumn() < 0)
        return marked;
    return {FRecords.Value(keyColumn()).toLongLong()};
}

void CollectionRecordSelection::MarkCurrent()
{
    if (!FRecords.Active() || FRecords.IsEmpty() || FRecords.ControlsDisabled())
        return;
    FSelection->setCurrentIndex(FModel->index(FRecords.RecNo() - 1, viewColumn()),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CollectionRecordSelection::schedule()
{
    // After the event that moved things: a click's press and release, or
    // a whole batch of moves, come to rest first.
    if (FPending)
        return;
    FPending = true;
    QTimer::singleShot(0, this, &CollectionRecordSelection::settle);
}

void CollectionRecordSelection::settle()
{
    // Cleared before the checks, so that a later signal can schedule again. FCurrentMoved survives
    // an early return and is dealt with by the next follow-up.
    FPending = false;
    // While the rows are held back from the views, their release signals again.
    if (!FRecords.Active() || FRecords.IsEmpty() || FRecords.ControlsDisabled())
        return;
    const int current = FRecords.RecNo() - 1;
    // A moved record takes precedence over the marks. If the view's current index is on its row
    // already, nothing is marked anew and several marks stay.
    if (FCurrentMoved) {
        FCurrentMoved = false;
        if (FSelection->currentIndex().row() != current) {
            MarkCurrent();
            return;
        }
    }
    const QList<int> rows = rowsNow();
    // With row 7 marked alone and record 3 current, record 8 becomes current. No mark, several
    // marks or a record being edited leave the current record alone.
    if (rows.size() != 1 || rows.first() == current || FRecords.State() != dsBrowse)
        return;
    FRecords.SetRecNo(rows.first() + 1);
    // SetRecNo can raise the flag through CurrentChanged; left set, this move would be taken for
    // one made from outside.
    FCurrentMoved = false;
    FSelection->setCurrentIndex(FModel->index(rows.first(), viewColumn()), QItemSelectionModel::NoUpdate);
}

void CollectionRecordSelection::keepMarks()
{
    // While the controls are off rowsNow gives an empty list, and storing that would lose the
    // marks to be restored.
    if (!FRecords.ControlsDisabled())
        FKeptIds = idsOf(rowsNow());
}

void CollectionRecordSelection::restoreMarks()
{
    if (!FRecords.Active() || FRecords.IsEmpty()) {
        FKeptIds.clear();
        emit Changed();
        return;
    }
    const int key = keyColumn();
    QHash<qint64, int> rowOf;
    // One pass over the rows maps IDs to new row numbers, so each kept ID is then a single lookup;
    // the pass is saved when nothing was marked.
    if (key >= 0 && !FKeptIds.isEmpty())
        for (int row = 0; row < FRecords.RecordCount(); ++row)
            rowOf.insert(FRecords.ValueAt(row, key).toLongLong(), row);
    QItemSelection marks;
    const int last = FModel->columnCount() - 1;
    for (const qint64 id : std::as_const(FKeptIds))
        if (const auto found = rowOf.constFind(id); found != rowOf.constEnd())
            marks.select(FModel->index(*found, 0), FModel->index(*found, last));
    // NoUpdate moves the views' current index without marking its row.
    FSelection->setCurrentIndex(FModel->index(FRecords.RecNo() - 1, viewColumn()), QItemSelectionModel::NoUpdate);
    // No kept record is left on the page, or none was marked. No selection signal will come, so
    // Changed is emitted by hand.
    if (marks.isEmpty()) {
        FKeptIds.clear();
        emit Changed();
        return;
    }
    // This raises selectionChanged, whose handler stores the IDs afresh, without those no longer
    // found, and emits Changed.
    FSelection->select(marks, QItemSelectionModel::ClearAndSelect);
}
