/*
 * Prepares datasets that start without rows and gather what an import adds, and gives the helpers
 * needed around storing them. A run opens its tables with OpenInsertOnly and reads the column
 * lengths beforehand. Each batch then has its trade sums worked out before the apply, and
 * ReopenEmpty clears the stored rows afterwards.
 */
#include "exchange/ImportInsertOnly.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>

void OpenInsertOnly(TDMVorelon &vorelon, CachedDataSet &dataSet, const QString &table, TFDConnection &connection)
{
    // The table name comes from the import's own fixed list.
    vorelon.PrepareDataSet(dataSet, table, table + QStringLiteral("_ID_GEN"),
                           QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = -1"), &connection);
}

QHash<QString, int> TextColumnLengths(TFDConnection &connection, const QString &table)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    // Firebird pads the names in its system tables with blanks, so without TRIM the keys would not
    // match plain field names. Columns that are not text have no character length and are left
    // out.
    if (!query.prepare(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                                      "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                      "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$CHARACTER_LENGTH IS NOT NULL")))
        throw EError(SqlErrorText(query.lastError()));
    query.bindValue(0, table);
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    QHash<QString, int> lengths;
    while (query.next())
        lengths.insert(query.value(0).toString(), query.value(1).toInt());
    return lengths;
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
        // A value of 2.5 with quantity 4 gives 10.0, with an empty quantity 2.5; a value of -3
        // gives 0.0.
        dataSet.SetValue(sumField, value > 0 ? value * double(quantity != 0 ? quantity : 1) : 0.0);
        dataSet.Post();
    }
}
