/*
 * Creates four actions that edit one or several records at once, and carries each from the user's
 * choice to the refreshed browser. An action settles the ids with TargetIds, asks through a
 * dialog, writes with one of the bulk classes, then reloads the lists, sums and filter data the
 * change may touch. The callbacks to the browser may be unset and are tested before use. Loops
 * that move the current record of the shared FRecords are enclosed by a bookmark, so the user
 * stays on the same record.
 */
#include "collection/ui/CollectionBulkEditActions.h"

#include "collection/BulkRecordEdit.h"
#include "collection/RecordLookupLists.h"
#include "collection/ui/FormVorelMultiSelectKeywords.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "database/FDConnection.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/WidgetBusyIndicator.h"

#include <QAction>
#include <QDateTime>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QWidget>

namespace {

using ListRefresh = void (TDMVorelList::*)(bool);

// Ties a column of the holdings to the list and the view that depend on it, so applyHoldings knows
// what to reload after writing that column.
struct ListColumn {
    const char *column;
    ListRefresh refresh;   // none for lists the browser does not keep
    int viewBy;            // the "View by" dimension, -1 for none
};

const QList<ListColumn> &holdingLists()
{
    using L = TDMVorelList;
    static const QList<ListColumn> lists{{"STAMP_TYPE", &L::SetDataSetType, 19},
                                         {"LOCATION_ALBUM", &L::SetDataSetAlbum, 20},
                                         {"LOCATION1", &L::SetDataSetLocation1, 21},
                                         {"POSTMARK", &L::SetDataSetPostmark, 24},
                                         {"POSTMARK_CITY", &L::SetDataSetPostmarkCity, 25}};
    return lists;
}

// Reloads one list after an edit. An error is shown and ends here, because the edit is already
// written and the caller's remaining refreshes still have to run. Nothing happens without the data
// module or a refresh method.
void refreshList(ListRefresh refresh)
{
    if (!DMVorelList || !refresh)
        return;
    try {
        (DMVorelList->*refresh)(true);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

}

CollectionBulkEditActions::CollectionBulkEditActions(TFDConnection &connection, CachedDataSet &records,
                                                     QWidget *browser)
    : QObject(browser), FConnection(connection), FRecords(records), FBrowser(browser)
{
    // The actions and this object are children of the browser and are deleted with it. Their texts
    // come from Retranslate, which therefore has to follow the creation of all four.
    const auto action = [this, browser](const char *name, void (CollectionBulkEditActions::*run)()) {
        auto *created = new QAction(browser);
        created->setObjectName(QLatin1String(name));
        connect(created, &QAction::triggered, this, run);
        return created;
    };
    acnEditMulti = action("acnEditMulti", &CollectionBulkEditActions::EditMulti);
    acnEditMultiQuantites = action("acnEditMultiQuantites", &CollectionBulkEditActions::EditMultiQuantities);
    acnEditKeywords = action("acnEditKeywords", &CollectionBulkEditActions::EditKeywords);
    acnEditStatus = action("acnEditStatus", &CollectionBulkEditActions::EditStatus);
    Retranslate();
}

void CollectionBulkEditActions::Retranslate()
{
    acnEditMulti->setText(tr("Edit Multi Stamps"));
    acnEditMultiQuantites->setText(tr("Edit Multi Quantities"));
    acnEditKeywords->setText(tr("Edit Keyword"));
    acnEditStatus->setText(ResString(rsEditStatus));
}

// Two or more selected records are taken as they are; a selection of one gives way to the current
// record. With 7 selected and 9 current the result is 9; with 7 and 8 selected it is both. A
// current id of 0 or less gives an empty list.
QList<qint64> CollectionBulkEditActions::TargetIds(const QList<qint64> &selected, qint64 current)
{
    if (selected.size() >= 2)
        return selected;
    return current > 0 ? QList<qint64>{current} : QList<qint64>{};
}

bool CollectionBulkEditActions::hasRows() const
{
    return FRecords.Active() && !FRecords.IsEmpty();
}

// Gives 0 when there is no record, which TargetIds and the single-record methods turn away.
qint64 CollectionBulkEditActions::currentId() const
{
    return hasRows() ? FRecords.Value(QStringLiteral("ID")).toLongLong() : 0;
}

void CollectionBulkEditActions::EditMulti()
{
    if (!hasRows() || !ExecMultiEdit)
        return;
    if (HideDownloadDialog)
        HideDownloadDialog();
    const QList<qint64> ids = TargetIds(SelectedIds ? SelectedIds() : QList<qint64>{}, currentId());
    // The callback holds ids by reference, so ExecMultiEdit has to call it before returning, not
    // keep it for later.
    ExecMultiEdit([this, &ids](const BulkEditFields &fields) { return applyRecords(ids, fields); });
    if (FocusGrid)
        FocusGrid();
}

// Writes the chosen fields to the records, and returns false after showing the reason when they
// were not saved. An empty choice counts as success and touches nothing.
bool CollectionBulkEditActions::applyRecords(const QList<qint64> &ids, const BulkEditFields &fields)
{
    if (fields.isEmpty())
        return true;
    BulkRecordEdit::Outcome outcome;
    {
        if (MngGridEvents)
            MngGridEvents(false);
        // Locals are destroyed in reverse order, so the busy indicator ends first and the grid
        // events come back on after it, also on an exception. The inner block makes both happen
        // before an error is shown or a list is reloaded.
        const auto events = qScopeGuard([this] {
            if (MngGridEvents)
                MngGridEvents(true);
        });
        TWidgetBusyIndicator busy(FBrowser);
        outcome = BulkRecordEdit(FConnection, FRecords).Apply(ids, fields, busy, FBrowser->objectName());
    }
    if (!outcome.saved) {
        UserPrompt::current().showError(outcome.error);
        return false;
    }
    // The lookup lists are refreshed first, and the answer decides whether the filter data is
    // reloaded too. Without ViewByIndex, -1 stands for no view.
    const bool viewByChanged =
        RefreshRecordLookupLists(DMVorelList, outcome.columns, ViewByIndex ? ViewByIndex() : -1);
    if (SetSynchroButton)
        SetSynchroButton(true);
    if (viewByChanged && RefrestDataSetFilteredBy)
        RefrestDataSetFilteredBy();
    if (ManageCumulativeDataSet)
        ManageCumulativeDataSet();
    return true;
}

void CollectionBulkEditActions::EditMultiQuantities()
{
    if (!hasRows() || !ExecMultiEditQuantity)
        return;
    if (HideDownloadDialog)
        HideDownloadDialog();
    const QList<qint64> selected = SelectedIds ? SelectedIds() : QList<qint64>{};
    const QList<qint64> ids = TargetIds(selected, currentId());
    const QString multiText = ResString(rsYouHave) + QLatin1Char(' ') + QString::number(ids.size()) + QLatin1Char(' ')
                              + ResString(rsSelectedRecords);
    bool changeStatuses = QuantitiesChangeStatuses && QuantitiesChangeStatuses();
    // The flag is handed to the dialog, and the old value is kept so that only a real change is
    // passed back to the browser.
    const bool before = changeStatuses;
    ExecMultiEditQuantity(multiText, changeStatuses,
                          [this, &ids](const BulkHoldingsChoice &choice) { return applyHoldings(ids, choice); });
    if (changeStatuses != before && SetQuantitiesChangeStatuses)
        SetQuantitiesChangeStatuses(changeStatuses);
    if (FocusGrid)
        FocusGrid();
}

bool CollectionBulkEditActions::applyHoldings(const QList<qint64> &ids, const BulkHoldingsChoice &choice)
{
    BulkHoldingsEdit::Outcome outcome;
    {
        if (MngGridEvents)
            MngGridEvents(false);
        const auto events = qScopeGuard([this] {
            if (MngGridEvents)
                MngGridEvents(true);
        });
        TWidgetBusyIndicator busy(FBrowser);
        outcome = BulkHoldingsEdit(FConnection).Apply(ids, choice, busy, FBrowser->objectName());
    }
    if (!outcome.error.isEmpty())
        UserPrompt::current().showError(outcome.error);
    if (outcome.written && !outcome.saved)
        return false;
    const int viewBy = ViewByIndex ? ViewByIndex() : -1;
    // The two conditions are not in holdingLists, so their views, 22 and 23, are tested here; the
    // loop below covers the listed columns. For example, a text written to LOCATION1 while view 21
    // is shown reloads that list and then the filter data.
    bool viewByChanged = (viewBy == 22 && !choice.conditionText.isEmpty())
                         || (viewBy == 23 && !choice.gumConditionText.isEmpty());
    for (const ListColumn &list : holdingLists())
        for (const BulkEditField &field : choice.fields)
            if (field.column == QLatin1String(list.column) && !field.value.trimmed().isEmpty()) {
                refreshList(list.refresh);
                viewByChanged = viewByChanged || list.viewBy == viewBy;
            }
    if (viewByChanged && RefrestDataSetFilteredBy)
        RefrestDataSetFilteredBy();
    if (outcome.saved) {
        // CalculateQuantitySums takes no id, so the loop moves FRecords to an edited record before
        // calling it. Ids that are not found are passed over, and the bookmark leads back to the
        // record that was current.
        const TBookmark bookmark = FRecords.GetBookmark();
        for (qint64 id : ids)
            if (CalculateQuantitySums && FRecords.Locate(QStringLiteral("ID"), {id}))
                CalculateQuantitySums();
        FRecords.GotoBookmark(bookmark);
        if (choice.changeStatuses && StatusesChanged)
            StatusesChanged();
    }
    if (ManageCumulativeDataSet)
        ManageCumulativeDataSet();
    if (LoadQuantitiesView)
        LoadQuantitiesView();
    if (outcome.saved && SetSynchroButton)
        SetSynchroButton(true);
    return true;
}

void CollectionBulkEditActions::EditKeywords()
{
    if (!hasRows())
        return;
    const QList<qint64> ids = TargetIds(SelectedIds ? SelectedIds() : QList<qint64>{}, currentId());
    // One target is edited by its complete set of keywords; two or more get keywords added and
    // removed, since their present sets may differ.
    if (ids.size() < 2)
        editKeywordsOfRecord(currentId());
    else
        editKeywordsOfSelection(ids);
    if (FocusGrid)
        FocusGrid();
}

// Sets the edit time and the edit date on the given records in FRecords, both from one reading of
// the clock. If either field is missing, neither is set.
void CollectionBulkEditActions::stampKeywordEdit(const QList<qint64> &ids)
{
    const QDateTime now = QDateTime::currentDateTime();
    const TBookmark bookmark = FRecords.GetBookmark();
    const int stamp = FRecords.FieldIndex(QStringLiteral("RECORD_LAST_COLNECT_DATA_EDIT"));
    const int edited = FRecords.FieldIndex(QStringLiteral("RECORD_LAST_EDIT"));
    for (qint64 id : ids)
        if (stamp >= 0 && edited >= 0 && FRecords.Locate(QStringLiteral("ID"), {id})) {
            // RecNo counts from 1 and the row index from 0: record 5 is row 4.
            FRecords.SetFetchedValue(FRecords.RecNo() - 1, stamp, now);
            FRecords.SetFetchedValue(FRecords.RecNo() - 1, edited, now.date());
        }
    FRecords.GotoBookmark(bookmark);
}

void CollectionBulkEditActions::editKeywordsOfRecord(qint64 id)
{
    if (id <= 0)
        return;
    try {
        // The dialog opens with the record's present keywords, so the ticks that come back are the
        // complete new set and are enough for SetRecordLinks.
        QStringList linked;
        for (qint64 key : LinkedKeywordIds(FConnection, id))
            linked << QString::number(key);
        const auto choice = TfrmVorelMultiSelectKeywords::CreateListID(FConnection, &linked, 0, FBrowser);
        if (!choice)
            return;
        BulkLinkWrites writes(FConnection, BulkLinkWrites::Keywords);
        // False ends the edit here, without new edit times or reloads.
        if (!writes.SetRecordLinks(id, choice->Ticked))
            return;
        stampKeywordEdit({id});
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return;
    }
    if (KeywordsChanged)
        KeywordsChanged();
    refreshList(&TDMVorelList::SetDataSetKeywordsInColl);
    if (ViewByIndex && ViewByIndex() == 3 && RefrestDataSetFilteredBy)
        RefrestDataSetFilteredBy();
    if (SetSynchroButton)
        SetSynchroButton(true);
}

void CollectionBulkEditActions::editKeywordsOfSelection(const QList<qint64> &ids)
{
    const auto choice = TfrmVorelMultiSelectKeywords::CreateListID(FConnection, nullptr, 1, FBrowser);
    // A cancelled dialog ends here, and so does a choice that ticks, clears and removes nothing,
    // before the busy indicator starts.
    if (!choice || (choice->Ticked.isEmpty() && choice->Cleared.isEmpty() && !choice->RemoveExisting))
        return;
    try {
        TWidgetBusyIndicator busy(FBrowser);
        BusyScope scope(busy, ResString(rsEditingRecords));
        // The maximum lies five percent above the number of records: 40 records give 42, 100 give
        // 105.
        busy.setMaximum(qRound(ids.size() * 1.05));
        BulkLinkWrites writes(FConnection, BulkLinkWrites::Keywords);
        // The edit time goes to the ids ApplyToSelection returns, not to the selection as such.
        stampKeywordEdit(writes.ApplyToSelection(ids, choice->Ticked, choice->Cleared, choice->RemoveExisting, busy));
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return;
    }
    if (KeywordsChanged)
        KeywordsChanged();
    refreshList(&TDMVorelList::SetDataSetKeywordsInColl);
    if (ViewByIndex && ViewByIndex() == 3 && RefrestDataSetFilteredBy)
        RefrestDataSetFilteredBy();
    if (SetSynchroButton)
        SetSynchroButton(true);
}

void CollectionBulkEditActions::EditStatus()
{
    // The dialog callback is tested here once, so the two methods below call it without a test of
    // their own.
    if (!hasRows() || !ExecStatusDialog)
        return;
    const QList<qint64> ids = TargetIds(SelectedIds ? SelectedIds() : QList<qint64>{}, currentId());
    if (ids.size() < 2)
        editStatusOfRecord(currentId());
    else
        editStatusOfSelection(ids);
    if (StatusesChanged)
        StatusesChanged();
    if (FocusGrid)
        FocusGrid();
}

// Reads the current row, so the caller has to locate the right record first. A status field the
// data set does not have gives an empty text.
RecordStatusLists CollectionBulkEditActions::currentStatusLists() const
{
    const auto text = [this](const char *field) {
        return FRecords.HasField(QLatin1String(field)) ? FRecords.Value(QLatin1String(field)).toString() : QString();
    };
    return {{text("STATUS_ID"), text("STATUS_NAME")}, {text("STATUS_CUSTOM"), text("STATUS_CUSTOM_NAME")}};
}

// Puts both status lists into the record's row and leaves FRecords standing on it, so the callers
// set and restore the bookmark. A missing record or field is skipped, and an empty list is stored
// as null instead of an empty text.
void CollectionBulkEditActions::showStatusLists(qint64 id, const RecordStatusLists &lists)
{
    if (!FRecords.Locate(QStringLiteral("ID"), {id}))
        return;
    const QList<QPair<const char *, QString>> values{{"STATUS_ID", lists.system.ids},
                                                     {"STATUS_NAME", lists.system.names},
                                                     {"STATUS_CUSTOM", lists.custom.ids},
                                                     {"STATUS_CUSTOM_NAME", lists.custom.names}};
    for (const auto &[field, value] : values)
        if (const int index = FRecords.FieldIndex(QLatin1String(field)); index >= 0)
            FRecords.SetFetchedValue(FRecords.RecNo() - 1, index, value.isEmpty() ? QVariant() : QVariant(value));
}

void CollectionBulkEditActions::editStatusOfRecord(qint64 id)
{
    if (id <= 0)
        return;
    const auto choice = ExecStatusDialog(QString::number(id));
    if (!choice)
        return;
    // For one record the ticked statuses are the whole answer, so the others need not be
    // collected.
    QList<qint64> ticked;
    for (const StatusDecision &status : choice->statuses)
        if (status.checked == 1)
            ticked << status.id;
    try {
        BulkLinkWrites(FConnection, BulkLinkWrites::Statuses).SetRecordLinks(id, ticked);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return;
    }
    const TBookmark bookmark = FRecords.GetBookmark();
    // Starting from empty lists with removal on, the row shows what was ticked, whatever it held
    // before. This follows the write, so a failed write leaves the row as it was.
    showStatusLists(id, StatusListsAfter({}, choice->statuses, true));
    FRecords.GotoBookmark(bookmark);
}

void CollectionBulkEditActions::editStatusOfSelection(const QList<qint64> &ids)
{
    const auto choice = ExecStatusDialog(QString());
    if (!choice)
        return;
    if (FbExportRefreshMainDataSet)
        *FbExportRefreshMainDataSet = true;
    // checked is read three ways: 1 adds the status, 0 removes it, and another value leaves it out
    // of both lists. Decisions of 1, 0 and 2 thus give one status to add and one to remove.
    QList<qint64> add, remove;
    for (const StatusDecision &status : choice->statuses)
        if (status.checked == 1)
            add << status.id;
        else if (status.checked == 0)
            remove << status.id;
    if (add.isEmpty() && remove.isEmpty() && !choice->removeExisting)
        return;
    try {
        TWidgetBusyIndicator busy(FBrowser);
        BusyScope scope(busy, ResString(rsEditingRecords));
        busy.setMaximum(qRound(ids.size() * 1.05));
        BulkLinkWrites(FConnection, BulkLinkWrites::Statuses)
            .ApplyToSelection(ids, add, remove, choice->removeExisting, busy);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return;
    }
    const TBookmark bookmark = FRecords.GetBookmark();
    // The records may hold different statuses, so the new lists are worked out for each from its
    // own. Locate has to come before currentStatusLists, which reads the current row.
    for (qint64 id : ids)
        if (FRecords.Locate(QStringLiteral("ID"), {id}))
            showStatusLists(id, StatusListsAfter(currentStatusLists(), choice->statuses, choice->removeExisting));
    FRecords.GotoBookmark(bookmark);
}
