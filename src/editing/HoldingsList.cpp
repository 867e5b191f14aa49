/*
 * Merges a record's stored holdings into an in-memory table with one row per quantity kind, and
 * later writes that table back as edits, appends and deletes of the stored dataset. Build fills
 * the rows and then snapshots their compared values in FBuilt, keyed by bookmark. Outside
 * WriteInto, each later post runs through beforePost, which checks the row against its snapshot,
 * sets CHANGED and reports a difference through OnChanged. WriteInto reads CHANGED and the IDs to
 * decide what happens to each holding, and uses the same snapshots to tell which pick lists are
 * touched.
 */
#include "editing/HoldingsList.h"

#include "collection/HoldingFields.h"

#include <QDate>
#include <QSet>

namespace {

// The fields whose difference from the build makes a row changed.
const QStringList &comparedFields()
{
    // Built once, on first use. The order is part of the contract: comparedValues stores values by
    // position, and WriteInto finds a column's old value with indexOf, so a column marked there
    // must stay in this list.
    static const QStringList fields = [] {
        QStringList all{QStringLiteral("LETTER"), QStringLiteral("CONDITION"), QStringLiteral("GUM_CONDITION")};
        all << HoldingQuantityFields() << HoldingValueFields() << QStringLiteral("FDC") << HoldingPlaceFields()
            << QStringLiteral("POSTMARK_DATE") << QStringLiteral("NOTE");
        return all;
    }();
    return fields;
}

// A null number becomes 0, so a holding with no amount reads the same as a fresh row, whose
// quantities and values start at 0.
QVariant numberOrZero(const QVariant &value)
{
    return value.isNull() ? QVariant(0) : value;
}

// Null gives empty text, so a stored holding without a gum condition matches a kind whose gum
// condition is null or empty.
QString keyText(const QVariant &value)
{
    return value.toString().trimmed();
}

}

HoldingsList::HoldingsList()
{
    const auto add = [this](const char *name, QMetaType::Type type, int size = 0) {
        cdsQuantitesShow.AddFieldDef(QLatin1String(name), type, size);
    };
    add("ID", QMetaType::Int);
    add("POS", QMetaType::Int);
    add("LETTER", QMetaType::Short);
    add("CON_ID", QMetaType::Int);
    add("CONDITION", QMetaType::QString, 50);
    add("GUM_CON_ID", QMetaType::Int);
    add("GUM_CONDITION", QMetaType::QString, 50);
    for (const QString &field : HoldingQuantityFields())
        cdsQuantitesShow.AddFieldDef(field, QMetaType::Int);
    add("VALUE_SELL", QMetaType::Double);
    add("VALUE_CATALOG", QMetaType::Double);
    add("VALUE_CATALOG_2", QMetaType::Double);
    add("FDC", QMetaType::Short);
    add("POSTMARK", QMetaType::QString, 150);
    add("POSTMARK_CITY", QMetaType::QString, 150);
    add("POSTMARK_DATE", QMetaType::QDate);
    add("LOCATION_ALBUM", QMetaType::QString, 50);
    add("LOCATION_ALBUM_PAGE", QMetaType::QString, 50);
    add("LOCATION1", QMetaType::QString, 100);
    add("CHANGED", QMetaType::Int);
    add("STAMP_TYPE", QMetaType::QString, 150);
    add("VALUE_PRICE", QMetaType::Double);
    add("VALUE_ESTIMATE_VALUE", QMetaType::Double);
    add("NOTE", QMetaType::QString, 4000);
    // Text, date and ID columns start null, and so does FDC, which RowIsEmpty and WriteInto both
    // read as 0.
    cdsQuantitesShow.OnNewRecord = [](CachedDataSet &row) {
        row.SetValue(QStringLiteral("LETTER"), 0);
        row.SetValue(QStringLiteral("CHANGED"), 0);
        for (const QString &field : HoldingQuantityFields())
            row.SetValue(field, 0);
        for (const QString &field : HoldingValueFields())
            row.SetValue(field, 0.0);
    };
}

// Build works with the handlers off: FBuilt is empty while it adds rows, so beforePost would take
// every row for new, mark it 1 and call OnChanged.
void HoldingsList::attachHandlers(bool attach)
{
    if (!attach) {
        cdsQuantitesShow.BeforePost = nullptr;
        cdsQuantitesShow.AfterPost = nullptr;
        return;
    }
    cdsQuantitesShow.BeforePost = [this](CachedDataSet &row) { beforePost(row); };
    cdsQuantitesShow.AfterPost = [this](CachedDataSet &) {
        if (AfterRowPost)
            AfterRowPost();
    };
}

QVector<QVariant> HoldingsList::comparedValues() const
{
    QVector<QVariant> values;
    for (const QString &field : comparedFields())
        values << cdsQuantitesShow.Value(field);
    return values;
}

// Works in three passes: a row for each kind, then the stored holdings laid over them, then the
// snapshot.
void HoldingsList::Build(CachedDataSet &kinds, CachedDataSet &stored)
{
    attachHandlers(false);
    cdsQuantitesShow.DisableControls();
    if (!cdsQuantitesShow.Active()) {
        cdsQuantitesShow.CreateDataSet();
        cdsQuantitesShow.AddIndex(QStringLiteral("SortFields"), {QStringLiteral("POS")}, {}, false);
    }
    cdsQuantitesShow.EmptyDataSet();
    FBuilt.clear();

    for (kinds.First(); !kinds.Eof(); kinds.Next()) {
        cdsQuantitesShow.Append();
        for (const char *field : {"POS", "CON_ID", "CONDITION", "GUM_CON_ID", "GUM_CONDITION"})
            cdsQuantitesShow.SetValue(QLatin1String(field), kinds.Value(QLatin1String(field)));
        cdsQuantitesShow.SetValue(QStringLiteral("LETTER"), numberOrZero(kinds.Value(QStringLiteral("LETTER"))));
        cdsQuantitesShow.Post();
    }

    const int letter = cdsQuantitesShow.FieldIndex(QStringLiteral("LETTER"));
    const int condition = cdsQuantitesShow.FieldIndex(QStringLiteral("CONDITION"));
    const int gumCondition = cdsQuantitesShow.FieldIndex(QStringLiteral("GUM_CONDITION"));
    const int id = cdsQuantitesShow.FieldIndex(QStringLiteral("ID"));
    // A holding takes the first row of the same letter, condition and gum condition if no holding
    // has it yet, else it gets a row of its own at the end. With 12 kinds and two holdings of one
    // kind, the first fills the kind's row and the second becomes row 13.
    for (stored.First(); !stored.Eof(); stored.Next()) {
        const qint64 storedLetter = stored.Value(QStringLiteral("LETTER")).toLongLong();
        const QString storedCondition = keyText(stored.Value(QStringLiteral("CONDITION")));
        const QString storedGum = keyText(stored.Value(QStringLiteral("GUM_CONDITION")));
        int match = -1;
        for (int row = 0; row < cdsQuantitesShow.RecordCount() && match < 0; ++row)
            if (cdsQuantitesShow.ValueAt(row, letter).toLongLong() == storedLetter
                && cdsQuantitesShow.ValueAt(row, condition).toString() == storedCondition
                && cdsQuantitesShow.ValueAt(row, gumCondition).toString() == storedGum)
                match = row;
        // A null ID means the kind's row is still free. SetRecNo counts from 1 and ValueAt from 0,
        // hence match + 1.
        if (match >= 0 && cdsQuantitesShow.ValueAt(match, id).isNull()) {
            cdsQuantitesShow.SetRecNo(match + 1);
            cdsQuantitesShow.Edit();
        } else {
            const int pos = cdsQuantitesShow.RecordCount() + 1;
            cdsQuantitesShow.Append();
            cdsQuantitesShow.SetValue(QStringLiteral("POS"), pos);
            for (const char *field : {"CON_ID", "CONDITION", "GUM_CON_ID", "GUM_CONDITION"})
                cdsQuantitesShow.SetValue(QLatin1String(field), stored.Value(QLatin1String(field)));
        }
        cdsQuantitesShow.SetValue(QStringLiteral("LETTER"), storedLetter);
        cdsQuantitesShow.SetValue(QStringLiteral("ID"), stored.Value(QStringLiteral("ID")));
        for (const QString &field : HoldingQuantityFields() + HoldingValueFields())
            cdsQuantitesShow.SetValue(field, numberOrZero(stored.Value(field)));
        cdsQuantitesShow.SetValue(QStringLiteral("FDC"), numberOrZero(stored.Value(QStringLiteral("FDC"))));
        for (const QString &field : HoldingPlaceFields())
            cdsQuantitesShow.SetValue(field, stored.Value(field));
        if (!stored.IsNull(QStringLiteral("POSTMARK_DATE")))
            cdsQuantitesShow.SetValue(QStringLiteral("POSTMARK_DATE"), stored.Value(QStringLiteral("POSTMARK_DATE")));
        cdsQuantitesShow.SetValue(QStringLiteral("NOTE"), stored.Value(QStringLiteral("NOTE")));
        cdsQuantitesShow.Post();
    }

    // Taken after the merge, so stored amounts count as unchanged. Bookmarks serve as keys because
    // row numbers shift when DeleteCurrent removes a row.
    for (cdsQuantitesShow.First(); !cdsQuantitesShow.Eof(); cdsQuantitesShow.Next())
        FBuilt.insert(cdsQuantitesShow.GetBookmark(), comparedValues());
    cdsQuantitesShow.First();
    cdsQuantitesShow.EnableControls();
    attachHandlers(true);
}

// Compares with the build, not with the previous post, so undoing an edit by hand clears the mark:
// a quantity changed from 0 to 2 posts with CHANGED 1, and set back to 0 it posts with CHANGED 0.
// POS is not compared, so renumbering alone does not count as a change.
void HoldingsList::beforePost(CachedDataSet &row)
{
    const auto built = FBuilt.constFind(row.GetBookmark());
    // A row added after the build has no snapshot until the next build, so it stays new at each
    // later edit.
    const bool isNew = row.State() == dsInsert || built == FBuilt.constEnd();
    bool changed = isNew;
    if (!changed) {
        const QVector<QVariant> now = comparedValues();
        for (int i = 0; i < now.size() && !changed; ++i)
            changed = !CachedDataSet::ValuesEqual(built->at(i), now.at(i));
    }
    row.SetValue(QStringLiteral("CHANGED"), changed ? 1 : 0);
    if (changed && OnChanged)
        OnChanged();
}

void HoldingsList::InsertRow()
{
    cdsQuantitesShow.Append();
}

// Deletes only the list row. Its stored holding goes in WriteInto, which finds the ID missing from
// the list. Deleting POS 3 of 1 to 5 turns 4 and 5 into 3 and 4.
void HoldingsList::DeleteCurrent()
{
    if (cdsQuantitesShow.IsEmpty())
        return;
    const qint64 pos = cdsQuantitesShow.Value(QStringLiteral("POS")).toLongLong();
    cdsQuantitesShow.Delete();
    // Bookmarks are collected first because the posts below change POS, the indexed column, and
    // could reorder the rows during the walk.
    QList<TBookmark> later;
    const int posField = cdsQuantitesShow.FieldIndex(QStringLiteral("POS"));
    for (int row = 0; row < cdsQuantitesShow.RecordCount(); ++row)
        if (cdsQuantitesShow.ValueAt(row, posField).toLongLong() > pos)
            later << cdsQuantitesShow.BookmarkAt(row);
    for (TBookmark bookmark : std::as_const(later)) {
        cdsQuantitesShow.GotoBookmark(bookmark);
        cdsQuantitesShow.Edit();
        cdsQuantitesShow.SetValue(posField, cdsQuantitesShow.Value(posField).toLongLong() - 1);
        cdsQuantitesShow.Post();
    }
    cdsQuantitesShow.First();
    if (OnChanged)
        OnChanged();
}

// The kind columns do not count: a row with only a letter and conditions is empty. Null numbers
// read as 0, and a note of blanks counts as none.
bool HoldingsList::RowIsEmpty(const CachedDataSet &row)
{
    for (const QString &field : HoldingQuantityFields())
        if (row.Value(field).toLongLong() != 0)
            return false;
    for (const QString &field : HoldingValueFields())
        if (row.Value(field).toDouble() != 0.0)
            return false;
    if (row.Value(QStringLiteral("FDC")).toLongLong() != 0)
        return false;
    for (const QString &field : HoldingPlaceFields())
        if (!row.Value(field).toString().isEmpty())
            return false;
    return row.IsNull(QStringLiteral("POSTMARK_DATE")) && row.Value(QStringLiteral("NOTE")).toString().trimmed().isEmpty();
}

HoldingPickMarks HoldingsList::WriteInto(CachedDataSet &stored)
{
    CachedDataSet &list = cdsQuantitesShow;
    HoldingPickMarks marks;
    if (!list.Active())
        return marks;
    // With beforePost active, the 2 set by markChanged would be overwritten with 0 or 1.
    const auto beforePostHandler = list.BeforePost;
    list.BeforePost = nullptr;
    const TBookmark current = list.GetBookmark();
    const auto markChanged = [&list](int changed) {
        list.Edit();
        list.SetValue(QStringLiteral("CHANGED"), changed);
        list.Post();
    };

    QList<TBookmark> rows;
    for (int row = 0; row < list.RecordCount(); ++row)
        rows << list.BookmarkAt(row);
    for (TBookmark bookmark : std::as_const(rows)) {
        list.GotoBookmark(bookmark);
        const QVariant id = list.Value(QStringLiteral("ID"));
        // Skips kind rows nobody filled in, and emptied rows even if they have an ID: a holding
        // with ID 7 whose amounts and texts were cleared gets CHANGED 2 here and is deleted below.
        if ((list.Value(QStringLiteral("CHANGED")).toInt() == 0 && id.isNull()) || RowIsEmpty(list)) {
            markChanged(2);
            continue;
        }
        if (!id.isNull() && stored.Locate(QStringLiteral("ID"), {id}))
            stored.Edit();
        else
            stored.Append();
        for (const char *field : {"LETTER", "CON_ID", "CONDITION", "GUM_CON_ID", "GUM_CONDITION", "NOTE"})
            stored.SetValue(QLatin1String(field), list.Value(QLatin1String(field)));
        stored.SetValue(QStringLiteral("LETTER"), numberOrZero(list.Value(QStringLiteral("LETTER"))));
        for (const QString &field : HoldingQuantityFields() + HoldingValueFields())
            stored.SetValue(field, numberOrZero(list.Value(field)));
        stored.SetValue(QStringLiteral("FDC"), numberOrZero(list.Value(QStringLiteral("FDC"))));
        for (const QString &field : HoldingPlaceFields())
            stored.SetValue(field, list.Value(field));
        stored.SetValue(QStringLiteral("POSTMARK_DATE"), list.Value(QStringLiteral("POSTMARK_DATE")));
        stored.Post();
        // The ID is taken over after the post because the second pass knows rows by ID; a fresh
        // holding whose ID is not in the list would be deleted again.
        if (id.isNull() || !CachedDataSet::ValuesEqual(id, stored.Value(QStringLiteral("ID")))) {
            list.Edit();
            list.SetValue(QStringLiteral("ID"), stored.Value(QStringLiteral("ID")));
            list.Post();
        }
    }

    QHash<qint64, TBookmark> kept;
    const int idField = list.FieldIndex(QStringLiteral("ID"));
    const int changedField = list.FieldIndex(QStringLiteral("CHANGED"));
    for (int row = 0; row < list.RecordCount(); ++row)
        if (!list.ValueAt(row, idField).isNull() && list.ValueAt(row, changedField).toInt() != 2)
            kept.insert(list.ValueAt(row, idField).toLongLong(), list.BookmarkAt(row));
    QList<qint64> removed;
    const int storedId = stored.FieldIndex(QStringLiteral("ID"));
    const QList<QPair<QString, bool *>> marked{{QStringLiteral("STAMP_TYPE"), &marks.type},
                                               {QStringLiteral("POSTMARK"), &marks.postmark},
                                               {QStringLiteral("POSTMARK_CITY"), &marks.postmarkCity},
                                               {QStringLiteral("LOCATION_ALBUM"), &marks.album},
                                               {QStringLiteral("LOCATION1"), &marks.location}};
    // Deletes wait until after the loop, since removing rows here would shift the row numbers it
    // walks by.
    for (int row = 0; row < stored.RecordCount(); ++row) {
        const qint64 id = stored.ValueAt(row, storedId).toLongLong();
        const auto listRow = kept.constFind(id);
        if (listRow == kept.constEnd()) {
            removed << id;
            continue;
        }
        list.GotoBookmark(*listRow);
        const auto built = FBuilt.constFind(*listRow);
        for (const auto &[field, mark] : marked) {
            // The old text comes from the snapshot, as the stored row already holds the new one. A
            // row added since the build counts as null before.
            const QVariant before =
                built == FBuilt.constEnd() ? QVariant() : built->at(comparedFields().indexOf(field));
            if (!CachedDataSet::ValuesEqual(before, list.Value(field)))
                *mark = true;
        }
    }
    for (qint64 id : std::as_const(removed))
        if (stored.Locate(QStringLiteral("ID"), {id}))
            stored.Delete();

    list.GotoBookmark(current);
    list.BeforePost = beforePostHandler;
    return marks;
}
