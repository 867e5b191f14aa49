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
    // The same among the rows whose blankField is NULL or empty.
    bool FindWhereBlank(const QString &field, const QString &text, const QString &blankField);
    // Adds the current row to the built indexes, after it was appended.
    void Remember();
    // Drops the indexes, after rows changed their indexed values or vanished.
    void Forget()
    {
        FIndexes.clear();
        FBlankIndexes.clear();
    }

private:
    using Index = QHash<QString, TBookmark>;
    const Index &indexOf(const QString &field);
    const Index &blankIndexOf(const QString &field, const QString &blankField);
    QHash<QString, Index> FIndexes;
    // By field and blank field.
    QHash<std::pair<QString, QString>, Index> FBlankIndexes;
};
