#pragma once

#include "collection/CollectionRecordSums.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class BrowserQuantitiesView;
class CachedDataSet;
class TFDConnection;

// The fields of a purchase or sale row as the dialog left them, without the
// row's own ID, UNIQUE_GUID and COL_ID.
QVariantMap TradeRowValues(const CachedDataSet &row);

// Stores one purchase or sale (prefix "PURCHASE" or "SALE") with the given
// values for each record, each with a GUID of its own, through a dataset of
// its own in one transaction of `connection`: on a failure nothing is stored
// and EError says why. Gives each record's sums of that table as stored.
QHash<qint64, RecordSums> AddTradeToRecords(TFDConnection &connection, const QString &prefix, const QVariantMap &values,
                       const QList<qint64> &recordIds);

// Inserts into `trade` (the current record's purchases or sales) a copy of
// the stored row `sourceId`, as a row of the record, and posts it. False
// when that row no longer exists.
bool PasteTradeRow(CachedDataSet &trade, TFDConnection &connection, const QString &prefix, qint64 recordId,
                   qint64 sourceId);

// A holdings row kept for pasting; nothing for an empty row.
std::optional<QVariantMap> CopyHoldingsRow(const CachedDataSet &row);
// Appends the copied row to the view as a new holding (ID -1) and posts it.
void PasteHoldingsRow(CachedDataSet &view, const QVariantMap &copied);
// Deletes the view's current row and its stored holding, then closes the gap
// in the positions behind it; `apply` writes the holdings.
bool DeleteHoldingsRow(BrowserQuantitiesView &view, const std::function<bool(CachedDataSet &)> &apply);
