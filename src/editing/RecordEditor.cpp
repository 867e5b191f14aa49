/*
 * Edits one collection record together with its keywords, pictures, statuses, holdings, purchases
 * and sales. OpenRecordDetailSets loads the details of the current row, the editing methods change
 * cached rows and raise flags in Unsaved, and SaveRecordEdits writes the lot in one transaction.
 * The save, navigate and close methods are built around that call: a failed save puts the row back
 * into edit state with the input kept, and moving to another row is followed by reloading the
 * details. The FFinal flags gather what was saved since StartShowing.
 */
#include "editing/RecordEditor.h"

#include "collection/BrowserDataSetRules.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/DataSetFunctions.h"
#include "editing/RecordStatuses.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

namespace {

const QString kNewLine = QStringLiteral("\n");

// Sends each row through Edit and Post again, so the trade's post handlers run on rows nobody
// touched as well. Record numbers start at 1, and the cursor returns to where it was.
void repostEveryRow(CachedDataSet &trade)
{
    trade.CheckBrowseMode();
    const TBookmark current = trade.GetBookmark();
    for (int row = 1; row <= trade.RecordCount(); ++row) {
        trade.SetRecNo(row);
        trade.Edit();
        trade.Post();
    }
    trade.GotoBookmark(current);
}

}

RecordEditor::RecordEditor(TDMVorelon &vorelon, TDMVorelList &lists, QObject *parent)
    : QObject(parent), FVorelon(vorelon), FLists(lists)
{
    // RecordId is asked inside the handler, at the moment a row is added, so a new child belongs
    // to the record current then and not to the one current at construction.
    tabKeywordsAlready.OnNewRecord = [this](CachedDataSet &link) { ChildAfterInsert(link, RecordId()); };
    tabKeywordsAlready.BeforePost = ChildBeforePost;
    tabImages.OnNewRecord = [this](CachedDataSet &picture) {
        ChildAfterInsert(picture, RecordId());
        picture.SetValue(QStringLiteral("PRIMAR"), 0);
    };
    tabImages.BeforePost = ChildBeforePost;
    tabQuantites.OnNewRecord = [this](CachedDataSet &holding) { ChildAfterInsert(holding, RecordId()); };
    tabQuantites.BeforePost = ChildBeforePost;
    const QList<QPair<CachedDataSet *, QString>> trades{{&tabPurchases, QStringLiteral("PURCHASE")},
                                                       {&tabSales, QStringLiteral("SALE")}};
    for (const auto &[trade, prefix] : trades) {
        trade->OnNewRecord = [this, prefix](CachedDataSet &row) { TradeAfterInsert(row, prefix, RecordId()); };
        trade->BeforePost = [prefix](CachedDataSet &row) { TradeBeforePost(row, prefix); };
        // The handler keeps a reference to this flag. It stays valid because Unsaved is reset by
        // assignment and is never replaced by another object.
        bool &flag = trade == &tabPurchases ? Unsaved.purchases : Unsaved.sales;
        trade->AfterPost = [this, &flag](CachedDataSet &) {
            flag = true;
            if (TotalsChanged)
                TotalsChanged();
        };
    }
    Holdings.OnChanged = [this] { Unsaved.holdings = true; };
    // A posted holding can change the ticked statuses, which in turn marks them as unsaved.
    Holdings.AfterRowPost = [this] { SetStatusesFromQuantities(); };
}

// Gives a null value when there is no dataset, it is closed or it has no row; callers have to
// expect that.
QVariant RecordEditor::RecordId() const
{
    return dsCollectionList && dsCollectionList->Active() && !dsCollectionList->IsEmpty()
               ? dsCollectionList->Value(QStringLiteral("ID"))
               : QVariant();
}

TFDConnection &RecordEditor::Connection() const
{
    return FVorelon.FDConnection1;
}

void RecordEditor::SetValuesDefault()
{
    FChanged = false;
    FCancel = false;
    FOK = false;
}

// Has to run before each showing of the editor: the FFinal flags only ever gather, so those of the
// last showing would otherwise still count.
void RecordEditor::StartShowing()
{
    SetValuesDefault();
    Unsaved = {};
    FFinalKeywordsChanged = FFinalStatusChanged = FFinalQuantitesChanged = false;
    FFinalPurchasesChanged = FFinalSalesChanged = FFinalImagesChanged = false;
}

void RecordEditor::prepare(CachedDataSet &dataSet, const QString &table, const QString &sql)
{
    // The datasets are reused for one record after another, so an index from the previous opening
    // is removed before the new query is set.
    if (dataSet.Active())
        ClearDataSetSortIndex(&dataSet);
    // The generator name follows from the table: VRL_IMAGE gives VRL_IMAGE_ID_GEN. An empty table
    // name, used for a list that is only read, gives no generator.
    FVorelon.PrepareDataSet(dataSet, table, table.isEmpty() ? QString() : table + QStringLiteral("_ID_GEN"), sql,
                            &FVorelon.FDConnection1, false);
}

void RecordEditor::OpenRecordDetailSets()
{
    const QVariant id = RecordId();
    // A record without an ID asks for COL_ID -1, so its lists open empty as long as no stored row
    // has a negative COL_ID.
    const QVariantList byRecord{id.isNull() ? QVariant(-1) : id};

    prepare(tabKeywordsAlready, QStringLiteral("VRL_COL_KEY_LINK"),
            QStringLiteral("SELECT L.ID, L.KEY_ID, L.COL_ID, L.UNIQUE_GUID, L.SYNC, K.NAME AS KEY_NAME "
                           "FROM VRL_COL_KEY_LINK L LEFT JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID "
                           "WHERE L.COL_ID = ? ORDER BY K.NAME"));
    // KEY_NAME belongs to the joined keyword table and not to the link table, so it must stay out
    // of what is written back.
    tabKeywordsAlready.SetReadOnlyFields({QStringLiteral("KEY_NAME")});
    tabKeywordsAlready.SetParams(byRecord);
    tabKeywordsAlready.Open();

    prepare(tabImages, QStringLiteral("VRL_IMAGE"),
            QStringLiteral("SELECT * FROM VRL_IMAGE WHERE COL_ID = ? ORDER BY POS"));
    tabImages.SetParams(byRecord);
    tabImages.Open();
    tabImages.AddIndex(QStringLiteral("SortFields"), {QStringLiteral("POS")}, {}, false);

    prepare(tabStatusGroup, QStringLiteral("VRL_STATUS"),
            QStringLiteral("SELECT G.* FROM VRL_STATUS G WHERE G.IS_GROUP = 1 AND EXISTS "
                           "(SELECT 1 FROM VRL_STATUS S WHERE S.GROUP_ID = G.ID AND S.IS_GROUP = 0) ORDER BY G.POS"));
    tabStatusGroup.Open();
    tabStatusGroup.AddIndex(QStringLiteral("SortFields"), {QStringLiteral("POS")}, {}, false);
    prepare(tabStatusList, QStringLiteral("VRL_STATUS"),
            QStringLiteral("SELECT * FROM VRL_STATUS WHERE IS_GROUP = 0 ORDER BY GROUP_ID, POS, ID"));
    tabStatusList.Open();
    tabStatusList.AddIndex(QStringLiteral("SortFields"), {QStringLiteral("GROUP_ID"), QStringLiteral("POS")}, {},
                           false);
    QList<qint64> linked;
    {
        QSqlQuery links(FVorelon.FDConnection1.Db());
        links.prepare(QStringLiteral("SELECT STA_ID FROM VRL_COL_STA_LINK WHERE COL_ID = ? ORDER BY STA_ID"));
        links.addBindValue(byRecord.first());
        if (!links.exec())
            throw EError(SqlErrorText(links.lastError()));
        while (links.next())
            linked << links.value(0).toLongLong();
    }
    // The status list holds all statuses whatever the record; the links read above decide which of
    // them are ticked. The list must be open by now.
    TickLinkedStatuses(tabStatusList, linked);

    prepare(tabTemp, QString(), QStringLiteral("SELECT * FROM VRL_QUANTITES"));
    tabTemp.Open();
    prepare(tabQuantites, QStringLiteral("VRL_COLLECTION_QUANTITES"),
            QStringLiteral("SELECT * FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ? ORDER BY ID"));
    tabQuantites.SetParams(byRecord);
    tabQuantites.Open();
    // Combines the quantity kinds with the record's holdings. The kinds are closed right
    // afterwards, while tabQuantites stays open because the save writes the holdings back into it.
    Holdings.Build(tabTemp, tabQuantites);
    tabTemp.Close();

    for (const auto &[trade, prefix, table] :
         {std::tuple{&tabPurchases, QStringLiteral("PURCHASE"), QStringLiteral("VRL_COLLECTION_PURCHASES")},
          std::tuple{&tabSales, QStringLiteral("SALE"), QStringLiteral("VRL_COLLECTION_SALES")}}) {
        prepare(*trade, table,
                QStringLiteral("SELECT ID, UNIQUE_GUID, COL_ID, %1_DATE, %1_QUANTITY, %1_VALUE, %1_SUM, CON_ID, "
                               "PEO_ID, NOTE, SYNC FROM %2 WHERE COL_ID = ?")
                    .arg(prefix, table));
        trade->SetParams(byRecord);
        trade->Open();
    }
    // The callbacks come last, when all lists are open, so a listener can read any of them.
    if (TotalsChanged)
        TotalsChanged();
    if (DetailSetsOpened)
        DetailSetsOpened();
}

// Covers the details only; changes to the main row are found separately with IsRecordModified.
bool RecordEditor::anyUnsaved() const
{
    return Unsaved.images || Unsaved.keywords || Unsaved.statuses || Unsaved.holdings || Unsaved.purchases
           || Unsaved.sales;
}

QString RecordEditor::countryText() const
{
    // The callback, when set, takes precedence over the stored name, and the database is asked
    // only without it.
    if (CountryText)
        return CountryText();
    const QVariant country = dsCollectionList->Value(QStringLiteral("COU_ID"));
    if (country.isNull())
        return QStringLiteral("");
    return FVorelon.FDConnection1.ExecSQLScalar(QStringLiteral("SELECT NAME FROM VRL_COUNTRY WHERE ID = ?"), {country})
        .toString();
}

// Starts an edit only from browse state, so a row already being edited or inserted is left as it
// is and the call can be repeated freely.
void RecordEditor::editCurrentRow()
{
    if (dsCollectionList && dsCollectionList->Active() && !dsCollectionList->IsEmpty()
        && dsCollectionList->State() == dsBrowse)
        dsCollectionList->Edit();
}

void RecordEditor::cancelRecordRow()
{
    CachedDataSet &record = *dsCollectionList;
    // Cancel ends an edit that is still open but does not touch posted changes. Cancelling an
    // insert can also leave the list empty, so that is checked before the row's status is read.
    record.Cancel();
    // A row left posted by a failed save is still a cached change.
    if (!record.IsEmpty() && record.UpdateStatus() != rsUnchanged)
        record.CancelUpdates();
}

// Returns true when the edits are gone, which SaveRecordEdits passes on as its own result: after a
// "no" the caller may move on or close just as after a save.
bool RecordEditor::discardEdits()
{
    try {
        for (CachedDataSet *dataSet : {dsCollectionList, &tabKeywordsAlready, &tabImages, &tabQuantites, &tabPurchases,
                                       &tabSales}) {
            dataSet->Cancel();
            dataSet->CancelUpdates();
        }
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

// Sets failing before each step, so when a post throws, the caller knows which dataset to name in
// the message.
void RecordEditor::postPending(CachedDataSet *&failing)
{
    for (CachedDataSet *dataSet : {dsCollectionList, &tabKeywordsAlready, &tabImages}) {
        failing = dataSet;
        dataSet->CheckBrowseMode();
    }
    failing = &tabPurchases;
    repostEveryRow(tabPurchases);
    failing = &tabSales;
    repostEveryRow(tabSales);
}

// Replaces the record's links as a whole instead of comparing old and new. It relies on the open
// transaction of the save: if an insert fails, the rollback brings the deleted links back.
void RecordEditor::writeStatusLinks()
{
    const QVariant id = RecordId();
    FVorelon.FDCommand1.Execute(QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE COL_ID = ?"), {id});
    for (qint64 status : TickedStatusIds(tabStatusList))
        FVorelon.FDCommand1.Execute(QStringLiteral("INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID) VALUES (?, ?)"),
                                    {id, status});
}

bool RecordEditor::SaveRecordEdits(bool ask, bool oneByOne)
{
    // With no row there is nothing to save, which counts as success so that closing is not held
    // up.
    if (!dsCollectionList || !dsCollectionList->Active() || dsCollectionList->IsEmpty())
        return true;
    CachedDataSet &record = *dsCollectionList;
    if (ask) {
        if (!anyUnsaved() && !IsRecordModified(&record)) {
            // Navigation keeps the row in edit state even when nothing was typed, so that state is
            // ended here without a question.
            record.Cancel();
            return true;
        }
        // When stepping from record to record the question can be switched off in the settings,
        // and the changes are then saved without asking. Closing passes oneByOne as false and
        // always asks about changes.
        if ((!oneByOne || Settings.ConformationEditingOneByOne)
            && !UserPrompt::current().askYesNo(ResString(rsDoYouWantToSaveYourChanges)))
            return discardEdits();
    }

    editCurrentRow();
    // The changed columns are collected before the row is posted and kept for the pick lists and
    // the view check after the commit.
    const RecordColumnChanges columns = ApplyRecordSaveRules(record, countryText(), Unsaved);
    if (Unsaved.statuses) {
        const RecordStatusTexts texts = TickedStatusTexts(tabStatusList);
        const QList<QPair<QString, QString>> lists{{QStringLiteral("STATUS_ID"), texts.statusId},
                                                   {QStringLiteral("STATUS_NAME"), texts.statusName},
                                                   {QStringLiteral("STATUS_CUSTOM"), texts.statusCustom},
                                                   {QStringLiteral("STATUS_CUSTOM_NAME"), texts.statusCustomName}};
        for (const auto &[field, text] : lists)
            if (record.HasField(field))
                record.SetValue(field, text);
    }
    HoldingPickMarks holdingMarks;
    if (Unsaved.holdings)
        holdingMarks = Holdings.WriteInto(tabQuantites);

    // Posting returns the row to browse state, so whether it was inserted or edited has to be
    // noted before postPending for AfterRecordApplied.
    const TDataSetState recordState = record.State();
    CachedDataSet *failing = nullptr;
    try {
        postPending(failing);
    } catch (const EError &error) {
        UserPrompt::current().showError(
            TDMVorelon::PostErrorText(FormName, failing ? failing->Name() : QString(), error.message()));
        return false;
    }

    // The datasets that take part in this save; the same list is used to take the marks back after
    // a failure and to settle the caches after a success.
    QList<CachedDataSet *> applied{&record, &tabKeywordsAlready, &tabImages, &tabPurchases, &tabSales};
    if (Unsaved.holdings)
        applied << &tabQuantites;
    TFDConnection &connection = FVorelon.FDConnection1;
    // Messages left from an earlier apply would otherwise be shown as the reason for a failure of
    // this one.
    FVorelon.FReconcileErrors.clear();
    try {
        connection.StartTransaction();
        // The record goes first, because the rows of the other datasets refer to it through
        // COL_ID.
        for (CachedDataSet *dataSet : {&record, &tabKeywordsAlready, &tabImages, &tabPurchases, &tabSales})
            TDMVorelon::ApplyOrRaise(*dataSet, FormName);
        if (Unsaved.statuses)
            writeStatusLinks();
        if (Unsaved.holdings)
            TDMVorelon::ApplyOrRaise(tabQuantites, FormName);
        connection.Commit();
    } catch (const std::exception &e) {
        // StartTransaction itself can be what failed, and then there is nothing to roll back.
        if (connection.InTransaction())
            connection.Rollback();
        QString text;
        // Collected row errors say more than the exception, so they are preferred; the exception's
        // own text is shown only when there are none.
        if (FVorelon.FReconcileErrors.isEmpty()) {
            const auto *error = dynamic_cast<const EError *>(&e);
            text = error ? error->message() : QString::fromLocal8Bit(e.what());
        } else {
            text = ResString(rsErrorAtApplyingData) + kNewLine + ResString(rsForm) + FormName + kNewLine
                   + FVorelon.FReconcileErrors.join(kNewLine);
        }
        FVorelon.FReconcileErrors.clear();
        UserPrompt::current().showError(text);
        // The rollback undid the writes, so the rows must count as not yet applied; otherwise the
        // next save would leave them out.
        for (CachedDataSet *dataSet : std::as_const(applied))
            dataSet->RevertAppliedMarks();
        return false;
    }
    // The caches give up their pending changes only after the commit, since until then a rollback
    // could still need them.
    for (CachedDataSet *dataSet : std::as_const(applied))
        dataSet->CommitUpdates();
    if (AfterRecordApplied)
        AfterRecordApplied(recordState);

    // The record is already stored at this point, so trouble with the pick lists is shown but does
    // not turn the save into a failure.
    try {
        RefreshChangedPickLists(FLists, columns, holdingMarks, Unsaved.keywords);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    if (ChangeConcernsViewBy(FiViewBy, columns, holdingMarks, Unsaved))
        FChanged = true;

    FFinalKeywordsChanged = FFinalKeywordsChanged || Unsaved.keywords;
    FFinalStatusChanged = FFinalStatusChanged || Unsaved.statuses;
    FFinalImagesChanged = FFinalImagesChanged || Unsaved.images;
    // The flags are copied because Unsaved is cleared before the sums are worked out below.
    const QList<QPair<bool, RecordSums>> sums{{Unsaved.holdings, RecordSums::Holdings},
                                             {Unsaved.purchases, RecordSums::Purchases},
                                             {Unsaved.sales, RecordSums::Sales}};
    FFinalQuantitesChanged = FFinalQuantitesChanged || Unsaved.holdings;
    FFinalPurchasesChanged = FFinalPurchasesChanged || Unsaved.purchases;
    FFinalSalesChanged = FFinalSalesChanged || Unsaved.sales;
    Unsaved = {};
    for (const auto &[flag, source] : sums)
        if (flag && CalculateDataSetMainSums)
            CalculateDataSetMainSums(source);
    return true;
}

void RecordEditor::Save()
{
    const bool saved = SaveRecordEdits(false, false);
    editCurrentRow();
    // Reloading the details after a failed save would throw away the rows that still have to be
    // written, so it is done only after a success.
    if (saved)
        OpenRecordDetailSets();
}

bool RecordEditor::SaveAndClose()
{
    FCancel = false;
    FOK = false;
    if (!SaveRecordEdits(false, false)) {
        editCurrentRow();
        return false;
    }
    // Set only after a successful save; CloseRequested then lets the editor close without asking
    // or saving a second time.
    FOK = true;
    return true;
}

void RecordEditor::SaveAndNew()
{
    if (!SaveRecordEdits(false, false)) {
        editCurrentRow();
        return;
    }
    dsCollectionList->Append();
    // The detail lists still show the saved record until they are opened again for the new row.
    OpenRecordDetailSets();
}

void RecordEditor::Navigate(Move move)
{
    CachedDataSet &record = *dsCollectionList;
    record.DisableControls();
    // Asks in the record-by-record manner. A failed save leaves the cursor where it is, and the
    // same row goes back into edit state.
    const bool saved = SaveRecordEdits(true, true);
    if (saved) {
        record.Cancel();
        switch (move) {
        case Move::First: record.First(); break;
        case Move::Prior: record.Prior(); break;
        case Move::Next: record.Next(); break;
        case Move::Last: record.Last(); break;
        }
    }
    editCurrentRow();
    record.EnableControls();
    if (saved)
        OpenRecordDetailSets();
}

void RecordEditor::CancelEdits()
{
    dsCollectionList->DisableControls();
    cancelRecordRow();
    tabKeywordsAlready.Cancel();
    tabImages.Cancel();
    editCurrentRow();
    dsCollectionList->EnableControls();
    // Reading the details again from the database also drops changes that were already posted to
    // their caches.
    OpenRecordDetailSets();
}

bool RecordEditor::CloseRequested()
{
    // A cancelled editor closes without a question, and this is tested before FOK, so cancelling
    // wins if both are set.
    if (FCancel) {
        dsCollectionList->DisableControls();
        cancelRecordRow();
        dsCollectionList->EnableControls();
        return true;
    }
    if (FOK)
        return true;
    if (SaveRecordEdits(true, false))
        return true;
    editCurrentRow();
    return false;
}

void RecordEditor::TickStatus(int statusRow, bool ticked)
{
    // The caller counts rows from 0 and the dataset from 1, so row 0 is record 1. The number
    // refers to the order by GROUP_ID and POS.
    tabStatusList.SetRecNo(statusRow + 1);
    tabStatusList.Edit();
    tabStatusList.SetValue(QStringLiteral("CHECKED"), ticked ? 1 : 0);
    tabStatusList.Post();
    Unsaved.statuses = true;
}

void RecordEditor::SetStatusesFromQuantities()
{
    if (!QuantitesChangeStatuses || !tabStatusList.Active())
        return;
    // The ticks are worked out from the holdings as shown, including ones not saved yet. The flag
    // afterwards makes the save write the links and status texts again.
    TickStatusesFromQuantities(tabStatusList, cdsQuantitesShow());
    Unsaved.statuses = true;
}

void RecordEditor::DeleteHolding()
{
    Holdings.DeleteCurrent();
}

void RecordEditor::ChooseKeywords(const QList<KeywordChoice> &chosen)
{
    RelinkKeywords(tabKeywordsAlready, chosen);
    Unsaved.keywords = true;
}

void RecordEditor::RemoveKeyword()
{
    if (tabKeywordsAlready.IsEmpty())
        return;
    // The list is one of links, so this takes the keyword off the record and leaves the keyword
    // itself in place.
    tabKeywordsAlready.Delete();
    Unsaved.keywords = true;
}

// Expects one of the two trade lists: whatever is not tabPurchases is marked as sales. The
// AfterPost handler covers posts and not deletions, so the flag and the totals are seen to here.
void RecordEditor::DeleteTrade(CachedDataSet &trade)
{
    if (trade.IsEmpty())
        return;
    trade.CheckBrowseMode();
    trade.Delete();
    (&trade == &tabPurchases ? Unsaved.purchases : Unsaved.sales) = true;
    if (TotalsChanged)
        TotalsChanged();
}
