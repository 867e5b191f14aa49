// In-place editing on the Collections tab: the record views, the holdings,
// purchase and sale grids, the holdings write-back and the live totals of
// the purchase and sale panels.
#include "collection/ui/FormVorelCollection.h"

#include "collection/BrowserQuantitiesView.h"
#include "collection/LiveTradeTotals.h"
#include "collection/QuantitiesViewSave.h"
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionBottomPane.h"
#include "collection/ui/CollectionBulkEditActions.h"
#include "collection/ui/CollectionRightPane.h"
#include "collection/ui/CollectionGridEditing.h"
#include "collection/ui/CollectionRecordActions.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/DetailGridEditing.h"
#include "collection/ui/HoldingGridDelegate.h"
#include "collection/ui/LiveAmountDelegate.h"
#include "collection/ui/StoredRowShading.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>

namespace {

// Prefixes of the trade field names: "PURCHASE" with "_QUANTITY" gives PURCHASE_QUANTITY.
// liveAmountEdited also compares against them to tell the two sides apart.
const QString Purchase = QStringLiteral("PURCHASE");
const QString Sale = QStringLiteral("SALE");

}

// Makes the record views and the three bottom grids editable and ties each data set's events to
// the code that writes it back: a posted holding goes to SaveQuantitiesView, a posted purchase or
// sale to tradeGridPosted. It uses the panes and sets made by createDetailPanes, which has to run
// before it.
void TfrmVorelCollection::createGridEditing()
{
    FGridEditing = new CollectionGridEditing(dbgList->AllViews(), tabCollectionList, FMainGridEdit, this);
    // Read at the time of the double click, so a changed setting takes effect without rewiring.
    FGridEditing->DblClickEditsInPlace = [] { return Settings.MainDataSetDblClickTableEdit; };
    FGridEditing->OpenRecordEditor = [this] { FRecordActions->acnEditSingle->trigger(); };
    FGridEditing->ShowPostError = [this](const QString &message) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), tabCollectionList.Name(), message));
    };

    CachedDataSet &holdings = FQuantities->cdsQuantitesShow;
    FQuantitiesEditing =
        new DetailGridEditing(panBottomDetail->dbgQuantites, holdings, FBottomGridQuantitesEdit, this);
    // Only a post made while the grid is in edit mode is written back; posts made by code with the
    // flag off pass without a save.
    holdings.AfterPost = [this](CachedDataSet &) {
        if (FBottomGridQuantitesEdit)
            SaveQuantitiesView();
    };
    panBottomDetail->dbgQuantites->setItemDelegate(
        new HoldingGridDelegate(holdings, DMVorelList, panBottomDetail->dbgQuantites));
    // Marks the rows that have an ID, and only while empty rows are listed too. With those hidden
    // there is nothing to tell apart.
    new StoredRowShading(panBottomDetail->dbgQuantites, [this, &holdings](int row) {
        return !panBottomDetail->chkQuantitesHide->isChecked() && holdings.Active()
               && !holdings.ValueAt(row, holdings.FieldIndex(QStringLiteral("ID"))).toString().isEmpty();
    });

    FPurchasesEditing =
        new DetailGridEditing(panBottomDetail->dbgPurchased, FDetailSets->tabPurchases, FBottomGridPurchasesEdit, this);
    FSalesEditing = new DetailGridEditing(panBottomDetail->dbgSales, FDetailSets->tabSales, FBottomGridSalesEdit, this);
    for (DetailGridEditing *editing : {FQuantitiesEditing, FPurchasesEditing, FSalesEditing})
        editing->ShowPostError = [this](const QString &message) { UserPrompt::current().showError(message); };
    // The prefix is copied into the handlers because they outlive this call, while the set and the
    // flag are held by reference and must live as long as the handlers can run.
    const auto tradeHooks = [this](CachedDataSet &trade, const QString &prefix, bool &flag, QTableView *grid) {
        // The record is looked up when the row is inserted, so a new purchase or sale belongs to
        // the record current at that moment.
        trade.OnNewRecord = [this, prefix](CachedDataSet &row) { TradeRowAfterInsert(row, prefix, currentRecordId()); };
        trade.BeforePost = [prefix](CachedDataSet &row) { TradeRowBeforePost(row, prefix); };
        // The same rule as for the holdings: without edit mode a post has no follow-up.
        trade.AfterPost = [this, &flag, &trade](CachedDataSet &) {
            if (flag)
                tradeGridPosted(trade);
        };
        auto *live = new LiveAmountDelegate(trade, prefix, grid);
        grid->setItemDelegate(live);
        // Reports the amount while it is still being typed, before any post, so the totals can
        // follow the editor.
        connect(live, &LiveAmountDelegate::AmountEdited, this,
                [this, &trade, prefix](int row, const QString &field, const QVariant &value) {
                    liveAmountEdited(trade, prefix, row, field, value);
                });
    };
    tradeHooks(FDetailSets->tabPurchases, Purchase, FBottomGridPurchasesEdit, panBottomDetail->dbgPurchased);
    tradeHooks(FDetailSets->tabSales, Sale, FBottomGridSalesEdit, panBottomDetail->dbgSales);
}

// Gives the bulk edit actions their way back into the form through callbacks. Most are lambdas
// that look up their target when called, so optional hooks such as SetSynchroButton may be
// assigned later and are tested on each call.
void TfrmVorelCollection::createBulkEditActions()
{
    FBulkEditActions = new CollectionBulkEditActions(FConnection, tabCollectionList, this);
    CollectionBulkEditActions &bulk = *FBulkEditActions;
    bulk.SelectedIds = [this] { return selectedRecordIds(); };
    bulk.HideDownloadDialog = [this] {
        if (FRecordActions->HideDownloadDialog)
            FRecordActions->HideDownloadDialog();
    };
    bulk.MngGridEvents = [this](bool enable) { MngGridEvents(enable); };
    bulk.ViewByIndex = [this] { return GetViewByIndex(); };
    bulk.RefrestDataSetFilteredBy = [this] { RefrestDataSetFilteredBy(); };
    bulk.ManageCumulativeDataSet = [this] { ManageCumulativeDataSet(); };
    bulk.SetSynchroButton = [this](bool active) {
        if (SetSynchroButton)
            SetSynchroButton(active);
    };
    // Taken over at this moment, unlike the lambdas around them, so FRecordActions must exist and
    // have both set before this method runs.
    bulk.QuantitiesChangeStatuses = FRecordActions->QuantitiesChangeStatuses;
    bulk.SetQuantitiesChangeStatuses = FRecordActions->SetQuantitiesChangeStatuses;
    bulk.CalculateQuantitySums = [this] { CalculateDataSetMainSums(FQuantities->tabQuantites.Name(), false); };
    bulk.LoadQuantitiesView = [this] { LoadQuantitiesView(); };
    // An id of 0 means there is no record, and the keywords shown are then left as they are.
    bulk.KeywordsChanged = [this] {
        if (const qint64 id = currentRecordId())
            panRightDetail->ShowKeywords(FDetailSets->OpenKeywordsOfRecord(id));
    };
    bulk.StatusesChanged = [this] {
        refreshAfterStatusChange();
        dbgList->UpdateFooters();
        if (SetStatusFilter)
            SetStatusFilter();
    };
    bulk.FocusGrid = [this] { dbgList->DetailsTable()->setFocus(); };
    // Passed by address, so the form and the actions work on the same flag.
    bulk.FbExportRefreshMainDataSet = &FbExportRefreshMainDataSet;
    connect(panRightDetail->btnKeywordsEdit, &QPushButton::clicked, bulk.acnEditKeywords, &QAction::trigger);
}

// Writes the posted holdings row back and then refreshes whatever depends on it: pick lists, the
// filtered view, statuses, sums and the synchronisation button.
void TfrmVorelCollection::SaveQuantitiesView()
{
    // Edit mode ends on every way out, a failed post included.
    const auto finally = qScopeGuard([this] { FQuantitiesEditing->SetEditing(false); });
    CachedDataSet &holdings = FQuantities->cdsQuantitesShow;
    const QuantitiesRowSaved saved =
        SaveQuantitiesViewRow(*FQuantities, currentRecordId(), FConnection, [this](CachedDataSet &set) {
            // Without the data module nothing is applied and the result is false, which later
            // leaves the synchronisation button untouched.
            return DMVorelon && DMVorelon->ApplyUpdates(objectName(), {&set}, &FConnection);
        });
    // After a failed post nothing has changed, so none of the refreshes below are due.
    if (!saved.posted) {
        UserPrompt::current().showError(
            TDMVorelon::PostErrorText(objectName(), FQuantities->tabQuantites.Name(), saved.postError));
        return;
    }
    if (DMVorelList) {
        // Pairs a field with the method that reloads its pick list, so only lists with a changed
        // entry are read again: a new POSTMARK_CITY reloads the cities and leaves the albums
        // alone.
        const QList<QPair<const char *, void (TDMVorelList::*)(bool)>> lists{
            {"STAMP_TYPE", &TDMVorelList::SetDataSetType},
            {"POSTMARK", &TDMVorelList::SetDataSetPostmark},
            {"POSTMARK_CITY", &TDMVorelList::SetDataSetPostmarkCity},
            {"LOCATION_ALBUM", &TDMVorelList::SetDataSetAlbum},
            {"LOCATION1", &TDMVorelList::SetDataSetLocation1}};
        for (const auto &[field, refresh] : lists)
            if (saved.changedLists.contains(QLatin1String(field)))
                (DMVorelList->*refresh)(true);
    }
    if (ViewByNeedsRefresh(GetViewByIndex(), saved.changedLists))
        RefrestDataSetFilteredBy();
    if (panBottomDetail->chkQuantitesChangeStatuses->isChecked()) {
        // The position is remembered before the status update, and the guard returns the grid to
        // that row afterwards, also when the update fails.
        const QVariant position = holdings.Value(QStringLiteral("POS"));
        const auto back = qScopeGuard([&] { holdings.Locate(QStringLiteral("POS"), {position}); });
        try {
            SetQuantitesChangeStatuses();
            SetViewByStatusGrid(true);
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
    }
    // Sums come after the save, since they have to include the new row values.
    CalculateDataSetMainSums(FQuantities->tabQuantites.Name(), false);
    ManageCumulativeDataSet();
    if (saved.applied && SetSynchroButton)
        SetSynchroButton(true);
}

// Applies a posted purchase or sale row to the database and refreshes what depends on it. The
// set's address decides which side it is, so it has to be one of the two sets owned by
// FDetailSets.
void TfrmVorelCollection::tradeGridPosted(CachedDataSet &trade)
{
    const bool purchases = &trade == &FDetailSets->tabPurchases;
    // Runs even when the updates are not applied: edit mode ends and the totals are recomputed,
    // replacing the live figures shown during typing.
    const auto finally = qScopeGuard([this, purchases] {
        (purchases ? FPurchasesEditing : FSalesEditing)->SetEditing(false);
        trmCalculateSum.start();
    });
    // Compared before ApplyUpdates, while the old value still describes the row as it was before
    // the edit.
    const QVariant seller = trade.OldValue(QStringLiteral("PEO_ID"));
    const bool sellerChanged = !CachedDataSet::ValuesEqual(seller, trade.Value(QStringLiteral("PEO_ID")));
    if (!DMVorelon || !DMVorelon->ApplyUpdates(objectName(), {&trade}, &FConnection))
        return;
    if (sellerChanged && DMVorelList)
        purchases ? DMVorelList->SetDataSetPeoplePurchaseFromInColl(true) : DMVorelList->SetDataSetPeopleSoldToInColl(true);
    const int viewBy = GetViewByIndex();
    // View 28 is refreshed by both sides, 26 by purchases only and 27 by sales only. With view 27
    // active, a posted purchase leaves the list alone.
    if (viewBy == 28 || viewBy == (purchases ? 26 : 27))
        RefrestDataSetFilteredBy();
    if (SetSynchroButton)
        SetSynchroButton(true);
    CalculateDataSetMainSums(trade.Name(), false);
    ManageCumulativeDataSet();
}

// Shows totals for a value still in the editor, without touching the data set.
void TfrmVorelCollection::liveAmountEdited(const CachedDataSet &trade, const QString &prefix, int row,
                                           const QString &field, const QVariant &value)
{
    // The row comes from an editor and is checked against the set, which may have been closed or
    // reloaded in the meantime.
    if (!trade.Active() || row < 0 || row >= trade.RecordCount())
        return;
    const QString quantityField = prefix + QStringLiteral("_QUANTITY");
    // One value comes from the editor, its partner from the stored row. Typing 3 into
    // PURCHASE_QUANTITY gives quantity 3 and the price from PURCHASE_VALUE; for any other field
    // the typed value is the price and the quantity is the stored one.
    const QVariant quantity = field == quantityField ? value : trade.ValueAt(row, trade.FieldIndex(quantityField));
    const QVariant price = field == quantityField ? trade.ValueAt(row, trade.FieldIndex(prefix + QStringLiteral("_VALUE")))
                                                  : value;
    const TradeColumnSums edited = LiveTradeColumn(trade, prefix, row, quantity, price);
    const bool purchases = prefix == Purchase;
    // The side not being edited is summed from its stored rows, because the panel shows both
    // together.
    const TradeColumnSums other = SumTradeColumn(purchases ? FDetailSets->tabSales : FDetailSets->tabPurchases,
                                                 purchases ? Sale : Purchase);
    // TradePaneTotalsOf takes purchases first and sales second, so the edited side changes place
    // with the prefix.
    panBottomDetail->ShowTotals(purchases ? TradePaneTotalsOf(edited, other) : TradePaneTotalsOf(other, edited));
}
