#pragma once

#include "editing/MultiEditTableEditor.h"

#include <QDialog>
#include <QTimer>

class CollectionRightPaneEditing;
class DataSetTableModel;
class MultiEditTableDelegate;
class QAction;
class QLabel;
class QListWidget;
class QSplitter;
class QTableView;
class QTableWidget;
class QTabWidget;

// "Multi Edit" as a table: the browser's records cell by cell, each changed
// row posted into the browser's main query with its derived columns kept,
// all saved together by "Save and Close". A failed save keeps the dialog
// open with every change; "Cancel and Close" drops them.
class TfrmVorelCollectionMultiEditTable : public QDialog {
    Q_OBJECT
public:
    // records: the browser's main query, filtered to the records to edit.
    TfrmVorelCollectionMultiEditTable(TDMVorelon &vorelon, TDMVorelList &lists, CachedDataSet &records,
                                      QWidget *parent = nullptr);
    ~TfrmVorelCollectionMultiEditTable() override;

    MultiEditTableEditor Editor;
    QAction *acnSaveClose, *acnCancelClose, *acnCancelChanges, *acnShowImages, *acnColumnCustomization,
        *acnShowDetail, *acnGridRestoreDefaults;
    QTableView *tvListDetailsPicture;
    QSplitter *FSplitter;
    QWidget *panRightDetail;
    QTabWidget *PC1;
    QTableWidget *vgDetails;
    QLabel *labAssignedKeywords;
    QListWidget *cvImages;
    QLabel *dbeImage;
    QLabel *dblNameYear;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions(class QBoxLayout *layout);
    void createSidePane();
    void configureColumns();
    void formShowTimer();
    void loadLookupLists(bool withProgress);
    void detailsTimer();
    void refreshSideTab();
    void showImages(bool shown);
    void columnCustomization(const QPoint &where);
    QStringList layoutColumns() const;
    QStringList visibleFields() const;
    int columnOf(const char *field) const;

    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    CachedDataSet &FRecords;
    DataSetTableModel *FModel;
    MultiEditTableDelegate *FDelegate;
    QTimer tmrFormShow;
    QTimer tmrDetails;
    CollectionRightPaneEditing *FDetailsEditing;
    // A row of the "Details" pane is being edited.
    bool FDetailsEdit = false;
    bool FHooked = false;
};
