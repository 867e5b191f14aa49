#pragma once

#include "collection/ui/PendingEditDelegate.h"

#include <functional>

// The in-place editor of a lookup or link column of the record tables: the
// cell's text with a button at its end that hands the record over to
// another dialog (a list editor, the web browser). The country is chosen
// from its pick list when the view's delegate has the lists, else it stays
// read only.
class LinkButtonDelegate : public PendingEditDelegate {
    Q_OBJECT
public:
    LinkButtonDelegate(CachedDataSet &data, bool readOnly, std::function<void()> clicked, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    bool FReadOnly;
    std::function<void()> FClicked;
};
