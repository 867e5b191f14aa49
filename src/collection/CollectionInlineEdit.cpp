/*
 * Posts a pending row edit after comparing it with the old values, refreshing the looked-up
 * country name and running the in-place rules, in that order.
 */
#include "collection/CollectionInlineEdit.h"

#include "collection/BrowserDataSetRules.h"
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"

CollectionInlineEdit::CollectionInlineEdit(TFDConnection &connection) : FConnection(connection) {}

QVariant CollectionInlineEdit::CountryName(const QVariant &id) const
{
    // In SQL a comparison with NULL matches no row, so the query is spared.
    if (id.isNull())
        return {};
    return FConnection.ExecSQLScalar(QStringLiteral("SELECT NAME FROM VRL_COUNTRY WHERE ID = ?"), {id});
}

bool CollectionInlineEdit::Post(CachedDataSet &record) const
{
    record.CheckBrowseMode();
    bool anyChange = false;
    // Stops at the first difference; fields outside the updates do not count as a change.
    for (int field = 0; field < record.FieldCount() && !anyChange; ++field)
        anyChange = record.FieldDef(field).InUpdates
                    && !CachedDataSet::ValuesEqual(record.Value(field), record.OldValue(record.FieldDef(field).Name));
    // An inserted row is posted even when no field differs.
    if (!anyChange && record.UpdateStatus() != rsInserted) {
        record.CancelUpdates();
        return false;
    }
    record.Edit();
    const QString country = QStringLiteral("COU_ID");
    if (!CachedDataSet::ValuesEqual(record.Value(country), record.OldValue(country)))
        record.SetValue(QStringLiteral("COU_NAME"), CountryName(record.Value(country)));
    // Run after the name is set, so the rules see the new country's name.
    CollectionInlineEditRules(record);
    record.Post();
    return true;
}
