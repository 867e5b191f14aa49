#include "exchange/ReportTable.h"

#include <QSqlQuery>
#include <QSqlRecord>

TReportTable::TReportTable(QString alias, QStringList fields)
    : FAlias(std::move(alias)), FFields(std::move(fields))
{
    for (int i = 0; i < FFields.size(); ++i)
        FFieldIndex.insert(FFields.at(i), i);
}

QVariant TReportTable::Value(int row, int field) const
{
    if (row < 0 || row >= FRowCount || field < 0 || field >= FFields.size())
        return {};
    return FCells.at(qsizetype(row) * FFields.size() + field);
}

void TReportTable::AppendRow(const QVariantList &values)
{
    for (int i = 0; i < FFields.size(); ++i)
        FCells.append(values.value(i));
    ++FRowCount;
    IndexRecordRanges();
}

void TReportTable::ReadQuery(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    if (FFields.isEmpty()) {
        QStringList fields;
        for (int i = 0; i < record.count(); ++i)
            fields << record.fieldName(i);
        *this = TReportTable(FAlias, fields);
    }
    QList<int> columnOf;
    for (const QString &field : std::as_const(FFields))
        columnOf << record.indexOf(field);
    while (query.next()) {
        for (int column : std::as_const(columnOf))
            FCells.append(column < 0 ? QVariant() : query.value(column));
        ++FRowCount;
    }
    IndexRecordRanges();
}

void TReportTable::IndexRecordRanges()
{
    const int colId = FieldIndex(QStringLiteral("COL_ID"));
    if (colId < 0)
        return;
    FRecordRanges.clear();
    for (int row = 0; row < FRowCount; ++row) {
        const qint64 id = Value(row, colId).toLongLong();
        auto it = FRecordRanges.find(id);
        if (it == FRecordRanges.end())
            FRecordRanges.insert(id, {row, row + 1});
        else
            it->second = row + 1;
    }
}

std::pair<int, int> TReportTable::RowsOfRecord(qint64 recordId) const
{
    return FRecordRanges.value(recordId, {0, 0});
}
