// The browser's "Edit Multi Stamps (Table)": the table-style editor works
// on the main query itself, filtered to the selected records, with the
// browser's own row handlers set aside while it is open.
#include "collection/ui/FormVorelCollection.h"

#include "collection/SqlLiterals.h"
#include "collection/ui/CollectionRecordViews.h"

#include <QAction>
#include <QScopeGuard>

void TfrmVorelCollection::createMultiEditTableAction()
{
    QAction *action = newDetailAction("acnEditMultiTable", QT_TR_NOOP("Edit Multi Stamps (Table)"));
    addAction(action);
    connect(action, &QAction::triggered, this, &TfrmVorelCollection::acnEditMultiTableExecute);
}

void TfrmVorelCollection::acnEditMultiTableExecute()
{
    if (!ShowMultiEditTable || !tabCollectionList.Active() || tabCollectionList.IsEmpty())
        return;
    if (FDetailsEdit || FMainGridEdit)
        ApplyInlineEdits();
    const QList<qint64> ids = selectedRecordIds();
    MngGridEvents(false);
    const auto beforePost = tabCollectionList.BeforePost;
    const auto afterPost = tabCollectionList.AfterPost;
    const auto afterScroll = tabCollectionList.AfterScroll;
    const QString filter = tabCollectionList.Filter();
    const bool filtered = tabCollectionList.Filtered();
    tabCollectionList.BeforePost = nullptr;
    tabCollectionList.AfterPost = nullptr;
    tabCollectionList.AfterScroll = nullptr;
    const auto restore = qScopeGuard([&] {
        tabCollectionList.SetFiltered(false);
        tabCollectionList.SetFilter(filter);
        tabCollectionList.SetFiltered(filtered);
        tabCollectionList.BeforePost = beforePost;
        tabCollectionList.AfterPost = afterPost;
        tabCollectionList.AfterScroll = afterScroll;
        MngGridEvents(true);
    });
    // With one record selected every loaded row is offered.
    if (ids.size() > 1) {
        QStringList values;
        for (const qint64 id : ids)
            values << QString::number(id);
        tabCollectionList.SetFilter(QStringLiteral(" (") + SqlInList(QStringLiteral("ID"), values) + QStringLiteral(") "));
        tabCollectionList.SetFiltered(true);
    }
    if (!ShowMultiEditTable(tabCollectionList))
        return;
    RefrestDataSetFilteredBy();
    if (SetSynchroButton)
        SetSynchroButton(true);
}
