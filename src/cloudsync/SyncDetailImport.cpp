/*
 * Merges the detail rows of a record line into the cached datasets. The Import functions first
 * apply the gate on the partner's mark, then hand over to mergeDetail for rows with many columns
 * or to mergeLink for keyword and status links. mergeDetail finds or appends the row by its GUID
 * and lets a DetailRow apply the columns, comparing most of them with the local value before
 * writing. References travel as GUIDs or catalogue numbers and are turned into local IDs, so the
 * lookup datasets have to be filled before. The searches move the current row of those datasets,
 * and later steps read from that row.
 */
#include "cloudsync/SyncDetailImport.h"

#include "cloudsync/SyncFieldRules.h"
#include "cloudsync/SyncFileCodec.h"
#include "framework/GuidFunctions.h"
#include "framework/TextFunctions.h"

namespace {
const QString guidField = QStringLiteral("UNIQUE_GUID");

bool passesGate(const QStringList &fields, bool asNew)
{
    // Field 1 holds the partner's SYNC mark. For a new record the mark does not matter, as none of
    // its rows can be here through an earlier version of that record line.
    return asNew || FieldAt(fields, 1) == QLatin1String("1");
}

// The column rules of one detail row on the dataset's edit buffer.
class DetailRow {
public:
    // Keeps references only, so the fields and the name must outlive the object; mergeDetail holds
    // them for the whole call.
    DetailRow(SyncImportState &state, SyncDataSet &dataSet, const QStringList &fields, const QString &what)
        : FState(state), FDataSet(dataSet), FFields(fields), FWhat(what)
    {
    }

    QString Field(int index) const { return FieldAt(FFields, index); }
    // Tells a field that an older or shorter row does not carry from one that was sent empty.
    bool Has(int index) const { return index < FFields.size(); }
    QString Local(const QString &column) const { return LocalText(FDataSet, column); }
    void Set(const QString &column, const QVariant &value) { SetChecked(FState, FDataSet, column, value, FWhat); }

    void Text(const QString &column, int index)
    {
        const QString text = Field(index);
        if (Local(column) != text)
            Set(column, TextValue(text));
    }
    // Only the local text is trimmed for the comparison, so blanks stored around an otherwise
    // equal text cause no change.
    void TrimmedText(const QString &column, int index)
    {
        const QString text = Field(index);
        if (SyncTrim(Local(column)) != text)
            Set(column, TextValue(text));
    }
    // A text that is no integer, the empty one included, is stored as 0 when it differs from the
    // local text.
    void IntegerOrZero(const QString &column, int index)
    {
        const QString text = Field(index);
        if (Local(column) != text)
            Set(column, IsIntegerText(text) ? IntegerOf(text) : 0);
    }
    void Decimal(const QString &column, int index)
    {
        const QString text = Field(index);
        const QVariant local = FDataSet.Value(column);
        const bool blank = SyncTrim(Local(column)).isEmpty();
        // Without a usable number a filled column becomes 0, but a blank one stays blank.
        if (!IsNumericText(text)) {
            if (!blank)
                Set(column, 0.0);
            return;
        }
        const double value = DecimalOf(text);
        // The values are compared as FourDecimalText gives them, so a difference that does not
        // show in that text leaves the local value alone. A blank column is written even when the
        // value is 0.
        if (blank || FourDecimalText(local.toDouble()) != FourDecimalText(value))
            Set(column, value);
    }
    void Date(const QString &column, int index)
    {
        const QString text = Field(index);
        // An empty field means that the partner has no date, so the local one is cleared.
        if (text.isEmpty()) {
            Set(column, QVariant());
            return;
        }
        const QDate date = CompactDate(text);
        if (FDataSet.Value(column).toDate() != date)
            Set(column, date);
    }
    // The id column (and on holdings the name column) from the lookup row
    // of the reference GUID; cleared when there is none.
    void Reference(SyncDataSet &lookup, const QString &idColumn, const QString &nameColumn, int index)
    {
        const QString guid = Field(index);
        // Find leaves the lookup dataset on the matching row, from which the ID and name are read
        // next. A GUID unknown here is treated like an empty one.
        if (!guid.isEmpty() && lookup.Find(guidField, guid)) {
            const QVariant id = lookup.Value(QStringLiteral("ID"));
            // NULL also converts to 0, so without the IsNull test a blank column would pass for a
            // reference to ID 0.
            if (FDataSet.Value(idColumn).toLongLong() != id.toLongLong() || FDataSet.IsNull(idColumn))
                Set(idColumn, id);
            if (!nameColumn.isEmpty()) {
                const QString name = SyncTrim(lookup.Value(QStringLiteral("NAME")).toString());
                if (SyncTrim(Local(nameColumn)) != name)
                    Set(nameColumn, TextValue(name));
            }
            return;
        }
        // Columns that are blank already are not written again.
        if (!SyncTrim(Local(idColumn)).isEmpty())
            Set(idColumn, QVariant());
        if (!nameColumn.isEmpty() && !SyncTrim(Local(nameColumn)).isEmpty())
            Set(nameColumn, QVariant());
    }

private:
    SyncImportState &FState;
    SyncDataSet &FDataSet;
    const QStringList &FFields;
    const QString &FWhat;
};

// How the notes name a detail row of the current record.
QString detailName(const SyncImportState &state, const SyncDataSet &dataSet, const QString &guid)
{
    // Picture is the fallback for any dataset whose table is none of the three named here.
    const QString table = dataSet.UpdateTable();
    const QString kind = table == QLatin1String("VRL_COLLECTION_QUANTITES")   ? QStringLiteral("Holding")
                         : table == QLatin1String("VRL_COLLECTION_PURCHASES") ? QStringLiteral("Purchase")
                         : table == QLatin1String("VRL_COLLECTION_SALES")     ? QStringLiteral("Sale")
                                                                              : QStringLiteral("Picture");
    return QStringLiteral("%1 %2 of %3").arg(kind, guid, state.CurrentRecord);
}

// Finds the row of the GUID or appends it, sets COL_ID, lets fill() apply
// the columns and posts. A row deleted here is not made again: the local
// deletion wins, and goes out to the partner with the next export.
template <typename Fill>
bool mergeDetail(SyncImportState &state, SyncDataSet &dataSet, const QStringList &fields, qint64 recordId, Fill fill)
{
    const QString guid = FieldAt(fields, 0);
    const bool appended = !dataSet.Find(guidField, guid);
    // The test applies to missing rows only; a row that is present is updated whatever the list of
    // deleted GUIDs says.
    if (appended && state.DeletedGuids.contains(guid))
        return false;
    if (appended) {
        dataSet.Append();
        dataSet.SetValue(guidField, guid);
    } else {
        dataSet.Edit();
    }
    const QString what = detailName(state, dataSet, guid);
    try {
        // Set on found rows too, so a detail row that hung on another record moves to this one.
        dataSet.SetValue(QStringLiteral("COL_ID"), recordId);
        DetailRow row(state, dataSet, fields, what);
        fill(row);
        dataSet.Post();
    } catch (const ESyncValueRefused &refused) {
        // One refused value drops the whole row: an appended row vanishes and an edited one keeps
        // its old values. The note tells the user, and the import goes on with the next row.
        dataSet.Cancel();
        NoteLeftOut(state, what, refused);
        return false;
    } catch (...) {
        // Any other failure also leaves no half-filled edit buffer behind, but is passed on to the
        // caller.
        dataSet.Cancel();
        throw;
    }
    // Comes after Post, as Remember reads the current row. A found row keeps its GUID, so its
    // index entry stays right.
    if (appended)
        dataSet.Remember();
    return true;
}

// A link to a keyword or status; unchanged when record and resolved local
// row are the same already.
bool mergeLink(const SyncImportState &state, SyncDataSet &links, const QStringList &fields, qint64 recordId,
               const QString &linkColumn, const QVariant &target)
{
    const QString guid = FieldAt(fields, 0);
    const bool found = links.Find(guidField, guid);
    if (!found && state.DeletedGuids.contains(guid))
        return false;
    if (found) {
        // Returning here avoids a Post that would change nothing, and the caller is told that no
        // row was posted.
        if (links.Value(QStringLiteral("COL_ID")).toLongLong() == recordId
            && links.Value(linkColumn).toLongLong() == target.toLongLong())
            return false;
        links.Edit();
    } else {
        links.Append();
        links.SetValue(guidField, guid);
    }
    links.SetValue(QStringLiteral("COL_ID"), recordId);
    links.SetValue(linkColumn, target);
    // The state is read before Post, because Post ends the insert state and an appended row could
    // no longer be told from an edited one.
    const bool appended = links.State() == dsInsert;
    links.Post();
    if (appended)
        links.Remember();
    return true;
}

// A link's keyword: by its number; without one it is a keyword of the
// user's own, never a built-in one of the same name, and the one the
// partner's lookup rows of this run gave that name comes first.
bool findKeyword(SyncImportState &state, const QString &number, const QString &name)
{
    SyncDataSet &keywords = state.SyncKeywords;
    // A given number settles the search alone: if it is not found, the name is not tried.
    if (!number.isEmpty())
        return keywords.Find(QStringLiteral("UNIQUE_NUMBER"), number);
    // The key is the partner, a "|" and the name, so two partners may give the same name to
    // different keywords.
    const QString named = state.KeywordNamedByPartner.value(state.CurrentPartner + QLatin1Char('|') + name);
    // The name is compared again, since the keyword may have been renamed after the partner's row
    // was noted.
    if (!named.isEmpty() && keywords.Find(guidField, named)
        && SyncTrim(LocalText(keywords, QStringLiteral("NAME"))) == name)
        return true;
    return keywords.FindWhereBlank(QStringLiteral("NAME"), name, QStringLiteral("UNIQUE_NUMBER"));
}

// A catalogue keyword the partner's catalogue refresh brought and this one
// has not yet: made by its number and name as the refresh makes it (which
// later takes it over by the number), so that the link is not lost for good.
bool addCatalogueKeyword(SyncImportState &state, const QString &number, const QString &name)
{
    // Without a proper number and a name there is nothing to identify a catalogue keyword by, and
    // the link is skipped.
    if (!IsIntegerText(number) || name.isEmpty())
        return false;
    SyncDataSet &keywords = state.SyncKeywords;
    const QString what = QStringLiteral("Keyword \"%1\" (%2) of %3").arg(name, number, state.CurrentRecord);
    keywords.Append();
    try {
        keywords.SetValue(guidField, NewGuidText());
        SetChecked(state, keywords, QStringLiteral("UNIQUE_NUMBER"), IntegerOf(number), what);
        SetChecked(state, keywords, QStringLiteral("NAME"), name, what);
        // The export of lookup rows leaves out keywords with SYS 1, so this one is not sent on as
        // the user's own.
        keywords.SetValue(QStringLiteral("SYS"), 1);
        keywords.Post();
    } catch (const ESyncValueRefused &refused) {
        keywords.Cancel();
        NoteLeftOut(state, what, refused);
        return false;
    } catch (...) {
        keywords.Cancel();
        throw;
    }
    // Later links with the same number now find this row instead of adding another. The dataset
    // stays on it, and ImportKeywordLinks reads its ID from there.
    keywords.Remember();
    state.KeywordsAdded = true;
    return true;
}

// Purchases and sales share their field order and differ in the column prefix: "SALE" gives
// SALE_DATE, SALE_VALUE and so on. Fields 9 and 12 are the partner's own IDs of the person and the
// condition; they mean nothing in this database, so the GUIDs in 10 and 13 are used.
bool mergeTrade(SyncImportState &state, SyncDataSet &dataSet, const QStringList &fields, bool asNew,
                qint64 recordId, const QString &prefix)
{
    if (!passesGate(fields, asNew))
        return false;
    return mergeDetail(state, dataSet, fields, recordId, [&](DetailRow &row) {
        row.Date(prefix + QStringLiteral("_DATE"), 4);
        row.Decimal(prefix + QStringLiteral("_VALUE"), 5);
        row.IntegerOrZero(prefix + QStringLiteral("_QUANTITY"), 6);
        row.Decimal(prefix + QStringLiteral("_SUM"), 7);
        row.TrimmedText(QStringLiteral("NOTE"), 8);
        row.Reference(state.SyncPeople, QStringLiteral("PEO_ID"), QString(), 10);
        // An older writer sent 12 or 13 fields: the condition stays.
        if (row.Has(13))
            row.Reference(state.SyncConditions, QStringLiteral("CON_ID"), QString(), 13);
    });
}
}

bool ImportKeywordLinks(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId)
{
    if (!passesGate(fields, asNew))
        return false;
    const QString number = FieldAt(fields, 3);
    const QString name = FieldAt(fields, 4);
    // Whichever of the two succeeds leaves SyncKeywords on the keyword, and the ID below is read
    // from that row. The adding only runs when the search failed.
    if (!findKeyword(state, number, name) && !addCatalogueKeyword(state, number, name))
        return false;
    return mergeLink(state, state.Records->SyncKeyLinks, fields, recordId, QStringLiteral("KEY_ID"),
                     state.SyncKeywords.Value(QStringLiteral("ID")));
}

bool ImportStatusLinks(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId)
{
    if (!passesGate(fields, asNew))
        return false;
    const QString guid = FieldAt(fields, 3);
    // Unlike a keyword, an unknown status is not created, so its link is dropped.
    if (guid.isEmpty() || !state.SyncStatus.Find(guidField, guid))
        return false;
    return mergeLink(state, state.Records->SyncStatusLinks, fields, recordId, QStringLiteral("STA_ID"),
                     state.SyncStatus.Value(QStringLiteral("ID")));
}

// The indexes are the places in the row that the exporter's holdings SELECT produces after its
// three leading columns. Fields 5 and 7 are the partner's condition names, which are skipped
// because Reference takes the names from the local lookup rows.
bool ImportQuantities(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId)
{
    if (!passesGate(fields, asNew))
        return false;
    return mergeDetail(state, state.Records->SyncQuantities, fields, recordId, [&](DetailRow &row) {
        row.IntegerOrZero(QStringLiteral("LETTER"), 4);
        row.Reference(state.SyncConditions, QStringLiteral("CON_ID"), QStringLiteral("CONDITION"), 6);
        row.Reference(state.SyncGumConditions, QStringLiteral("GUM_CON_ID"), QStringLiteral("GUM_CONDITION"), 8);
        row.TrimmedText(QStringLiteral("STAMP_TYPE"), 9);
        const char *const quantities[] = {"QUANTITY_HAVE", "QUANTITY_WISH", "QUANTITY_TRADE", "QUANTITY_SELL"};
        // Fields 10 to 13 are the four quantities and 14 to 18 the five values; a name added to
        // either list would shift the fixed places after it.
        for (int i = 0; i < 4; ++i)
            row.IntegerOrZero(QLatin1String(quantities[i]), 10 + i);
        const char *const values[] = {"VALUE_SELL", "VALUE_PRICE", "VALUE_ESTIMATE_VALUE", "VALUE_CATALOG",
                                      "VALUE_CATALOG_2"};
        for (int i = 0; i < 5; ++i)
            row.Decimal(QLatin1String(values[i]), 14 + i);
        row.IntegerOrZero(QStringLiteral("FDC"), 19);
        row.TrimmedText(QStringLiteral("POSTMARK"), 20);
        row.TrimmedText(QStringLiteral("POSTMARK_CITY"), 21);
        row.Date(QStringLiteral("POSTMARK_DATE"), 22);
        row.TrimmedText(QStringLiteral("LOCATION_ALBUM"), 23);
        row.Text(QStringLiteral("LOCATION_ALBUM_PAGE"), 24);
        row.TrimmedText(QStringLiteral("LOCATION1"), 25);
        // A row that ends before the note leaves the local note as it is, while an empty note
        // clears it.
        if (row.Has(26))
            row.TrimmedText(QStringLiteral("NOTE"), 26);
    });
}

bool ImportPurchases(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId)
{
    return mergeTrade(state, state.Records->SyncPurchases, fields, asNew, recordId, QStringLiteral("PURCHASE"));
}

bool ImportSales(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId)
{
    return mergeTrade(state, state.Records->SyncSales, fields, asNew, recordId, QStringLiteral("SALE"));
}

bool ImportImages(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId)
{
    if (!passesGate(fields, asNew))
        return false;
    return mergeDetail(state, state.Records->SyncImages, fields, recordId, [&](DetailRow &row) {
        row.TrimmedText(QStringLiteral("NAME"), 4);
        row.TrimmedText(QStringLiteral("NOTES"), 5);
        row.IntegerOrZero(QStringLiteral("PRIMAR"), 6);
        row.IntegerOrZero(QStringLiteral("POS"), 7);
        // The picture is Base64, never escaped; an empty field or "]" keeps it.
        const QString picture = SyncTrim(fields.value(8));
        // A row too short to have this field gives an empty text here, so the stored picture is
        // kept as well.
        if (!picture.isEmpty() && picture != QLatin1String("]"))
            row.Set(QStringLiteral("IMAGE"), QByteArray::fromBase64(picture.toLatin1()));
        if (row.Has(9))
            row.IntegerOrZero(QStringLiteral("COLNECT_ADD"), 9);
        if (row.Has(10))
            row.TrimmedText(QStringLiteral("COLNECT_ADD_URL"), 10);
    });
}
