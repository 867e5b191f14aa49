/*
 * Copies, pastes and deletes the trade and holdings rows of collection records. Trade rows travel
 * as a map of field values without their identity fields, so one map can be stored for many
 * records or pasted into the current one. Storing for many records runs in one transaction on a
 * private dataset, while pasting only posts into the caller's dataset and leaves applying the
 * updates to the caller. Holdings rows are copied without ID and position, and both functions that
 * change the view assign positions themselves.
 */
#include "collection/TradeRowActions.h"

#include "collection/BrowserQuantitiesView.h"
#include "collection/LiveTradeTotals.h"
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"

#include <QScopeGuard>

#include <functional>

namespace {

// These fields tie a row to its identity and its record; copying them would give two rows the same
// ID or GUID, or attach the copy to the source's record.
bool OwnField(const QString &field)
{
    return field == QLatin1String("ID") || field == QLatin1String("UNIQUE_GUID") || field == QLatin1String("COL_ID");
}

QString TableOf(const QString &prefix)
{
    return prefix == QLatin1String("SALE") ? QStringLiteral("VRL_COLLECTION_SALES")
                                           : QStringLiteral("VRL_COLLECTION_PURCHASES");
}

// Steps the generator by `count` in one statement and gives its new value,
// the last of the `count` values reserved.
qint64 ReserveGeneratorValues(TFDConnection &connection, const QString &generator, qsizetype count)
{
    return connection
        .ExecSQLScalar(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(qint64(count)))
        .toLongLong();
}

// The set is closed first so that table, key, generator and query are all in place before Open.
// `where` goes into the SQL text as it is; values belong in `params`, bound to its question marks.
void OpenTradeTable(CachedDataSet &set, TFDConnection &connection, const QString &prefix, const QString &where,
                    const QVariantList &params)
{
    const QString table = TableOf(prefix);
    set.Close();
    set.SetConnection(&connection);
    set.SetUpdateTable(table);
    set.SetKeyField(QStringLiteral("ID"));
    set.SetGenerator(table + QStringLiteral("_ID_GEN"));
    set.SetSQL(QStringLiteral("SELECT   * FROM   %1 WHERE   %2").arg(table, where));
    set.SetParams(params);
    set.Open();
}

}

QVariantMap TradeRowValues(const CachedDataSet &row)
{
    QVariantMap values;
    for (int field = 0; field < row.FieldCount(); ++field)
        if (const QString name = row.FieldDef(field).Name; !OwnField(name))
            values.insert(name, row.Value(field));
    return values;
}

QHash<qint64, RecordSums> AddTradeToRecords(TFDConnection &connection, const QString &prefix,
                                            const QVariantMap &values, const QList<qint64> &recordIds)
{
    CachedDataSet rows(QStringLiteral("tabTemp"));
    // Rows are only appended to this set, so the query serves to supply the table's columns.
    OpenTradeTable(rows, connection, prefix, QStringLiteral("(COL_ID = -1) "), {});
    // The whole batch's IDs come from one generator step below, not a round trip per row.
    rows.SetGenerator({});
    connection.StartTransaction();
    try {
        const qint64 last = ReserveGeneratorValues(connection, TableOf(prefix) + QStringLiteral("_ID_GEN"),
                                                   recordIds.size());
        // The generator returns the last reserved value: for 3 records and last = 110, next starts
        // at 107 and the rows get 108, 109 and 110.
        qint64 next = last - recordIds.size();
        for (const qint64 id : recordIds) {
            rows.Append();
            // Values whose field this table lacks are skipped. The row's own ID, GUID and COL_ID
            // are set after the loop, so a map that held them could not override them.
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                if (rows.HasField(it.key()))
                    rows.SetValue(it.key(), it.value());
            rows.SetValue(QStringLiteral("ID"), ++next);
            rows.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
            rows.SetValue(QStringLiteral("COL_ID"), id);
            TradeRowBeforePost(rows, prefix);
            rows.Post();
        }
        // Refused rows are reported by a count, not an exception; throwing here leads to the
        // rollback below.
        if (rows.ApplyUpdates(0) != 0)
            throw EError(QStringLiteral("%1: the rows were refused.").arg(TableOf(prefix)));
        // Read before the commit on the same connection, so the sums include the new rows, and a
        // failed read still rolls the insert back.
        const QHash<qint64, RecordSums> sums = ReadRecordSumsOfEach(
            connection, recordIds, prefix == QLatin1String("SALE") ? RecordSumGroup::Sales : RecordSumGroup::Purchases);
        connection.Commit();
        rows.CommitUpdates();
        return sums;
    } catch (...) {
        connection.Rollback();
        throw;
    }
}

bool PasteTradeRow(CachedDataSet &trade, TFDConnection &connection, const QString &prefix, qint64 recordId,
                   qint64 sourceId)
{
    CachedDataSet source(QStringLiteral("tabTemp"));
    OpenTradeTable(source, connection, prefix, QStringLiteral("(ID = ?) "), {sourceId});
    if (source.IsEmpty())
        return false;
    const QVariantMap values = TradeRowValues(source);
    // A row already being inserted is filled in rather than joined by a second one; in another
    // state a new row is appended.
    if (trade.State() != dsInsert)
        trade.Append();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (trade.HasField(it.key()))
            trade.SetValue(it.key(), it.value());
    // The copied values carry no GUID, so one found here belongs to the new row already and is
    // kept.
    if (trade.Value(QStringLiteral("UNIQUE_GUID")).toString().isEmpty())
        trade.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
    trade.SetValue(QStringLiteral("COL_ID"), recordId);
    trade.Post();
    return true;
}

std::optional<QVariantMap> CopyHoldingsRow(const CachedDataSet &row)
{
    if (!row.Active() || row.IsEmpty() || BrowserQuantitiesView::RowIsEmpty(row))
        return std::nullopt;
    QVariantMap copied;
    for (int field = 0; field < row.FieldCount(); ++field)
        if (const QString name = row.FieldDef(field).Name; name != QLatin1String("ID") && name != QLatin1String("POS"))
            copied.insert(name, row.Value(field));
    return copied;
}

void PasteHoldingsRow(CachedDataSet &view, const QVariantMap &copied)
{
    // Starting at 0 gives the first row of an empty view position 1; positions 1, 2 and 4 give 5,
    // as gaps are not filled.
    int last = 0;
    const int pos = view.FieldIndex(QStringLiteral("POS"));
    for (int row = 0; row < view.RecordCount(); ++row)
        last = qMax(last, view.ValueAt(row, pos).toInt());
    view.Append();
    for (auto it = copied.constBegin(); it != copied.constEnd(); ++it)
        view.SetValue(it.key(), it.value());
    view.SetValue(QStringLiteral("ID"), -1);
    view.SetValue(QStringLiteral("POS"), last + 1);
    view.Post();
}

bool DeleteHoldingsRow(BrowserQuantitiesView &view, const std::function<bool(CachedDataSet &)> &apply)
{
    CachedDataSet &rows = view.cdsQuantitesShow;
    CachedDataSet &holdings = view.tabQuantites;
    if (!rows.Active() || rows.IsEmpty())
        return false;
    // Settles a pending edit before the row is read. This comes before AfterPost is detached, so
    // that post still runs the handler.
    rows.CheckBrowseMode();
    // Position and ID are taken now because the cursor stands on another row after Delete.
    const int position = rows.Value(QStringLiteral("POS")).toInt();
    const QVariant id = rows.Value(QStringLiteral("ID"));
    // Each renumbered row is posted below, and the handler would run for every one of them. The
    // guard puts it back on every way out, exceptions included.
    const auto afterPost = std::exchange(rows.AfterPost, nullptr);
    const auto reattach = qScopeGuard([&] { rows.AfterPost = afterPost; });
    rows.Delete();
    bool applied = true;
    // A row without an ID, or with one not found among the holdings, only leaves the view: `apply`
    // is not called and the result stays true.
    if (!id.toString().isEmpty() && holdings.Active() && holdings.Locate(QStringLiteral("ID"), {id})) {
        holdings.Delete();
        applied = apply(holdings);
    }
    const int pos = rows.FieldIndex(QStringLiteral("POS"));
    // Deleting position 2 of 1, 2, 3, 4 turns 3 into 2 and 4 into 3. ValueAt counts rows from 0
    // but SetRecNo from 1, hence row + 1. This runs even when `apply` returned false.
    for (int row = 0; row < rows.RecordCount(); ++row)
        if (const int at = rows.ValueAt(row, pos).toInt(); at > position) {
            rows.SetRecNo(row + 1);
            rows.Edit();
            rows.SetValue(pos, at - 1);
            rows.Post();
        }
    rows.First();
    return applied;
}
