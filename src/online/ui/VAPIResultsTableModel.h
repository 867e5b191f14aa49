#pragma once

#include "database/DataSetTableModel.h"

#include <QSet>

// The search results for the views: the tick column as a check box posted
// at once, the status as text, coloured while the status shows, sort
// columns on light grey, and the tick header's glyph.
class VAPIResultsTableModel : public DataSetTableModel {
    Q_OBJECT
public:
    explicit VAPIResultsTableModel(CachedDataSet *results, QObject *parent = nullptr);

    void SetStatusColours(bool on);
    void SetSortColumns(const QSet<int> &columns);
    // 0: the tick header offers "Check All", 1: "Uncheck All".
    void SetHeaderTickTag(int tag);
    int HeaderTickTag() const { return FHeaderTickTag; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int FChecked;
    int FStatus;
    bool FStatusColours = false;
    QSet<int> FSortColumns;
    int FHeaderTickTag = 0;
};
