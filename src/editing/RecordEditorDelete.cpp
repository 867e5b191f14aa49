/*
 * Deletes the shown record together with its keyword links, pictures, statuses, holdings,
 * purchases and sales. The cached lists are emptied in memory and applied after the record, while
 * statuses and holdings go through direct SQL, all inside one transaction. The change logs are
 * cleared only after the commit, so a failure can roll back, drop the cached deletes and read the
 * lists again. The result tells the caller whether a row is left to edit.
 */
#include "editing/RecordEditor.h"

#include "database/DataModuleVorelon.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QScopeGuard>

namespace {

void deleteEveryRow(CachedDataSet &dataSet)
{
    dataSet.CheckBrowseMode();
    dataSet.First();
    // Each Delete leaves the cursor on a remaining row, so the loop tests for emptiness and does
    // not step forward. The deletes stay cached until the caller applies them.
    while (!dataSet.IsEmpty())
        dataSet.Delete();
}

}

bool RecordEditor::DeleteRecord()
{
    if (!dsCollectionList || !dsCollectionList->Active() || dsCollectionList->IsEmpty())
        return false;
    if (Settings.ConformationDelete && !UserPrompt::current().askYesNo(ResString(rsDeleteCurrentRecord)))
        return false;
    CachedDataSet &record = *dsCollectionList;
    const QList<CachedDataSet *> lists{&tabKeywordsAlready, &tabImages, &tabPurchases, &tabSales};
    record.DisableControls();
    for (CachedDataSet *list : lists)
        list->DisableControls();
    // The handler is taken out because the deletes move the cursor, and it would otherwise run in
    // the middle of the operation. The guard puts it back on every way out.
    auto afterScroll = std::move(record.AfterScroll);
    record.AfterScroll = nullptr;
    const auto restore = qScopeGuard([&] {
        record.AfterScroll = std::move(afterScroll);
        for (CachedDataSet *list : lists)
            list->EnableControls();
        record.EnableControls();
    });

    const auto dropPending = [&] {
        for (CachedDataSet *dataSet : {&record, &tabKeywordsAlready, &tabImages, &tabPurchases, &tabSales}) {
            dataSet->Cancel();
            dataSet->CancelUpdates();
        }
    };
    FChanged = true;
    // A row still being inserted was not written yet, so dropping the cached changes is enough and
    // no transaction is started.
    if (record.State() == dsInsert) {
        dropPending();
        editCurrentRow();
        OpenRecordDetailSets();
        return record.IsEmpty();
    }

    TFDConnection &connection = FVorelon.FDConnection1;
    FVorelon.FReconcileErrors.clear();
    try {
        connection.StartTransaction();
        // Read before the delete, because afterwards another row is current and both SQL commands
        // would remove that row's statuses and holdings.
        const QVariant id = RecordId();
        record.Cancel();
        record.Delete();
        deleteEveryRow(tabKeywordsAlready);
        deleteEveryRow(tabImages);
        FVorelon.FDCommand1.Execute(QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE COL_ID = ?"), {id});
        Holdings.cdsQuantitesShow.EmptyDataSet();
        FVorelon.FDCommand1.Execute(QStringLiteral("DELETE FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ?"), {id});
        deleteEveryRow(tabPurchases);
        deleteEveryRow(tabSales);
        for (CachedDataSet *dataSet : {&record, &tabKeywordsAlready, &tabImages, &tabPurchases, &tabSales})
            TDMVorelon::ApplyOrRaise(*dataSet, FormName);
        connection.Commit();
        for (CachedDataSet *dataSet : {&record, &tabKeywordsAlready, &tabImages, &tabPurchases, &tabSales})
            dataSet->CommitUpdates();
    } catch (const std::exception &e) {
        if (connection.InTransaction())
            connection.Rollback();
        QString text;
        // The list was cleared before the transaction, so its entries belong to this delete. They
        // are shown in place of the exception's own text.
        if (FVorelon.FReconcileErrors.isEmpty()) {
            const auto *error = dynamic_cast<const EError *>(&e);
            text = error ? error->message() : QString::fromLocal8Bit(e.what());
        } else {
            text = ResString(rsErrorAtApplyingData) + QStringLiteral("\n") + ResString(rsForm) + FormName
                   + QStringLiteral("\n") + FVorelon.FReconcileErrors.join(QStringLiteral("\n"));
        }
        FVorelon.FReconcileErrors.clear();
        UserPrompt::current().showError(text);
        dropPending();
        editCurrentRow();
        OpenRecordDetailSets();
        return false;
    }
    FVorelon.FReconcileErrors.clear();
    if (record.IsEmpty()) {
        FCancel = true;
        FOK = false;
        return true;
    }
    // The row now shown gets its own lists, so that no save writes the
    // deleted record's ticks or lists onto it.
    Unsaved = {};
    editCurrentRow();
    OpenRecordDetailSets();
    return false;
}
