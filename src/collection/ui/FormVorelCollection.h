#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/CollectionInlineEdit.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionPaging.h"
#include "collection/CollectionSettings.h"
#include "collection/StatusPaneLists.h"
#include "collection/StatusTree.h"
#include "collection/ThumbnailCache.h"
#include "collection/ui/CollectionExportActions.h"
#include "collection/ui/CollectionImportActions.h"
#include "collection/ui/CollectionViewExportActions.h"
#include "database/CachedDataSet.h"
#include "framework/ui/TarnTDI.h"

#include <QStringList>
#include <QVariantMap>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AsyncRecordCount;
class QAction;
class CollectionFilterActions;
enum class RecordSumGroup;
class BrowserQuantitiesView;
class CollectionBottomPane;
class CollectionNavigationPanel;
class CollectionRightPane;
class CollectionPagingBar;
class CollectionRecordViews;
class DataSetTableModel;
class RecordDetailSets;
class StatusTreeModel;
class BrowserStatusWrites;

// The Collections tab: the records of the open database, one page at a time,
// in four views over the main query, with the quick filter's status tree in
// the navigation panel. The main window creates it once and docks it.
class TfrmVorelCollection : public TTarnTDIChildForm {
    Q_OBJECT
    Q_PROPERTY(QWidget *FNavBarControl MEMBER FNavBarControl)
    Q_PROPERTY(QObject *FNavBar MEMBER FNavBar)
    Q_PROPERTY(QObject *FRibbon MEMBER FRibbon)
public:
    // The main query and the status tree read through `connection`.
    explicit TfrmVorelCollection(TFDConnection &connection, QWidget *parent = nullptr);
    ~TfrmVorelCollection() override;

    // Called by the main window when the tab is chosen (False) or its active
    // tab is refreshed (True). Does nothing before the first load finished.
    Q_INVOKABLE void FormActivate(bool AForceRefresh);
    Q_INVOKABLE void SetScrollbarMode();
    Q_INVOKABLE void SetCurrencyFormat();
    Q_INVOKABLE void SetCustomFieldName();
    // Detaches (False) or attaches (True) the handlers of the record views.
    Q_INVOKABLE void MngGridEvents(bool AEnable);
    // Detaches the status tree from its model around the main window's close.
    Q_INVOKABLE void AttachStatusViews(bool AAttach);

    // Rebuilds and opens the main query; with recCountRefresh the matching
    // records are counted anew, else recCount is taken unless it is -1.
    void SetDataSetMain(bool recCountRefresh, qint64 recCount);
    // Rebuilds the status tree; with ALocate the ticks survive by ID. False
    // when statuses were ticked and none of them exists any more.
    bool SetViewByStatusGrid(bool ALocate);
    // Rebuilds the "View by" list of the chosen dimension under the ticked
    // statuses; with ALocate the ticks survive. The values are read in the
    // background (a newer request supersedes an older one) and the list is
    // disabled until they arrive; when every ticked value vanished, the
    // records are reloaded then.
    void SetDataSetFilteredBy(bool ALocate);
    int GetViewByIndex() const;
    // The caption of the status and "View by" restrictions.
    void SetFilterCaption();
    void SetFilterCaptionColor();
    void SetFilterActiveLabel();
    // Ticks only the "all" rows of the status tree and the "View by" list.
    void ResetViewByChecks();
    // The record-count caption and the status bar's counts written anew
    // (after another form changed FRecCount).
    void WriteRecordCountCaption() { writeRecordCountCaption(true); }
    // True while the status tree or the "View by" list restricts.
    bool FQuickFilterActive = false;
    bool FMainFilterActive = false;

public slots:
    // After edits that can change the listed values: the list is rebuilt
    // and, when every ticked value vanished, the records are reloaded.
    void RefrestDataSetFilteredBy();
    // After a record's holdings (tabQuantites), purchases (tabPurchases) or
    // sales (tabSales) changed: that group of sums in the current row.
    void CalculateDataSetMainSums(const QString &AChangedDatasetName, bool ARefreshDataSet);
    void ManageCumulativeDataSet();
    void SetDataSetImages();
    // Ticks the current record's statuses in the status pane.
    void SetStatusDetails();
    // Links the current record to the built-in statuses its holdings call
    // for (Have, Wish, Trade, Sell) and unlinks it from the others.
    void SetQuantitesChangeStatuses();

public:

    // Hooks into the main window.
    std::function<void(bool)> SetSynchroButton;
    // Runs the request the Home page left (advanced search, add records).
    std::function<void()> ExecuteExternalCall;
    // The count texts for the main window's status bar.
    std::function<void(const RecordCountCaptions &)> ShowRecordCountCaptions;
    // Opens the report form on the browser's filter and order.
    std::function<void(const QString &where, const QString &orderBy)> OpenReport;
    // The import actions' hooks; the main window sets the wizards and its marks.
    TImportActionSteps FImportSteps;
    // After "Edit Statuses" saved: the status lists, marks, filter and tree
    // read again, the custom status column shown when asked, the records
    // searched again.
    void StatusListsChanged(bool showCustomColumns);
    // After a synchronisation run changed data: the detail and cumulative
    // sets closed, the status lists, "View by" list, status tree and records
    // read again under the loading dialog.
    void ReloadAfterSynchro();
    // The export actions' hooks; the main window sets the dialogs.
    TExportActionSteps FExportSteps;
    // The view exports' and printouts' hooks; the main window sets the
    // writers and the printer (FormVorelCollectionViewExports.cpp).
    TViewExportSteps FViewExportSteps;
    class CollectionViewExportActions *FViewExports = nullptr;
    class CollectionSaveImageActions *FSaveImages = nullptr;
    // The row dialogs of the holdings, purchase and sale actions, on the
    // given row in insert or edit state; true on OK. multiText: the line
    // naming the selected records, empty for one.
    std::function<bool(CachedDataSet &rows, const QString &prefix, const QString &multiText)> ExecTradeDialog;
    std::function<bool(CachedDataSet &rows)> ExecQuantityDialog;
    // "Customize Quantities".
    std::function<void()> CustomizeQuantities;
    QAction *acnPurchaseAddMulti = nullptr;
    QAction *acnSaleAddMulti = nullptr;
    // "Find And Replace" shown modally with the browser's hand-over; true
    // when it saved records (FormVorelCollectionFindAndReplace.cpp).
    std::function<bool(const struct FindAndReplaceHandOver &)> ShowFindAndReplace;
    // The table-style bulk editor over the main query (filtered to the
    // selection); true when it saved (FormVorelCollectionMultiEditTableAction.cpp).
    std::function<bool(CachedDataSet &records)> ShowMultiEditTable;

    // Statuses from the browser (FormVorelCollectionStatus.cpp).
    // Reads the statuses with a colour mark for the views' custom cells.
    void SetStatusCustom();
    // Toggle a status of the current record; ANewStatusId receives its new
    // STATUS_ID list (empty when none is left or nothing was done).
    void ToggleSystemStatus(const QString &ASysIndex, QString &ANewStatusId);
    bool ToggleCustomStatus(int AIndex);
    // Shows or hides the "Status (Custom)" items of the four views.
    void ShowStatusCustomFields(bool AShow);
    // Refills the quick filter's status box after a status-pane tick.
    std::function<void()> SetStatusFilter;
    // The status and group dialogs of the pane's popups: the status dialog
    // leaves the chosen group current in `groups`; true for OK.
    std::function<bool(CachedDataSet &groups, QString &name, int &colorIndex)> ShowAddStatusDialog;
    std::function<bool(QString &name)> ShowAddGroupDialog;
    // Set while the grid is exported; after a status-pane tick the next
    // export reloads the records first.
    bool FbExport = false;
    bool FbExportRefreshMainDataSet = false;
    StatusPaneLists &StatusPane() { return *FStatusPane; }

    // Settings, layouts, buttons and looks (FormVorelCollectionLayouts.cpp).
    // The skin's styles of the vertical grids.
    Q_INVOKABLE void SetFormColorStyle();
    // After the interface language changed: the lists and records read again.
    Q_INVOKABLE void LanguageChanged();
    // 1 loads the section "Collection" of General.ini, 0 saves it.
    void ManageGeneralSettings(int mode);
    // 0 stores the layouts, 1 loads them, 2 restores one kind's designed layout.
    void ManageGridLayouts(int mode, int kind);
    // The view buttons' states for the active view (-1 at creation, 0 after a change).
    void SetButtons(int ARefreshType);
    void LayoutCumulativeTotals();

private:
    TFDConnection &FConnection;
    AsyncRecordCount *FRecordCounter;   // counts a search on its own connection
    class AsyncDatabaseTask *FViewByReader = nullptr;   // reads the "View by" values on its own connection
    quint64 FViewByRequest = 0;                         // the latest of its requests
    std::optional<ViewByTicks> FViewByCarry;            // ticks the next rebuild takes instead of the shown ones
    std::unique_ptr<CollectionMainDataSet> FMain;

public:
    // Fields read by the dialogs and actions the browser opens; the counts
    // and sort lists are those of the main query.
    qint64 &FRecCount;
    qint64 &FRecCountView;
    bool FMultiInsert = false;
    QStringList &FSortFields;
    QStringList &FSortAscFields;
    QStringList &FSortDescFields;
    CachedDataSet &tabCollectionList;
    class CollectionRecordActions *FRecordActions = nullptr;
    // "Edit Multi Stamps", "Edit Multi Quantities", "Edit Keyword", "Edit Status".
    class CollectionBulkEditActions *FBulkEditActions = nullptr;
    class CollectionLinkActions *FLinkActions = nullptr;
    // The hand-overs to other dialogs and "Go to Stamp" (FormVorelCollectionHandOvers.cpp).
    class CollectionHandOvers *FHandOvers = nullptr;
    class CollectionGoToStamp *FGoToStamp = nullptr;
    // The WHERE clause of the main query's last build (empty, or " WHERE " over COL).
    const QString &MainWhere() const { return FMain->FWhere; }
    // Its ORDER BY clause (empty, or " ORDER BY " over COL).
    const QString &MainOrderBy() const { return FMain->FOrderBy; }
    // The current record's rows behind the detail panes.
    RecordDetailSets &DetailSets() { return *FDetailSets; }
    // Which records are selected, the same in the four views: every action
    // and hand-over asks it.
    class CollectionRecordSelection &RecordSelection() { return *FSelection; }

protected:
    void FormShow() override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void ApplyInlineEdits();
    void attachDataSetEvents();
    void retranslate();
    void configureColumns();
    void firstLoad();
    void executeExternalCall();
    void statusTickTimer();
    void dimensionChanged();
    bool onlyQuickFilterRestricts();
    QList<qint64> tickedStatuses() const;
    void viewByTickTimer();
    void viewByValuesRead(const QVariant &answer);
    void pagingTimer();
    void changePage(bool next);
    void headerClicked(int section);
    void currentRowChanged(const QModelIndex &current);
    class PaneSizeKeeper *FSidePaneSize = nullptr;
    class PaneSizeKeeper *FBottomPaneSize = nullptr;
    void writeRecordCountCaption(bool open);
    void afterApplyUpdates();
    int pageSize() const;

    // The detail panes (FormVorelCollectionDetails.cpp).
    void createDetailPanes(QWidget *rightParent, QWidget *bottomParent);
    void detailsTimer();
    void PC1Change();
    void PC2Change();
    void LoadQuantitiesView();
    void OpenCumulativeSets();
    void ShowTotals();
    void refreshDetailSet(RecordSumGroup group);
    qint64 currentRecordId() const;

    // In-place editing of the record views and the bottom grids
    // (FormVorelCollectionEditing.cpp).
    void createGridEditing();
    void createBulkEditActions();
    void SaveQuantitiesView();
    void tradeGridPosted(CachedDataSet &trade);
    void liveAmountEdited(const CachedDataSet &trade, const QString &prefix, int row, const QString &field,
                          const QVariant &value);
    class CollectionGridEditing *FGridEditing = nullptr;
    class DetailGridEditing *FQuantitiesEditing = nullptr;
    class DetailGridEditing *FPurchasesEditing = nullptr;
    class DetailGridEditing *FSalesEditing = nullptr;
    bool FBottomGridQuantitesEdit = false;
    bool FBottomGridPurchasesEdit = false;
    bool FBottomGridSalesEdit = false;
    // The detail pages' actions (FormVorelCollectionDetailActions.cpp).
    void createDetailActions();
    QAction *newDetailAction(const char *name, const char *caption);
    void retranslateDetailActions();
    QList<QPair<QAction *, const char *>> FDetailActionTexts;
    QList<qint64> selectedRecordIds() const;
    void applyTradeChange(CachedDataSet &trade);
    void tradeAddOrEdit(bool purchases, bool add);
    void tradeDelete(bool purchases);
    void tradePaste(bool purchases);
    void tradeAddMulti(bool purchases);
    void quantitiesAddOrEdit(bool add);
    void quantitiesDelete();
    void quantitiesPaste();
    QAction *acnQuantitesAdd, *acnQuantitesEdit, *acnQuantitesDelete, *acnQuantitesCutomize, *acnQuantitesDefault,
        *acnQuantitiesCopy, *acnQuantitiesPaste;
    QAction *acnPurchaseAdd, *acnPurchaseEdit, *acnPurchaseDelete, *acnPurchaseDefault, *acnPurchaseCopy,
        *acnPurchasePaste;
    QAction *acnSaleAdd, *acnSaleEdit, *acnSaleDelete, *acnSalesDefault, *acnSellCopy, *acnSellPaste;
    QVariantMap FQuantitiesCopy;
    qint64 FPurchaseCopyID = 0;
    qint64 FSellCopyID = 0;
    void createFindAndReplaceAction();
    void acnFindAndReplaceExecute();
    void createMultiEditTableAction();
    void createHandOvers();
    void SearchLinkedSeries(const QString &series);
    void acnEditMultiTableExecute();
    void createViewExportActions();
    // The developer page (FormVorelCollectionDeveloperPage.cpp).
    void createDeveloperPage();
    void btnDebugExportClick();
    // Statuses from the browser (FormVorelCollectionStatus.cpp).
    void createStatusHandling();
    BrowserStatusWrites statusWrites();
    void refreshAfterStatusChange();
    void reloadUnderLoadingDialog();
    void tmrStatusListCheckTimer();
    QList<qint64> statusTickRecords() const;
    void acnAddStatusExecute();
    void acnAddGroupExecute();
    std::unique_ptr<StatusPaneLists> FStatusPane;
    QTimer tmrStatusListCheck;

    QWidget *FNavBarControl = nullptr;
    QObject *FNavBar = nullptr;
    QObject *FRibbon = nullptr;
    bool FFormShow = false;
    bool FManageSums = false;
    bool FStatusChange = false;
    bool FKeywordsChange = false;
    bool FDetailsEdit = false;
    bool FMainGridEdit = false;
    TDataSetState FDataSetState = dsInactive;
    QString FDatabaseName;
    CollectionFilterState FFilterState;
    CollectionInlineEdit FInlineEdit;

    CollectionNavigationPanel *pnlNavBar;
    CollectionPagingBar *panFilter;
    CollectionFilterActions *FFilterActions = nullptr;   // only with the pick-list modules
    CollectionRecordViews *dbgList;
    class CollectionRecordSelection *FSelection = nullptr;
    std::unique_ptr<RecordDetailSets> FDetailSets;
    std::unique_ptr<BrowserQuantitiesView> FQuantities;
    std::unique_ptr<CachedDataSet> tabCumulative;
    std::unique_ptr<CachedDataSet> tabCumulativeTotal;
    class CollectionCumulativeLoader *FCumulativeLoader = nullptr;   // reads both on a connection of its own
    CollectionRightPane *panRightDetail;
    CollectionBottomPane *panBottomDetail;
    QTimer tmrCumulative;
    QTimer trmCalculateSum;
    QTimer tmrFormShow;
    QTimer tmrExecuteExternalCall;
    QTimer tmrViewByList;
    QTimer tmrViewByListStatus;
    QTimer tmrDetails;
    QTimer tmrPaging;

    DataSetTableModel *FModel;
    StatusTreeModel *FStatusModel;
    ThumbnailCache FThumbnails;
    CollectionSettings FSettings;
    qint64 FLastTickedStatus = 0;
    QString FLastTickedViewBy;
    bool FGridEvents = false;
    bool FInInlineApply = false;
    QList<QMetaObject::Connection> FGridConnections;
    void createViewSwitches();
    class CollectionViewSwitches *FViewSwitches = nullptr;
    class CollectionGridLayouts *FGridLayouts = nullptr;
};
