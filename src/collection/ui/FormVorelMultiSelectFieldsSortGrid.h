#pragma once

#include "collection/AdvancedSortFields.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

// "Select Sort Fields": the columns of the details table to tick as sort
// columns, each ascending or descending, put in order with the four move
// buttons or by dragging a row onto another.
class TfrmVorelMultiSelectFieldsSortGrid : public QDialog {
    Q_OBJECT
public:
    TfrmVorelMultiSelectFieldsSortGrid(const QList<SortColumn> &columns, const SortLists &lists,
                                       const SortKeyOptions &options, QWidget *parent);

    const QList<SortFieldRow> &Rows() const { return FRows; }
    // The sort lists of the ticked rows.
    SortLists Result() const;
    // The shared mover of the buttons and of drag and drop.
    void MoveSortField(SortMove kind, int start = 0, int end = 0);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows(int current);
    void itemChanged(QTreeWidgetItem *item, int column);

    SortKeyOptions FOptions;
    QList<SortFieldRow> FRows;
    QTreeWidget *tvList;
    int FStartDragPos = 0;
};
