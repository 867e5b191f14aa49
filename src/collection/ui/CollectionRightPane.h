#pragma once

#include <QList>
#include <QTabWidget>
#include <QWidget>

class CachedDataSet;
class DataSetTableModel;
class QLabel;
class QListWidget;
class QTableWidget;
class QTreeWidget;
class RecordDetailSets;

// The tab control of the right pane; it marks the "Images" tab with a red
// "!" while the record has further pictures.
class DetailsTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit DetailsTabWidget(QWidget *parent = nullptr);
    void SetImagesMark(bool marked);
    bool ImagesMarked() const { return FMarked; }

private:
    bool FMarked = false;
};

// The right pane: the current record's picture and heading over the pages
// "Details", "Keywords / Status" and "Images".
class CollectionRightPane : public QWidget {
    Q_OBJECT
public:
    CollectionRightPane(RecordDetailSets &sets, QWidget *parent = nullptr);

    enum Page { DetailsPage, KeywordsPage, ImagesPage };
    DetailsTabWidget *PC1;

    // Picture (or the placeholder) and heading of the current row, and the
    // "Details" rows from the main query's model.
    void ShowRecord(const CachedDataSet &main, const DataSetTableModel *model);
    void ShowKeywords(const QString &names);
    // All statuses by group, the record's ones ticked.
    void ShowStatuses(const CachedDataSet &statusList, const QList<qint64> &ticked);
    void ShowImages();
    void Clear();
    void Retranslate();

private:
    RecordDetailSets &FSets;
    QLabel *dbeImage;
    QLabel *dblNameYear;
    QTableWidget *vgDetails;
    QLabel *labAssignedKeywords;
    QTreeWidget *dbgStatus;
    QListWidget *dbgImages;
};
