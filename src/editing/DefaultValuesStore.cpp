/*
 * Carries the default values between the shared data set tabDefaultValues and the plain members
 * Values and UseInAutoImport. Load and Save each open the set if needed, walk through it and pick
 * out this table's rows. Save deletes those rows, appends the new ones and hands the whole change
 * to ApplyUpdates. It does not touch the two members, so Load must run again to show what was
 * saved.
 */
#include "editing/DefaultValuesStore.h"

#include "collection/BrowserDataSetRules.h"
#include "database/DataModuleVorelon.h"

#include <QScopeGuard>

namespace {

const QString kTable = QStringLiteral("VRL_COLLECTION");
const QString kOption = QStringLiteral("USE_IN_AUTOMATIC_IMPORT");

// Ignores case and surrounding blanks, so a padded table name still counts as this table.
bool collectionRow(const CachedDataSet &values)
{
    return values.Value(QStringLiteral("TABLE_NAME")).toString().trimmed().compare(kTable, Qt::CaseInsensitive) == 0;
}

void appendRow(CachedDataSet &values, const QString &field, const QString &text)
{
    values.Append();
    values.SetValue(QStringLiteral("TABLE_NAME"), kTable);
    values.SetValue(QStringLiteral("FIELD_NAME"), field);
    values.SetValue(QStringLiteral("FIELD_VALUE"), text);
    values.Post();
}

} // namespace

DefaultValuesStore::DefaultValuesStore(const QString &formName, TDMVorelon &vorelon)
    : FFormName(formName), FVorelon(vorelon)
{
}

void DefaultValuesStore::Load()
{
    CachedDataSet &values = FVorelon.tabDefaultValues;
    if (!values.Active())
        FVorelon.SetDataSetDefaultValues();
    // Cleared first, so a value or option whose row is gone does not survive a reload. If a field
    // has two rows, the later one wins.
    Values.clear();
    UseInAutoImport = false;
    for (values.First(); !values.Eof(); values.Next()) {
        if (!collectionRow(values))
            continue;
        const QString field = values.Value(QStringLiteral("FIELD_NAME")).toString().trimmed();
        const QString text = values.Value(QStringLiteral("FIELD_VALUE")).toString();
        // Only "-1" means on; "0", "1" or an empty text means off.
        if (field == kOption)
            UseInAutoImport = text.trimmed() == QLatin1String("-1");
        else
            Values.insert(field, text);
    }
}

bool DefaultValuesStore::Save(const QList<QPair<QString, QString>> &given, bool useInAutoImport)
{
    CachedDataSet &values = FVorelon.tabDefaultValues;
    if (!values.Active())
        FVorelon.SetDataSetDefaultValues();
    values.DisableControls();
    // Switches the controls back on at every way out, including the return of a failed update.
    const auto enable = qScopeGuard([&values] { values.EnableControls(); });
    values.First();
    while (!values.Eof()) {
        // Next is called only for rows that stay: the loop counts on Delete leaving the cursor on
        // the following row, which a further step would skip.
        if (collectionRow(values))
            values.Delete();
        else
            values.Next();
    }
    appendRow(values, kOption, useInAutoImport ? QStringLiteral("-1") : QStringLiteral("0"));
    for (const auto &[field, text] : given) {
        QString value = text.trimmed();
        // The option row was already appended above, so a given field of that name is dropped to
        // keep it single.
        if (value.isEmpty() || field.trimmed().isEmpty() || field.trimmed() == kOption)
            continue;
        if (field == QLatin1String("NAME") || field == QLatin1String("SERIES"))
            value = UpperFirstAscii(value);
        appendRow(values, field.trimmed(), value);
    }
    return FVorelon.ApplyUpdates(FFormName, {&values});
}
