#pragma once

#include "collection/CollectionDetailRows.h"

#include <QObject>
#include <QTimer>

#include <functional>

class CachedDataSet;
class QTableWidget;
class QTableWidgetItem;
class TDMVorelList;

// In-place editing of the details pane: every row starts read-only; a double
// click on an editable row opens that row's editor over the main query's
// current record. Enter, or leaving the pane, posts the record (its after-post
// writes the edit); without a pending edit they only end the editing.
class CollectionRightPaneEditing : public QObject {
    Q_OBJECT
public:
    // flag: the browser's flag of the details pane, set while it edits;
    // rows: the pane's rows.
    CollectionRightPaneEditing(QTableWidget *grid, CachedDataSet &data, TDMVorelList *lists, bool &flag,
                               QObject *parent, const QVector<CollectionDetailRow> &rows = CollectionDetailRows());

    std::function<void(const QString &message)> ShowPostError;
    // After a post or an ended editing: the pane shows the record again.
    std::function<void()> Ended;

    // Only false is used: every row becomes read-only again.
    void SetDetailsEditing(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startEditing(QTableWidgetItem *item);
    void focusChanged(QWidget *old, QWidget *now);
    bool inside(const QObject *object) const;
    void postOrEnd();

    QTableWidget *FGrid;
    QWidget *FViewport;
    CachedDataSet &FData;
    bool &FFlag;
    QTimer tmrDetailsKeyDown;
};
