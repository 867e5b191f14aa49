/*
 * Applies one set of field values to the holdings of many records through a single cached data
 * set. Apply loads the holdings of the given records with one query, converts the entered texts to
 * the column types, then edits or appends a row per record and drops rows that end up empty. The
 * collected changes are written in one transaction at the end, and the optional status update
 * follows after the commit. Errors of type EError come back as text in the Outcome instead of
 * being thrown.
 */
#include "collection/BulkHoldingsEdit.h"

#include "collection/BrowserDataSetRules.h"
#include "collection/BrowserQuantitiesView.h"
#include "collection/QuantityStatuses.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "database/FDConnection.h"
#include "framework/BusyIndicator.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("BulkHoldingsEdit", text);
}

QString idList(const QList<qint64> &ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

}

BulkHoldingsEdit::BulkHoldingsEdit(TFDConnection &connection) : FConnection(connection)
{
}

// Callers have to read the three results together. Nothing to do leaves them at their defaults; a
// failure before or during saving gives written with an error but not saved. If just the status
// update fails, saved is true and error is filled as well.
BulkHoldingsEdit::Outcome BulkHoldingsEdit::Apply(const QList<qint64> &ids, const BulkHoldingsChoice &choice,
                                                  BusyIndicator &busy, const QString &formName)
{
    Outcome outcome;
    if (choice.fields.isEmpty() || ids.isEmpty())
        return outcome;
    outcome.written = true;

    CachedDataSet holdings(QStringLiteral("tabTemp"));
    holdings.SetConnection(&FConnection);
    holdings.SetUpdateTable(QStringLiteral("VRL_COLLECTION_QUANTITES"));
    holdings.SetKeyField(QStringLiteral("ID"));
    holdings.SetGenerator(QStringLiteral("VRL_COLLECTION_QUANTITES_ID_GEN"));
    // The handler notes each row's message and skips the row, so that several failures can be
    // reported together below the main error.
    QStringList rowErrors;
    holdings.OnReconcileError = [&rowErrors](CachedDataSet &, const QString &message, TRowState) {
        rowErrors << message;
        return TReconcileAction::Skip;
    };
    BusyScope scope(busy, ResString(rsEditingQuantities));
    // The 5 percent on top leaves room for saving after the record loop: 101 records give a
    // maximum of 105, and the loop ends at 101.
    const int maximum = qRound((ids.size() - 1) * 1.05);
    busy.setMaximum(maximum);
    try {
        // The IDs are the browser's own integers; IN takes at most 1500 values.
        QStringList chunks;
        // The groups are joined with OR into one query, so 3200 IDs become three IN lists of 1500,
        // 1500 and 200.
        for (qsizetype from = 0; from < ids.size(); from += 1500)
            chunks << QStringLiteral("(COL_ID IN (%1))").arg(idList(ids.mid(from, 1500)));
        // The two COALESCE columns give Locate a text to compare where the stored condition is
        // null. They exist in this result but not in the table, hence the read-only marking below.
        holdings.SetSQL(QStringLiteral(
                            "SELECT ID, UNIQUE_GUID, COL_ID, LETTER, CON_ID, COALESCE(CONDITION, '') AS CONDITION_SEARCH, "
                            "CONDITION, GUM_CON_ID, COALESCE(GUM_CONDITION, '') AS GUM_CONDITION_SEARCH, GUM_CONDITION, "
                            "STAMP_TYPE, QUANTITY_HAVE, QUANTITY_WISH, QUANTITY_TRADE, QUANTITY_SELL, VALUE_SELL, "
                            "VALUE_PRICE, VALUE_ESTIMATE_VALUE, VALUE_CATALOG, VALUE_CATALOG_2, FDC, POSTMARK, "
                            "POSTMARK_CITY, POSTMARK_DATE, LOCATION_ALBUM, LOCATION_ALBUM_PAGE, LOCATION1, NOTE, SYNC "
                            "FROM VRL_COLLECTION_QUANTITES WHERE ")
                        + chunks.join(QStringLiteral(" OR ")));
        holdings.SetReadOnlyFields({QStringLiteral("CONDITION_SEARCH"), QStringLiteral("GUM_CONDITION_SEARCH")});
        holdings.Open();
    } catch (const EError &error) {
        outcome.error = error.message();
        return outcome;
    }

    // Converted before any row is touched, so a bad entry ends the run with nothing changed. The
    // list stays parallel to choice.fields, and values.at(i) below relies on that.
    QList<QVariant> values;
    for (const BulkEditField &field : choice.fields) {
        const int index = holdings.FieldIndex(field.column);
        if (index < 0) {
            outcome.error = tr("The field %1 cannot be edited.").arg(field.column);
            return outcome;
        }
        const TFieldDef &def = holdings.FieldDef(index);
        const QString trimmed = field.value.trimmed();
        QVariant value;
        // Text columns take the entry as typed, blanks included. For other types a blank entry is
        // no error but leaves an empty QVariant.
        if (def.Type == QMetaType::QString)
            value = field.value;
        else if (!trimmed.isEmpty() && !(value = FieldValueFromText(def, trimmed)).isValid()) {
            outcome.error = tr("\"%1\" is not a valid value for %2. Nothing was changed.").arg(field.value, field.column);
            return outcome;
        }
        values << value;
    }

    // Without a chosen ID the text is ignored and the search uses an empty one, which finds
    // holdings whose condition is null or empty.
    const QString conditionText = choice.conditionId.isNull() ? QString() : choice.conditionText.trimmed();
    const QString gumText = choice.gumConditionId.isNull() ? QString() : choice.gumConditionText.trimmed();
    int position = 0;
    try {
        for (qint64 id : ids) {
            const bool found = choice.editExisting
                               && holdings.Locate(QStringLiteral("COL_ID;CONDITION_SEARCH;GUM_CONDITION_SEARCH"),
                                                  {id, conditionText, gumText});
            if (found) {
                holdings.Edit();
            } else {
                holdings.Append();
                // Comes before the SetValue calls so that those have the last word.
                ChildAfterInsert(holdings, id);
                holdings.SetValue(QStringLiteral("CON_ID"), choice.conditionId.isNull() ? QVariant(-1) : choice.conditionId);
                holdings.SetValue(QStringLiteral("CONDITION"), conditionText);
                holdings.SetValue(QStringLiteral("GUM_CON_ID"),
                                  choice.gumConditionId.isNull() ? QVariant(-1) : choice.gumConditionId);
                holdings.SetValue(QStringLiteral("GUM_CONDITION"), gumText);
                // No query computes the search copies for an appended row. Filled by hand, they
                // let a later Locate match it, for instance when the same ID comes again.
                holdings.SetValue(QStringLiteral("CONDITION_SEARCH"), conditionText);
                holdings.SetValue(QStringLiteral("GUM_CONDITION_SEARCH"), gumText);
                for (const char *quantity : {"QUANTITY_HAVE", "QUANTITY_WISH", "QUANTITY_TRADE", "QUANTITY_SELL"})
                    holdings.SetValue(QLatin1String(quantity), 0);
            }
            // Set after the zeros of a new row, so that a ticked quantity replaces its 0.
            for (int i = 0; i < choice.fields.size(); ++i)
                holdings.SetValue(choice.fields.at(i).column, values.at(i));
            // LETTER stores a tick as 1 but FDC stores it as -1. An undetermined box leaves an
            // edited row alone and gives 0 in a new one.
            if (choice.letter || !found)
                holdings.SetValue(QStringLiteral("LETTER"), choice.letter.value_or(false) ? 1 : 0);
            if (choice.fdc || !found)
                holdings.SetValue(QStringLiteral("FDC"), choice.fdc.value_or(false) ? -1 : 0);
            ChildBeforePost(holdings);
            holdings.Post();
            // Checked once the new values are in, so clearing the last content of an existing
            // holding removes it, and an added row without content does not remain.
            if (BrowserQuantitiesView::RowIsEmpty(holdings))
                holdings.Delete();
            busy.setPosition(++position);
            if (position % 3 == 0)
                busy.processEvents();
        }
        busy.setStatus(ResString(rsSavingRecords));
        // The transaction spans just the saving, not the loop with its processEvents calls.
        FConnection.StartTransaction();
        TDMVorelon::ApplyOrRaise(holdings, formName);
        FConnection.Commit();
    } catch (const EError &error) {
        // An error from the loop arrives before the transaction has started, so there may be
        // nothing to roll back.
        if (FConnection.InTransaction())
            FConnection.Rollback();
        outcome.error = error.message();
        if (!rowErrors.isEmpty())
            outcome.error += QLatin1Char('\n') + rowErrors.join(QLatin1Char('\n'));
        return outcome;
    }
    outcome.saved = true;
    // Runs after the commit because the flags are read back from the stored holdings. The first
    // error ends the loop; the holdings and the statuses already handled are not undone here.
    if (choice.changeStatuses) {
        try {
            for (qint64 id : ids)
                SetQuantitesChangeStatusesByID(FConnection, id, StoredQuantityFlags(FConnection, id));
        } catch (const EError &error) {
            outcome.error = error.message();
        }
    }
    busy.setPosition(maximum);
    return outcome;
}
