#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

class QSqlQuery;

// A report dataset: its field names and its rows. A held table keeps its
// rows in memory (a detail table sorted by COL_ID is narrowed to one record
// by the range of its rows for that record); a streamed table runs its query
// forward and holds only the current row. Either may keep only some fields'
// values: the others read as empty.
class TReportTable {
public:
    // Runs the query of a streamed table again from its first row.
    using QueryOpener = std::function<std::unique_ptr<QSqlQuery>()>;

    TReportTable() = default;
    TReportTable(QString alias, QStringList fields);

    const QString &Alias() const { return FAlias; }
    const QStringList &Fields() const { return FFields; }
    int FieldIndex(const QString &field) const { return FFieldIndex.value(field, -1); }
    // The rows held; a streamed table holds none.
    int RowCount() const { return FRowCount; }
    QVariant Value(int row, int field) const;
    // Whether the row exists; a streamed table moves to it first (forward,
    // or from the start again when it lies behind).
    bool FetchRow(int row) const;

    // Keep only these fields' values from now on (all when empty).
    void KeepFields(const QSet<QString> &fields);
    bool KeepsField(const QString &field) const;

    void AppendRow(const QVariantList &values);
    // Reads every row of an executed query; the query's columns become the
    // fields when the table has none yet.
    void ReadQuery(QSqlQuery &query);
    // Makes the table a stream of the rows the opener's query gives.
    void StreamQuery(QueryOpener opener);

    // The rows [first, end) whose COL_ID is the given record's.
    std::pair<int, int> RowsOfRecord(qint64 recordId) const;

private:
    struct Stream {
        QueryOpener Opener;
        std::unique_ptr<QSqlQuery> Query;
        QList<int> ColumnOf;
        QVariantList Values;
        int Row = -1;
        bool AtEnd = false;
    };

    void IndexRecordRanges();
    QList<int> QueryColumns(const QSqlQuery &query) const;
    bool AdvanceStream() const;

    QString FAlias;
    QStringList FFields;
    QHash<QString, int> FFieldIndex;
    QList<int> FSlotOf;          // field index -> position among the kept values, -1 when not kept
    int FSlotCount = 0;
    QVariantList FCells;
    int FRowCount = 0;
    QHash<qint64, std::pair<int, int>> FRecordRanges;
    // Reading a stream forward changes no value the table offers.
    mutable std::shared_ptr<Stream> FStream;
};
