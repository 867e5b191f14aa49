#include "collection/ui/CollectionRecordActions.h"

#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QWidget>

CollectionRecordActions::CollectionRecordActions(CachedDataSet &tabCollectionList, QWidget *browser)
    : QObject(browser), FRecords(tabCollectionList), FBrowser(browser)
{
    acnAddSingle = new QAction(tr("Add Stamp Manually"), browser);
    acnAddSingle->setObjectName(QStringLiteral("acnAddSingle"));
    acnAddSingle->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_M));
    connect(acnAddSingle, &QAction::triggered, this, &CollectionRecordActions::AddSingle);
    acnEditSingle = new QAction(tr("Edit Stamp"), browser);
    acnEditSingle->setObjectName(QStringLiteral("acnEditSingle"));
    acnEditSingle->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_E));
    connect(acnEditSingle, &QAction::triggered, this, &CollectionRecordActions::EditSingle);
    for (QAction *action : {acnAddSingle, acnEditSingle}) {
        action->setShortcutContext(Qt::WindowShortcut);
        browser->addAction(action);
    }
}

void CollectionRecordActions::AddSingle()
{
    const auto focus = qScopeGuard([this] {
        if (FocusGrid)
            FocusGrid();
    });
    if (ApplyPendingInlineEdits)
        ApplyPendingInlineEdits();
    if (HideDownloadDialog)
        HideDownloadDialog();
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

void CollectionRecordActions::handOver(bool clone)
{
    RecordEditorHandOver in;
    in.records = &FRecords;
    in.browser = FBrowser;
    in.viewBy = ViewByIndex ? ViewByIndex() : -1;
    in.clone = clone;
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
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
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
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    if (back.quantitiesChangeStatuses != in.quantitiesChangeStatuses) {
        FQuantitiesChangeStatuses = back.quantitiesChangeStatuses;
        if (SetQuantitiesChangeStatuses)
            SetQuantitiesChangeStatuses(back.quantitiesChangeStatuses);
    }
}
