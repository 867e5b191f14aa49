// The actions of the "Quantities", "Purchases" and "Sales" pages (their
// toolbars and pop-up menus), "Add Purchase" and "Add Sale" for the selected
// records, and the record grid's pop-up menu.
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/CollectionRecordSelection.h"

#include "collection/BrowserQuantitiesView.h"
#include "collection/CollectionRecordSums.h"
#include "collection/LiveTradeTotals.h"
#include "collection/RecordDetailSets.h"
#include "collection/TradeRowActions.h"
#include "collection/ui/CollectionBottomPane.h"
#include "collection/ui/CollectionRecordActions.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/DetailGridEditing.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>

namespace {

// Both trade kinds share one set of methods, steered by a `purchases` flag. This prefix and the
// one below tell the trade dialog and the row helpers which kind they are handling.
const QString Purchase = QStringLiteral("PURCHASE");
const QString Sale = QStringLiteral("SALE");

}

// Creates an action owned by the form through its Qt parent and registers it for retranslation.
// The list keeps the bare `caption` pointer, not a copy, so the text must outlive the form; string
// literals do.
QAction *TfrmVorelCollection::newDetailAction(const char *name, const char *caption)
{
    auto *action = new QAction(tr(caption), this);
    action->setObjectName(QLatin1String(name));
    FDetailActionTexts << qMakePair(action, caption);
    return action;
}

// Translates again from the source captions kept by newDetailAction, because a text that is
// already translated can't serve as a key for tr(). Actions created in another way are not reached
// from here.
void TfrmVorelCollection::retranslateDetailActions()
{
    for (const auto &[action, caption] : std::as_const(FDetailActionTexts))
        action->setText(tr(caption));
}

// Creates the actions, wires them and puts them on the bottom pane. The pane must exist by now,
// since its toolbars and grids are used at once; FQuantities and FDetailSets are first touched
// when an action is triggered.
void TfrmVorelCollection::createDetailActions()
{
    // QT_TR_NOOP marks the literal for the translation tools and passes it on unchanged. It is
    // needed because newDetailAction calls tr() on a variable, where the tools can't find the
    // text.
    acnQuantitesAdd = newDetailAction("acnQuantitesAdd", QT_TR_NOOP("Add"));
    acnQuantitesEdit = newDetailAction("acnQuantitesEdit", QT_TR_NOOP("Edit"));
    acnQuantitesDelete = newDetailAction("acnQuantitesDelete", QT_TR_NOOP("Delete"));
    acnQuantitesCutomize = newDetailAction("acnQuantitesCutomize", QT_TR_NOOP("Customize Quantities"));
    acnQuantitesDefault = newDetailAction("acnQuantitesDefault", QT_TR_NOOP("Restore Defaults"));
    acnQuantitiesCopy = newDetailAction("acnQuantitiesCopy", QT_TR_NOOP("Copy"));
    acnQuantitiesPaste = newDetailAction("acnQuantitiesPaste", QT_TR_NOOP("Paste"));
    acnPurchaseAdd = newDetailAction("acnPurchaseAdd", QT_TR_NOOP("Add"));
    acnPurchaseEdit = newDetailAction("acnPurchaseEdit", QT_TR_NOOP("Edit"));
    acnPurchaseDelete = newDetailAction("acnPurchaseDelete", QT_TR_NOOP("Delete"));
    acnPurchaseDefault = newDetailAction("acnPurchaseDefault", QT_TR_NOOP("Restore Defaults"));
    acnPurchaseCopy = newDetailAction("acnPurchaseCopy", QT_TR_NOOP("Copy"));
    acnPurchasePaste = newDetailAction("acnPurchasePaste", QT_TR_NOOP("Paste"));
    acnPurchaseAddMulti = newDetailAction("acnPurchaseAddMulti", QT_TR_NOOP("Add Purchase"));
    acnSaleAdd = newDetailAction("acnSaleAdd", QT_TR_NOOP("Add"));
    acnSaleEdit = newDetailAction("acnSaleEdit", QT_TR_NOOP("Edit"));
    acnSaleDelete = newDetailAction("acnSaleDelete", QT_TR_NOOP("Delete"));
    acnSalesDefault = newDetailAction("acnSalesDefault", QT_TR_NOOP("Restore Defaults"));
    acnSellCopy = newDetailAction("acnSellCopy", QT_TR_NOOP("Copy"));
    acnSellPaste = newDetailAction("acnSellPaste", QT_TR_NOOP("Paste"));
    acnSaleAddMulti = newDetailAction("acnSaleAddMulti", QT_TR_NOOP("Add Sale"));
    // Nothing has been copied yet. Each Copy handler enables its own Paste action, so the paste
    // methods aren't triggered with an empty map or an ID of 0.
    for (QAction *paste : {acnQuantitiesPaste, acnPurchasePaste, acnSellPaste})
        paste->setEnabled(false);

    connect(acnQuantitesAdd, &QAction::triggered, this, [this] { quantitiesAddOrEdit(true); });
    connect(acnQuantitesEdit, &QAction::triggered, this, [this] { quantitiesAddOrEdit(false); });
    connect(acnQuantitesDelete, &QAction::triggered, this, &TfrmVorelCollection::quantitiesDelete);
    connect(acnQuantitiesCopy, &QAction::triggered, this, [this] {
        // A holdings copy keeps the row's values themselves. When CopyHoldingsRow returns nothing,
        // the earlier copy and the state of Paste stay as they were.
        if (const std::optional<QVariantMap> copied = CopyHoldingsRow(FQuantities->cdsQuantitesShow)) {
            FQuantitiesCopy = *copied;
            acnQuantitiesPaste->setEnabled(true);
        }
    });
    connect(acnQuantitiesPaste, &QAction::triggered, this, &TfrmVorelCollection::quantitiesPaste);
    connect(acnQuantitesCutomize, &QAction::triggered, this, [this] {
        // Calling an empty std::function throws, so a hook the main window has not set makes the
        // action do nothing.
        if (!CustomizeQuantities)
            return;
        CustomizeQuantities();
        // The holdings rows follow the kinds.
        LoadQuantitiesView();
    });
    // The number is the grid kind handed to ManageGridLayouts: 1 for quantities, 2 for purchases,
    // 3 for sales. `grid = grid` makes a real copy, as C++17 doesn't let a lambda capture a
    // structured binding by name.
    for (const auto &[action, grid] : {std::pair{acnQuantitesDefault, 1}, {acnPurchaseDefault, 2}, {acnSalesDefault, 3}})
        connect(action, &QAction::triggered, this, [this, grid = grid] { ManageGridLayouts(2, grid); });
    // One pass wires the purchase actions, the other their sale twins. `purchases` is captured by
    // value because the loop variable is gone by the time an action fires.
    for (const bool purchases : {true, false}) {
        connect(purchases ? acnPurchaseAdd : acnSaleAdd, &QAction::triggered, this,
                [this, purchases] { tradeAddOrEdit(purchases, true); });
        connect(purchases ? acnPurchaseEdit : acnSaleEdit, &QAction::triggered, this,
                [this, purchases] { tradeAddOrEdit(purchases, false); });
        connect(purchases ? acnPurchaseDelete : acnSaleDelete, &QAction::triggered, this,
                [this, purchases] { tradeDelete(purchases); });
        connect(purchases ? acnPurchaseCopy : acnSellCopy, &QAction::triggered, this, [this, purchases] {
            CachedDataSet &trade = purchases ? FDetailSets->tabPurchases : FDetailSets->tabSales;
            // Without a current row there is no ID to remember, so an earlier copy remains usable.
            if (!trade.Active() || trade.IsEmpty())
                return;
            (purchases ? FPurchaseCopyID : FSellCopyID) = trade.Value(QStringLiteral("ID")).toLongLong();
            (purchases ? acnPurchasePaste : acnSellPaste)->setEnabled(true);
        });
        connect(purchases ? acnPurchasePaste : acnSellPaste, &QAction::triggered, this,
                [this, purchases] { tradePaste(purchases); });
        connect(purchases ? acnPurchaseAddMulti : acnSaleAddMulti, &QAction::triggered, this,
                [this, purchases] { tradeAddMulti(purchases); });
    }

    // With ActionsContextMenu, Qt builds the grid's pop-up menu from the actions added to the
    // grid, in that order. The toolbar and the menu get separate lists because they differ:
    // "Restore Defaults" is in the menus but not on the bars, and Copy and Paste of trades are on
    // the bars but not in the menus.
    const auto equip = [](QToolBar *bar, QTableView *grid, const QList<QAction *> &buttons, const QList<QAction *> &menu) {
        bar->addActions(buttons);
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        grid->addActions(menu);
    };
    equip(panBottomDetail->barQuantites, panBottomDetail->dbgQuantites,
          {acnQuantitesAdd, acnQuantitesEdit, acnQuantitesDelete, acnQuantitesCutomize, acnQuantitiesCopy, acnQuantitiesPaste},
          {acnQuantitesAdd, acnQuantitesEdit, acnQuantitesDelete, acnQuantitesCutomize, acnQuantitesDefault,
           acnQuantitiesCopy, acnQuantitiesPaste});
    equip(panBottomDetail->barPurchases, panBottomDetail->dbgPurchased,
          {acnPurchaseAdd, acnPurchaseEdit, acnPurchaseDelete, acnPurchaseCopy, acnPurchasePaste},
          {acnPurchaseAdd, acnPurchaseEdit, acnPurchaseDelete, acnPurchaseDefault});
    equip(panBottomDetail->barSales, panBottomDetail->dbgSales,
          {acnSaleAdd, acnSaleEdit, acnSaleDelete, acnSellCopy, acnSellPaste},
          {acnSaleAdd, acnSaleEdit, acnSaleDelete, acnSalesDefault});

}

QList<qint64> TfrmVorelCollection::selectedRecordIds() const
{
    return FSelection->MarkedIds();
}

// Shared ending of adding, editing, deleting and pasting a trade: writes the cached change, then
// refreshes what depends on it. `trade` must be one of the two sets in FDetailSets, since the kind
// is told by address and anything but tabPurchases counts as sales.
void TfrmVorelCollection::applyTradeChange(CachedDataSet &trade)
{
    const bool purchases = &trade == &FDetailSets->tabPurchases;
    // The write comes first, and a failed one ends here, so neither the synchronisation button nor
    // the sums react to a change that was not stored.
    if (!DMVorelon || !DMVorelon->ApplyUpdates(objectName(), {&trade}, &FConnection))
        return;
    const int viewBy = GetViewByIndex();
    // The "View by" list is rebuilt only if its dimension can be affected. For a purchase that
    // means index 26 or 28, for a sale 27 or 28; a purchase made while 27 is chosen leaves the
    // list alone.
    if (viewBy == 28 || viewBy == (purchases ? 26 : 27))
        RefrestDataSetFilteredBy();
    if (SetSynchroButton)
        SetSynchroButton(true);
    CalculateDataSetMainSums(trade.Name(), false);
    ManageCumulativeDataSet();
    // Starting a running QTimer restarts its interval, so changes in quick succession push the
    // timeout back.
    trmCalculateSum.start();
}

// Adds a trade to the current record or edits the current trade row. The dialog works directly on
// the set's row, which is in insert or edit state meanwhile, so each way out must either post or
// cancel it.
void TfrmVorelCollection::tradeAddOrEdit(bool purchases, bool add)
{
    const qint64 id = currentRecordId();
    CachedDataSet &trade = purchases ? FDetailSets->tabPurchases : FDetailSets->tabSales;
    if (id <= 0 || !ExecTradeDialog)
        return;
    // The set is opened for the current record before the check for emptiness, so that the check
    // and the edit concern this record's rows.
    purchases ? FDetailSets->OpenPurchasesOfRecord(id) : FDetailSets->OpenSalesOfRecord(id);
    if (!add && trade.IsEmpty())
        return;
    try {
        trade.CheckBrowseMode();
        add ? trade.Append() : trade.Edit();
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return;
    }
    // The empty third argument tells the dialog that a single record is concerned; tradeAddMulti
    // passes a text there.
    if (!ExecTradeDialog(trade, purchases ? Purchase : Sale, QString())) {
        trade.Cancel();
        return;
    }
    trade.DisableControls();
    // The guard enables the controls again on both ways out, the early return after a failed Post
    // included.
    const auto enable = qScopeGuard([&trade] { trade.EnableControls(); });
    try {
        trade.Post();
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), trade.Name(), error.message()));
        // Cancel gives up the row still being edited, CancelUpdates the changes held in the cache.
        // Otherwise a rejected row could go along with the next ApplyUpdates.
        trade.Cancel();
        trade.CancelUpdates();
        return;
    }
    applyTradeChange(trade);
}

// Deletes the current row of the trade set as it stands open, without reopening it for the record
// as adding and pasting do.
void TfrmVorelCollection::tradeDelete(bool purchases)
{
    CachedDataSet &trade = purchases ? FDetailSets->tabPurchases : FDetailSets->tabSales;
    if (!trade.Active() || trade.IsEmpty())
        return;
    trade.CheckBrowseMode();
    if (!UserPrompt::current().askYesNo(tr("Are you sure that you want to delete the selected record?")))
        return;
    try {
        trade.Delete();
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), trade.Name(), error.message()));
        trade.CancelUpdates();
        return;
    }
    applyTradeChange(trade);
    // Runs whether or not the write succeeded, as applyTradeChange reports no result.
    ShowTotals();
}

// Adds the remembered trade to the current record, which may be another one than it was copied
// from. The target is `id`, the source the ID stored by Copy.
void TfrmVorelCollection::tradePaste(bool purchases)
{
    const qint64 id = currentRecordId();
    if (id <= 0)
        return;
    CachedDataSet &trade = purchases ? FDetailSets->tabPurchases : FDetailSets->tabSales;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    trade.DisableControls();
    // Set up before anything can fail. Override cursors are stacked, so each setOverrideCursor
    // needs its own restoreOverrideCursor on every way out, or the wait cursor would stay.
    const auto restore = qScopeGuard([&trade] {
        trade.EnableControls();
        QApplication::restoreOverrideCursor();
    });
    try {
        purchases ? FDetailSets->OpenPurchasesOfRecord(id) : FDetailSets->OpenSalesOfRecord(id);
        // False means no row was pasted, so there is nothing to apply or refresh.
        if (!PasteTradeRow(trade, FConnection, purchases ? Purchase : Sale, id, purchases ? FPurchaseCopyID : FSellCopyID))
            return;
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), trade.Name(), error.message()));
        trade.Cancel();
        trade.CancelUpdates();
        return;
    }
    applyTradeChange(trade);
}

// Asks for one trade and stores it for each selected record. The rows are written by
// AddTradeToRecords, not through the detail sets, so the sums and the open detail set must be
// brought up to date afterwards.
void TfrmVorelCollection::tradeAddMulti(bool purchases)
{
    if (!tabCollectionList.Active() || tabCollectionList.IsEmpty() || !ExecTradeDialog)
        return;
    if (FRecordActions->HideDownloadDialog)
        FRecordActions->HideDownloadDialog();
    const QList<qint64> ids = selectedRecordIds();
    // With fewer than two marked records the normal dialog is used, which works on the current
    // record.
    if (ids.size() < 2) {
        tradeAddOrEdit(purchases, true);
        return;
    }
    const QString prefix = purchases ? Purchase : Sale;
    const QString table = purchases ? QStringLiteral("VRL_COLLECTION_PURCHASES") : QStringLiteral("VRL_COLLECTION_SALES");
    CachedDataSet typed(QStringLiteral("tabTemp"));
    typed.SetConnection(&FConnection);
    // Record IDs in use are above 0, so this condition gives an empty set that still has the
    // table's columns. The dialog needs them to edit a row; that row is never posted here, only
    // its values are taken.
    typed.SetSQL(QStringLiteral("SELECT   * FROM   %1 WHERE   (COL_ID = -1) ").arg(table));
    try {
        typed.Open();
        typed.Append();
        TradeRowAfterInsert(typed, prefix, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return;
    }
    const QString multiText = tr("You have") + QLatin1Char(' ') + QString::number(ids.size()) + QLatin1Char(' ')
                              + tr("selected records");
    // A failed write stores nothing and shows the dialog again with what was typed.
    QHash<qint64, RecordSums> sums;
    // Left by cancelling the dialog or by a successful write. `typed` lives outside the loop,
    // which is why the input survives a failed attempt.
    for (;;) {
        if (!ExecTradeDialog(typed, prefix, multiText))
            return;
        try {
            // The result maps a record's ID to its new sums; the loop over the loaded rows below
            // looks them up there.
            sums = AddTradeToRecords(FConnection, prefix, TradeRowValues(typed), ids);
            break;
        } catch (const EError &error) {
            UserPrompt::current().showError(TDMVorelon::ApplyErrorText(objectName(), table) + QLatin1Char('\n')
                                            + error.message());
        }
    }
    const int viewBy = GetViewByIndex();
    if (viewBy == 28 || viewBy == (purchases ? 26 : 27))
        RefrestDataSetFilteredBy();
    if (SetSynchroButton)
        SetSynchroButton(true);
    // Each record's sums from its stored rows; the current row stays.
    const int current = tabCollectionList.RecNo();
    const int idField = tabCollectionList.FieldIndex(QStringLiteral("ID"));
    // The loop below moves the current row, and with the handlers attached the views would react
    // to each move.
    MngGridEvents(false);
    tabCollectionList.DisableControls();
    // Runs at the very end of the method, after the detail set and totals are refreshed. The old
    // row is restored first, so the views find it current when the controls and handlers come
    // back.
    const auto back = qScopeGuard([this, current] {
        tabCollectionList.SetRecNo(current);
        tabCollectionList.EnableControls();
        MngGridEvents(true);
    });
    // Goes through the loaded page, not through `ids`: a record without a loaded row is skipped,
    // and rows without new sums stay untouched.
    for (int row = 0; row < tabCollectionList.RecordCount(); ++row)
        if (const auto stored = sums.constFind(tabCollectionList.ValueAt(row, idField).toLongLong());
            stored != sums.constEnd()) {
            // RecNo counts from 1 while ValueAt counts rows from 0, so row 4 is record number 5.
            tabCollectionList.SetRecNo(row + 1);
            StoreRecordSums(tabCollectionList, *stored);
        }
    dbgList->UpdateFooters();
    ManageCumulativeDataSet();
    // Read by position because the loop may have left another row current. With `current` at 5
    // this is row 4, the row the user was on.
    const qint64 shown = tabCollectionList.ValueAt(current - 1, idField).toLongLong();
    purchases ? FDetailSets->OpenPurchasesOfRecord(shown, true) : FDetailSets->OpenSalesOfRecord(shown, true);
    ShowTotals();
}

// Adds or edits a row of the shown holdings. There is no apply step as for trades, because posting
// the row triggers the saving.
void TfrmVorelCollection::quantitiesAddOrEdit(bool add)
{
    CachedDataSet &rows = FQuantities->cdsQuantitesShow;
    if (currentRecordId() <= 0 || !ExecQuantityDialog || !rows.Active() || (!add && rows.IsEmpty()))
        return;
    rows.CheckBrowseMode();
    if (add) {
        rows.Append();
        rows.SetValue(QStringLiteral("ID"), -666);
    } else {
        rows.Edit();
    }
    if (!ExecQuantityDialog(rows)) {
        rows.Cancel();
        return;
    }
    // Set only around the Post, after the dialog was accepted, and cleared by the guard even when
    // Post throws.
    FBottomGridQuantitesEdit = true;
    rows.DisableControls();
    const auto finally = qScopeGuard([this, &rows] {
        FBottomGridQuantitesEdit = false;
        rows.EnableControls();
    });
    try {
        // Places the new row last: with a RecordCount of 4 it gets position 5. It is set after the
        // dialog and so replaces a value entered there.
        if (add)
            rows.SetValue(QStringLiteral("POS"), rows.RecordCount() + 1);
        // The after-post writes the row back.
        rows.Post();
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), rows.Name(), error.message()));
        rows.Cancel();
    }
}

void TfrmVorelCollection::quantitiesDelete()
{
    CachedDataSet &rows = FQuantities->cdsQuantitesShow;
    if (!rows.Active() || rows.IsEmpty())
        return;
    rows.CheckBrowseMode();
    if (!UserPrompt::current().askYesNo(tr("Are you sure that you want to delete the selected record?")))
        return;
    try {
        // DeleteHoldingsRow does the deleting and gets the database write as a callback, which
        // reports false when the data module is missing or the write fails.
        DeleteHoldingsRow(*FQuantities, [this](CachedDataSet &set) {
            return DMVorelon && DMVorelon->ApplyUpdates(objectName(), {&set}, &FConnection);
        });
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), rows.Name(), error.message()));
        rows.Cancel();
    }
    // The group of sums is chosen by data set name, so the stored set tabQuantites is named here,
    // not the shown one.
    CalculateDataSetMainSums(FQuantities->tabQuantites.Name(), false);
    ManageCumulativeDataSet();
}

// Pastes the copied holdings values into the shown rows of the current record.
void TfrmVorelCollection::quantitiesPaste()
{
    CachedDataSet &rows = FQuantities->cdsQuantitesShow;
    if (currentRecordId() <= 0 || !rows.Active())
        return;
    try {
        rows.CheckBrowseMode();
        PasteHoldingsRow(rows, FQuantitiesCopy);
    } catch (const EError &error) {
        UserPrompt::current().showError(TDMVorelon::PostErrorText(objectName(), rows.Name(), error.message()));
        rows.Cancel();
        return;
    }
    // Saving goes before loading, so that the view is read again with the pasted holdings already
    // stored.
    SaveQuantitiesView();
    LoadQuantitiesView();
}
