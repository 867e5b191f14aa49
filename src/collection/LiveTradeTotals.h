#pragma once

#include "collection/TradeSums.h"

#include <QString>
#include <QVariant>

class CachedDataSet;

// The sum and pieces of a purchase ("PURCHASE") or sale ("SALE") list while
// row `editedRow` is being edited: the other rows as they stand plus the
// edited row's current quantity and value (its sum as TradeSum has it; an
// empty quantity adds no pieces).
TradeColumnSums LiveTradeColumn(const CachedDataSet &trade, const QString &prefix, int editedRow,
                                const QVariant &quantity, const QVariant &value);

// A new purchase or sale row of the record: a GUID, one piece at 0.
void TradeRowAfterInsert(CachedDataSet &trade, const QString &prefix, qint64 recordId);
// Before a purchase or sale row is posted: a priced row of 0 pieces counts
// one, the sum follows quantity and value, the row is marked for the
// synchronisation.
void TradeRowBeforePost(CachedDataSet &trade, const QString &prefix);
