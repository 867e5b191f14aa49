#pragma once

#include <QList>
#include <QObject>

class CachedDataSet;
class QAbstractItemModel;
class QItemSelectionModel;

// The one answer to "which records are selected" in the browser: the four
// record views share one selection model, whose marked rows are the
// selection whichever view shows them (a card marks its record's whole
// row). The marks are kept in step with the main query's current record:
// - a move of the current record made by code marks that record alone;
// - a lone mark on another record than the current one makes it current;
// - a model reset (re-sort, reload, a batch write) keeps the marked records
//   and the current record by ID.
// So nothing marked means the current record, one mark is the current
// record, and several marks are the records acted on.
class CollectionRecordSelection : public QObject {
    Q_OBJECT
public:
    CollectionRecordSelection(CachedDataSet &records, QItemSelectionModel *selection, QObject *parent);

    // The marked records' page rows (0-based) and IDs, in marking order;
    // a follow-up still waiting for the event loop is made first.
    QList<int> MarkedRows();
    QList<qint64> MarkedIds();
    // How many records are marked, as the views show it now.
    int MarkedCount() const { return int(rowsNow().size()); }
    // The records an action works on: the marked ones, or the current
    // record when none is marked.
    QList<qint64> ActedOn();
    // Marks the current record alone.
    void MarkCurrent();

signals:
    // The marks changed (the status bar's count follows).
    void Changed();

private:
    QList<int> rowsNow() const;
    QList<qint64> idsOf(const QList<int> &rows) const;
    void schedule();
    void settle();
    void followCurrent();
    void keepMarks();
    void restoreMarks();
    int keyColumn() const;
    int viewColumn() const;

    CachedDataSet &FRecords;
    QItemSelectionModel *FSelection;
    QAbstractItemModel *FModel;
    QList<qint64> FKeptIds;
    bool FCurrentMoved = false;
    bool FPending = false;
};
