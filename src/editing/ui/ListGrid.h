#pragma once

#include <QStringList>
#include <QTableView>

class CachedDataSet;
class DataSetTableModel;
class TickCellDelegate;

// The read-only grid of the list editors: the dataset's visible rows with
// only the given columns shown (captions beside them), one row selected,
// and the dataset's current row and the selection kept in step both ways.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    ListGrid(const QString &objectName, CachedDataSet &dataSet, const QList<QPair<QString, QString>> &columns,
             QWidget *parent);

    // Selects the dataset's current row.
    void ShowCurrent();
    // The column shows a tick for any value but 0 and NULL, not the number.
    void SetTickColumn(const QString &field);

signals:
    void RowDoubleClicked();

private:
    void showColumns();

    CachedDataSet &FDataSet;
    DataSetTableModel *FModel;
    QList<QPair<QString, QString>> FColumns;
    QStringList FTickColumns;
    TickCellDelegate *FTickDelegate = nullptr;
    bool FSyncing = false;
};
