#pragma once

#include <QObject>

class CachedDataSet;
class QAbstractItemView;

// The browser's pictures shown larger in the picture window: a click on the
// record's own picture, a double click on a record of its linked series.
class CollectionPictureGestures : public QObject {
    Q_OBJECT
public:
    CollectionPictureGestures(CachedDataSet &records, CachedDataSet &series, QWidget *browser);

    void AttachMainPicture(QWidget *picture);
    void AttachLinkedSeries(QAbstractItemView *grid);

    void ImageClick();
    void tvSeriesDblClick(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CachedDataSet &FRecords;
    CachedDataSet &FSeries;
    QWidget *FBrowser;
    QWidget *FPicture = nullptr;
};
