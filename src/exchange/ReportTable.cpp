/*
 * Keeps report rows as one flat list of cells, or reads them one at a time from a query that can
 * be run again. Both forms map a field's index to a slot among the kept fields, so those fields
 * must be settled before rows are added. Readers call FetchRow before Value: for held rows it only
 * tests the range, for a stream it loads the row that Value then answers for.
 */
#include "exchange/ReportTable.h"

#include <QSqlQuery>
#include <QSqlRecord>

TReportTable::TReportTable(QString alias, QStringList fields)
    : FAlias(std::move(alias)), FFields(std::move(fields))
{
    for (int i = 0; i < FFields.size(); ++i) {
        FFieldIndex.insert(FFields.at(i), i);
        FSlotOf << i;
    }
    FSlotCount = int(FFields.size());
}

void TReportTable::KeepFields(const QSet<QString> &fields)
{
    FSlotCount = 0;
    // Kept fields get consecutive slots: when A and C of A, B, C are kept, the slots are 0, -1, 1.
    // Cells already stored are not moved.
    for (int i = 0; i < FFields.size(); ++i)
        FSlotOf[i] = fields.isEmpty() || fields.contains(FFields.at(i)) ? FSlotCount++ : -1;
}

bool TReportTable::KeepsField(const QString &field) const
{
    const int index = FieldIndex(field);
    return index >= 0 && FSlotOf.at(index) >= 0;
}

QVariant TReportTable::Value(int row, int field) const
{
    if (field < 0 || field >= FFields.size() || FSlotOf.at(field) < 0)
        return {};
    const int slot = FSlotOf.at(field);
    if (FStream)
        return row == FStream->Row && !FStream->AtEnd ? FStream->Values.value(slot) : QVariant();
    if (row < 0 || row >= FRowCount)
        return {};
    // With 3 kept fields, slot 1 of row 2 is cell 7. The cast keeps the product from overflowing
    // int.
    return FCells.at(qsizetype(row) * FSlotCount + slot);
}

bool TReportTable::FetchRow(int row) const
{
    if (!FStream)
        return row >= 0 && row < FRowCount;
    if (row < 0)
        return false;
    // Rows are only read forward, so going from row 5 back to row 3 reopens the query and takes
    // four steps from -1. The same happens after the end, where the query was released.
    if (row < FStream->Row || !FStream->Query) {
        FStream->Query = FStream->Opener();
        FStream->Row = -1;
        FStream->AtEnd = !FStream->Query;
        if (FStream->Query)
            FStream->ColumnOf = QueryColumns(*FStream->Query);
    }
    while (!FStream->AtEnd && FStream->Row < row)
        AdvanceStream();
    return !FStream->AtEnd && FStream->Row == row;
}

bool TReportTable::AdvanceStream() const
{
    Stream &stream = *FStream;
    if (!stream.Query->next()) {
        stream.AtEnd = true;
        stream.Query.reset();
        return false;
    }
    stream.Values.clear();
    for (int column : std::as_const(stream.ColumnOf))
        stream.Values << (column < 0 ? QVariant() : stream.Query->value(column));
    ++stream.Row;
    return true;
}

QList<int> TReportTable::QueryColumns(const QSqlQuery &query) const
{
    const QSqlRecord record = query.record();
    QList<int> columnOf;
    for (int i = 0; i < FFields.size(); ++i) {
        // Field order is slot order, so a value's place in this list is its slot. A kept field the
        // query lacks gets -1 and reads as empty.
        if (FSlotOf.at(i) >= 0)
            columnOf << record.indexOf(FFields.at(i));
    }
    return columnOf;
}

void TReportTable::AppendRow(const QVariantList &values)
{
    for (int i = 0; i < FFields.size(); ++i) {
        if (FSlotOf.at(i) >= 0)
            FCells.append(values.value(i));
    }
    ++FRowCount;
    IndexRecordRanges();
}

void TReportTable::ReadQuery(QSqlQuery &query)
{
    if (FFields.isEmpty()) {
        const QSqlRecord record = query.record();
        QStringList fields;
        for (int i = 0; i < record.count(); ++i)
            fields << record.fieldName(i);
        *this = TReportTable(FAlias, fields);
    }
    const QList<int> columnOf = QueryColumns(query);
    while (query.next()) {
        for (int column : columnOf)
            FCells.append(column < 0 ? QVariant() : query.value(column));
        ++FRowCount;
    }
    IndexRecordRanges();
}

void TReportTable::StreamQuery(QueryOpener opener)
{
    FCells.clear();
    FRowCount = 0;
    FRecordRanges.clear();
    // The opener first runs in FetchRow. Copies of the table share this state, so fetching through
    // one moves the others.
    FStream = std::make_shared<Stream>();
    FStream->Opener = std::move(opener);
}

void TReportTable::IndexRecordRanges()
{
    const int colId = FieldIndex(QStringLiteral("COL_ID"));
    if (colId < 0)
        return;
    FRecordRanges.clear();
    for (int row = 0; row < FRowCount; ++row) {
        const qint64 id = Value(row, colId).toLongLong();
        // Sorted ids 7, 7, 9 give [0, 2) and [2, 3). A repeat only moves the end, so unsorted ids
        // would pull other records' rows into the range.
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
