/*
 * Copies the chosen search results into the collection as one all-or-nothing step. Import walks
 * the results; for each one insertRecord appends a record, fills it and adds keyword links and a
 * picture row under the record's ID. These rows wait in three caches until applyAll writes them
 * and commits. An EError on the way rolls the transaction back, drops the pending rows, restores
 * the marks on the results and reaches the caller as Outcome.ErrorText. prepareLinkSets has to run
 * before the first insert, since it sets up the link caches and the keyword lookup.
 */
#include "online/VAPIResultsImport.h"

#include "collection/BrowserDataSetRules.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"

#include <QCoreApplication>
#include <QDate>

namespace {

const QString formName = QStringLiteral("frmVorelMain");

// A result that cannot become a record: names the result and its field.
class EResultField : public EError {
public:
    using EError::EError;
};

// A null column comes out as an empty string, so callers need only one test for "nothing there".
QString trimmedText(const CachedDataSet &results, const char *column)
{
    return results.Value(QLatin1String(column)).toString().trimmed();
}

// Relies on the results still standing on the failing row, whose number and name go into the
// message. EResultField is an EError, so one bad value ends the whole import through the catch in
// Import.
[[noreturn]] void failField(const CachedDataSet &results, const char *column, const QString &value)
{
    throw EResultField(QCoreApplication::translate("VAPIResultsImport", "\"%1\" is not a valid value.").arg(value)
                       + QLatin1Char('\n')
                       + QCoreApplication::translate("VAPIResultsImport", "Result: %1 %2, Field: %3")
                             .arg(trimmedText(results, "UNIQUE_NUMBER"), trimmedText(results, "NAME"),
                                  QLatin1String(column)));
}

// The whole trimmed text must be a number: "1987" gives 1987, while "1987a" and an empty text
// throw. Callers therefore deal with the empty case first.
qint64 integerOf(const CachedDataSet &results, const char *column)
{
    const QString text = trimmedText(results, column);
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        failField(results, column, text);
    return value;
}

} // namespace

// Keeps references only, so both modules and both datasets must outlive this object.
VAPIResultsImport::VAPIResultsImport(TDMVorelon &vorelon, TDMVorelList &lists, CachedDataSet &results,
                                     CachedDataSet &records)
    : FVorelon(vorelon), FLists(lists), FResults(results), FRecords(records)
{
    tabInsertKeywords.OnNewRecord = [](CachedDataSet &link) { ChildAfterInsert(link); };
    tabInsertKeywords.BeforePost = ChildBeforePost;
    tabImages.OnNewRecord = [](CachedDataSet &picture) { ChildAfterInsert(picture); };
    tabImages.BeforePost = ChildBeforePost;
}

// Both sets serve for inserting only, which is why their queries ask for ID = -1 instead of the
// stored rows.
void VAPIResultsImport::prepareLinkSets()
{
    TFDConnection *connection = &FVorelon.FDConnection1;
    FVorelon.PrepareDataSet(tabInsertKeywords, QStringLiteral("VRL_COL_KEY_LINK"), QStringLiteral("VRL_COL_KEY_LINK_ID_GEN"),
                            QStringLiteral("SELECT * FROM VRL_COL_KEY_LINK WHERE ID = -1"), connection);
    FVorelon.PrepareDataSet(tabImages, QStringLiteral("VRL_IMAGE"), QStringLiteral("VRL_IMAGE_ID_GEN"),
                            QStringLiteral("SELECT * FROM VRL_IMAGE WHERE ID = -1"), connection);
    if (!FLists.tabKeywordsSys.Active())
        FLists.SetDataSetKeywordsSys(true);
    // Rebuilt on each import from the keyword list as it stands. If a number occurs twice, the
    // later row wins, because insert replaces the value of an existing key.
    FKeywordIds.clear();
    const CachedDataSet &keywords = FLists.tabKeywordsSys;
    const int number = keywords.FieldIndex(QStringLiteral("UNIQUE_NUMBER"));
    const int id = keywords.FieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < keywords.RecordCount(); ++row)
        FKeywordIds.insert(keywords.ValueAt(row, number).toString().trimmed(), keywords.ValueAt(row, id));
}

VAPIResultsImport::Outcome VAPIResultsImport::Import(const TVAPIImportFlags &flags, const TCatalogCodeMapping &mapping,
                                                     bool keepResults, const Progress &progress)
{
    Outcome outcome;
    // The marks below may move a row out of the results' filter, so the
    // chosen rows are fixed first.
    QList<TBookmark> chosen;
    for (FResults.First(); !FResults.Eof(); FResults.Next())
        chosen << FResults.GetBookmark();
    // The results set is changed outside the transaction, so a rollback does not undo its marks.
    // This list keeps each marked row with its old IN_COLLECTION value for the catch block.
    QList<QPair<TBookmark, QVariant>> marks;
    TFDConnection &connection = FVorelon.FDConnection1;
    FVorelon.FReconcileErrors.clear();
    try {
        prepareLinkSets();
        connection.StartTransaction();
        for (const TBookmark bookmark : std::as_const(chosen)) {
            FResults.GotoBookmark(bookmark);
            insertRecord(flags, mapping);
            // Only the first pass sets this, while FRecords still stands on the row just posted.
            // After saving, it brings the cursor back from the last new record to the first.
            if (!outcome.FirstId.isValid())
                outcome.FirstId = FRecords.Value(QStringLiteral("ID"));
            if (keepResults) {
                // The old value has to be read before the edit overwrites it.
                marks.append({bookmark, FResults.Value(QStringLiteral("IN_COLLECTION"))});
                FResults.Edit();
                FResults.SetValue(QStringLiteral("IN_COLLECTION"), 1);
                FResults.Post();
            }
            ++outcome.Inserted;
            if (progress)
                progress(outcome.Inserted, ResString(rsInsertingRecords));
        }
        if (progress)
            progress(outcome.Inserted, ResString(rsSavingRecords));
        applyAll();
        FRecords.Locate(QStringLiteral("ID"), {outcome.FirstId});
        FLists.SetDataSetTagsDoDefault();
        outcome.Committed = true;
    } catch (const EError &failure) {
        // prepareLinkSets can throw before StartTransaction, and then there is nothing to roll
        // back.
        if (connection.InTransaction())
            connection.Rollback();
        // Rows refused while applying leave their reasons in FReconcileErrors, and those replace
        // the exception's own message. A bad field value leaves the list empty and is shown as
        // thrown.
        outcome.ErrorText = FVorelon.FReconcileErrors.isEmpty()
                                ? failure.message()
                                : ResString(rsErrorAtApplyingData) + QLatin1Char('\n') + ResString(rsForm) + formName
                                      + QLatin1Char('\n') + FVorelon.FReconcileErrors.join(QLatin1Char('\n'));
        discardPending();
        for (const auto &[bookmark, old] : std::as_const(marks)) {
            // With the filter IN_COLLECTION = -1, for example, a row marked 1 is no longer in
            // view, so the bookmark can miss it.
            if (!FResults.GotoBookmark(bookmark)) {
                // A mark that left the filter: look for it unfiltered.
                const bool filtered = FResults.Filtered();
                FResults.SetFiltered(false);
                if (FResults.GotoBookmark(bookmark)) {
                    FResults.Edit();
                    FResults.SetValue(QStringLiteral("IN_COLLECTION"), old);
                    FResults.Post();
                }
                FResults.SetFiltered(filtered);
                continue;
            }
            FResults.Edit();
            FResults.SetValue(QStringLiteral("IN_COLLECTION"), old);
            FResults.Post();
        }
        // Both were filled during the loop and would otherwise report records that have just been
        // discarded.
        outcome.Inserted = 0;
        outcome.FirstId = {};
    }
    return outcome;
}

// Turns the current result row into one posted record. The ID is read straight after Append,
// because the links and the picture need it as COL_ID before the record itself is posted; it must
// therefore be assigned on Append.
void VAPIResultsImport::insertRecord(const TVAPIImportFlags &flags, const TCatalogCodeMapping &mapping)
{
    FRecords.Append();
    const QVariant recordId = FRecords.Value(QStringLiteral("ID"));
    FRecords.SetValue(QStringLiteral("STAMP_IMPORT_TYPE"), FResults.Value(QStringLiteral("IMPORT_TYPE")));
    FRecords.SetValue(QStringLiteral("NEW_SORT"), 1);
    copyFields(flags);
    // Must follow copyFields, which has just put the result's CATALOG_CODES into
    // COLNECT_CATALOG_NUMBER, the text passed to the mapping here.
    ApplyCatalogCodeMapping(FRecords, mapping, FRecords.Value(QStringLiteral("COLNECT_CATALOG_NUMBER")).toString());
    if (flags.FbKeywords)
        insertKeywordLinks(recordId);
    // The main picture depends on IMAGE_EXISTS alone; no import flag governs it, unlike the
    // additional picture below.
    if (FResults.Value(QStringLiteral("IMAGE_EXISTS")).toBool()) {
        FRecords.SetValue(QStringLiteral("COLNECT_IMAGE_EXISTS"), 1);
        FRecords.SetValue(QStringLiteral("COLNECT_IMAGE_URL"), FResults.Value(QStringLiteral("IMAGE_URL")));
        FRecords.SetValue(QStringLiteral("IMAGE"), FResults.Value(QStringLiteral("IMAGE")));
    } else {
        FRecords.SetValue(QStringLiteral("COLNECT_IMAGE_EXISTS"), 0);
    }
    if (flags.FbImageAdditional)
        insertAdditionalPicture(recordId);
    FRecords.Post();
}

// Most fields go over only if their flag is set and the result holds a value, so an empty result
// field leaves the new record's own value untouched. UNIQUE_NUMBER and COLNECT_CATALOG_NUMBER are
// written whatever the flags say. A value that cannot be converted throws and so stops the import.
void VAPIResultsImport::copyFields(const TVAPIImportFlags &flags)
{
    auto copyText = [this](bool flag, const char *from, const char *to) {
        const QString value = trimmedText(FResults, from);
        if (flag && !value.isEmpty())
            FRecords.SetValue(QLatin1String(to), value);
    };
    // Moves a catalogue number together with its "_K" companion: STAMP_NUMBER and STAMP_NUMBER_K
    // arrive as SCOTT_NUMBER and SCOTT_NUMBER_K. Text and key are tested separately, so either can
    // go over without the other.
    auto copyNumber = [this, &copyText](bool flag, const char *from, const char *to) {
        copyText(flag, from, to);
        const QVariant key = FResults.Value(QLatin1String(from) + QStringLiteral("_K"));
        if (flag && !key.isNull())
            FRecords.SetValue(QLatin1String(to) + QStringLiteral("_K"), key.toLongLong());
    };
    auto copyInteger = [this](bool flag, const char *from, const char *to) {
        if (flag && !trimmedText(FResults, from).isEmpty())
            FRecords.SetValue(QLatin1String(to), integerOf(FResults, from));
    };
    // A text of up to four characters, such as the bare year "1987", is skipped without an error.
    // Longer texts must be full dates: "1987-05-01" is stored, "1987-05" stops the import.
    auto copyDate = [this](bool flag, const char *from, const char *to) {
        const QString text = trimmedText(FResults, from);
        if (!flag || text.size() <= 4)
            return;
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            failField(FResults, from, text);
        FRecords.SetValue(QLatin1String(to), date);
    };

    const QString name = trimmedText(FResults, "NAME");
    if (flags.FbName && !name.isEmpty())
        FRecords.SetValue(QStringLiteral("NAME"), TrimToLength(name, 200));
    // The column is not taken for granted in the records dataset, hence the HasField test. Unlike
    // the name, an empty value is written too.
    if (flags.FbName && FRecords.HasField(QStringLiteral("NAME_YEAR")))
        FRecords.SetValue(QStringLiteral("NAME_YEAR"), trimmedText(FResults, "NAME_YEAR"));
    // An empty number is stored as null; handing it to integerOf would throw.
    if (trimmedText(FResults, "UNIQUE_NUMBER").isEmpty())
        FRecords.SetValue(QStringLiteral("UNIQUE_NUMBER"), QVariant());
    else
        FRecords.SetValue(QStringLiteral("UNIQUE_NUMBER"), integerOf(FResults, "UNIQUE_NUMBER"));
    // Null and -1 both count as "no country". ID and name are set together so that the two columns
    // cannot name different countries.
    const QVariant countryId = FResults.Value(QStringLiteral("COU_ID"));
    if (flags.FbCountry && !countryId.isNull() && countryId.toInt() != -1) {
        FRecords.SetValue(QStringLiteral("COU_ID"), countryId);
        FRecords.SetValue(QStringLiteral("COU_NAME"), FResults.Value(QStringLiteral("COU_NAME")));
    }
    copyText(flags.FbSeries, "SERIES", "SERIES");
    FRecords.SetValue(QStringLiteral("COLNECT_CATALOG_NUMBER"), FResults.Value(QStringLiteral("CATALOG_CODES")));
    copyNumber(flags.FbMichelNo, "MICHEL_NUMBER", "MICHEL_NUMBER");
    copyNumber(flags.FbStanleyNo, "STANLEY_GIBBONS_NUMBER", "STANLEY_GIBBONS_NUMBER");
    copyInteger(flags.FbIssuedYear, "ISSUED_YEAR", "ISSUED_YEAR");
    copyDate(flags.FbIssuedDate, "ISSUED_DATE", "ISSUED_DATE");
    copyText(flags.FbIssuedBy, "ISSUED_BY", "ISSUED_BY");
    copyInteger(flags.FbExpiryYear, "EXPIRY_YEAR", "EXPIRY_YEAR");
    copyDate(flags.FbExpiryDate, "EXPIRY_DATE", "EXPIRY_DATE");
    copyText(flags.FbFormat, "FORMAT", "FORMAT");
    copyText(flags.FbEmission, "EMISSION", "EMISSION");
    copyText(flags.FbPerforation, "PERFORATION", "PERFORATION");
    copyText(flags.FbPrintingType, "PRINTING_TYPE", "PRINTING_TYPE");
    copyText(flags.FbSize, "SIZE", "SIZE");
    copyText(flags.FbColor, "COLOR", "COLOR");
    // Source and target names differ here, as they do for STAMP_NUMBER and SCOTT_NUMBER below.
    copyText(flags.FbDenomination, "FACE_VALUE", "DENOMINATION");
    copyInteger(flags.FbPrintRun, "PRINT_RUN", "PRINT_RUN");
    copyText(flags.FbDescription, "DESCRIPTION", "DESCRIPTION");
    copyText(flags.FbSubformat, "SUBFORMAT", "SUBFORMAT");
    copyNumber(flags.FbScottNo, "STAMP_NUMBER", "SCOTT_NUMBER");
    copyNumber(flags.FbYvertEtTellier, "YVERT_ET_TELLIER_NUMBER", "YVERT_ET_TELLIER_NUMBER");
    copyNumber(flags.FbAFANo, "AFA_NUMBER", "AFA_NUMBER");
    copyNumber(flags.FbWADPNo, "WADP_WNS_NUMBER", "WADP_WNS_NUMBER");
}

// KEYWORDS_ID holds catalogue numbers rather than database IDs. "12|57" is split at the bar, each
// piece is looked up in FKeywordIds, and each hit adds one link row with the ID found there. A
// number without a match is passed over and does not fail the import.
void VAPIResultsImport::insertKeywordLinks(const QVariant &recordId)
{
    const QString ids = trimmedText(FResults, "KEYWORDS_ID");
    if (ids.isEmpty())
        return;
    for (const QString &piece : ids.split(QLatin1Char('|'))) {
        const auto found = FKeywordIds.constFind(piece);
        if (found == FKeywordIds.constEnd())
            continue;
        tabInsertKeywords.Append();
        tabInsertKeywords.SetValue(QStringLiteral("COL_ID"), recordId);
        tabInsertKeywords.SetValue(QStringLiteral("KEY_ID"), *found);
        tabInsertKeywords.Post();
    }
}

// Adds at most one row per record. It stays in the tabImages cache until applyAll, so the record
// it points to need not be posted yet.
void VAPIResultsImport::insertAdditionalPicture(const QVariant &recordId)
{
    if (!FResults.Value(QStringLiteral("IMAGE_ADD_EXISTS")).toBool())
        return;
    tabImages.Append();
    tabImages.SetValue(QStringLiteral("COL_ID"), recordId);
    tabImages.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
    tabImages.SetValue(QStringLiteral("PRIMAR"), 0);
    tabImages.SetValue(QStringLiteral("COLNECT_ADD"), 1);
    tabImages.SetValue(QStringLiteral("COLNECT_ADD_URL"), FResults.Value(QStringLiteral("IMAGE_ADD_URL")));
    tabImages.SetValue(QStringLiteral("IMAGE"), FResults.Value(QStringLiteral("IMAGE_ADD")));
    tabImages.SetValue(QStringLiteral("POS"), 1);
    tabImages.Post();
}

// Records are applied first because the other two sets carry their IDs in COL_ID. If ApplyOrRaise
// throws, Commit and CommitUpdates are not reached, and the rows are still pending for
// discardPending to drop.
void VAPIResultsImport::applyAll()
{
    FVorelon.FReconcileErrors.clear();
    // The caches take the rows as stored only once the transaction holds.
    for (CachedDataSet *dataSet : {&FRecords, &tabInsertKeywords, &tabImages})
        TDMVorelon::ApplyOrRaise(*dataSet, formName);
    FVorelon.FDConnection1.Commit();
    for (CachedDataSet *dataSet : {&FRecords, &tabInsertKeywords, &tabImages})
        dataSet->CommitUpdates();
    // Closing lets go of the rows just stored. The keyword set is opened again at once, while
    // tabImages stays closed until the next prepareLinkSets.
    tabInsertKeywords.Close();
    tabInsertKeywords.Open();
    tabImages.Close();
}

// Can run after a failure at any stage, so a set that was not opened yet is passed over. A record
// that failed in copyFields is still in insert state; Cancel ends that edit before CancelUpdates
// drops the rows already posted.
void VAPIResultsImport::discardPending()
{
    for (CachedDataSet *dataSet : {&FRecords, &tabInsertKeywords, &tabImages}) {
        if (!dataSet->Active())
            continue;
        if (dataSet->State() == dsEdit || dataSet->State() == dsInsert)
            dataSet->Cancel();
        dataSet->CancelUpdates();
    }
}
