#include "exchange/ImportInsertOnly.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"

void OpenInsertOnly(TDMVorelon &vorelon, CachedDataSet &dataSet, const QString &table, TFDConnection &connection)
{
    // The table name comes from the import's own fixed list.
    vorelon.PrepareDataSet(dataSet, table, table + QStringLiteral("_ID_GEN"),
                           QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = -1"), &connection);
}

void ReopenEmpty(CachedDataSet &dataSet)
{
    dataSet.Close();
    dataSet.Open();
}

void SetTradeSums(CachedDataSet &dataSet, const QString &prefix)
{
    dataSet.CheckBrowseMode();
    const QString valueField = prefix + QStringLiteral("_VALUE");
    const QString quantityField = prefix + QStringLiteral("_QUANTITY");
    const QString sumField = prefix + QStringLiteral("_SUM");
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        const double value = dataSet.Value(valueField).toDouble();
        const qint64 quantity = dataSet.Value(quantityField).toLongLong();
        dataSet.Edit();
        dataSet.SetValue(sumField, value > 0 ? value * double(quantity != 0 ? quantity : 1) : 0.0);
        dataSet.Post();
    }
}
