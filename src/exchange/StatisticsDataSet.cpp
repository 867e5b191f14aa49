/*
 * Loads the aggregate rows of one statistics dimension into memory and tidies the rows without a
 * name. SetDataSetStatistics runs the query, copies field names and rows, and then lets
 * PassUndefinedRows relabel or remove rows in the copy. Value reads from that copy, so it needs no
 * further query.
 */
#include "exchange/StatisticsDataSet.h"

#include "database/FDConnection.h"
#include "exchange/StatisticsSql.h"
#include "framework/TarnTypes.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QString StatisticsUndefinedName()
{
    return QStringLiteral("  [") + QCoreApplication::translate("TfrmVorelStatistics", "undefined").toUpper()
           + QLatin1Char(']');
}

TStatisticsDataSet::TStatisticsDataSet(TFDConnection &connection)
    : FConnection(connection)
{
}

QVariant TStatisticsDataSet::Value(int row, const QString &field) const
{
    // An unknown field or a row out of range gives an invalid value, not an error.
    const int index = FieldIndex(field);
    if (row < 0 || row >= FRows.size() || index < 0)
        return {};
    return FRows.at(row).at(index);
}

bool TStatisticsDataSet::SetDataSetStatistics(int dimension, const QString &where, bool showUndefined)
{
    // This test comes before the clearing, so the rows of the last load survive a closed
    // connection.
    if (!FConnection.Connected())
        return false;
    FFields.clear();
    FRows.clear();
    FDimension = dimension;
    QSqlQuery query(FConnection.Db());
    // The rows are walked once and copied, so the driver need not keep them for going back.
    query.setForwardOnly(true);
    if (!query.exec(BuildStatisticsSql(dimension, where)))
        throw EError(SqlErrorText(query.lastError()));
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        FFields << record.fieldName(i);
    while (query.next()) {
        QVariantList row;
        row.reserve(FFields.size());
        for (int i = 0; i < FFields.size(); ++i)
            row << query.value(i);
        FRows << row;
    }
    PassUndefinedRows(showUndefined);
    FDatabaseName = FConnection.Database();
    return true;
}

void TStatisticsDataSet::PassUndefinedRows(bool showUndefined)
{
    const int name = FieldIndex(QStringLiteral("NAME"));
    // A result without a NAME column is left as it is.
    if (name < 0)
        return;
    for (int row = 0; row < FRows.size();) {
        const QVariant value = FRows.at(row).at(name);
        if (!value.isNull() && !value.toString().trimmed().isEmpty()) {
            ++row;
        } else if (showUndefined) {
            FRows[row][name] = StatisticsUndefinedName();
            ++row;
        } else {
            // The next row moves into this place, so the index stays; stepping on would skip the
            // second of two undefined rows in succession.
            FRows.removeAt(row);
        }
    }
}
