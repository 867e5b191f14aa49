/*
 * Connects the browser's add, clone, edit and delete actions to the main query, the record editor
 * and the delete routine. Adding, cloning and editing check their preconditions, bring the query
 * into insert or edit state and meet in handOver, which runs the editor and refreshes the browser
 * from its answer. Deleting goes its own way through TRecordDeletion. The link to the browser is a
 * set of optional callbacks, tested before use. Scope guards restore the cursor, the focus and the
 * scroll handler on early returns and exceptions too.
 */
#include "collection/ui/CollectionRecordActions.h"

#include "collection/RecordDeletion.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/BrowserActionText.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QWidget>

CollectionRecordActions::CollectionRecordActions(CachedDataSet &tabCollectionList, QWidget *browser,
                                                 TDMVorelon *dataModule)
    : QObject(browser), FRecords(tabCollectionList), FBrowser(browser), FDataModule(dataModule)
{
    acnAddSingle = new QAction(browser);
    new BrowserActionText(acnAddSingle, browser, QT_TRANSLATE_NOOP("CollectionRecordActions", "Add Stamp Manually"), "CollectionRecordActions");
    acnAddSingle->setObjectName(QStringLiteral("acnAddSingle"));
    acnAddSingle->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_M));
    connect(acnAddSingle, &QAction::triggered, this, &CollectionRecordActions::AddSingle);
    acnEditSingle = new QAction(browser);
    new BrowserActionText(acnEditSingle, browser, QT_TRANSLATE_NOOP("CollectionRecordActions", "Edit Stamp"), "CollectionRecordActions");
    acnEditSingle->setObjectName(QStringLiteral("acnEditSingle"));
    acnEditSingle->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_E));
    connect(acnEditSingle, &QAction::triggered, this, &CollectionRecordActions::EditSingle);
    acnAddSingleClone = new QAction(browser);
    new BrowserActionText(acnAddSingleClone, browser, QT_TRANSLATE_NOOP("CollectionRecordActions", "Clone Existing Stamp"), "CollectionRecordActions");
    acnAddSingleClone->setObjectName(QStringLiteral("acnAddSingleClone"));
    connect(acnAddSingleClone, &QAction::triggered, this, &CollectionRecordActions::AddSingleClone);
    acnDelete = new QAction(browser);
    new BrowserActionText(acnDelete, browser, QT_TRANSLATE_NOOP("CollectionRecordActions", "Delete Stamps"), "CollectionRecordActions");
    acnDelete->setObjectName(QStringLiteral("acnDelete"));
    acnDelete->setShortcuts({QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_D), QKeySequence(Qt::Key_Delete)});
    connect(acnDelete, &QAction::triggered, this, &CollectionRecordActions::DeleteSelected);
    for (QAction *action : {acnAddSingle, acnAddSingleClone, acnEditSingle, acnDelete}) {
        // The shortcuts work wherever the focus is in the browser's window, which also requires
        // the actions to be added to a widget of that window.
        action->setShortcutContext(Qt::WindowShortcut);
        browser->addAction(action);
    }
}

void CollectionRecordActions::AddSingle()
{
    // Focus goes back to the grid however this ends, also when one of the checks below returns
    // early.
    const auto focus = qScopeGuard([this] {
        if (FocusGrid)
            FocusGrid();
    });
    // Edits still open in a grid belong to the present row, so they are posted before Append makes
    // another row current.
    if (ApplyPendingInlineEdits)
        ApplyPendingInlineEdits();
    if (HideDownloadDialog)
        HideDownloadDialog();
    // An empty query is accepted here, unlike when editing or cloning, since a new record needs no
    // existing row.
    if (!Editor || !Editor() || !FRecords.Active())
        return;
    FRecords.Append();
    handOver(false);
}

void CollectionRecordActions::EditSingle()
{
    if (!FRecords.Active() || FRecords.IsEmpty() || !Editor || !Editor())
        return;
    if (HideDownloadDialog)
        HideDownloadDialog();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    FRecords.Edit();
    handOver(false);
}

void CollectionRecordActions::AddSingleClone()
{
    if (ApplyPendingInlineEdits)
        ApplyPendingInlineEdits();
    if (HideDownloadDialog)
        HideDownloadDialog();
    if (!Editor || !Editor() || !FRecords.Active() || FRecords.IsEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    FRecords.CheckBrowseMode();
    // The ID is read before Append, after which the current row is the new one and no longer the
    // source.
    const QString sourceId = FRecords.Value(QStringLiteral("ID")).toString();
    FRecords.Append();
    handOver(true, sourceId);
}

void CollectionRecordActions::DeleteSelected()
{
    if (!FDataModule || !FRecords.Active() || FRecords.IsEmpty())
        return;
    if (ApplyPendingInlineEdits)
        ApplyPendingInlineEdits();
    if (HideDownloadDialog)
        HideDownloadDialog();
    const QList<int> selected = SelectedRows ? SelectedRows() : QList<int>();
    // No selection and a single selected row are both asked about as 1 record, three rows as 3.
    // Pending edits have been posted by now, even if the user then declines.
    if (!TRecordDeletion::ConfirmDeletion(selected.size() > 1 ? int(selected.size()) : 1))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The handler is kept in a copy and taken off, so that row moves during the delete do not run
    // it for rows that are about to go.
    const auto afterScroll = FRecords.AfterScroll;
    FRecords.AfterScroll = nullptr;
    // The rows moved while the handler was off: the panes follow the row now current.
    const auto attach = qScopeGuard([this, afterScroll] {
        FRecords.AfterScroll = afterScroll;
        if (afterScroll)
            afterScroll(FRecords);
    });
    TRecordDeletion deletion(*FDataModule, FRecords, FBrowser->objectName());
    const int deleted = deletion.DeleteRecords(deletion.IdsToDelete(selected));
    if (deleted > 0 && RecordsDeleted) {
        try {
            RecordsDeleted(deleted);
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
    }
}

// The caller must have put the row into insert or edit state and made sure that Editor() gives an
// editor; neither is checked here.
void CollectionRecordActions::handOver(bool clone, const QString &sourceId)
{
    RecordEditorHandOver in;
    in.records = &FRecords;
    in.browser = FBrowser;
    // With no callback set, -1 tells the editor that there is no "View by" dimension.
    in.viewBy = ViewByIndex ? ViewByIndex() : -1;
    in.clone = clone;
    in.sourceId = sourceId;
    // The holdings pane brings the browser's own box; until then the tick
    // lives here for the run.
    in.quantitiesChangeStatuses = QuantitiesChangeStatuses ? QuantitiesChangeStatuses() : FQuantitiesChangeStatuses;
    in.afterApply = AfterApply;
    in.calculateMainSums = CalculateDataSetMainSums;
    // The editor runs a modal loop of its own: the busy cursor stays out of it.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::restoreOverrideCursor();
    const RecordEditorReadBack back = Editor()->ShowRecordEditor(in);
    // Set again so that the caller's guard finds a cursor to restore; popping once more than was
    // pushed would take away a cursor set further out.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // A refresh that fails is reported here and skips the refreshes after it, but the quantities
    // tick below is still taken over.
    try {
        if (back.changed && RefrestDataSetFilteredBy)
            RefrestDataSetFilteredBy(true);
        if (ManageCumulativeDataSet)
            ManageCumulativeDataSet();
        if (back.statusChanged) {
            if (SetStatusFilter)
                SetStatusFilter();
            if (SetViewByStatusGrid)
                SetViewByStatusGrid(true);
        }
        if (back.imagesChanged && SetDataSetImages)
            SetDataSetImages();
        // The panes show what the editor saved into the current row.
        if (FRecords.AfterScroll)
            FRecords.AfterScroll(FRecords);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    // Only a changed tick is written back. The member keeps it for the next hand-over where no box
    // is connected.
    if (back.quantitiesChangeStatuses != in.quantitiesChangeStatuses) {
        FQuantitiesChangeStatuses = back.quantitiesChangeStatuses;
        if (SetQuantitiesChangeStatuses)
            SetQuantitiesChangeStatuses(back.quantitiesChangeStatuses);
    }
}
