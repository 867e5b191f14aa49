#pragma once

#include <QList>
#include <QTabWidget>
#include <QWidget>

class CachedDataSet;
class DataSetTableModel;
class QAction;
class QLabel;
class QListWidget;
class QTableWidget;
class QTreeWidget;
class RecordDetailSets;
class CollectionRightPaneEditing;
class TDMVorelList;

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

// A tick the user changed in the status grid.
struct StatusPaneTick {
    qint64 id = 0;
    int checked = 0;      // 1 set, 0 cleared
    bool sys = false;
    QString sysIndex;
    QString colorIndex;
    QString name;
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
    // Lets the "Details" rows edit main's current record in place; flag is
    // the browser's, set while the pane edits.
    CollectionRightPaneEditing *EnableEditing(CachedDataSet &main, TDMVorelList *lists, bool &flag);
    void ShowKeywords(const QString &names);
    // All statuses by group, the record's ones ticked, every group expanded.
    void ShowStatuses(const CachedDataSet &groups, const CachedDataSet &statuses, const QList<qint64> &ticked);
    const StatusPaneTick &LastTick() const { return FLastTick; }
    // The group of the status grid's current row (0 for none).
    qint64 CurrentStatusGroup() const;
    // The popups of the status grid.
    QAction *acnAddStatus;
    QAction *acnAddGroup;
    // "Edit..." of the keyword line: the browser's keyword assignment.
    class QPushButton *btnKeywordsEdit;
    // The picture in high quality; the record's further pictures.
    class QToolButton *btnImageHQ;
    QListWidget *ImagesList() const { return dbgImages; }
    void ShowImages();
    void Clear();
    void Retranslate();

signals:
    // The user ticked or unticked a status (see LastTick).
    void StatusTicked();

private:
    void statusMenu(const QPoint &point);
    void captionDetails();

    const CachedDataSet *FShownData = nullptr;
    const DataSetTableModel *FShownModel = nullptr;

    RecordDetailSets &FSets;
    QLabel *dbeImage;
    QLabel *dblNameYear;
    QTableWidget *vgDetails;
    QLabel *labAssignedKeywords;
    QTreeWidget *dbgStatus;
    QListWidget *dbgImages;
    StatusPaneTick FLastTick;
};
