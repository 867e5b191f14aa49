#pragma once

#include <QVariant>

class CachedDataSet;

// The sum of a purchase or sale: value times quantity, the quantity taken as
// 1 when it is empty or 0 (2.9 counts as 2), and 0 for a value that is not
// positive.
double TradeSum(const QVariant &quantity, const QVariant &value);

// Writes the sum of the current purchase ("PURCHASE") or sale ("SALE") row:
// posts a pending edit first, then edits the row and posts the sum.
void CalculateTradeSum(CachedDataSet &trade, const QString &prefix);

// The sum and the pieces of every row of a purchase ("PURCHASE") or sale
// ("SALE") list; nothing for a closed list.
struct TradeColumnSums {
    double sum = 0;
    qint64 quantity = 0;
};

TradeColumnSums SumTradeColumn(const CachedDataSet &trade, const QString &prefix);

// The totals below the purchase and sale grids.
struct TradeTotals {
    double purchaseSum = 0;
    double saleSum = 0;
    double balance = 0;          // sales less purchases
    double purchaseAverage = 0;  // per piece; 0 without pieces
    double saleAverage = 0;
};

TradeTotals ComputeTradeTotals(const CachedDataSet &purchases, const CachedDataSet &sales);
