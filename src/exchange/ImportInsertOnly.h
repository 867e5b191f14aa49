#pragma once

#include <QHash>
#include <QString>

class CachedDataSet;
class TDMVorelon;
class TFDConnection;

// An insert-only dataset of an import: every column of the table for ID -1,
// so it opens empty and only collects new rows, each taking its ID from the
// table's generator when it is inserted.
void OpenInsertOnly(TDMVorelon &vorelon, CachedDataSet &dataSet, const QString &table, TFDConnection &connection);
// After an apply: closed and opened again, empty.
void ReopenEmpty(CachedDataSet &dataSet);

// The length in characters of every text column of the table.
QHash<QString, int> TextColumnLengths(TFDConnection &connection, const QString &table);

// prefix_SUM := prefix_VALUE x quantity for a value above 0, else 0; an
// empty or zero prefix_QUANTITY counts 1. prefix is PURCHASE or SALE.
void SetTradeSums(CachedDataSet &dataSet, const QString &prefix);
