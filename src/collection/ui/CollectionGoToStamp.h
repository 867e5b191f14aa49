#pragma once

#include <QObject>

#include <functional>

class CachedDataSet;
class QAbstractItemView;
class QAction;
class QToolButton;
class QWidget;

// "Go to Stamp" of the linked-series page: makes the record chosen in the
// series list current, searching the collection for its series when it is
// not on the loaded page.
class CollectionGoToStamp : public QObject {
    Q_OBJECT
public:
    CollectionGoToStamp(CachedDataSet &records, CachedDataSet &series, QWidget *browser);

    // Loads the records matching a series text with every other filter
    // cleared.
    std::function<void(const QString &series)> SearchSeries;

    QAction *acnGotoLinkedStamp;
    // The series page's button; the grid's current row is the chosen one.
    void Attach(QToolButton *button, QAbstractItemView *seriesGrid);

private:
    void Retranslate();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void acnGotoLinkedStampExecute();

    CachedDataSet &FRecords;
    CachedDataSet &FSeries;
    QWidget *FBrowser;
    QAbstractItemView *FSeriesGrid = nullptr;
};
