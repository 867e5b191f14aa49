// The browser's status gestures: a click on a mark, a tick in the status
// pane, and the pane's popups that add a status or a group.
#include "collection/ui/FormVorelCollection.h"

#include "collection/BrowserStatusWrites.h"
#include "collection/CustomStatusList.h"
#include "collection/LoadedStatusLists.h"
#include "collection/StatusPaneLists.h"
#include "collection/ui/CollectionLongStep.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/CollectionRightPane.h"
#include "collection/ui/CollectionStatusMarks.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/MessageOnlyBusyIndicator.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QTableView>

#include <optional>

// Creates the status lists and routes the three gestures: ticks in the pane go through a timer,
// clicks on marks toggle at once, and the popups open the add dialogs.
void TfrmVorelCollection::createStatusHandling()
{
    FStatusPane = std::make_unique<StatusPaneLists>(FConnection);
    // The one-millisecond single shot moves the work out of the tick's own signal handler and back
    // to the event loop. Restarting it at each tick means that ticks arriving before it fires lead
    // to one run, which uses the last of them.
    tmrStatusListCheck.setInterval(1);
    tmrStatusListCheck.setSingleShot(true);
    connect(&tmrStatusListCheck, &QTimer::timeout, this, &TfrmVorelCollection::tmrStatusListCheckTimer);
    connect(panRightDetail, &CollectionRightPane::StatusTicked, this, [this] {
        tmrStatusListCheck.stop();
        tmrStatusListCheck.start();
    });
    connect(panRightDetail->acnAddStatus, &QAction::triggered, this, &TfrmVorelCollection::acnAddStatusExecute);
    connect(panRightDetail->acnAddGroup, &QAction::triggered, this, &TfrmVorelCollection::acnAddGroupExecute);

    CollectionStatusMarks *marks = dbgList->StatusMarks();
    marks->OpenCustomStatuses = [this] { SetStatusCustom(); };
    // Lets the marks have open inline edits applied when they ask for it.
    marks->ApplyPendingEdits = [this] {
        if (FDetailsEdit || FMainGridEdit)
            ApplyInlineEdits();
    };
    // Exceptions are caught inside the handler because Qt does not support them leaving a slot.
    // The new id list is not needed here.
    connect(marks, &CollectionStatusMarks::SystemStatusClicked, this, [this](int sysIndex) {
        try {
            QString ids;
            ToggleSystemStatus(QString::number(sysIndex), ids);
            refreshAfterStatusChange();
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
    });
    connect(marks, &CollectionStatusMarks::CustomStatusClicked, this, [this](int index) {
        try {
            if (ToggleCustomStatus(index))
                refreshAfterStatusChange();
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
    });
}

// Built anew for each use, so it follows the current state of the second connection. Without that
// connection, FConnection serves both roles.
BrowserStatusWrites TfrmVorelCollection::statusWrites()
{
    // Links go through the second connection when the data module has it.
    const bool second = DMVorelon && DMVorelon->FDConnection2.Connected();
    return BrowserStatusWrites(FConnection, second ? DMVorelon->FDConnection2 : FConnection);
}

void TfrmVorelCollection::SetStatusCustom()
{
    if (!FConnection.Connected())
        return;
    dbgList->StatusMarks()->SetCustomStatuses(LoadCustomStatuses(FConnection));
}

void TfrmVorelCollection::ShowStatusCustomFields(bool AShow)
{
    dbgList->StatusMarks()->ShowCustomColumns(AShow);
}

// ANewStatusId receives the record's status ids after the toggle. It is cleared first, so it stays
// empty if no record is current or the toggle was not done.
void TfrmVorelCollection::ToggleSystemStatus(const QString &ASysIndex, QString &ANewStatusId)
{
    ANewStatusId.clear();
    const qint64 id = currentRecordId();
    if (id <= 0)
        return;
    const BrowserStatusWrites::Toggle toggle = statusWrites().ToggleSystemStatus(id, ASysIndex);
    if (!toggle.done)
        return;
    // The new lists are put into the loaded row, so it matches the database without a reload; the
    // flag is true for system statuses and false for custom ones.
    StoreCurrentStatusLists(tabCollectionList, true, toggle.lists);
    if (SetSynchroButton)
        SetSynchroButton(true);
    ANewStatusId = toggle.lists.ids;
}

// AIndex counts from 1: with three custom statuses 1 to 3 are valid, and 3 reads element 2.
// Returns true only if the status was really changed, which tells the caller to refresh.
bool TfrmVorelCollection::ToggleCustomStatus(int AIndex)
{
    CollectionStatusMarks *marks = dbgList->StatusMarks();
    // The list is loaded on first use, before the reference to it is taken below.
    if (!marks->CustomStatusesLoaded())
        SetStatusCustom();
    const QVector<CustomStatus> &custom = marks->CustomStatuses();
    const qint64 id = currentRecordId();
    // The range is tested before at() is reached; the order of these conditions matters.
    if (AIndex < 1 || AIndex > custom.size() || id <= 0 || custom.at(AIndex - 1).id <= 0)
        return false;
    const BrowserStatusWrites::Toggle toggle = statusWrites().ToggleCustomStatus(id, custom.at(AIndex - 1));
    if (!toggle.done)
        return false;
    StoreCurrentStatusLists(tabCollectionList, false, toggle.lists);
    if (SetSynchroButton)
        SetSynchroButton(true);
    return true;
}

// The records are reloaded only when SetViewByStatusGrid() returns false. The status details are
// refreshed only while their page is in front.
void TfrmVorelCollection::refreshAfterStatusChange()
{
    // The tree's counts change with every status change.
    if (!SetViewByStatusGrid(true))
        reloadUnderLoadingDialog();
    if (panRightDetail->PC1->currentIndex() == CollectionRightPane::KeywordsPage)
        SetStatusDetails();
}

void TfrmVorelCollection::reloadUnderLoadingDialog()
{
    CollectionLongStep step(this);
    SetDataSetMain(true, -1);
}

// With one row selected or none, the current record is used instead of the selection: rows 7 and 8
// selected give both, a single selected row gives the current record.
QList<qint64> TfrmVorelCollection::statusTickRecords() const
{
    const QList<qint64> ids = selectedRecordIds();
    return ids.size() <= 1 ? QList<qint64>{currentRecordId()} : ids;
}

// Writes the last tick to the chosen records, then brings the tree, the loaded rows and the filter
// into line with it.
void TfrmVorelCollection::tmrStatusListCheckTimer()
{
    tmrStatusListCheck.stop();
    if (!tabCollectionList.Active() || tabCollectionList.IsEmpty())
        return;
    const StatusPaneTick tick = panRightDetail->LastTick();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, including the early return after an error.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    FbExportRefreshMainDataSet = true;
    const QList<qint64> ids = statusTickRecords();
    std::optional<TMessageOnlyBusyIndicator> busy;
    // The indicator appears only for several records; for a single one keepAlive does nothing.
    if (ids.size() > 1) {
        busy.emplace();
        busy->begin(ResString(rsEditingRecords));
        busy->processEvents();
    }
    const auto keepAlive = [&busy] {
        if (busy)
            busy->processEvents();
    };
    try {
        statusWrites().ApplyStatusTick(ids, tick.id, tick.checked, keepAlive);
    } catch (const EError &error) {
        // The indicator is ended before the message opens, and likewise before the reload further
        // down.
        if (busy)
            busy->end();
        UserPrompt::current().showError(error.message());
        // Nothing was written: show what the database holds.
        SetStatusDetails();
        SetViewByStatusGrid(true);
        return;
    }
    // A false result calls for a full reload. Otherwise the loaded rows are patched in place,
    // which keeps the list as it stands.
    if (!SetViewByStatusGrid(true)) {
        if (busy)
            busy->end();
        reloadUnderLoadingDialog();
    } else if (tick.sys || tick.colorIndex != QLatin1String("-1")) {
        // System statuses are identified by sysIndex, others by colorIndex. One that is neither a
        // system status nor has a colour index ("-1") leaves the loaded rows alone. Only a checked
        // value of 1 counts as set.
        KeepLoadedStatusLists(tabCollectionList, ids, tick.sys, tick.sys ? tick.sysIndex : tick.colorIndex, tick.name,
                              tick.checked == 1);
        dbgList->UpdateFooters();
    }
    if (SetStatusFilter)
        SetStatusFilter();
    if (SetSynchroButton)
        SetSynchroButton(true);
}

// Needs the dialog callback and a connection. The views are refreshed only after the status has
// been stored.
void TfrmVorelCollection::acnAddStatusExecute()
{
    if (!ShowAddStatusDialog || !FConnection.Connected())
        return;
    try {
        FStatusPane->Open();
        CachedDataSet &groups = FStatusPane->tabStatusGroup;
        // Places the groups set on the pane's current group, so the dialog opens with it; without
        // one the set stays where it is.
        if (const qint64 group = panRightDetail->CurrentStatusGroup(); group > 0)
            groups.Locate(QStringLiteral("ID"), {group});
        QString name;
        int color = -1;
        // The group is read from the row the set stands on after the dialog, so an empty set has
        // to be ruled out first.
        if (!ShowAddStatusDialog(groups, name, color) || groups.IsEmpty())
            return;
        const qint64 group = groups.Value(QStringLiteral("ID")).toLongLong();
        // AddStatus() gets the saving step as a callback, which returns false when the data module
        // is absent.
        const bool added = FStatusPane->AddStatus(name, group, color, [this](const QList<CachedDataSet *> &sets) {
            return DMVorelon && DMVorelon->ApplyUpdates(objectName(), sets, &FConnection);
        });
        if (!added)
            return;
        // The views repaint with the new custom list.
        SetStatusCustom();
        SetStatusDetails();
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// Follows the same path as adding a status, but needs only a name. The custom marks are not
// reloaded, since a new group adds no status.
void TfrmVorelCollection::acnAddGroupExecute()
{
    if (!ShowAddGroupDialog || !FConnection.Connected())
        return;
    try {
        FStatusPane->Open();
        QString name;
        if (!ShowAddGroupDialog(name))
            return;
        if (FStatusPane->AddGroup(name, [this](const QList<CachedDataSet *> &sets) {
                return DMVorelon && DMVorelon->ApplyUpdates(objectName(), sets, &FConnection);
            }))
            SetStatusDetails();
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}
