#pragma once

#include "database/DataSetTableModel.h"

// The search results for the table view: the tick column as a check box
// posted at once, the status as text, coloured while the status shows.
class VAPIResultsTableModel : public DataSetTableModel {
    Q_OBJECT
public:
    explicit VAPIResultsTableModel(CachedDataSet *results, QObject *parent = nullptr);

    void SetStatusColours(bool on);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    int FChecked;
    int FStatus;
    bool FStatusColours = false;
};
