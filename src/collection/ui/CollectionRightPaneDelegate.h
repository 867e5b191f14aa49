#pragma once

#include "collection/CollectionDetailRows.h"

#include <QStyledItemDelegate>

class CachedDataSet;
class TDMVorelList;

// The editors of the details pane's value cells, by the row's kind: the
// country a fixed list, the other lists take typed values too, boxes for the
// -1/0 ticks, dates that may stay empty, several lines for the notes. A
// committed editor changes the main query's current record and leaves it in
// edit state for the post.
class CollectionRightPaneDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Item data of a value cell: its row in the pane's rows and whether that
    // row edits in place.
    enum { RowRole = Qt::UserRole + 20, EditableRole };

    // rows: the pane's rows, CollectionDetailRows() for the browser's.
    CollectionRightPaneDelegate(CachedDataSet &data, TDMVorelList *lists, QObject *parent = nullptr,
                                const QVector<CollectionDetailRow> &rows = CollectionDetailRows());

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    const CollectionDetailRow *rowOf(const QModelIndex &index) const;

    const QVector<CollectionDetailRow> &FRows;
    CachedDataSet &FData;
    TDMVorelList *FLists;
};
