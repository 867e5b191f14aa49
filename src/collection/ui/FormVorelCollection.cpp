/*
 * Runs the collection window: a paged grid of records with filter ticks, sorting, detail panes and
 * in-place editing. Ticks and page moves restart single-shot timers, whose slots reload; header
 * clicks sort the loaded rows or reload. These reloads meet in SetDataSetMain, which gathers the
 * ticks, panel and page window into FFilterState, lets FMain read the page and then brings
 * columns, footers, captions and current row up to date. Grid signals are cut off while it works.
 * Posting an in-place edit leads through the data set events to ApplyInlineEdits, which stores the
 * row and refreshes the lists and sums that depend on it.
 */
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/CollectionBulkEditActions.h"
#include "collection/ui/CollectionRecordActions.h"
#include "collection/ui/CollectionLinkActions.h"
#include "collection/ui/CollectionPrintPreviewAction.h"
#include "collection/ui/CollectionFilterActions.h"
#include "collection/ui/FilterBuilderStrip.h"
#include "collection/ui/FormVorelMultiSelectFieldsSortGrid.h"
#include "collection/ui/QuickFilterPanel.h"
#include "collection/CountryEnglishName.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"

#include "collection/AsyncRecordCount.h"
#include "collection/CollectionPageReader.h"
#include "collection/BrowserQuantitiesView.h"
#include "collection/RecordDetailSets.h"
#include "collection/RecordLookupLists.h"
#include "collection/BrowserDataSetRules.h"
#include "collection/CollectionColumns.h"
#include "collection/CollectionHeaderSort.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionOrderBy.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "collection/StatusCheckRules.h"
#include "collection/StatusTreeModel.h"
#include "collection/ViewByDimensions.h"
#include "collection/CollectionRecordSums.h"
#include "collection/ui/CollectionLongStep.h"
#include "collection/ui/CollectionNavigationPanel.h"
#include "collection/ui/CollectionPagingBar.h"
#include "collection/ui/CollectionBottomPane.h"
#include "collection/ui/CollectionGridEditing.h"
#include "collection/ui/CollectionRecordSelection.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/CollectionRightPane.h"
#include "collection/ui/CollectionViewSwitches.h"
#include "database/DataModuleVorelon.h"
#include "database/DataSetTableModel.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Each call starts the full interval again, so a burst of calls ends in one timeout, after the
// last of them.
void RestartTimer(QTimer &timer)
{
    timer.stop();
    timer.start();
}

}

// Several members are initialised from FMain, so it must be built before them. In the body the
// order counts too: createControls makes the panes and the selection that the later calls use, and
// FRecordActions gets its hooks only after the grid has been set up.
TfrmVorelCollection::TfrmVorelCollection(TFDConnection &connection, QWidget *parent)
    : TTarnTDIChildForm(parent),
      FConnection(connection),
      FRecordCounter(new AsyncRecordCount(this)),
      FMain(std::make_unique<CollectionMainDataSet>(connection, FRecordCounter, new CollectionPageReader(this))),
      FRecCount(FMain->FRecCount),
      FRecCountView(FMain->FRecCountView),
      FSortFields(FMain->FSortFields),
      FSortAscFields(FMain->FSortAscFields),
      FSortDescFields(FMain->FSortDescFields),
      tabCollectionList(FMain->tabCollectionList()),
      FInlineEdit(connection)
{
    tabCollectionList.SetReadOnlyFields(CollectionComputedColumns());
    connect(FRecordCounter, &AsyncRecordCount::Counted, this, [this](qint64 count) {
        FMain->TakeCount(count);
        writeRecordCountCaption(true);
    });
    // A failed count hands back the number already held, and the caption is rewritten before the
    // message is shown.
    connect(FRecordCounter, &AsyncRecordCount::Failed, this, [this](const QString &message) {
        FMain->TakeCount(FRecCount);
        writeRecordCountCaption(true);
        UserPrompt::current().showError(message);
    });
    // Without the data module no one can settle a reconcile error, so the answer falls back to
    // Skip.
    tabCollectionList.OnReconcileError = [](CachedDataSet &dataSet, const QString &message, TRowState kind) {
        return DMVorelon ? DMVorelon->ReconcileErrorHandler(dataSet, message, kind) : TReconcileAction::Skip;
    };
    setObjectName(QStringLiteral("frmVorelCollection"));
    FModel = new DataSetTableModel(&tabCollectionList, this);
    FStatusModel = new StatusTreeModel(this);

    // The intervals are in milliseconds. With 1000 for the tick timers, three ticks set within a
    // second of each other lead to one reload, a second after the third.
    const QList<QPair<QTimer *, int>> timers{{&tmrFormShow, 10},  {&tmrExecuteExternalCall, 1},
                                             {&tmrViewByList, 1000}, {&tmrViewByListStatus, 1000},
                                             {&tmrDetails, 100},  {&tmrPaging, 500}};
    for (const auto &[timer, interval] : timers) {
        timer->setInterval(interval);
        timer->setSingleShot(true);
    }
    connect(&tmrFormShow, &QTimer::timeout, this, &TfrmVorelCollection::firstLoad);
    connect(&tmrExecuteExternalCall, &QTimer::timeout, this, &TfrmVorelCollection::executeExternalCall);
    connect(&tmrViewByListStatus, &QTimer::timeout, this, &TfrmVorelCollection::statusTickTimer);
    connect(&tmrViewByList, &QTimer::timeout, this, &TfrmVorelCollection::viewByTickTimer);
    connect(&tmrPaging, &QTimer::timeout, this, &TfrmVorelCollection::pagingTimer);

    createControls();
    createStatusHandling();
    // The condition and the order are passed as functions, so the preview reads those in force
    // when it asks, not those present at construction.
    CreatePrintPreviewAction(this, {[this] { return FMain->FWhere; }, [this] { return FMain->FOrderBy; },
                                    [this](bool enable) { MngGridEvents(enable); }, &OpenReport});
    FImportSteps.DataControls = [this](bool enable) { MngGridEvents(enable); };
    CreateImportActions(this, FImportSteps);
    // Collects the export's input when it is called, so counts, marked rows, visible columns and
    // sorting are those of that moment.
    FExportSteps.HandOver = [this] {
        TExportHandOver handOver;
        handOver.MainFormItems = int(FRecCount);
        handOver.AllItems = FConnection.ExecSQLScalar(CollectionStatisticsCountStatement()).toInt();
        handOver.Where = FMain->FWhere;
        handOver.OrderBy = FMain->FOrderBy;
        // CurrentTable can be null, in which case there are no visible table columns to ask for
        // and the fixed list of card columns is handed over.
        QTableView *view = dbgList->CurrentTable();
        handOver.MainFields = view ? VisibleColumnFields(view) : CollectionCardColumns();
        for (const qint64 id : FSelection->MarkedIds())
            handOver.ItemIds << QString::number(id);
        handOver.SelectedItems = int(handOver.ItemIds.size());
        handOver.Quantities = VisibleColumnFields(panBottomDetail->dbgQuantites);
        handOver.Purchases = VisibleColumnFields(panBottomDetail->dbgPurchased);
        handOver.Sales = VisibleColumnFields(panBottomDetail->dbgSales);
        handOver.SortFields = FSortFields;
        return handOver;
    };
    CreateExportActions(this, FExportSteps);
    createViewExportActions();
    attachDataSetEvents();
    // The grid's signals stay detached during the rest of the setup; the guard in SetDataSetMain
    // attaches them once a page has been read.
    MngGridEvents(false);
    // The main window shows the panel in its navigation bar.
    FNavBarControl = pnlNavBar;
    pnlNavBar->hide();
    panFilter->ShowWindow(PagingWindow{0, pageSize()});
    createViewSwitches();
    retranslate();
    SetFormColorStyle();
    SetCurrencyFormat();
    SetCustomFieldName();
    SetScrollbarMode();
    ManageGeneralSettings(1);
    ManageGridLayouts(1, 0);
    dbgList->SetSortColumnStyles(FSortFields, FSortDescFields);
    SetButtons(-1);
    FRecordActions = new CollectionRecordActions(tabCollectionList, this, DMVorelon);
    FLinkActions = new CollectionLinkActions(tabCollectionList, this);
    FLinkActions->EnglishCountryName = [this](const QVariant &countryId) {
        return CountryEnglishName(FConnection, countryId);
    };
    FRecordActions->SelectedRows = [this] { return FSelection->MarkedRows(); };
    FRecordActions->RecordsDeleted = [this](int deleted) {
        // The counts are lowered by hand instead of being read again. If the page is now empty but
        // records remain, another page is loaded: with 1200 records and the last 200 on show,
        // deleting these leaves FRecCount at 1000 and an empty grid.
        FRecCount -= deleted;
        FRecCountView -= deleted;
        SetViewByStatusGrid(true);
        RefrestDataSetFilteredBy();
        ManageCumulativeDataSet();
        if (tabCollectionList.IsEmpty() && FRecCount > 0)
            SetDataSetMain(true, -1);
        else
            FSelection->MarkCurrent();
        writeRecordCountCaption(true);
    };
    FRecordActions->AfterApply = [this](TDataSetState) { afterApplyUpdates(); };
    FRecordActions->ApplyPendingInlineEdits = [this] {
        if (FDetailsEdit || FMainGridEdit)
            ApplyInlineEdits();
    };
    FRecordActions->ViewByIndex = [this] { return GetViewByIndex(); };
    FRecordActions->SetStatusFilter = [this] {
        // FFilterActions exists only if both list data modules were there when createControls ran,
        // hence the null tests throughout.
        if (FFilterActions)
            FFilterActions->SetStatusFilter();
    };
    FRecordActions->FocusGrid = [this] { dbgList->DetailsTable()->setFocus(); };
    FRecordActions->CalculateDataSetMainSums = [this](const QString &detailQuery) {
        CalculateDataSetMainSums(detailQuery, true);
    };
    // The editor's read-back always carries its ticks and current row over.
    FRecordActions->RefrestDataSetFilteredBy = [this](bool) { RefrestDataSetFilteredBy(); };
    FRecordActions->ManageCumulativeDataSet = [this] { ManageCumulativeDataSet(); };
    FRecordActions->SetViewByStatusGrid = [this](bool locate) { SetViewByStatusGrid(locate); };
    FRecordActions->SetDataSetImages = [this] { SetDataSetImages(); };
    FRecordActions->QuantitiesChangeStatuses = [this] { return panBottomDetail->chkQuantitesChangeStatuses->isChecked(); };
    FRecordActions->SetQuantitiesChangeStatuses = [this](bool change) {
        // The box is set by code here, so its signals are held back and the setting is stored
        // directly.
        const QSignalBlocker detached(panBottomDetail->chkQuantitesChangeStatuses);
        panBottomDetail->chkQuantitesChangeStatuses->setChecked(change);
        FSettings.quantitiesChangeStatuses = change;
    };
    createGridEditing();
    createBulkEditActions();
    createDetailActions();
    createDeveloperPage();
    createFindAndReplaceAction();
    createMultiEditTableAction();
    createHandOvers();
}

// Grid signals go first, so that no row change or header click reaches this object while it is
// being taken down.
TfrmVorelCollection::~TfrmVorelCollection()
{
    MngGridEvents(false);
    ManageGridLayouts(0, 0);
    ManageGeneralSettings(0);
    // Hiding, the views ask their model for its columns; the model reads the
    // main query, which is gone before the base class would hide them.
    hide();
}

void TfrmVorelCollection::createControls()
{
    pnlNavBar = new CollectionNavigationPanel(FStatusModel, this);
    pnlNavBar->ShowDimensions();
    const int startDimension = Settings.QuickFilterViewByDefaultParamters;
    // A stored dimension outside the list falls back to the first entry. The index is set before
    // dimensionChanged is connected below, so the choice does not start a rebuild while the window
    // is still being made.
    pnlNavBar->cbViewBy->setCurrentIndex(startDimension >= 0 && startDimension < pnlNavBar->cbViewBy->count()
                                             ? startDimension
                                             : 0);
    connect(pnlNavBar, &CollectionNavigationPanel::ViewByTicked, this, [this](const QString &key) {
        FLastTickedViewBy = key;
        RestartTimer(tmrViewByList);
    });
    connect(pnlNavBar->cbViewBy, &QComboBox::currentIndexChanged, this, &TfrmVorelCollection::dimensionChanged);
    connect(FStatusModel, &StatusTreeModel::TickChanged, this, [this](qint64 id) {
        FLastTickedStatus = id;
        RestartTimer(tmrViewByListStatus);
    });

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    panFilter = new CollectionPagingBar(this);
    connect(panFilter, &CollectionPagingBar::NextClicked, this, [this] { changePage(true); });
    connect(panFilter, &CollectionPagingBar::PriorClicked, this, [this] { changePage(false); });
    // The quick filter and the filter builder need the pick lists.
    if (DMVorelList && DMVorelTemp) {
        CollectionFilterActions::Hooks hooks;
        // Tells the caller whether the reload worked: an EError is shown here and becomes false,
        // so it does not travel further.
        hooks.Reload = [this] {
            try {
                CollectionLongStep step(this);
                SetDataSetMain(true, -1);
                return true;
            } catch (const EError &error) {
                UserPrompt::current().showError(error.message());
                return false;
            }
        };
        hooks.FocusGrid = [this] { dbgList->DetailsTable()->setFocus(); };
        hooks.ResetPaging = [this] { panFilter->ShowWindow(PagingWindow{0, pageSize()}); };
        hooks.FilterCaptionColor = [this] { SetFilterCaptionColor(); };
        hooks.MainFilterActive = [this](bool active) {
            FMainFilterActive = active;
            SetFilterActiveLabel();
        };
        hooks.ShowQuickTicks = [this](const SavedFilter &filter) {
            // A filter saved without statuses ticks only the StatusTreeAll entry. One saved with 3
            // and 5 ticks those two and clears the others.
            for (const StatusTreeStatus &status : FStatusModel->Tree().statuses)
                FStatusModel->SetChecked(status.id, filter.quickStatus.isEmpty() ? status.id == StatusTreeAll
                                                                                  : filter.quickStatus.contains(status.id));
            // Read back from the tree instead of being copied from the filter, so a saved status
            // that the tree no longer holds drops out.
            FFilterState.statusTree = TickedStatusIds(FStatusModel->Tree());
            if (filter.viewByItem >= 0 && filter.viewByItem < pnlNavBar->cbViewBy->count()) {
                // The list is rebuilt once by SetDataSetFilteredBy below; without the blocker the
                // index change would also run dimensionChanged.
                const QSignalBlocker quiet(pnlNavBar->cbViewBy);
                pnlNavBar->cbViewBy->setCurrentIndex(filter.viewByItem);
            }
            // The records are read under the saved ticks at once; the list,
            // rebuilt for the dimension, ticks the values that still exist.
            FFilterState.viewBy = SavedViewByTicks(filter.viewByItems, GetViewByIndex(), ResString(rsUndefined2));
            FViewByCarry = FFilterState.viewBy;
            SetDataSetFilteredBy(true);
            SetFilterCaption();
        };
        hooks.QuickFilterActive = [this] { return FQuickFilterActive; };
        hooks.ClearQuickFilterTicks = [this] {
            // A tick still waiting for its reload is part of what is cleared.
            tmrViewByList.stop();
            tmrViewByListStatus.stop();
            // Must be read before ResetViewByChecks, which can change the ticks it looks at.
            const bool statusesTicked = tickedStatuses() != QList<qint64>{StatusTreeAll};
            ResetViewByChecks();
            // The list counted only the records of the ticked statuses.
            if (statusesTicked)
                SetDataSetFilteredBy(true);
        };
        auto *acnAdvancedSort = new QAction(this);
        acnAdvancedSort->setObjectName(QStringLiteral("acnAdvancedSort"));
        addAction(acnAdvancedSort);
        connect(acnAdvancedSort, &QAction::triggered, this, [this] {
            QTableView *details = dbgList->DetailsTable();
            QList<SortColumn> columns;
            // Every column the layout can show, hidden ones too, in the order of the view.
            const QList<int> offered = dbgList->OfferedColumns(0);
            for (int visual = 0; visual < details->horizontalHeader()->count(); ++visual) {
                // The loop runs over positions on screen, while fields are addressed by logical
                // index. If the user dragged logical column 4 to the front, visual 0 gives 4 and
                // that field is listed first.
                const int logical = details->horizontalHeader()->logicalIndex(visual);
                if (offered.contains(logical) && logical < tabCollectionList.FieldCount())
                    columns.append({tabCollectionList.FieldDef(logical).Name,
                                    FModel->headerData(logical, Qt::Horizontal).toString()});
            }
            const SortKeyOptions options{Settings.SortCatalogNoAsInteger, Settings.SortName, Settings.SortSeries};
            TfrmVorelMultiSelectFieldsSortGrid dialog(columns, {FSortFields, FSortAscFields, FSortDescFields}, options,
                                                      this);
            if (dialog.exec() != QDialog::Accepted)
                return;
            const SortLists lists = dialog.Result();
            FSortFields = lists.fields;
            FSortAscFields = lists.asc;
            FSortDescFields = lists.desc;
            const PagingWindow window = panFilter->Window();
            // SortLoadedRows returns false when it has not sorted the rows in memory; the page is
            // then read again under the new sort lists, which must already be stored at this
            // point.
            if (!SortLoadedRows(tabCollectionList, lists, FRecCount, window.from, window.to)) {
                try {
                    CollectionLongStep step(this);
                    SetDataSetMain(true, -1);
                } catch (const EError &error) {
                    UserPrompt::current().showError(error.message());
                }
            }
            dbgList->SetSortColumnStyles(FSortFields, FSortDescFields);
        });
        // Both data modules are dereferenced here, which the test around this block allows. The
        // hooks are moved from, so they must not be used after this call.
        FFilterActions = new CollectionFilterActions(FFilterState, FConnection, *DMVorelList, *DMVorelTemp, this,
                                                     std::move(hooks));
        mainLayout->addWidget(FFilterActions->Panel());
        mainLayout->addWidget(panFilter);
    } else {
        mainLayout->addWidget(panFilter);
    }

    // The outer splitter sets the right pane beside everything else; the inner one stacks the grid
    // area over the bottom pane. The stretch factors of 4 and 1 further down favour index 0, the
    // side with the grid, so the panes must be added after it.
    auto *splRightDetail = new QSplitter(Qt::Horizontal, this);
    splRightDetail->setObjectName(QStringLiteral("splRightDetail"));
    splRightDetail->setChildrenCollapsible(false);
    auto *splBottomDetail = new QSplitter(Qt::Vertical, splRightDetail);
    splBottomDetail->setObjectName(QStringLiteral("splBottomDetail"));
    splBottomDetail->setChildrenCollapsible(false);
    // The filter builder's strip lies at the foot of the record views.
    auto *gridArea = new QWidget(splBottomDetail);
    gridArea->setObjectName(QStringLiteral("panGridArea"));
    auto *gridLayout = new QVBoxLayout(gridArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    dbgList = new CollectionRecordViews(tabCollectionList, FModel, FThumbnails, FSettings, DMVorelList, gridArea);
    gridLayout->addWidget(dbgList, 1);
    if (FFilterActions)
        gridLayout->addWidget(FFilterActions->Strip());
    // Bound to the selection model the details table has now. Giving that table another model
    // later would create a new selection model, and marks would no longer be followed.
    FSelection = new CollectionRecordSelection(tabCollectionList, dbgList->DetailsTable()->selectionModel(), this);
    connect(FSelection, &CollectionRecordSelection::Changed, this, [this] { writeRecordCountCaption(true); });
    createDetailPanes(splRightDetail, splBottomDetail);
    splBottomDetail->setStretchFactor(0, 4);
    splBottomDetail->setStretchFactor(1, 1);
    splRightDetail->setStretchFactor(0, 4);
    splRightDetail->setStretchFactor(1, 1);
    // Handles wide enough to find and grab.
    splRightDetail->setHandleWidth(7);
    splBottomDetail->setHandleWidth(7);
    mainLayout->addWidget(splRightDetail, 1);
}

void TfrmVorelCollection::attachDataSetEvents()
{
    tabCollectionList.OnNewRecord = [this](CachedDataSet &dataSet) {
        // The default values are loaded at the first new record that needs them, not when the
        // window is built.
        if (DMVorelon && !DMVorelon->tabDefaultValues.Active() && DMVorelon->FDConnection1.Connected())
            DMVorelon->SetDataSetDefaultValues();
        // An empty data set takes the place of the defaults when there is no data module, so
        // CollectionAfterInsert always gets a valid reference.
        static const CachedDataSet none(QStringLiteral("none"));
        CollectionAfterInsert(dataSet, DMVorelon ? DMVorelon->tabDefaultValues : none, FMultiInsert);
    };
    tabCollectionList.BeforePost = [this](CachedDataSet &dataSet) {
        const TDataSetState state =
            CollectionBeforePost(dataSet, CollectionPostFlags{FManageSums, FStatusChange, FKeywordsChange});
        // Remembers whether an insert or an edit was posted, for afterApplyUpdates to read later.
        // Posts made by ApplyInlineEdits itself must not overwrite it.
        if (state != dsInactive && !FInInlineApply)
            FDataSetState = state;
    };
    tabCollectionList.AfterPost = [this](CachedDataSet &) {
        // ApplyInlineEdits posts this same data set, so without the FInInlineApply test it would
        // call itself again from here.
        if (!FInInlineApply && (FDetailsEdit || FMainGridEdit))
            ApplyInlineEdits();
    };
    tabCollectionList.AfterOpen = [this](CachedDataSet &) { writeRecordCountCaption(true); };
    tabCollectionList.BeforeClose = [this](CachedDataSet &dataSet) {
        dataSet.DeleteIndex();
        writeRecordCountCaption(false);
    };
    // Moving quickly through the rows restarts the timer at each one, so the details are due only
    // when a row has stayed current for 100 ms.
    tabCollectionList.AfterScroll = [this](CachedDataSet &) { RestartTimer(tmrDetails); };
}

// Attaches or detaches the grid's signals. The state is a flag and not a counter: repeated calls
// with the same value do nothing, which prevents double connections, but one enabling call also
// ends a block set by an outer caller. SetDataSetMain therefore leaves the signals attached
// whatever the state was before.
void TfrmVorelCollection::MngGridEvents(bool AEnable)
{
    if (AEnable == FGridEvents)
        return;
    FGridEvents = AEnable;
    if (!AEnable) {
        for (const QMetaObject::Connection &connection : std::as_const(FGridConnections))
            disconnect(connection);
        FGridConnections.clear();
        return;
    }
    for (QTableView *table : {dbgList->DetailsTable(), dbgList->PictureTable()})
        FGridConnections << connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                                    &TfrmVorelCollection::headerClicked);
    FGridConnections << connect(dbgList->DetailsTable()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                [this](const QModelIndex &current) { currentRowChanged(current); });
}

// A view that is given a model starts with its branches closed, so they are opened again after
// each attaching.
void TfrmVorelCollection::AttachStatusViews(bool AAttach)
{
    pnlNavBar->dbgViewByStatus->setModel(AAttach ? FStatusModel : nullptr);
    if (AAttach)
        pnlNavBar->dbgViewByStatus->expandAll();
}

void TfrmVorelCollection::currentRowChanged(const QModelIndex &current)
{
    // The record left behind writes its pending in-place edit first.
    if (FMainGridEdit)
        FGridEditing->EndMainGridEditing();
    // View rows count from 0 and record numbers from 1, so row 0 is record 1. The record is moved
    // only in browse state, as a move during an edit or insert would disturb the open row.
    if (current.isValid() && tabCollectionList.Active() && tabCollectionList.State() == dsBrowse)
        tabCollectionList.SetRecNo(current.row() + 1);
}

// Runs from the constructor as well as on a language change. FFormShow keeps the constructor's
// call from querying the database, and the null tests cover controls that are created after it.
void TfrmVorelCollection::retranslate()
{
    setWindowTitle(tr("Collections"));
    pnlNavBar->gbViewByList->setTitle(tr("View by"));
    pnlNavBar->gbViewByStatus->setTitle(ResString(rsStatus));
    pnlNavBar->ShowDimensions();
    panFilter->Retranslate();
    writeRecordCountCaption(true);
    if (FFormShow && FConnection.Connected())
        RefrestDataSetFilteredBy();
    panRightDetail->Retranslate();
    panBottomDetail->Retranslate();
    dbgList->Retranslate();
    dbgList->SetSortColumnStyles(FSortFields, FSortDescFields);
    // Comes after ShowDimensions and the grid's Retranslate, so the user's own field names are the
    // ones left standing.
    SetCustomFieldName();
    retranslateDetailActions();
    if (FViewSwitches)
        FViewSwitches->Retranslate();
    if (FBulkEditActions)
        FBulkEditActions->Retranslate();
}

void TfrmVorelCollection::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TTarnTDIChildForm::changeEvent(event);
}

void TfrmVorelCollection::SetCurrencyFormat()
{
    dbgList->SetMoneyFormat(Settings.DisplayFormatShow);
    panBottomDetail->SetMoneyFormat(Settings.DisplayFormatShow);
}

void TfrmVorelCollection::SetCustomFieldName()
{
    // This list and the defaults below are matched by index, so an added field needs an entry at
    // the same place in both. A name of blanks only counts as not set: a RenameCustom1 of two
    // spaces is trimmed to nothing and the column shows the text of rsCustom1.
    const QList<QPair<QString, QString>> renamed{{QStringLiteral("CATALOG_NUMBER"), Settings.RenameCatalog},
                                                 {QStringLiteral("CATALOG_NUMBER_2"), Settings.RenameCatalog2},
                                                 {QStringLiteral("CUSTOM1"), Settings.RenameCustom1},
                                                 {QStringLiteral("CUSTOM2"), Settings.RenameCustom2},
                                                 {QStringLiteral("CUSTOM3"), Settings.RenameCustom3}};
    const QStringList defaults{ResString(rsCatalogNo), ResString(rsCatalog2No), ResString(rsCustom1),
                               ResString(rsCustom2), ResString(rsCustom3)};
    for (int i = 0; i < renamed.size(); ++i) {
        const QString caption = renamed.at(i).second.trimmed();
        FModel->SetCaption(renamed.at(i).first, caption.isEmpty() ? defaults.at(i) : caption);
    }
    {
        const QSignalBlocker quiet(pnlNavBar->cbViewBy);
        const QString custom3 = Settings.RenameCustom3.trimmed();
        pnlNavBar->cbViewBy->setItemText(ViewByCustom3, custom3.isEmpty() ? ResString(rsCustom3) : custom3);
    }
    if (FFilterActions) {
        // The search fields and the parameter filters' fields under the new
        // captions; the chosen fields stay chosen.
        FFilterActions->Panel()->SetCustomFieldName();
        FFilterActions->Panel()->ShowFilterOptionsAgain();
    }
}

// Reaches only the scroll areas that exist at the time of the call; panes added later need another
// call to follow the mode.
void TfrmVorelCollection::SetScrollbarMode()
{
    const Qt::ScrollBarPolicy policy =
        GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    for (QAbstractScrollArea *area : findChildren<QAbstractScrollArea *>()) {
        area->setVerticalScrollBarPolicy(policy);
        area->setHorizontalScrollBarPolicy(policy);
    }
}

void TfrmVorelCollection::configureColumns()
{
    dbgList->ConfigureColumns();
    // The sort marks are set again after the columns, so they match the layout just applied.
    dbgList->SetSortColumnStyles(FSortFields, FSortDescFields);
}

int TfrmVorelCollection::pageSize() const
{
    // Before the user settings are loaded the page size is still zero.
    return Settings.PageSize > 0 ? Settings.PageSize : 1000;
}

// Reads the page for the current filter, sorting and window and brings the views in line with it.
// Callers pass true for recCountRefresh when the set of records may have changed, and false when
// only the page window moved. Does nothing without a connection; an EError from the read goes to
// the caller.
void TfrmVorelCollection::SetDataSetMain(bool recCountRefresh, qint64 recCount)
{
    if (!FConnection.Connected())
        return;
    MngGridEvents(false);
    // The guard attaches the signals again on every way out, also when the read throws.
    const auto finally = qScopeGuard([this] { MngGridEvents(true); });

    // The tree is empty until its background load is done; the page is then read for all statuses
    // instead of for none.
    FFilterState.statusTree = FStatusModel->Tree().statuses.isEmpty() ? QList<qint64>{StatusTreeAll}
                                                                       : TickedStatusIds(FStatusModel->Tree());
    if (FFilterActions)
        FFilterActions->ReadPanel();
    // Set after ReadPanel, so the window shown in the paging bar is the one that counts.
    FFilterState.panel.window = panFilter->Window();
    FThumbnails.Clear();
    FMain->SetDataSetMain(FFilterState, SqlParameterLookup(FConnection), pageSize(), recCountRefresh, recCount);
    panFilter->ShowWindow(FFilterState.panel.window);
    FDatabaseName = FMain->FDatabaseName;
    configureColumns();
    dbgList->SizeColumnsToContents();
    dbgList->UpdateFooters();
    writeRecordCountCaption(true);
    // Selects the first row, in the NAME column or in column 0 if that field is missing, since
    // FieldIndex's negative result is raised to 0.
    if (!tabCollectionList.IsEmpty())
        dbgList->DetailsTable()->selectionModel()->setCurrentIndex(
            FModel->index(0, qMax(0, tabCollectionList.FieldIndex(QStringLiteral("NAME")))),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Started by hand because the selection above was made with the grid signals detached, so
    // currentRowChanged did not run.
    tmrDetails.start();
    ManageCumulativeDataSet();
}

// Rebuilds the status tree from the database. With ALocate the present ticks are carried over by
// id, without it the remembered list is empty. The result is that of RestoreStatusTicks, or true
// when there is no connection and nothing was done.
bool TfrmVorelCollection::SetViewByStatusGrid(bool ALocate)
{
    if (!FConnection.Connected())
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    pnlNavBar->CancelStatusTreeLoad();   // this rebuild is newer
    // The ticks have to be collected before SetTree replaces the tree they are stored in.
    const QList<qint64> remembered = ALocate ? RememberStatusTicks(FStatusModel->Tree()) : QList<qint64>();
    StatusTreeData tree = LoadStatusTree(FConnection, Settings.ApplicationLanguage);
    const bool result = RestoreStatusTicks(tree, remembered);
    FStatusModel->SetTree(tree);
    pnlNavBar->dbgViewByStatus->expandAll();
    return result;
}

// The first load is left to the timer, so it starts from the event loop after this call has
// returned and not inside it.
void TfrmVorelCollection::FormShow()
{
    RestartTimer(tmrFormShow);
    SetLabelHints(this);
    SetControlHints(this);
}

void TfrmVorelCollection::firstLoad()
{
    tmrFormShow.stop();
    try {
        CollectionLongStep step(this);
        // Nothing is ticked yet: the first page does not wait for the counts.
        pnlNavBar->LoadStatusTreeInBackground(FConnection.Database(), Settings.ApplicationLanguage);
        SetStatusCustom();
        if (FFilterActions)
            FFilterActions->SetStatusFilter();
        SetDataSetMain(true, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    // Nothing is ticked yet, so the first page does not wait for the
    // "View by" list: it follows once the page is shown.
    QTimer::singleShot(0, this, &TfrmVorelCollection::RefrestDataSetFilteredBy);
    // Set even if the load failed. FormActivate does nothing before this, and afterwards it loads
    // again when it finds the data set inactive.
    FFormShow = true;
    RestartTimer(tmrExecuteExternalCall);
}

// Reloads when the data set is closed although there is a connection, when the database has
// changed since the last read, or when the caller insists. Otherwise only the external call and
// the caption are renewed.
void TfrmVorelCollection::FormActivate(bool AForceRefresh)
{
    if (!FFormShow)
        return;
    const bool connected = FConnection.Connected();
    // FDatabaseName was noted by the last SetDataSetMain, so a difference means the grid still
    // shows another database's records.
    const bool otherDatabase = DMVorelon && FDatabaseName != DMVorelon->FDatabaseName;
    if ((!tabCollectionList.Active() && connected) || otherDatabase || AForceRefresh) {
        try {
            CollectionLongStep step(this);
            if (otherDatabase) {
                // Status ids and filter values belong to the former database, so filter, ticks and
                // page window are reset instead of being carried over. The emptied tree makes
                // SetDataSetMain read all statuses until the new tree arrives.
                ResetQuickFilter(FFilterState.panel, pageSize());
                if (FFilterActions)
                    FFilterActions->Panel()->ShowPanel(FFilterState.panel);
                FFilterState.statusTree = {StatusTreeAll};
                FStatusModel->SetTree({});
                panFilter->ShowWindow(FFilterState.panel.window);
                FStatusPane->Close();
                pnlNavBar->LoadStatusTreeInBackground(FConnection.Database(), Settings.ApplicationLanguage);
            } else {
                // Same database: the tree is rebuilt at once and keeps its ticks.
                SetViewByStatusGrid(true);
            }
            SetStatusCustom();
            SetDataSetFilteredBy(true);
            CollectionLongStep::KeepAlive();
            SetDataSetMain(true, -1);
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
        if (pnlNavBar->dbgViewByList->isEnabled())
            pnlNavBar->dbgViewByList->setFocus();
        else
            pnlNavBar->dbgViewByStatus->setFocus();
    }
    RestartTimer(tmrExecuteExternalCall);
    writeRecordCountCaption(true);
}

void TfrmVorelCollection::StatusListsChanged(bool showCustomColumns)
{
    CollectionLongStep step(this);
    FStatusPane->Open(true);
    SetStatusCustom();
    dbgList->update();
    SetStatusDetails();
    if (FFilterActions)
        FFilterActions->SetStatusFilter();
    // The tree is renewed before the page is read because SetDataSetMain takes its status
    // condition from the ticks in it.
    SetViewByStatusGrid(true);
    if (showCustomColumns)
        ShowStatusCustomFields(true);
    SetDataSetMain(true, -1);
}

void TfrmVorelCollection::ReloadAfterSynchro()
{
    CollectionLongStep step(this);
    FDetailSets->CloseAll();
    // Either cumulative set may not have been created yet, so each pointer is tested before
    // closing.
    for (const auto &cumulative : {tabCumulative.get(), tabCumulativeTotal.get()})
        if (cumulative)
            cumulative->Close();
    FStatusPane->Open(true);
    SetDataSetFilteredBy(true);
    SetViewByStatusGrid(true);
    SetDataSetMain(true, -1);
    ManageCumulativeDataSet();
}

void TfrmVorelCollection::executeExternalCall()
{
    tmrExecuteExternalCall.stop();
    if (ExecuteExternalCall)
        ExecuteExternalCall();
}

// Settles the ticks once the user has paused. ApplyStatusCheckRules works on a copy of the rows
// and adjusts it around the status ticked last; the outcome is written back to the model, and the
// records are read again only if the rules ask for it.
void TfrmVorelCollection::statusTickTimer()
{
    tmrViewByListStatus.stop();
    const StatusTreeData &tree = FStatusModel->Tree();
    // The loop that writes the ticks back goes over this copy, so it does not walk the model's own
    // list while changing it.
    QVector<StatusTickRow> rows;
    for (const StatusTreeStatus &status : tree.statuses)
        rows << StatusTickRow{status.id, status.checked};
    const bool reload = ApplyStatusCheckRules(rows, FLastTickedStatus);
    for (const StatusTickRow &row : std::as_const(rows))
        FStatusModel->SetChecked(row.id, row.checked);
    if (!reload)
        return;
    try {
        CollectionLongStep step(this);
        // The page first: the "View by" values are read on a connection of
        // their own, and the engine serving them would keep the page waiting.
        SetDataSetMain(true, -1);
        SetDataSetFilteredBy(true);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    SetFilterCaption();
    pnlNavBar->dbgViewByStatus->setFocus();
}

// Brings the sums of the current record up to date after one of its detail lists changed. A name
// that belongs to no sum group, a closed data set or an empty one ends the call without any
// effect.
void TfrmVorelCollection::CalculateDataSetMainSums(const QString &AChangedDatasetName, bool ARefreshDataSet)
{
    // The sums come from the database in one indexed aggregate either way;
    // a refresh also reads the pane's rows again.
    const std::optional<RecordSumGroup> group = RecordSumGroupOf(AChangedDatasetName);
    if (!group || !tabCollectionList.Active() || tabCollectionList.IsEmpty())
        return;
    const qint64 id = tabCollectionList.Value(QStringLiteral("ID")).toLongLong();
    // The footers are redrawn only when StoreRecordSums returns true; the detail rows below are
    // refreshed regardless of that.
    if (StoreRecordSums(tabCollectionList, ReadRecordSums(FConnection, id, *group)))
        dbgList->UpdateFooters();
    if (ARefreshDataSet)
        refreshDetailSet(*group);
}

// The bar shows the new window at once, while the read waits 500 ms. Three quick clicks on Next
// thus move the window three times but load only the last page. At either end nothing moves and no
// read is started.
void TfrmVorelCollection::changePage(bool next)
{
    PagingWindow window = panFilter->Window();
    const bool moved = next ? PagingNext(window, FRecCount, pageSize()) : PagingPrior(window, FRecCount, pageSize());
    if (!moved)
        return;
    panFilter->ShowWindow(window);
    RestartTimer(tmrPaging);
}

void TfrmVorelCollection::pagingTimer()
{
    tmrPaging.stop();
    // A page read is still running, so a second one must not start inside it.
    if (FMain->FInProgress)
        return;
    try {
        CollectionLongStep step(this);
        // Only the window moved, not the filter, so the known record count is kept and not asked
        // for again.
        SetDataSetMain(false, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// Sorts by the clicked column. The section number doubles as the field index, hence the check
// against FieldCount. ApplyHeaderSort works on local copies of the sort lists, and the members
// take them over only if the outcome is a change.
void TfrmVorelCollection::headerClicked(int section)
{
    if (!tabCollectionList.Active() || section < 0 || section >= tabCollectionList.FieldCount())
        return;
    SortLists lists{FSortFields, FSortAscFields, FSortDescFields};
    const SortKeyOptions options{Settings.SortCatalogNoAsInteger, Settings.SortName, Settings.SortSeries};
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    const HeaderSortOutcome outcome = ApplyHeaderSort(tabCollectionList, lists, tabCollectionList.FieldDef(section).Name,
                                                      shift, options, FRecCount, panFilter->Window());
    if (outcome == HeaderSortOutcome::Unchanged)
        return;
    FSortFields = lists.fields;
    FSortAscFields = lists.asc;
    FSortDescFields = lists.desc;
    // The rows are already in order, so only the header marks need renewing. On the other path
    // SetDataSetMain sets the marks through configureColumns.
    if (outcome == HeaderSortOutcome::SortedInMemory) {
        dbgList->SetSortColumnStyles(FSortFields, FSortDescFields);
        return;
    }
    try {
        CollectionLongStep step(this);
        SetDataSetMain(true, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// The open flag lets BeforeClose ask for the closed caption while the data set has not finished
// closing. The paging bar and FSelection must exist, so this cannot run before createControls has
// made them.
void TfrmVorelCollection::writeRecordCountCaption(bool open)
{
    const RecordCountCaptions captions = SetNumberOfRecordsCaption(
        open && tabCollectionList.Active(), FRecCount, FRecCountView,
        FSelection->MarkedCount(),
        FMain->FRecCountPending);
    panFilter->ShowCountCaption(captions.itemsCount, captions.itemsCountVisible);
    if (ShowRecordCountCaptions)
        ShowRecordCountCaptions(captions);
}

// Posts the pending in-place edit, writes it to the database and refreshes what depends on the
// row. FInInlineApply is raised first because the post fires BeforePost and AfterPost, which check
// it.
void TfrmVorelCollection::ApplyInlineEdits()
{
    FInInlineApply = true;
    // Leaves edit mode and lowers the flag on every way out: after success, after a failed post
    // and when there was nothing to go on with.
    const auto finally = qScopeGuard([this] {
        FDetailsEdit = false;
        FGridEditing->SetMainGridEditing(false);
        FInInlineApply = false;
    });
    CachedDataSet &data = tabCollectionList;
    QStringList changedLists;
    try {
        if (!FInlineEdit.Post(data))
            return;
        // Collected before ApplyUpdates, while the row's changes are still pending; used further
        // down to decide which drop-down lists to read again.
        changedLists = ChangedLookupColumns(data);
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), data.Name(), error.message()));
        // Cancel drops the open edit and CancelUpdates the changes already cached, so the refused
        // values are not sent again with the next apply.
        data.Cancel();
        data.CancelUpdates();
        return;
    }
    if (!DMVorelon || !DMVorelon->ApplyUpdates(objectName(), {&data}, &FConnection))
        return;
    afterApplyUpdates();
    // The drop-downs, the "View by" counts and the sums follow the stored row.
    if (RefreshRecordLookupLists(DMVorelList, changedLists, pnlNavBar->cbViewBy->currentIndex()))
        RefrestDataSetFilteredBy();
    ManageCumulativeDataSet();
}

// Counts a stored insert without asking the database: 120 records become 121 in both counts.
// Multiple inserts are left out of this.
void TfrmVorelCollection::afterApplyUpdates()
{
    if (!FMultiInsert && FDataSetState == dsInsert) {
        ++FRecCount;
        ++FRecCountView;
        writeRecordCountCaption(true);
    }
    if (SetSynchroButton)
        SetSynchroButton(true);
    // Cleared so that the next apply, perhaps of a plain edit, is not counted as another insert.
    FDataSetState = dsInactive;
}
