/*
 * Finds rows through hashes from a field's text to a bookmark, built on the first search of a
 * field and kept for later ones. A hit is checked against the row itself before it counts, and a
 * stale one makes both kinds of index be dropped and built again. Rows appended later enter the
 * built indexes through Remember.
 */
#include "cloudsync/SyncDataSet.h"

const QHash<QString, TBookmark> &SyncDataSet::indexOf(const QString &field)
{
    auto found = FIndexes.find(field);
    if (found != FIndexes.end())
        return *found;
    const int column = FieldIndex(field);
    // The first row of a text wins, as a scan from the top would find it.
    QHash<QString, TBookmark> first;
    // Walking upwards lets insert replace later rows: if rows 2 and 5 share a text, 5 goes in
    // first and 2 then takes its place. An unknown field leaves the index empty.
    for (int row = RecordCount() - 1; column >= 0 && row >= 0; --row)
        first.insert(ValueAt(row, column).toString(), BookmarkAt(row));
    return *FIndexes.insert(field, first);
}

bool SyncDataSet::Find(const QString &field, const QString &text)
{
    // The second round works on a fresh index. The reference is fetched again each time, as Forget
    // destroys the index it pointed to.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QHash<QString, TBookmark> &index = indexOf(field);
        const auto found = index.constFind(text);
        // A miss is believed without a scan, which is why changed texts call for Forget.
        if (found == index.constEnd())
            return false;
        if (BookmarkValid(*found) && GotoBookmark(*found) && Value(field).toString() == text)
            return true;
        Forget();
    }
    return false;
}

namespace {
// A NULL number reads as "0" as text.
bool isBlank(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty();
}
}

const SyncDataSet::Index &SyncDataSet::blankIndexOf(const QString &field, const QString &blankField)
{
    const std::pair<QString, QString> key{field, blankField};
    auto found = FBlankIndexes.find(key);
    if (found != FBlankIndexes.end())
        return *found;
    const int column = FieldIndex(field);
    const int blankColumn = FieldIndex(blankField);
    Index first;
    for (int row = RecordCount() - 1; column >= 0 && blankColumn >= 0 && row >= 0; --row)
        if (isBlank(ValueAt(row, blankColumn)))
            first.insert(ValueAt(row, column).toString(), BookmarkAt(row));
    return *FBlankIndexes.insert(key, first);
}

bool SyncDataSet::FindWhereBlank(const QString &field, const QString &text, const QString &blankField)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Index &index = blankIndexOf(field, blankField);
        const auto found = index.constFind(text);
        if (found == index.constEnd())
            return false;
        // The blank field is tested again too, since it may have been filled after the index was
        // built.
        if (BookmarkValid(*found) && GotoBookmark(*found) && Value(field).toString() == text
            && isBlank(Value(blankField)))
            return true;
        Forget();
    }
    return false;
}

void SyncDataSet::Remember()
{
    const TBookmark bookmark = GetBookmark();
    for (auto index = FIndexes.begin(); index != FIndexes.end(); ++index) {
        const QString text = Value(index.key()).toString();
        // An earlier row with the same text keeps its place, so the first row still wins.
        if (!index->contains(text))
            index->insert(text, bookmark);
    }
    for (auto index = FBlankIndexes.begin(); index != FBlankIndexes.end(); ++index) {
        const QString text = Value(index.key().first).toString();
        if (isBlank(Value(index.key().second)) && !index->contains(text))
            index->insert(text, bookmark);
    }
}
