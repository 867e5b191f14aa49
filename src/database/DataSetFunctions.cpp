/*
 * Gives a dataset its local sort index, drops it again, and tells whether the current row holds
 * unsaved changes. For an index each field list is joined into one semicolon text, the country key
 * is swapped for the name there, and the text is split again into the lists AddIndex takes. A null
 * or closed dataset is turned away first in each function.
 */
#include "DataSetFunctions.h"

#include "CachedDataSet.h"

namespace {

QString joined(const QStringList &fields)
{
    // Case sensitive and done on the joined text: TITLE and COU_ID become "TITLE;COU_NAME".
    QString text = fields.join(QLatin1Char(';'));
    text.replace(QLatin1String("COU_ID"), QLatin1String("COU_NAME"));
    return text;
}

QStringList items(const QString &text)
{
    // Skipping empty parts makes an empty text an empty list, not a list with one empty name.
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

}

void SetDataSetSortIndex(CachedDataSet *dataSet, const QStringList &sortFields,
                         const QStringList &descendingFields, bool indexWithoutSortFields,
                         bool newRowsFirst)
{
    if (!dataSet || !dataSet->Active())
        return;
    const QString sortText = joined(sortFields);
    const QString descText = joined(descendingFields);
    const bool inMemory = dynamic_cast<TMemTable *>(dataSet) != nullptr;

    dataSet->DisableControls();
    // Taken before the index goes, as a new order moves rows to other numbers.
    const TBookmark bookmark = dataSet->GetBookmark();
    try {
        dataSet->DeleteIndex();
        if (inMemory) {
            if (!sortText.isEmpty())
                dataSet->AddIndex(QStringLiteral("SortFields"), items(sortText), items(descText), false);
        } else if (!sortText.isEmpty() || indexWithoutSortFields) {
            QString fieldText;
            // With both flags set, "TITLE" becomes "NEW_SORT;TITLE", so TITLE only orders rows
            // with equal NEW_SORT.
            if (indexWithoutSortFields && newRowsFirst)
                fieldText = sortText.isEmpty() ? QStringLiteral("NEW_SORT") : QStringLiteral("NEW_SORT;");
            fieldText += sortText;
            if (!sortText.isEmpty() || !descText.isEmpty())
                dataSet->AddIndex(QStringLiteral("SortFields"), items(fieldText), items(descText), true);
        }
    } catch (...) {
        // Undone here as well, or the controls would stay disabled after an error.
        dataSet->GotoBookmark(bookmark);
        dataSet->EnableControls();
        throw;
    }
    dataSet->GotoBookmark(bookmark);
    dataSet->EnableControls();
}

void ClearDataSetSortIndex(CachedDataSet *dataSet)
{
    if (dataSet && dataSet->Active() && !dataSet->IndexName().isEmpty())
        dataSet->DeleteIndex();
}

bool IsRecordModified(const CachedDataSet *dataSet)
{
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return false;
    if (dataSet->UpdateStatus() == rsInserted)
        return true;
    static const QStringList skipped{QStringLiteral("RECORD_LAST_EDIT"), QStringLiteral("STATUS_NAME"),
                                     QStringLiteral("STATUS_ID")};
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const TFieldDef &field = dataSet->FieldDef(i);
        // Tested before the values are fetched, so blobs are never compared.
        if (!field.InUpdates || field.IsBlob || skipped.contains(field.Name, Qt::CaseInsensitive))
            continue;
        const QVariant old = dataSet->OldValue(field.Name);
        const QVariant now = dataSet->Value(i);
        if (!CachedDataSet::ValuesEqual(old, now))
            return true;
    }
    return false;
}
