#pragma once

#include "collection/ui/OptionalValueDelegate.h"

class CachedDataSet;
class TDMVorelList;

// The cells of a holdings grid (the browser's and the record editor's):
// Letter and FDC as tick boxes (ticked 1 and -1), Condition and Gum
// Condition picked by name from their lists (the choice stores the key and
// the name), and Type, Postmark, City, Album and Location picked from the
// values in use or typed, the date and numbers as values that may be
// absent. A list is read when its editor opens. The ticks
// change only while the grid edits (its edit triggers are on).
class HoldingGridDelegate : public OptionalValueDelegate {
    Q_OBJECT
public:
    // lists: the pick lists, or null to edit those columns as plain text.
    HoldingGridDelegate(CachedDataSet &rows, TDMVorelList *lists, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QString field(const QModelIndex &index) const;
    // Writes the fields into the row of `index` and posts it.
    bool write(const QModelIndex &index, const QList<std::pair<QString, QVariant>> &values) const;

    CachedDataSet &FRows;
    TDMVorelList *FLists;
};
