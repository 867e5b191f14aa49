/*
 * Writes one set of ticked field values to many records of a cached query and saves them together.
 * Apply first turns the texts into typed values, so a bad entry stops the run before a row is
 * touched. It then locates, edits and posts each record in the cache through editRow, and last
 * sends the cached changes to the database inside one transaction. The list of values runs
 * parallel to the list of fields, and the country name is looked up once and shared by all rows. A
 * failure in either phase cancels the cached changes and comes back as text in the outcome.
 */
#include "collection/BulkRecordEdit.h"

#include "collection/BrowserDataSetRules.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "database/FDConnection.h"
#include "framework/BusyIndicator.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSet>

namespace {

const QString CountryId = QStringLiteral("COU_ID");

// A negative code marks an action, such as setting a flag or removing images, instead of a text to
// convert and store.
bool isSpecial(const BulkEditField &field)
{
    return field.code < 0;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("BulkRecordEdit", text);
}

}

BulkRecordEdit::BulkRecordEdit(TFDConnection &connection, CachedDataSet &records)
    : FConnection(connection), FRecords(records)
{
}

// Matching is exact and case-sensitive; a column left out here can still be edited, but does not
// by itself cause the catalogue edit stamp in editRow.
bool BulkRecordEdit::IsCatalogueColumn(const QString &column)
{
    static const QSet<QString> columns{
        QStringLiteral("NAME"),          QStringLiteral("COU_ID"),        QStringLiteral("SERIES"),
        QStringLiteral("ISSUED_YEAR"),   QStringLiteral("PERFORATION"),   QStringLiteral("FORMAT"),
        QStringLiteral("SUBFORMAT"),     QStringLiteral("EMISSION"),      QStringLiteral("PRINTING_TYPE"),
        QStringLiteral("MICHEL_NUMBER"), QStringLiteral("STANLEY_GIBBONS_NUMBER"),
        QStringLiteral("YVERT_ET_TELLIER_NUMBER"), QStringLiteral("AFA_NUMBER"),
        QStringLiteral("WADP_WNS_NUMBER"), QStringLiteral("ISSUED_DATE"), QStringLiteral("EXPIRY_DATE"),
        QStringLiteral("EXPIRY_YEAR"),   QStringLiteral("PRINT_RUN"),     QStringLiteral("DENOMINATION")};
    return columns.contains(column);
}

// Appends one entry per field, actions included, because editRow reads values by the index of the
// field. Returns an empty text on success; on the first failure it returns the message and leaves
// the list incomplete, so the caller must not use it.
QString BulkRecordEdit::convertValues(const BulkEditFields &fields, QList<QVariant> &values) const
{
    for (const BulkEditField &field : fields) {
        QVariant value;
        if (!isSpecial(field)) {
            const int index = FRecords.FieldIndex(field.column);
            if (index < 0)
                return tr("The field %1 cannot be edited.").arg(field.column);
            const TFieldDef &def = FRecords.FieldDef(index);
            const QString trimmed = field.value.trimmed();
            // Text columns keep the input as typed, outer spaces included. Other columns, and
            // COU_ID whatever its type, are converted from the trimmed text; blank input leaves
            // the value null, which clears the column.
            if (def.Type == QMetaType::QString && field.column != CountryId)
                value = field.value;
            else if (!trimmed.isEmpty()) {
                value = FieldValueFromText(def, trimmed);
                if (!value.isValid())
                    return tr("\"%1\" is not a valid value for %2. Nothing was changed.").arg(field.value, field.column);
            }
        }
        values << value;
    }
    return {};
}

// Changes the current row, which Apply has already put into edit mode and posts afterwards.
// Derived columns come after the loop, since they are computed from what the row holds by then.
void BulkRecordEdit::editRow(const BulkEditFields &fields, const QList<QVariant> &values, bool catalogueData)
{
    if (catalogueData)
        FRecords.SetValue(QStringLiteral("RECORD_LAST_COLNECT_DATA_EDIT"), Now());
    QSet<QString> ticked;
    bool clearPrimaryImage = false;
    for (int i = 0; i < fields.size(); ++i) {
        const BulkEditField &field = fields.at(i);
        ticked << field.column;
        // Each continue here moves on to the next field, so only codes of zero and above reach the
        // value handling below. The flags are stored as -1 for set and 0 for clear: code -10
        // writes -1 to OVERPRINT, code -11 writes 0.
        switch (field.code) {
        case -10:
        case -11:
            FRecords.SetValue(QStringLiteral("OVERPRINT"), field.code == -10 ? -1 : 0);
            continue;
        case -30:
        case -31:
            FRecords.SetValue(QStringLiteral("WATERMARKED"), field.code == -30 ? -1 : 0);
            continue;
        case -21:
            clearPrimaryImage = true;
            continue;
        default:
            // Other actions, among them -20, change nothing in the row; Apply handles that one
            // with its own SQL.
            if (isSpecial(field))
                continue;
        }
        const QVariant &value = values.at(i);
        // COU_NAME is set along with the ID so that the row shows the matching name without a
        // reload. Clearing the country clears both; if the lookup found no name, the old COU_NAME
        // stays.
        if (field.column == CountryId) {
            FRecords.SetValue(CountryId, value);
            if (value.isNull())
                FRecords.SetValue(QStringLiteral("COU_NAME"), QVariant());
            else if (const QVariant name = FCountryName; !name.isNull())
                FRecords.SetValue(QStringLiteral("COU_NAME"), name);
            continue;
        }
        if ((field.column == QLatin1String("NAME") || field.column == QLatin1String("SERIES"))
            && !value.toString().trimmed().isEmpty())
            FRecords.SetValue(field.column, UpperFirstAscii(value.toString()));
        else
            FRecords.SetValue(field.column, value);
    }
    // The sort twin of a number column is named after it with _K added. It is built from the row's
    // new value, so this must follow the loop.
    for (const QString &number : CatalogNumberFields())
        if (ticked.contains(number))
            FRecords.SetValue(number + QStringLiteral("_K"),
                              CatalogSortTwin(FRecords.Value(number).toString(), false));
    // Ticking either half is enough; the half that was not ticked comes from the row itself, so
    // each record keeps its own name or year.
    if ((ticked.contains(QStringLiteral("NAME")) || ticked.contains(QStringLiteral("ISSUED_YEAR")))
        && FRecords.HasField(QStringLiteral("NAME_YEAR")))
        FRecords.SetValue(QStringLiteral("NAME_YEAR"), NameYearText(FRecords.Value(QStringLiteral("NAME")),
                                                                    FRecords.Value(QStringLiteral("ISSUED_YEAR"))));
    // Done last, so it also wins over an IMAGE value set in the loop.
    if (clearPrimaryImage)
        FRecords.SetValue(QStringLiteral("IMAGE"), QVariant());
}

// Runs in two phases, cache edits and then the database write, each with its own error handling.
BulkRecordEdit::Outcome BulkRecordEdit::Apply(const QList<qint64> &ids, const BulkEditFields &fields,
                                              BusyIndicator &busy, const QString &formName)
{
    Outcome outcome;
    bool catalogueData = false;
    bool removeAdditionalImages = false;
    for (const BulkEditField &field : fields) {
        if (!field.column.isEmpty() && !outcome.columns.contains(field.column))
            outcome.columns << field.column;
        catalogueData = catalogueData || (!isSpecial(field) && IsCatalogueColumn(field.column));
        removeAdditionalImages = removeAdditionalImages || field.code == -20;
    }
    QList<QVariant> values;
    outcome.error = convertValues(fields, values);
    if (!outcome.error.isEmpty())
        return outcome;
    // Reset first, so that a name from an earlier call cannot end up on these rows.
    FCountryName = QVariant();
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).column == CountryId && !values.at(i).isNull())
            FCountryName = FConnection.ExecSQLScalar(QStringLiteral("SELECT NAME FROM VRL_COUNTRY WHERE ID = ?"),
                                                     {values.at(i)});

    BusyScope scope(busy, ResString(rsEditingRecords));
    // Leaves room on the bar for the saving phase: 101 records give a maximum of 105, so the edits
    // end at 101 and the rest is filled after the commit.
    const int maximum = qRound((ids.size() - 1) * 1.05);
    busy.setMaximum(maximum);
    FRecords.DisableControls();
    const TBookmark bookmark = FRecords.GetBookmark();
    // Runs on every way out, the error returns included, so the controls are enabled again and the
    // user's row is restored if it still exists.
    const auto restore = qScopeGuard([&] {
        if (FRecords.BookmarkValid(bookmark))
            FRecords.GotoBookmark(bookmark);
        FRecords.EnableControls();
    });
    int position = 0;
    try {
        for (qint64 id : ids) {
            if (!FRecords.Locate(QStringLiteral("ID"), {id}))
                continue;
            FRecords.Edit();
            editRow(fields, values, catalogueData);
            FRecords.Post();
            busy.setPosition(++position);
            if (position % 30 == 0)
                busy.processEvents();
        }
    } catch (const EError &error) {
        outcome.error = TDMVorelon::PostErrorText(formName, FRecords.Name(), error.message());
        // The row that failed is still open and must be closed before the rows already posted to
        // the cache are undone.
        if (FRecords.State() == dsEdit || FRecords.State() == dsInsert)
            FRecords.Cancel();
        FRecords.CancelUpdates();
        return outcome;
    }

    busy.setStatus(ResString(rsSavingRecords));
    QStringList rowErrors;
    // The handler is wrapped only to collect the row messages; an existing one still decides what
    // happens to the row, and without one the row is skipped.
    const auto reconcile = FRecords.OnReconcileError;
    FRecords.OnReconcileError = [&](CachedDataSet &set, const QString &message, TRowState kind) {
        rowErrors << message;
        return reconcile ? reconcile(set, message, kind) : TReconcileAction::Skip;
    };
    // Declared after the variables the wrapper captures by reference, so the old handler is back
    // before they are destroyed.
    const auto handler = qScopeGuard([&] { FRecords.OnReconcileError = reconcile; });
    // The image deletions and the record updates share the transaction, so they are committed or
    // rolled back together. The cache drops its change log only after the commit, because until
    // then a failure still needs it to restore the rows.
    try {
        FConnection.StartTransaction();
        if (removeAdditionalImages)
            for (qint64 id : ids)
                FConnection.ExecSQL(QStringLiteral("DELETE FROM VRL_IMAGE WHERE COL_ID = ?"), {id});
        TDMVorelon::ApplyOrRaise(FRecords, formName);
        FConnection.Commit();
        FRecords.CommitUpdates();
    } catch (const EError &error) {
        // StartTransaction itself may have raised, in which case there is nothing to roll back.
        if (FConnection.InTransaction())
            FConnection.Rollback();
        FRecords.CancelUpdates();
        outcome.error = error.message();
        if (!rowErrors.isEmpty())
            outcome.error += QLatin1Char('\n') + rowErrors.join(QLatin1Char('\n'));
        return outcome;
    }
    busy.setPosition(maximum);
    outcome.saved = true;
    return outcome;
}
