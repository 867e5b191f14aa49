#pragma once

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
    // Item data of a value cell: its row in CollectionDetailRows() and
    // whether that row edits in place.
    enum { RowRole = Qt::UserRole + 20, EditableRole };

    CollectionRightPaneDelegate(CachedDataSet &data, TDMVorelList *lists, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    CachedDataSet &FData;
    TDMVorelList *FLists;
};
