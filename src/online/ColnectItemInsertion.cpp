/*
 * Adds the items of Colnect lists to the local collection. Open has to run first: it loads the
 * lookups for numbers, statuses, countries and keywords and empties the script that collects
 * status statements. ImportUserItems then gathers item numbers into batches, fetches their
 * catalogue rows, and for each row either finds the ID of a known record or appends a new one to
 * the cached datasets. SaveImportedRecords writes datasets and script in one transaction; whatever
 * waits below the threshold stays in memory until the caller asks for a save. The run object
 * carries stop flags and counters between this class and its caller.
 */
#include "online/ColnectItemInsertion.h"

#include "collection/BrowserDataSetRules.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"
#include "framework/UserPrompt.h"
#include "framework/VapiReplyParsers.h"
#include "online/ColnectAccountLists.h"
#include "online/VAPISearchRow.h"
#include "online/WellFormedReply.h"

#include <QSqlQuery>

namespace {

const QString formName = QStringLiteral("frmVorelImportFromColnectAccount");
// Compared with > after each catalogue row, so the save starts when the 501st new record is
// waiting.
constexpr int SaveThreshold = 500;

// Empty, non-numeric and out-of-range text all give no value, which keeps a failed parse apart
// from a real 0: " 12 " gives 12, "12a" gives nothing.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

ColnectItemInsertion::ColnectItemInsertion(TDMVorelon &vorelon, TDMVorelList &lists, TColnectImportRun &run,
                                           const TColnectImportChoices &choices, TColnectGet get,
                                           TColnectImportProgress progress)
    : FVorelon(vorelon), FLists(lists), FRun(run), FChoices(choices), FGet(std::move(get)),
      FProgress(std::move(progress))
{
    // insertRecord does not set these two columns itself, so a new collection row gets its date
    // and GUID from this hook.
    tabCollectionList.OnNewRecord = [](CachedDataSet &record) {
        record.SetValue(QStringLiteral("RECORD_ADDED"), QDate::currentDate());
        record.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
    };
}

void ColnectItemInsertion::Open()
{
    TFDConnection &connection = FVorelon.FDConnection2;
    tabUniqueNumbers.clear();
    QSqlQuery numbers(connection.Db());
    // The result is read once from start to end, so the driver need not keep the rows already
    // passed.
    numbers.setForwardOnly(true);
    if (!numbers.exec(QStringLiteral("SELECT ID, UNIQUE_NUMBER FROM VRL_COLLECTION WHERE UNIQUE_NUMBER IS NOT NULL")))
        throw EError(numbers.lastError().text());
    // If two records share a number, the one read later replaces the earlier in the hash.
    while (numbers.next())
        tabUniqueNumbers.insert(numbers.value(1).toLongLong(), numbers.value(0).toLongLong());
    tabStatus.clear();
    QSqlQuery statuses(connection.Db());
    if (!statuses.exec(QStringLiteral("SELECT ID, SYS_INDEX FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS = 1")))
        throw EError(statuses.lastError().text());
    // Here the first row read for a SYS_INDEX is kept and later ones are ignored.
    while (statuses.next())
        if (!tabStatus.contains(statuses.value(1).toInt()))
            tabStatus.insert(statuses.value(1).toInt(), statuses.value(0).toLongLong());
    readLookups();
    // The script uses the same connection as the three datasets, so one transaction in
    // SaveImportedRecords covers both.
    FVorelon.FDScript1.SetConnection(&connection);
    FVorelon.FDScript1.Clear();
    FUnsavedNumbers.clear();
    // FTotal is not reset here; it keeps what SetTotal last gave.
    FPosition = 0;
    OpenEmptyDataSets();
}

void ColnectItemInsertion::readLookups()
{
    // A list that is already active is used as it stands and not loaded again.
    if (!FLists.tabCountrySys.Active())
        FLists.SetDataSetCountrySys(true);
    if (!FLists.tabKeywordsSys.Active())
        FLists.SetDataSetKeywordsSys(true);
    FCountries.clear();
    const CachedDataSet &countries = FLists.tabCountrySys;
    const int countryId = countries.FieldIndex(QStringLiteral("ID"));
    const int countryName = countries.FieldIndex(QStringLiteral("NAME"));
    const int countryNumber = countries.FieldIndex(QStringLiteral("UNIQUE_NUMBER"));
    // The key is the number as text, because the catalogue rows are looked up by text. Countries
    // without a number are left out, and the first of several with the same number is kept.
    for (int r = 0; r < countries.RecordCount(); ++r) {
        const QVariant number = countries.ValueAt(r, countryNumber);
        if (!number.isNull() && !FCountries.contains(number.toString()))
            FCountries.insert(number.toString(), {countries.ValueAt(r, countryId), countries.ValueAt(r, countryName).toString()});
    }
    FKeywords.clear();
    const CachedDataSet &keywords = FLists.tabKeywordsSys;
    const int keywordId = keywords.FieldIndex(QStringLiteral("ID"));
    const int keywordNumber = keywords.FieldIndex(QStringLiteral("UNIQUE_NUMBER"));
    for (int r = 0; r < keywords.RecordCount(); ++r) {
        const QVariant number = keywords.ValueAt(r, keywordNumber);
        if (!number.isNull() && !FKeywords.contains(number.toString()))
            FKeywords.insert(number.toString(), keywords.ValueAt(r, keywordId));
    }
}

// The condition ID = -1 brings in the columns without any rows. Besides Open, both outcomes of a
// save come through here, so the next records start from empty datasets.
void ColnectItemInsertion::OpenEmptyDataSets()
{
    TFDConnection *connection = &FVorelon.FDConnection2;
    FVorelon.PrepareDataSet(tabCollectionList, QStringLiteral("VRL_COLLECTION"), QStringLiteral("VRL_COLLECTION_ID_GEN"),
                            QStringLiteral("SELECT * FROM VRL_COLLECTION WHERE ID = -1"), connection);
    FVorelon.PrepareDataSet(tabKeywords, QStringLiteral("VRL_COL_KEY_LINK"), QStringLiteral("VRL_COL_KEY_LINK_ID_GEN"),
                            QStringLiteral("SELECT * FROM VRL_COL_KEY_LINK WHERE ID = -1"), connection);
    FVorelon.PrepareDataSet(tabImages, QStringLiteral("VRL_IMAGE"), QStringLiteral("VRL_IMAGE_ID_GEN"),
                            QStringLiteral("SELECT * FROM VRL_IMAGE WHERE ID = -1"), connection);
}

// FPosition is left alone because it runs on across all lists; Open sets it back.
void ColnectItemInsertion::StartList(int total)
{
    FListPosition = 0;
    FListTotal = total;
}

void ColnectItemInsertion::ImportUserItems(const QStringList &itemRows, int listIndex, int importType)
{
    QStringList batch;
    QStringList fields;
    for (qsizetype i = 0; i < itemRows.size(); ++i) {
        // Asked before each item row. A Yes drops the numbers collected but not yet fetched; a No
        // clears the request and the loop goes on with this same row.
        if (ConfirmColnectImportStop(FRun))
            return;
        // A row with fewer than 8 fields or an empty first field adds nothing to the batch. It
        // does not move the progress either, since handleBatch advances per catalogue row
        // received.
        ParseCsvRow(itemRows.at(i), fields);
        if (fields.size() > 7 && !fields.first().trimmed().isEmpty())
            batch << fields.first().trimmed();
        // The last row gets past this test whatever the batch size, so a short remainder is sent
        // too: with batches of 10, 23 usable rows go out as 10, 10 and 3.
        if (batch.size() < CatalogRecordBatchSize && i != itemRows.size() - 1)
            continue;
        // The batch is empty here when the last item row was unusable and the one before it had
        // just completed a full batch.
        if (!batch.isEmpty()) {
            handleBatch(batch, listIndex, importType);
            // handleBatch commits the stop when no usable reply came, and the remaining batches
            // are then not requested.
            if (FRun.FForcedStopCommitted)
                return;
        }
        batch.clear();
    }
}

void ColnectItemInsertion::handleBatch(const QStringList &batch, int listIndex, int importType)
{
    const std::optional<QString> reply =
        GetWellFormedReply(FGet, CatalogRecordsUrl(importType, batch.join(QLatin1Char(',')), FChoices.AdditionalImages),
                           IsBracketListReply);
    // Without a well-formed reply the import is abandoned just as after a confirmed Cancel.
    // Records appended before stay in the datasets, unsaved, until the caller decides.
    if (!reply) {
        FRun.FForcedStopCommitted = true;
        return;
    }
    for (const CatalogRecordRow &row : ParseCatalogRecordRows(reply->trimmed(), importType)) {
        // A row whose number is empty or unreadable keeps a null ID: it adds no record and no
        // status but still counts in the progress.
        QVariant id;
        bool found = false;
        if (!row.IsEmpty(TCatalogField::UniqueNumber)) {
            if (const std::optional<qint64> number = wholeNumber(row.Text(TCatalogField::UniqueNumber))) {
                // insertRecord enters its numbers in the same hash, so a number that returns later
                // in the run, in another list for instance, is found and not inserted twice.
                const auto known = tabUniqueNumbers.constFind(*number);
                found = known != tabUniqueNumbers.constEnd();
                id = found ? QVariant(*known) : insertRecord(row, *number);
            }
        }
        // A record's status statements go into the save that writes the record.
        if (!id.isNull() && (found ? FChoices.ChangeSystemStatuses : FChoices.ImportStatuses))
            queueStatuses(id.toLongLong(), found, listIndex);
        advance();
        // Only new records count here. Statements queued for known records do not start a save by
        // themselves and wait for the next one.
        if (tabCollectionList.RecordCount() > SaveThreshold)
            SaveImportedRecords();
    }
}

QVariant ColnectItemInsertion::insertRecord(const CatalogRecordRow &row, qint64 number)
{
    tabCollectionList.Append();
    tabCollectionList.SetValue(QStringLiteral("STAMP_IMPORT_TYPE"), row.ImportType());
    tabCollectionList.SetValue(QStringLiteral("SYNC"), 1);
    tabCollectionList.SetValue(QStringLiteral("UNIQUE_NUMBER"), number);
    fillRecord(row);
    tabCollectionList.Post();
    const QVariant id = tabCollectionList.Value(QStringLiteral("ID"));
    ++FRun.FiRecInsertCount;
    // Entered before the save so that later rows find the record. FUnsavedNumbers remembers which
    // entries a failed save has to take out again.
    tabUniqueNumbers.insert(number, id.toLongLong());
    FUnsavedNumbers << number;
    return id;
}

// Fills the record that insertRecord has appended and not yet posted, and adds its keyword and
// image rows. The helpers set a column only when there is a value, so an absent or empty field
// leaves it as Append made it.
void ColnectItemInsertion::fillRecord(const CatalogRecordRow &row)
{
    using F = TCatalogField;
    CachedDataSet &record = tabCollectionList;
    const bool products = row.ImportType() == VAPIImportTypeProducts;
    // Returns the trimmed value it stored, or an empty string when it stored nothing, so that the
    // other helpers can build on the result.
    auto text = [&](const char *column, F field, int limit) {
        if (!row.Has(field) || row.IsEmpty(field))
            return QString();
        const QString value = TrimToLength(row.Text(field), limit);
        if (!value.isEmpty())
            record.SetValue(QLatin1String(column), value);
        return value;
    };
    // text has already stored the value as received; it is overwritten with the capitalised form.
    // The sort name is derived from the value before that change and is capitalised separately.
    auto named = [&](const char *column, const char *sortColumn, F field) {
        const QString value = text(column, field, 200);
        if (value.isEmpty())
            return;
        record.SetValue(QLatin1String(column), UpperFirstAscii(value));
        const QString sortName = UpperFirstAscii(GetSortName(value));
        if (!sortName.isEmpty())
            record.SetValue(QLatin1String(sortColumn), sortName);
    };
    // The sort key goes to the companion column with the suffix _K, for example MICHEL_NUMBER_K
    // beside MICHEL_NUMBER.
    auto catalogNumber = [&](const char *column, F field, int limit) {
        const QString value = text(column, field, limit);
        if (!value.isEmpty())
            record.SetValue(QLatin1String(column) + QStringLiteral("_K"), CatalogNumberSortKey(value));
    };
    auto whole = [&](const char *column, F field) {
        if (row.IsEmpty(field))
            return;
        // A value the integer column cannot hold stays empty.
        if (const std::optional<qint64> value = wholeNumber(row.Text(field)))
            record.SetValue(QLatin1String(column), *value);
    };
    // A text that gives no valid date leaves the column unset.
    auto date = [&](const char *column, F field) {
        if (row.IsEmpty(field))
            return;
        const QDate value = row.Date(field);
        if (value.isValid())
            record.SetValue(QLatin1String(column), value);
    };

    named("NAME", "NAME_SORT", F::Name);
    // The record keeps both the ID and a copy of the name. A country number missing from the
    // system list leaves both unset.
    const auto country = FCountries.constFind(row.Text(F::Country));
    if (!row.IsEmpty(F::Country) && country != FCountries.constEnd()) {
        record.SetValue(QStringLiteral("COU_ID"), country->first);
        record.SetValue(QStringLiteral("COU_NAME"), country->second);
    }
    named("SERIES", "SERIES_SORT", F::Series);
    const QString codes = text("COLNECT_CATALOG_NUMBER", F::CatalogCodes, 200);
    catalogNumber("MICHEL_NUMBER", F::Michel, 100);
    catalogNumber("STANLEY_GIBBONS_NUMBER", F::Stanley, -1);
    catalogNumber("WADP_WNS_NUMBER", F::Wadp, 100);
    catalogNumber("YVERT_ET_TELLIER_NUMBER", F::Yvert, 100);
    catalogNumber("SCOTT_NUMBER", F::Scott, -1);
    catalogNumber("AFA_NUMBER", F::Afa, products ? -1 : 100);
    // Runs after the separate number columns are filled, so the mapping works on a record that
    // already holds them.
    if (!codes.isEmpty())
        ApplyCatalogCodeMapping(record, FChoices.Mapping, codes);
    whole("ISSUED_YEAR", F::IssuedYear);
    whole("EXPIRY_YEAR", F::ExpiryYear);
    whole("PRINT_RUN", F::PrintRun);
    date("ISSUED_DATE", F::IssuedDate);
    date("EXPIRY_DATE", F::ExpiryDate);
    text("ISSUED_BY", F::IssuedBy, 150);
    text("FORMAT", F::Format, 150);
    text("EMISSION", F::Emission, 150);
    text("PERFORATION", F::Perforation, 150);
    text("COLOR", F::Color, 150);
    text("PRINTING_TYPE", F::PrintingType, 100);
    text("SIZE", F::Size, 50);
    text("SUBFORMAT", F::Subformat, 150);
    text("DENOMINATION", F::Denomination, products ? 100 : 150);

    // Read before Post, because the keyword and image rows below need it; this relies on Append
    // having assigned the ID.
    const QVariant id = record.Value(QStringLiteral("ID"));
    for (const QString &number : row.KeywordNumbers()) {
        // A keyword number unknown to the system list is skipped; no keyword is created for it.
        const auto keyword = FKeywords.constFind(number);
        if (keyword == FKeywords.constEnd())
            continue;
        tabKeywords.Append();
        tabKeywords.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
        tabKeywords.SetValue(QStringLiteral("SYNC"), 1);
        tabKeywords.SetValue(QStringLiteral("COL_ID"), id);
        tabKeywords.SetValue(QStringLiteral("KEY_ID"), *keyword);
        tabKeywords.Post();
    }

    // A flag without a readable picture stores none, so that a later update fetches it.
    const QByteArray picture = row.Flag(F::ImageFlag) ? row.Picture(F::Image) : QByteArray();
    // The submission export reads this column too: with 1 and a catalogue number present, it does
    // not send the record's picture.
    record.SetValue(QStringLiteral("COLNECT_IMAGE_EXISTS"), picture.isEmpty() ? 0 : 1);
    // The address is stored whenever the flag is set, even if the picture could not be read.
    if (row.Flag(F::ImageFlag)) {
        const QString address = row.Address(F::ImageUrl);
        if (!address.isEmpty())
            record.SetValue(QStringLiteral("COLNECT_IMAGE_URL"), address);
    }
    if (!picture.isEmpty())
        record.SetValue(QStringLiteral("IMAGE"), picture);
    // The second picture becomes a row of its own, tied to the record by COL_ID. Unlike above, an
    // unreadable picture means that its address is not kept either.
    const QByteArray additional = row.Flag(F::ImageAddFlag) ? row.Picture(F::ImageAdd) : QByteArray();
    if (!additional.isEmpty()) {
        tabImages.Append();
        tabImages.SetValue(QStringLiteral("COL_ID"), id);
        tabImages.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
        tabImages.SetValue(QStringLiteral("PRIMAR"), 0);
        tabImages.SetValue(QStringLiteral("COLNECT_ADD"), 1);
        const QString address = row.Address(F::ImageAddUrl);
        if (!address.isEmpty())
            tabImages.SetValue(QStringLiteral("COLNECT_ADD_URL"), address);
        tabImages.SetValue(QStringLiteral("POS"), 1);
        tabImages.SetValue(QStringLiteral("SYNC"), 1);
        tabImages.SetValue(QStringLiteral("IMAGE"), additional);
        tabImages.Post();
    }
}

// Replaces the system statuses of a known record by those of the imported lists. The DELETE is
// queued only at the first meeting in the run, so later lists add to the result: a known record in
// two lists gets one DELETE and two INSERTs, and counts once as edited.
void ColnectItemInsertion::queueStatuses(qint64 id, bool found, int listIndex)
{
    TFDScript &script = FVorelon.FDScript1;
    if (found && !FRun.FstDeletedIDs.contains(id)) {
        FRun.FstDeletedIDs.insert(id);
        ++FRun.FiRecEditCount;
        script.Add(QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE ((COL_ID = %1) AND "
                                  "(STA_ID IN (SELECT ID FROM VRL_STATUS WHERE (IS_GROUP = 0) AND (SYS = 1))));")
                       .arg(id));
    }
    const auto status = tabStatus.constFind(ColnectListSystemStatus(listIndex));
    if (status != tabStatus.constEnd()) {
        // New records are entered in the set as well. If one turns up again in another list it
        // counts as found, and without this entry a DELETE would remove the status queued here.
        script.Add(QStringLiteral("INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID) VALUES(%1, %2);").arg(id).arg(*status));
        FRun.FstDeletedIDs.insert(id);
    }
}

void ColnectItemInsertion::advance()
{
    ++FListPosition;
    ++FPosition;
    if (FProgress.Advanced)
        FProgress.Advanced(FListPosition, FListTotal, FPosition, FTotal);
    // Events are handled at every third row, which is when a click on Cancel can get through
    // during a batch.
    if (FPosition % 3 == 0 && FProgress.ProcessEvents)
        FProgress.ProcessEvents();
}

bool ColnectItemInsertion::SaveImportedRecords()
{
    TFDConnection &connection = FVorelon.FDConnection2;
    TFDScript &script = FVorelon.FDScript1;
    // Emptied first so that the message below shows only the errors of this save.
    FVorelon.FReconcileErrors.clear();
    try {
        connection.StartTransaction();
        // Collection records go first because the keyword and image rows refer to their IDs.
        for (CachedDataSet *dataSet : {&tabCollectionList, &tabKeywords, &tabImages}) {
            TDMVorelon::ApplyOrRaise(*dataSet, formName);
            dataSet->CommitUpdates();
        }
        // From here the new rows exist only in the open transaction. If a later step fails they
        // are lost, which is why the catch block forgets their numbers.
        OpenEmptyDataSets();
        // Run after the datasets, since the statements refer by ID to records that were only just
        // written.
        if (!script.ExecuteAll())
            throw EError(script.Failures().constFirst().Message);
        script.Clear();
        if (FProgress.ProcessEvents)
            FProgress.ProcessEvents();
        connection.Commit();
        // Cleared only after Commit, so a commit that fails still finds the numbers to take back.
        FUnsavedNumbers.clear();
        FRun.FiRecApplyCount = FRun.FiRecInsertCount;
        return true;
    } catch (const EError &failure) {
        // StartTransaction itself may have thrown, leaving nothing to roll back. Rolling back
        // before the message keeps the transaction from staying open while the dialog waits.
        if (connection.InTransaction())
            connection.Rollback();
        // Errors collected for single rows say more than the exception, whose own text is shown
        // only when there are none.
        UserPrompt::current().showError(FVorelon.FReconcileErrors.isEmpty()
                                            ? failure.message()
                                            : ResString(rsErrorAtApplyingData) + QLatin1Char('\n') + ResString(rsForm)
                                                  + formName + QLatin1Char('\n')
                                                  + FVorelon.FReconcileErrors.join(QLatin1Char('\n')));
        // The statuses of the lost records would fail every later save, and
        // a rerun must find their numbers missing to add them.
        script.Clear();
        for (const qint64 number : std::as_const(FUnsavedNumbers))
            tabUniqueNumbers.remove(number);
        // The counts shown are of committed records.
        FRun.FiRecInsertCount -= int(FUnsavedNumbers.size());
        // With 501 records saved earlier and 120 lost now, the insert count has just dropped from
        // 621 to 501, and the two counts agree again.
        FRun.FiRecApplyCount = FRun.FiRecInsertCount;
        FUnsavedNumbers.clear();
        OpenEmptyDataSets();
        return false;
    }
}
