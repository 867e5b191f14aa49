#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class CachedDataSet;
class TFDConnection;

// The sum columns a record's row carries, by the detail table they come
// from: holdings (quantities and values), purchases, sales.
enum class RecordSumGroup { Holdings, Purchases, Sales };

using RecordSums = QList<QPair<QString, QVariant>>;

// The group a detail query's component name stands for ("tabQuantites",
// "tabPurchases", "tabSales").
std::optional<RecordSumGroup> RecordSumGroupOf(const QString &dataSetName);

// The group's sums of one record, from the database; missing values count
// as 0, quantities are integers and values floating-point numbers.
RecordSums ReadRecordSums(TFDConnection &connection, qint64 recordId, RecordSumGroup group);
// The same for each of several records, through one prepared statement (in
// the connection's transaction when one runs).
QHash<qint64, RecordSums> ReadRecordSumsOfEach(TFDConnection &connection, const QList<qint64> &recordIds,
                                               RecordSumGroup group);

// Writes the sums into the main query's current row as read values: the
// row's change state stays as it is and a pending edit keeps its own
// changes. False when every sum was equal already.
bool StoreRecordSums(CachedDataSet &main, const RecordSums &sums);
