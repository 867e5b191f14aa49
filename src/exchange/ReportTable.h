#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

class QSqlQuery;

// A report dataset held in memory: its field names and its rows, read once.
// A detail table is sorted by COL_ID and narrowed to one record by the range
// of its rows for that record.
class TReportTable {
public:
    TReportTable() = default;
    TReportTable(QString alias, QStringList fields);

    const QString &Alias() const { return FAlias; }
    const QStringList &Fields() const { return FFields; }
    int FieldIndex(const QString &field) const { return FFieldIndex.value(field, -1); }
    int RowCount() const { return FRowCount; }
    QVariant Value(int row, int field) const;

    void AppendRow(const QVariantList &values);
    // Reads every row of an executed query; the query's columns become the
    // fields when the table has none yet.
    void ReadQuery(QSqlQuery &query);

    // The rows [first, end) whose COL_ID is the given record's.
    std::pair<int, int> RowsOfRecord(qint64 recordId) const;

private:
    void IndexRecordRanges();

    QString FAlias;
    QStringList FFields;
    QHash<QString, int> FFieldIndex;
    QVariantList FCells;
    int FRowCount = 0;
    QHash<qint64, std::pair<int, int>> FRecordRanges;
};
