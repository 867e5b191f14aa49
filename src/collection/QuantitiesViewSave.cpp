/*
 * Writes an edited row of the quantities view back to the stored holdings. The row is first posted
 * into the holdings data set as a delete, an edit or an append; then the caller's function applies
 * that data set to the database, and last the row takes over the resulting ID. A refused post ends
 * the save before anything is applied. The changed columns noted on the way decide which lists
 * need reading again.
 */
#include "collection/QuantitiesViewSave.h"

#include "collection/BrowserQuantitiesView.h"
#include "collection/HoldingFields.h"
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"

#include <QScopeGuard>

#include <utility>

namespace {

const QStringList &ListedFields()
{
    static const QStringList fields{QStringLiteral("STAMP_TYPE"), QStringLiteral("POSTMARK"),
                                    QStringLiteral("POSTMARK_CITY"), QStringLiteral("LOCATION_ALBUM"),
                                    QStringLiteral("LOCATION1")};
    return fields;
}

// A condition of the row, kept only when its list still has it.
void CopyCondition(const CachedDataSet &row, CachedDataSet &holding, TFDConnection &connection, const char *idField,
                   const char *nameField, const char *table)
{
    const QString id = QLatin1String(idField);
    const QString name = QLatin1String(nameField);
    // Both fields are cleared first, so an early return leaves the holding without a condition
    // instead of with its former one.
    holding.SetValue(id, QVariant());
    holding.SetValue(name, QVariant());
    if (row.Value(id).toString().trimmed().isEmpty())
        return;
    // COALESCE turns a NULL name into '', so a null result means a missing row and not a condition
    // without a name.
    const QVariant stored = connection.ExecSQLScalar(
        QStringLiteral("SELECT COALESCE(NAME, '') FROM %1 WHERE ID = ?").arg(QLatin1String(table)), {row.Value(id)});
    if (stored.isNull())
        return;
    holding.SetValue(id, row.Value(id));
    holding.SetValue(name, stored);
}

}

QuantitiesRowSaved SaveQuantitiesViewRow(BrowserQuantitiesView &view, qint64 recordId, TFDConnection &connection,
                                         const std::function<bool(CachedDataSet &)> &apply)
{
    QuantitiesRowSaved result;
    CachedDataSet &row = view.cdsQuantitesShow;
    CachedDataSet &holding = view.tabQuantites;
    // The view's rows stay attached: its grid may be closing the editor
    // whose commit led here.
    holding.DisableControls();
    // Runs on every exit, the early return after a refused post included, so the controls cannot
    // stay disabled.
    const auto finally = qScopeGuard([&] { holding.EnableControls(); });

    const QString rowId = row.Value(QStringLiteral("ID")).toString().trimmed();
    const bool emptied = BrowserQuantitiesView::RowIsEmpty(row);
    QVariant storedId;
    try {
        if (emptied) {
            // Locate makes the stored holding current, and that is the one Delete removes; without
            // a match nothing is deleted.
            if (!rowId.isEmpty() && holding.Locate(QStringLiteral("ID"), {row.Value(QStringLiteral("ID"))}))
                holding.Delete();
        } else {
            // Both values are placeholders and are not searched for. A real ID that is no longer
            // among the holdings also leads to a new one.
            const bool added = rowId == QLatin1String("-666") || rowId == QLatin1String("-1");
            if (!rowId.isEmpty() && !added && holding.Locate(QStringLiteral("ID"), {row.Value(QStringLiteral("ID"))})) {
                holding.Edit();
            } else {
                holding.Append();
                holding.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
            }
            // Must run before the copying below overwrites the holding's values. Compared as text,
            // NULL and an empty string count as equal.
            for (const QString &field : ListedFields())
                if (holding.Value(field).toString() != row.Value(field).toString())
                    result.changedLists.insert(field);
            holding.SetValue(QStringLiteral("SYNC"), 1);
            // Taken from the holding because the row may still carry a placeholder; the row is
            // given this ID at the end.
            storedId = holding.Value(QStringLiteral("ID"));
            holding.SetValue(QStringLiteral("COL_ID"), recordId);
            holding.SetValue(QStringLiteral("LETTER"), row.Value(QStringLiteral("LETTER")));
            CopyCondition(row, holding, connection, "CON_ID", "CONDITION", "VRL_CONDITIONS");
            CopyCondition(row, holding, connection, "GUM_CON_ID", "GUM_CONDITION", "VRL_GUM_CONDITIONS");
            for (const QString &field : HoldingQuantityFields())
                holding.SetValue(field, row.Value(field));
            for (const QString &field : HoldingValueFields())
                holding.SetValue(field, row.IsNull(field) ? QVariant() : QVariant(row.Value(field).toDouble()));
            for (const QString &field : HoldingPlaceFields())
                holding.SetValue(field, row.Value(field));
            // An emptied date clears the stored one, as the record editor's save does.
            for (const char *field : {"FDC", "POSTMARK_DATE", "NOTE"})
                holding.SetValue(QLatin1String(field), row.Value(QLatin1String(field)));
            holding.Post();
        }
    } catch (const EError &error) {
        result.postError = error.message();
        holding.Cancel();
        holding.CancelUpdates();
        return result;
    }
    result.posted = true;
    result.applied = apply(holding);

    // The handler is detached because posting the ID back would otherwise call it again; the guard
    // restores it even when an exception leaves the function.
    const auto afterPost = std::exchange(row.AfterPost, nullptr);
    const auto reattach = qScopeGuard([&] { row.AfterPost = afterPost; });
    row.Edit();
    row.SetValue(QStringLiteral("ID"), emptied ? QVariant() : storedId);
    row.Post();
    return result;
}

bool ViewByNeedsRefresh(int viewByIndex, const QSet<QString> &changedLists)
{
    switch (viewByIndex) {
    case 19:
        return changedLists.contains(QStringLiteral("STAMP_TYPE"));
    case 20:
        return changedLists.contains(QStringLiteral("LOCATION_ALBUM"));
    case 21:
        return changedLists.contains(QStringLiteral("LOCATION1"));
    // Conditions are not among the compared columns, so changedLists cannot tell whether they
    // changed.
    case 22:
    case 23:
        return true;
    case 24:
        return changedLists.contains(QStringLiteral("POSTMARK"));
    case 25:
        return changedLists.contains(QStringLiteral("POSTMARK_CITY"));
    default:
        return false;
    }
}
