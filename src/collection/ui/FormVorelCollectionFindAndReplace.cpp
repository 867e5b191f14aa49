// The browser's "Find And Replace": the dialog gets the counts, the filter
// and the selection; records it saved reload the lists and the records.
#include "collection/ui/FormVorelCollection.h"

#include "collection/FindAndReplaceHandOver.h"
#include "collection/ui/CollectionLongStep.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QAction>

void TfrmVorelCollection::createFindAndReplaceAction()
{
    QAction *action = newDetailAction("acnFindAndReplace", QT_TR_NOOP("Find And Replace"));
    addAction(action);
    connect(action, &QAction::triggered, this, &TfrmVorelCollection::acnFindAndReplaceExecute);
}

// Does nothing unless the ShowFindAndReplace callback is set and the database is connected.
void TfrmVorelCollection::acnFindAndReplaceExecute()
{
    if (!ShowFindAndReplace || !FConnection.Connected())
        return;
    // Pending inline edits are applied before the selection, counts and filter are gathered, so
    // the dialog starts from the edited state.
    if (FDetailsEdit || FMainGridEdit)
        ApplyInlineEdits();
    FindAndReplaceHandOver handOver;
    for (const qint64 id : selectedRecordIds())
        handOver.FstRecSelectedIDs << QString::number(id);
    handOver.FiSelectedItems = handOver.FstRecSelectedIDs.size();
    if (DMVorelon) {
        DMVorelon->SetDataSetStatistics();
        // Without an open, filled statistics set FiAllItems keeps its initial value.
        if (DMVorelon->tabStatistics.Active() && !DMVorelon->tabStatistics.IsEmpty())
            handOver.FiAllItems = DMVorelon->tabStatistics.Value(QStringLiteral("REC_COUNT")).toLongLong();
    }
    handOver.FiMainFormItems = FRecCount;
    handOver.FsMainFormFilter = MainWhere();
    // A false result skips everything below, so the lists are neither reloaded nor marked for
    // synchronisation.
    if (!ShowFindAndReplace(handOver))
        return;
    if (DMVorelList)
        DMVorelList->SetDataSetTagsDoDefault();
    try {
        CollectionLongStep step(this);
        // The same order is used after a language change: filtered set, then status tree, then the
        // records themselves.
        SetDataSetFilteredBy(true);
        SetViewByStatusGrid(true);
        SetDataSetMain(true, -1);
    } catch (const EError &error) {
        // An error here concerns only the reload. The records are already saved, so the
        // synchronisation button is still set below.
        UserPrompt::current().showError(error.message());
    }
    if (SetSynchroButton)
        SetSynchroButton(true);
}
