/*
 * Totals a record's detail rows with SQL aggregates and copies the results into the current row of
 * a cached data set. The group picks both the column list and the table, RecordSumsReader turns
 * them into one prepared SELECT, and its result values are matched to the columns by position. The
 * public readers return name and value pairs, which StoreRecordSums looks up by name in the data
 * set. Database errors leave as EError exceptions.
 */
#include "collection/CollectionRecordSums.h"

#include "database/CachedDataSet.h"
#include "database/FDConnection.h"
#include "database/SingleDecimalSql.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The name is not part of the SQL; it labels the value in the result and is what StoreRecordSums
// searches for. The flag decides both the SQL cast and the C++ type read back, so the two stay in
// step.
struct SumColumn {
    const char *column;
    QString expression;
    bool integer;
};

// A value as typed, times its quantity when there is one.
QString Value(const char *column, const char *quantity = nullptr)
{
    const QString value = SingleDecimalSql(QString::fromLatin1(column));
    // A row without a quantity makes the product NULL, which SUM leaves out.
    return quantity ? value + QStringLiteral(" * ") + QLatin1String(quantity) : value;
}

QList<SumColumn> Columns(RecordSumGroup group)
{
    switch (group) {
    case RecordSumGroup::Holdings:
        return {{"SUM_QUANTITY_HAVE", QStringLiteral("QUANTITY_HAVE"), true},
                {"SUM_QUANTITY_WISH", QStringLiteral("QUANTITY_WISH"), true},
                {"SUM_QUANTITY_TRADE", QStringLiteral("QUANTITY_TRADE"), true},
                {"SUM_QUANTITY_SELL", QStringLiteral("QUANTITY_SELL"), true},
                {"SUM_VALUE_SELL", Value("VALUE_SELL", "QUANTITY_SELL"), false},
                {"SUM_VALUE_PRICE", Value("VALUE_PRICE", "QUANTITY_HAVE"), false},
                {"SUM_VALUE_ESTIMATE_VALUE", Value("VALUE_ESTIMATE_VALUE", "QUANTITY_HAVE"), false},
                {"SUM_VALUE_CATALOG", Value("VALUE_CATALOG", "QUANTITY_HAVE"), false},
                {"SUM_VALUE_CATALOG_2", Value("VALUE_CATALOG_2", "QUANTITY_HAVE"), false}};
    case RecordSumGroup::Purchases:
        return {{"SUM_PURCHASE_SUM", TradeTotalSql(QString(), QStringLiteral("PURCHASE")), false}};
    case RecordSumGroup::Sales:
        return {{"SUM_SALE_SUM", TradeTotalSql(QString(), QStringLiteral("SALE")), false}};
    }
    return {};
}

const char *Table(RecordSumGroup group)
{
    switch (group) {
    case RecordSumGroup::Holdings:
        return "VRL_COLLECTION_QUANTITES";
    case RecordSumGroup::Purchases:
        return "VRL_COLLECTION_PURCHASES";
    case RecordSumGroup::Sales:
        return "VRL_COLLECTION_SALES";
    }
    return "";
}

// One group's sums statement, prepared once and run for any number of records.
class RecordSumsReader {
public:
    // FColumns is declared before FQuery and so is filled first; the body builds the statement
    // from it, and Read later walks the same list in the same order.
    RecordSumsReader(TFDConnection &connection, RecordSumGroup group) : FColumns(Columns(group)), FQuery(connection.Db())
    {
        QStringList terms;
        // SUM over no rows is NULL, so COALESCE turns the total of a record without details into
        // 0.
        for (const SumColumn &column : FColumns)
            terms << (column.integer ? QStringLiteral("CAST(COALESCE(SUM(%1), 0) AS BIGINT)")
                                     : QStringLiteral("CAST(COALESCE(SUM(%1), 0) AS DOUBLE PRECISION)"))
                         .arg(column.expression);
        FQuery.setForwardOnly(true);
        if (!FQuery.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE COL_ID = ?")
                                .arg(terms.join(QStringLiteral(", ")), QLatin1String(Table(group)))))
            throw EError(FQuery.lastError().text());
    }

    RecordSums Read(qint64 recordId)
    {
        FQuery.bindValue(0, recordId);
        // An aggregate without GROUP BY returns one row even when no detail row matches, so a
        // missing row is treated as an error like a failed run.
        if (!FQuery.exec() || !FQuery.next())
            throw EError(FQuery.lastError().text());
        RecordSums sums;
        for (int i = 0; i < FColumns.size(); ++i)
            sums << qMakePair(QString::fromLatin1(FColumns.at(i).column),
                              FColumns.at(i).integer ? QVariant(FQuery.value(i).toLongLong())
                                                     : QVariant(FQuery.value(i).toDouble()));
        // Releases the result but keeps the statement prepared, ready for the next id.
        FQuery.finish();
        return sums;
    }

private:
    QList<SumColumn> FColumns;
    QSqlQuery FQuery;
};

}

std::optional<RecordSumGroup> RecordSumGroupOf(const QString &dataSetName)
{
    if (dataSetName.compare(QLatin1String("tabQuantites"), Qt::CaseInsensitive) == 0)
        return RecordSumGroup::Holdings;
    if (dataSetName.compare(QLatin1String("tabPurchases"), Qt::CaseInsensitive) == 0)
        return RecordSumGroup::Purchases;
    if (dataSetName.compare(QLatin1String("tabSales"), Qt::CaseInsensitive) == 0)
        return RecordSumGroup::Sales;
    return std::nullopt;
}

RecordSums ReadRecordSums(TFDConnection &connection, qint64 recordId, RecordSumGroup group)
{
    return RecordSumsReader(connection, group).Read(recordId);
}

QHash<qint64, RecordSums> ReadRecordSumsOfEach(TFDConnection &connection, const QList<qint64> &recordIds,
                                               RecordSumGroup group)
{
    QHash<qint64, RecordSums> sums;
    if (recordIds.isEmpty())
        return sums;
    RecordSumsReader reader(connection, group);
    // A repeated id is read once: the ids 5, 7, 5 run the statement twice.
    for (const qint64 id : recordIds)
        if (!sums.contains(id))
            sums.insert(id, reader.Read(id));
    return sums;
}

bool StoreRecordSums(CachedDataSet &main, const RecordSums &sums)
{
    // RecNo counts from 1 and rows from 0, so a RecNo of 0 gives row -1 and is refused below.
    const int row = main.RecNo() - 1;
    if (!main.Active() || row < 0)
        return false;
    const bool editing = main.State() == dsEdit || main.State() == dsInsert;
    bool changed = false;
    for (const auto &[column, value] : sums) {
        const int field = main.FieldIndex(column);
        if (field < 0 || CachedDataSet::ValuesEqual(main.ValueAt(row, field), value))
            continue;
        changed = true;
        main.SetFetchedValue(row, field, value);
        // An open edit or insert is given the new sum as well, besides the fetched value.
        if (editing)
            main.SetValue(field, value);
    }
    // One signal after the loop covers all changed columns; equal sums send none.
    if (changed)
        emit main.RowChanged(row);
    return changed;
}
