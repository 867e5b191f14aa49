/*
 * Reads one line of a partner's change file, which holds a record row and its detail rows, and
 * merges it into the local collection. ImportCollectionLine cuts the line into parts and hands the
 * record part to ImportCollectionFields, which fills the record through RecordRow and gives back
 * the local ID that the detail importers need. OpenCollectionDataSets has to run before, so that
 * the datasets in state.Records hold the records to be updated. Pictures to be fetched are noted
 * in the state's lists after the record is posted. A failed record is cancelled and counted,
 * except for read errors, which go up to the caller.
 */
#include "cloudsync/SyncRecordImport.h"

#include "cloudsync/SyncDetailImport.h"
#include "cloudsync/SyncFieldRules.h"
#include "cloudsync/SyncFileCodec.h"
#include "cloudsync/SyncRecordLayout.h"
#include "collection/SqlLiterals.h"
#include "database/DataModuleVorelon.h"
#include "framework/TextFunctions.h"

#include <QDateTime>

namespace {
const QChar fieldCut(0x2588);

struct DetailTable {
    SyncDataSet SyncImportState::RecordDataSets::*dataSet;
    const char *table;
};

const DetailTable detailTables[] = {
    {&SyncImportState::RecordDataSets::SyncQuantities, "VRL_COLLECTION_QUANTITES"},
    {&SyncImportState::RecordDataSets::SyncPurchases, "VRL_COLLECTION_PURCHASES"},
    {&SyncImportState::RecordDataSets::SyncSales, "VRL_COLLECTION_SALES"},
    {&SyncImportState::RecordDataSets::SyncImages, "VRL_IMAGE"},
    {&SyncImportState::RecordDataSets::SyncKeyLinks, "VRL_COL_KEY_LINK"},
    {&SyncImportState::RecordDataSets::SyncStatusLinks, "VRL_COL_STA_LINK"},
};

// Text columns of the record row, by field index.
const int textFields[] = {10, 11, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 31, 34, 35, 36, 37, 38, 39,
                          41, 42, 43, 44, 45, 46, 47, 48, 49};
const int integerFields[] = {12, 14, 19, 21, 23, 25, 27, 29, 32, 40};
// Together with the text and integer lists these cover each index from 10 to 49 once: 28 text, 10
// integer and 2 date fields. An index found in none of the lists would be passed over by
// mergeRecordColumns without notice.
const int dateFields[] = {30, 33};
// Fields an older writer did not send, with their rule: 0 text, 1 integer.
const std::pair<int, int> laterFields[] = {{53, 0}, {54, 1}, {55, 0}, {56, 0}, {57, 1},
                                           {58, 0}, {59, 1}, {60, 0}, {61, 0}, {62, 0}};

// The field rules of the record row on SyncCollection's edit buffer.
class RecordRow {
public:
    RecordRow(SyncImportState &state, SyncDataSet &dataSet, const QStringList &fields, bool insert)
        : FState(state), FDataSet(dataSet), FFields(fields), FInsert(insert)
    {
    }
    QString Field(int index) const { return FieldAt(FFields, index); }
    // Field positions and column names share one index, so the order of SyncRecordFieldNames must
    // match the order of values in a record row.
    QString Column(int index) const { return SyncRecordFieldNames().at(index); }
    QString Local(const QString &column) const { return LocalText(FDataSet, column); }
    void Set(const QString &column, const QVariant &value)
    {
        SetChecked(FState, FDataSet, column, value, FState.CurrentRecord);
        FAssigned = true;
    }
    bool Assigned() const { return FAssigned; }

    void Text(int index)
    {
        const QString text = Field(index);
        // An insert skips the comparison and assigns the text even when it is empty; an update
        // assigns it when it differs.
        if (FInsert || Local(Column(index)) != text)
            Set(Column(index), TextValue(text));
    }
    void Integer(int index)
    {
        const QString text = Field(index);
        // Text that is no integer is ignored on insert as well, so the column keeps what the
        // buffer holds.
        if ((FInsert || Local(Column(index)) != text) && IsIntegerText(text))
            Set(Column(index), IntegerOf(text));
    }
    void Date(int index)
    {
        const QString text = Field(index);
        if (text.isEmpty()) {
            Set(Column(index), QVariant());
            return;
        }
        const QDate date = CompactDate(text);
        if (FInsert || FDataSet.Value(Column(index)).toDate() != date)
            Set(Column(index), date);
    }

private:
    SyncImportState &FState;
    SyncDataSet &FDataSet;
    const QStringList &FFields;
    bool FInsert;
    bool FAssigned = false;
};

void mergeCountry(SyncImportState &state, RecordRow &row, bool insert)
{
    // Number, GUID and name are tried in that order. A number settles the matter alone: if no
    // local country has it, the record keeps its country and neither GUID nor name is tried. An
    // unknown GUID falls through to the name; there an unknown name changes nothing and an empty
    // one clears the country.
    const QString number = row.Field(8);
    SyncDataSet &countries = state.SyncCountry;
    auto takeCountry = [&] {
        row.Set(QStringLiteral("COU_ID"), countries.Value(QStringLiteral("ID")));
        row.Set(QStringLiteral("COU_NAME"), countries.Value(QStringLiteral("NAME")));
    };
    if (!number.isEmpty()) {
        if (!insert && row.Local(QStringLiteral("COU_UNIQUE_NUMBER")) == number)
            return;
        if (countries.Find(QStringLiteral("UNIQUE_NUMBER"), number))
            takeCountry();
        return;
    }
    // A country of the user's own has no number: its GUID names it, so that
    // two countries of one name added on two sides stay apart alike on both.
    const QString guid = row.Field(7);
    if (!guid.isEmpty()) {
        if (!insert && row.Local(QStringLiteral("COU_UNIQUE_GUID")) == guid)
            return;
        if (countries.Find(QStringLiteral("UNIQUE_GUID"), guid)) {
            takeCountry();
            return;
        }
    }
    const QString name = row.Field(9);
    if (!insert && row.Local(QStringLiteral("COU_NAME")) == name)
        return;
    if (name.isEmpty()) {
        row.Set(QStringLiteral("COU_ID"), QVariant());
        row.Set(QStringLiteral("COU_NAME"), QVariant());
    } else if (countries.Find(QStringLiteral("NAME"), name)) {
        takeCountry();
    }
}

// True when the record's catalogue picture is to be fetched.
bool mergePicture(RecordRow &row, const QStringList &fields, bool insert)
{
    const QString picture = SyncTrim(fields.at(SyncRecordImageField));
    const QString exists = row.Field(50);
    const QString url = row.Field(51);
    bool fetch = false;
    if (!picture.isEmpty()) {
        row.Set(QStringLiteral("IMAGE"), QByteArray::fromBase64(picture.toLatin1()));
        if (row.Local(QStringLiteral("COLNECT_IMAGE_EXISTS")) != exists && IsIntegerText(exists))
            row.Set(QStringLiteral("COLNECT_IMAGE_EXISTS"), IntegerOf(exists));
    } else if (!SyncTrim(row.Local(QStringLiteral("UNIQUE_NUMBER"))).isEmpty()) {
        const bool catalogPicture = IsIntegerText(exists) && exists == QLatin1String("1");
        // With 1 sent, a local 1 and the same address, nothing is fetched; a new record, a local
        // value other than 1 or a different address asks for the picture.
        fetch = catalogPicture
                && (insert || row.Local(QStringLiteral("COLNECT_IMAGE_EXISTS")) != exists
                    || SyncTrim(row.Local(QStringLiteral("COLNECT_IMAGE_URL"))) != url);
        if (fetch)
            row.Set(QStringLiteral("COLNECT_IMAGE_EXISTS"), 1);
    }
    // Stored after the decision above, which compares the incoming address with the old local one;
    // assigning it earlier would hide the difference.
    if (SyncTrim(row.Local(QStringLiteral("COLNECT_IMAGE_URL"))) != url)
        row.Set(QStringLiteral("COLNECT_IMAGE_URL"), TextValue(url));
    return fetch;
}

// The record row's columns in the order of the rules; true when the
// catalogue picture is to be fetched.
bool mergeRecordColumns(SyncImportState &state, RecordRow &row, const QStringList &fields, bool insert)
{
    row.Integer(2);
    row.Text(4);
    row.Text(5);
    mergeCountry(state, row, insert);
    for (int index = 10; index <= 49; ++index) {
        if (std::find(std::begin(textFields), std::end(textFields), index) != std::end(textFields))
            row.Text(index);
        else if (std::find(std::begin(integerFields), std::end(integerFields), index) != std::end(integerFields))
            row.Integer(index);
        else if (std::find(std::begin(dateFields), std::end(dateFields), index) != std::end(dateFields))
            row.Date(index);
    }
    // Comes after the columns up to 49, because mergePicture reads UNIQUE_NUMBER from the edit
    // buffer and has to see the merged values.
    const bool fetch = mergePicture(row, fields, insert);
    for (const auto &[index, rule] : laterFields) {
        // The indexes ascend, so the first missing one ends the loop: a row of 55 fields brings 53
        // and 54. Columns beyond its end keep their local values instead of being emptied.
        if (index >= fields.size())
            break;
        if (rule == 0)
            row.Text(index);
        else
            row.Integer(index);
    }
    return fetch;
}

void queuePicture(SyncImportState &state, SyncDataSet &collection)
{
    const QString number = collection.Value(QStringLiteral("UNIQUE_NUMBER")).toString();
    // A NULL type reads as 0 and so goes to the stamp list.
    if (collection.Value(QStringLiteral("STAMP_IMPORT_TYPE")).toInt() == 0)
        state.SyncImageStampNumbers << number;
    else
        state.SyncImageProductNumbers << number;
    state.SyncImageRecordGuids << collection.Value(QStringLiteral("UNIQUE_GUID")).toString();
}
}

void OpenCollectionDataSets(SyncImportState &state, TDMVorelon &dataModule, const QStringList &ids)
{
    SyncImportState::RecordDataSets &records = *state.Records;
    // Without IDs the datasets are opened on ID -1, the value used here for no record, so they
    // start empty and take new rows.
    const bool hasUpdates = !ids.isEmpty();
    const QString recordWhere = hasUpdates ? QStringLiteral(" WHERE (%1) ").arg(SqlInList(QStringLiteral("COL.ID"), ids))
                                           : QStringLiteral(" WHERE (COL.ID = -1) ");
    const QString detailWhere = hasUpdates ? QStringLiteral(" WHERE (%1) ").arg(SqlInList(QStringLiteral("COL_ID"), ids))
                                           : QStringLiteral(" WHERE (ID = -1) ");
    dataModule.PrepareDataSet(records.SyncCollection, QStringLiteral("VRL_COLLECTION"),
                              QStringLiteral("VRL_COLLECTION_ID_GEN"),
                              QStringLiteral("SELECT COL.*, COU.UNIQUE_GUID AS COU_UNIQUE_GUID, "
                                             "COU.UNIQUE_NUMBER AS COU_UNIQUE_NUMBER FROM VRL_COLLECTION COL "
                                             "LEFT OUTER JOIN VRL_COUNTRY COU ON COU.ID = COL.COU_ID")
                                  + recordWhere,
                              &dataModule.FDConnection1, false);
    // These two columns come from the joined VRL_COUNTRY, not from VRL_COLLECTION, so they are
    // marked before Open as not to be written.
    records.SyncCollection.SetReadOnlyFields({QStringLiteral("COU_UNIQUE_GUID"), QStringLiteral("COU_UNIQUE_NUMBER")});
    records.SyncCollection.Open();
    records.SyncCollection.Forget();
    for (const DetailTable &detail : detailTables) {
        SyncDataSet &dataSet = records.*detail.dataSet;
        const QString table = QLatin1String(detail.table);
        dataModule.PrepareDataSet(dataSet, table, table + QStringLiteral("_ID_GEN"),
                                  QStringLiteral("SELECT   * FROM   ") + table + QLatin1Char(' ') + detailWhere,
                                  &dataModule.FDConnection1, true);
        dataSet.Forget();
    }
}

bool ImportCollectionFields(SyncImportState &state, const QStringList &fields, bool insert, qint64 &recordId)
{
    // recordId tells the caller whether details may follow, apart from the result: it stays -1
    // when the record does not exist here or a new one failed, and holds the local ID when an
    // existing record was found, even if its own row was not posted.
    recordId = -1;
    SyncDataSet &collection = state.Records->SyncCollection;
    const QString guid = DecodeField(fields.at(0));
    state.CurrentRecord = QStringLiteral("Record \"%1\" %2 from %3").arg(FieldAt(fields, 4), guid, state.CurrentPartnerName);
    if (insert) {
        collection.Append();
        collection.SetValue(QStringLiteral("UNIQUE_GUID"), guid);
    } else {
        if (!collection.Find(QStringLiteral("UNIQUE_GUID"), guid))
            return false;
        // A 1 in field 1 means the record row itself is to be merged; otherwise the ID is handed
        // back so that the detail rows still find their record.
        if (DecodeField(fields.at(1)) != QLatin1String("1")) {
            recordId = collection.Value(QStringLiteral("ID")).toLongLong();
            return false;
        }
        collection.Edit();
    }
    recordId = collection.Value(QStringLiteral("ID")).toLongLong();
    bool fetch = false;
    try {
        RecordRow row(state, collection, fields, insert);
        fetch = mergeRecordColumns(state, row, fields, insert);
        if (!row.Assigned() && !insert) {
            collection.Cancel();
            return false;
        }
        // Written past RecordRow and after the Assigned test, so the time stamp does not itself
        // count as a change.
        collection.SetValue(insert ? QStringLiteral("RECORD_ADDED") : QStringLiteral("RECORD_LAST_EDIT"),
                            QDateTime::currentDateTime());
        collection.Post();
    } catch (const ESyncReadError &) {
        // Handled ahead of the general case below, which would count the error as a failed record
        // and go on.
        collection.Cancel();
        throw;
    } catch (const ESyncValueRefused &refused) {
        collection.Cancel();
        ++state.FailedRecords;
        NoteLeftOut(state, state.CurrentRecord, refused);
        if (insert)
            recordId = -1;
        return false;
    } catch (const std::exception &) {
        // The copy is dropped; a new record's details have nothing to belong to.
        collection.Cancel();
        ++state.FailedRecords;
        if (insert)
            recordId = -1;
        return false;
    }
    if (insert) {
        // Done after Post, so a record that failed never enters the index.
        collection.Remember();
        state.CollectionIndex.insert(guid, recordId);
    }
    if (fetch)
        queuePicture(state, collection);
    return true;
}

bool ImportCollectionLine(SyncImportState &state, const QString &line, bool insert)
{
    QString text = line;
    text.replace(SyncFieldSeparator, QString(fieldCut));
    text.remove(SyncLineEnd);
    if (SyncTrim(text).isEmpty())
        return false;
    // Empty parts are kept because the position tells the kind: with the keyword part empty,
    // dropping it would move the statuses into the keyword place.
    const QStringList parts = text.split(fieldCut, Qt::KeepEmptyParts);
    qint64 recordId = -1;
    bool recordPosted = false;
    bool asNew = false;
    bool detailPosted = false;
    using Importer = bool (*)(SyncImportState &, const QStringList &, bool, qint64);
    // Indexed by part - 1: part 1 goes to ImportKeywordLinks, part 6 to ImportImages. The order
    // must follow the part numbers.
    static const Importer importers[] = {ImportKeywordLinks, ImportStatusLinks, ImportQuantities,
                                         ImportPurchases,    ImportSales,       ImportImages};
    for (int part = 0; part < parts.size() && part <= PartImages; ++part) {
        for (const QString &rowText : SplitSyncText(parts.at(part), SyncRowSeparator)) {
            if (SyncTrim(rowText).isEmpty())
                continue;
            const QStringList fields = SplitSyncText(rowText, SyncValueSeparator);
            // A record row with too few fields is skipped too, which leaves recordId at -1 and so
            // drops the line's details.
            if (fields.isEmpty() || fields.size() < SyncPartMinimumFields(part))
                continue;
            if (part == PartRecord) {
                recordPosted = ImportCollectionFields(state, fields, insert, recordId);
                asNew = recordPosted && insert;
            } else if (recordId != -1 && importers[part - 1](state, fields, asNew, recordId)) {
                detailPosted = true;
            }
        }
    }
    return recordPosted || detailPosted;
}
