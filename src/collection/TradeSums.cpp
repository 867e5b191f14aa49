/*
 * Computes the sum of a single trade row, writes it into the row's sum field, and adds up whole
 * purchase and sale lists for the totals. TradeSum holds the rule for one row, and both the
 * writing of a row and the summing of a column use it, so the two agree. The prefix picks the
 * fields, as in PURCHASE_SUM or SALE_SUM.
 */
#include "collection/TradeSums.h"

#include "database/CachedDataSet.h"

#include <cmath>

namespace {

bool blank(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

}

TradeColumnSums SumTradeColumn(const CachedDataSet &trade, const QString &prefix)
{
    TradeColumnSums column;
    if (!trade.Active())
        return column;
    const int sum = trade.FieldIndex(prefix + QStringLiteral("_SUM"));
    const int quantity = trade.FieldIndex(prefix + QStringLiteral("_QUANTITY"));
    const int value = trade.FieldIndex(prefix + QStringLiteral("_VALUE"));
    for (int row = 0; row < trade.RecordCount(); ++row) {
        // From 131072 on a stored total cannot keep its cents: the typed
        // value times the pieces stands for it when it was stored from them.
        const double stored = trade.ValueAt(row, sum).toDouble();
        const double typed = value < 0 ? 0 : TradeSum(trade.ValueAt(row, quantity), trade.ValueAt(row, value));
        // Floats lie 1/64 apart here: 200000.01 is stored as 200000.015625, and since both give
        // the same float, the typed product is used. A stored sum that differs from the product as
        // a float was not made from it and is kept.
        column.sum += std::fabs(stored) >= 131072 && typed > 0 && float(typed) == float(stored) ? typed : stored;
        column.quantity += trade.ValueAt(row, quantity).toLongLong();
    }
    return column;
}

double TradeSum(const QVariant &quantity, const QVariant &value)
{
    qint64 q = 1;
    if (!blank(quantity)) {
        // The fraction is cut before the test for 0, so 0.5 becomes 0 and counts as one piece.
        const auto whole = qint64(std::trunc(quantity.toDouble()));
        if (whole != 0)
            q = whole;
    }
    const double v = blank(value) ? 0.0 : value.toDouble();
    return v > 0 ? v * double(q) : 0.0;
}

void CalculateTradeSum(CachedDataSet &trade, const QString &prefix)
{
    const auto write = [&trade, &prefix](double sum) {
        if (trade.IsEmpty())
            return;
        // Only a browsing row needs Edit; one already in edit or insert state takes the value
        // directly.
        if (trade.State() == dsBrowse)
            trade.Edit();
        trade.SetValue(prefix + QStringLiteral("_SUM"), sum);
        trade.Post();
    };
    double sum = 0;
    try {
        // Posts what the user has typed, so the sum is taken from the finished row; a refused post
        // lands in the catch below.
        trade.CheckBrowseMode();
        sum = TradeSum(trade.Value(prefix + QStringLiteral("_QUANTITY")), trade.Value(prefix + QStringLiteral("_VALUE")));
    } catch (...) {
        // The sum as far as it got is written all the same.
        write(sum);
        throw;
    }
    write(sum);
}

TradeTotals ComputeTradeTotals(const CachedDataSet &purchases, const CachedDataSet &sales)
{
    const TradeColumnSums bought = SumTradeColumn(purchases, QStringLiteral("PURCHASE"));
    const TradeColumnSums sold = SumTradeColumn(sales, QStringLiteral("SALE"));
    TradeTotals totals;
    totals.purchaseSum = bought.sum;
    totals.saleSum = sold.sum;
    totals.balance = sold.sum - bought.sum;
    // For example, 30.00 for 4 pieces gives 7.50; the test avoids dividing by 0 when no pieces are
    // recorded.
    totals.purchaseAverage = bought.quantity > 0 ? bought.sum / double(bought.quantity) : 0.0;
    totals.saleAverage = sold.quantity > 0 ? sold.sum / double(sold.quantity) : 0.0;
    return totals;
}
