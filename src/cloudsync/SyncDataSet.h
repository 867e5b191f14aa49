#pragma once

#include "database/CachedDataSet.h"

#include <QHash>

// A cached dataset of the import that finds rows by the exact text of a
// field through hash indexes, so a line costs no scan of the rows.
class SyncDataSet : public CachedDataSet {
public:
    using CachedDataSet::CachedDataSet;

    // Moves to the first row whose field, as text, equals text exactly.
    bool Find(const QString &field, const QString &text);
    // Adds the current row to the built indexes, after it was appended.
    void Remember();
    // Drops the indexes, after rows changed their indexed values or vanished.
    void Forget() { FIndexes.clear(); }

private:
    const QHash<QString, TBookmark> &indexOf(const QString &field);
    QHash<QString, QHash<QString, TBookmark>> FIndexes;
};
