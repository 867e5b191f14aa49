#pragma once

#include "database/CachedDataSet.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;
class TDMVorelon;

// What the browser hands the record editor before showing it.
struct RecordEditorHandOver {
    CachedDataSet *records = nullptr;   // the browser's main query, row in edit or insert state
    QWidget *browser = nullptr;         // the editor's pop-up parent
    int viewBy = -1;                    // the current "View by" dimension
    bool clone = false;
    QString sourceId;                   // record to copy for a clone
    bool quantitiesChangeStatuses = false;
    // The browser's after-apply rule (record counts, synchronisation button).
    std::function<void(TDataSetState)> afterApply;
    // Recomputes the row's sums after a save changed the named detail query's
    // rows ("tabQuantites", "tabPurchases", "tabSales").
    std::function<void(const QString &detailQuery)> calculateMainSums;
};

// What the browser reads back after the editor closed.
struct RecordEditorReadBack {
    bool changed = false;               // a "View by" value changed
    bool statusChanged = false;
    bool imagesChanged = false;
    bool quantitiesChangeStatuses = false;
};

// The record editor as the browser sees it; the main window owns the one
// instance of the run.
class RecordEditorHost {
public:
    virtual ~RecordEditorHost() = default;
    virtual RecordEditorReadBack ShowRecordEditor(const RecordEditorHandOver &handOver) = 0;
};

// The browser's "Add Stamp Manually", "Clone Existing Stamp" and "Edit
// Stamp": they put the current row of the main query into insert or edit
// state, hand it to the record editor and refresh what the editor reports as
// changed. "Delete Stamps" deletes the selected records with their details.
class CollectionRecordActions : public QObject {
    Q_OBJECT
public:
    // dataModule: the main connection's module the delete runs on (none: no
    // delete).
    CollectionRecordActions(CachedDataSet &tabCollectionList, QWidget *browser, TDMVorelon *dataModule = nullptr);

    QAction *acnAddSingle;
    QAction *acnAddSingleClone;
    QAction *acnEditSingle;
    QAction *acnDelete;

    void AddSingle();
    void AddSingleClone();
    void EditSingle();
    void DeleteSelected();

    // The main window's editor; nothing happens without one.
    std::function<RecordEditorHost *()> Editor;
    // Hides a visible download dialog so that its search goes on behind.
    std::function<void()> HideDownloadDialog;
    // Posts pending in-place edits of the browser's grids.
    std::function<void()> ApplyPendingInlineEdits;
    std::function<int()> ViewByIndex;
    std::function<void(TDataSetState)> AfterApply;
    std::function<void(const QString &detailQuery)> CalculateDataSetMainSums;
    // The browser's "Change statuses depending on quantities" box.
    std::function<bool()> QuantitiesChangeStatuses;
    std::function<void(bool)> SetQuantitiesChangeStatuses;
    // Read-back refreshes; those not set are skipped.
    std::function<void(bool)> RefrestDataSetFilteredBy;
    std::function<void()> ManageCumulativeDataSet;
    std::function<void()> SetStatusFilter;
    std::function<void(bool)> SetViewByStatusGrid;
    std::function<void()> SetDataSetImages;
    std::function<void()> FocusGrid;
    // The page rows (0-based) selected in the active view, in selection order.
    std::function<QList<int>()> SelectedRows;
    // After a delete: lower the counts by that many and refresh (reload an
    // emptied page).
    std::function<void(int deleted)> RecordsDeleted;

private:
    void handOver(bool clone, const QString &sourceId = {});

    CachedDataSet &FRecords;
    QWidget *FBrowser;
    TDMVorelon *FDataModule;
    bool FQuantitiesChangeStatuses = false;
};
