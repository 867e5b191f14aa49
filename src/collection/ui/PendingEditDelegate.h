#pragma once

#include "collection/ui/OptionalValueDelegate.h"

class CachedDataSet;
class TDMVorelList;

// Cell editing in the record tables: a committed editor changes the current
// row of the dataset and leaves it in edit state, so that several cells of a
// record make one edit, posted when the selection moves on or the grid is
// left. The lookup columns edit through their pick lists, read only when an
// editor starts. Dates and numbers may be left empty or emptied.
class PendingEditDelegate : public OptionalValueDelegate {
    Q_OBJECT
public:
    // Without lists the lookup columns edit as plain text and the country
    // has no editor: its name alone would not change the country the
    // record refers to.
    PendingEditDelegate(CachedDataSet &data, TDMVorelList *lists, QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // Whether the field's editor is a pick list, with a button to open it.
    bool EditsByList(const QModelIndex &index) const;

    // The pick lists of the view's own delegate, for the column delegates
    // that sit over it; nullptr when it has none.
    static TDMVorelList *ListsOfView(const QObject *view);

protected:
    TDMVorelList *FLists;

private:
    CachedDataSet &FData;
};
