/*
 * Reads a record's keyword link rows as ID texts and rebuilds those rows from a list of chosen
 * keywords, finding the current keyword again by its KEY_ID.
 */
#include "editing/KeywordLinks.h"

#include "database/CachedDataSet.h"

QStringList LinkedKeywordIds(const CachedDataSet &links)
{
    QStringList ids;
    const int keyId = links.FieldIndex(QStringLiteral("KEY_ID"));
    for (int row = 0; row < links.RecordCount(); ++row)
        ids << links.ValueAt(row, keyId).toString().trimmed();
    return ids;
}

void RelinkKeywords(CachedDataSet &links, const QList<KeywordChoice> &chosen)
{
    // Read before the rows are deleted; an empty table has no current row to read.
    const QVariant current = links.IsEmpty() ? QVariant() : links.Value(QStringLiteral("KEY_ID"));
    links.DisableControls();
    while (!links.IsEmpty()) {
        links.First();
        links.Delete();
    }
    for (const KeywordChoice &keyword : chosen) {
        // A keyword chosen twice is linked once, as the second finds the row just added.
        if (links.Locate(QStringLiteral("KEY_ID"), {keyword.id}, true))
            continue;
        links.Append();
        links.SetValue(QStringLiteral("KEY_ID"), keyword.id);
        links.SetValue(QStringLiteral("KEY_NAME"), keyword.name);
        links.Post();
    }
    if (current.isNull() || !links.Locate(QStringLiteral("KEY_ID"), {current}, true))
        links.First();
    links.EnableControls();
}
