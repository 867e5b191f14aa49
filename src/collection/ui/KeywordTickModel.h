#pragma once

#include "database/DataSetTableModel.h"

class TKeywordSelection;

// The keyword list for the keyword dialog's grid: SELECTED as a check box
// (1 ticked, 0 cleared, -1 grey) that posts at once, every other field read only.
class KeywordTickModel : public DataSetTableModel {
    Q_OBJECT
public:
    explicit KeywordTickModel(TKeywordSelection &selection, QObject *parent = nullptr);

    int SelectedColumn() const;
    int NameColumn() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void TickChanged();

private:
    TKeywordSelection &FSelection;
};
