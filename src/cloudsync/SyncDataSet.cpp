#include "cloudsync/SyncDataSet.h"

const QHash<QString, TBookmark> &SyncDataSet::indexOf(const QString &field)
{
    auto found = FIndexes.find(field);
    if (found != FIndexes.end())
        return *found;
    const int column = FieldIndex(field);
    // The first row of a text wins, as a scan from the top would find it.
    QHash<QString, TBookmark> first;
    for (int row = RecordCount() - 1; column >= 0 && row >= 0; --row)
        first.insert(ValueAt(row, column).toString(), BookmarkAt(row));
    return *FIndexes.insert(field, first);
}

bool SyncDataSet::Find(const QString &field, const QString &text)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QHash<QString, TBookmark> &index = indexOf(field);
        const auto found = index.constFind(text);
        if (found == index.constEnd())
            return false;
        if (BookmarkValid(*found) && GotoBookmark(*found) && Value(field).toString() == text)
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
        if (!index->contains(text))
            index->insert(text, bookmark);
    }
}
