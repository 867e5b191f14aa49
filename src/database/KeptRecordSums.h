#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TFDConnection;

// Each record's sums of its holdings, purchases and sales, kept in a table of
// their own by triggers, so that a sort on a sum walks an index instead of
// summing every record first. The browser still shows the sums it reads.
namespace KeptRecordSums {

struct Sum {
    QString column;       // "SUM_QUANTITY_HAVE", as the browser names it
    QString table;        // the rows summed, "VRL_COLLECTION_QUANTITES"
    QString rowAlias;     // "Q"
    QString expression;   // one row's part, "COALESCE(Q.QUANTITY_HAVE, 0)"
    QStringList reads;    // the row's columns it reads
    QString type;         // the kept column's type
};

const QString &TableName();
const QList<Sum> &Sums();

// The sum over the rows of the record `recordId` (an SQL expression) as a
// sub-select; NULL for a record without rows.
QString SubSelect(const Sum &sum, const QString &recordId);

// The table, its indexes and the triggers that keep it, for a new file.
QStringList SchemaStatements();

// What a file made before the kept sums lacks: `fill` makes and fills what
// is missing; `triggers` is run only once the fill succeeded, so that a
// failed fill is tried again at the next open.
struct Missing {
    QStringList fill;
    QStringList triggers;
    bool isEmpty() const { return fill.isEmpty() && triggers.isEmpty(); }
};
Missing MissingStatements(TFDConnection &connection);

}
