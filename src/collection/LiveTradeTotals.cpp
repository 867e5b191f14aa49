/*
 * Works on the rows of a purchase or sale list, with the prefix picking the columns so that the
 * same functions serve both. A new row gets its starting values; before it is posted its quantity,
 * sum and sync mark are settled. While a row is being edited, the totals use its unposted values
 * in place of its stored ones.
 */
#include "collection/LiveTradeTotals.h"

#include "database/CachedDataSet.h"
#include "framework/GuidFunctions.h"

#include <cmath>

namespace {

qint64 Pieces(const QVariant &quantity)
{
    if (quantity.isNull() || quantity.toString().trimmed().isEmpty())
        return 0;
    // Fractions are cut towards zero, so 2.9 counts as 2 pieces.
    return qint64(std::trunc(quantity.toDouble()));
}

}

TradeColumnSums LiveTradeColumn(const CachedDataSet &trade, const QString &prefix, int editedRow,
                                const QVariant &quantity, const QVariant &value)
{
    TradeColumnSums column;
    if (!trade.Active())
        return column;
    const int sum = trade.FieldIndex(prefix + QStringLiteral("_SUM"));
    const int pieces = trade.FieldIndex(prefix + QStringLiteral("_QUANTITY"));
    // The edited row's stored figures are skipped because its current ones are added after the
    // loop; taking both would count it twice.
    for (int row = 0; row < trade.RecordCount(); ++row)
        if (row != editedRow) {
            column.sum += trade.ValueAt(row, sum).toDouble();
            column.quantity += trade.ValueAt(row, pieces).toLongLong();
        }
    column.sum += TradeSum(quantity, value);
    column.quantity += Pieces(quantity);
    return column;
}

void TradeRowAfterInsert(CachedDataSet &trade, const QString &prefix, qint64 recordId)
{
    trade.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
    trade.SetValue(QStringLiteral("COL_ID"), recordId);
    trade.SetValue(prefix + QStringLiteral("_QUANTITY"), 1);
    trade.SetValue(prefix + QStringLiteral("_VALUE"), 0.0);
    trade.SetValue(prefix + QStringLiteral("_SUM"), 0.0);
}

void TradeRowBeforePost(CachedDataSet &trade, const QString &prefix)
{
    const QString quantity = prefix + QStringLiteral("_QUANTITY");
    const QVariant value = trade.Value(prefix + QStringLiteral("_VALUE"));
    if (Pieces(trade.Value(quantity)) == 0 && qint64(std::trunc(value.toDouble())) != 0)
        trade.SetValue(quantity, 1);
    // Reads the quantity back from the row, so a count just raised from 0 to 1 enters the sum.
    trade.SetValue(prefix + QStringLiteral("_SUM"), TradeSum(trade.Value(quantity), value));
    trade.SetValue(QStringLiteral("SYNC"), 1);
}
