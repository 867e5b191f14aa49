#pragma once

#include "exchange/ExportFormState.h"

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <memory>

class TFDConnection;

// Records read per page of an export, and by a preview.
constexpr int ExportPageSize = 1000;
constexpr int ExportPreviewSize = 15;

// The WHERE clause of the record choice: the browser's filter, none, or the
// selected IDs (whole numbers only) as an IN list.
QString ExportWhereClause(TExportRecordChoice choice, const QString &mainFormFilter, const QStringList &itemIds);

// The ORDER BY clause of the sort choice. Custom entries reach it only as
// sortable columns of the record query, with " DESC " for a descending
// entry; every clause ends with COL.ID, so that pages of a non-unique sort
// neither repeat nor skip records.
QString ExportOrderByClause(TExportSortChoice choice, const QString &mainFormSortOrder, const QStringList &customEntries);

// The record query: every column of the record ("COL.*" with the picture,
// else recordColumns), the computed columns and the per-record sums of
// holding values as typed, of purchases and of sales, rounded to 4
// decimals.
QString ExportRecordStatement(int first, const QString &where, const QString &orderBy, bool withPicture,
                              const QString &recordColumns);

// The text of a column value: empty for NULL, text blobs and lists as
// UTF-8, dates and times in the regional short format, numbers with the
// system's decimal separator and no group separator, flags as stored.
QString ExportColumnText(const QVariant &value);

enum class TExportDetail { Holdings, Purchases, Sales };

// Reads the records of one export run in pages and, per record, its
// keywords and its holding, purchase and sale rows. Purchases and sales
// without a person come with an empty person.
class TExportRecordSource {
public:
    explicit TExportRecordSource(TFDConnection &connection);
    ~TExportRecordSource();

    // Starts the read of at most limit records (the expected total rounded
    // up to whole pages); raises EError when the query fails.
    void Open(const QString &where, const QString &orderBy, int limit, bool withPicture);
    // The next page of at most pageSize records; false when none is left.
    bool NextPage(QList<QSqlRecord> &page, int pageSize = ExportPageSize);
    // Column names of the record query.
    const QStringList &ColumnNames() const { return FColumns; }

    // The record's keyword names by name, joined by "|".
    QString KeywordText(qint64 recordId);
    // The record's holding, purchase or sale rows, and the columns they have.
    QList<QSqlRecord> DetailRows(TExportDetail detail, qint64 recordId);
    QStringList DetailColumns(TExportDetail detail);

    // The value an export writes for a record field: the keywords, the
    // country's name for COU_ID, status lists joined by "/", else the
    // column's text. Empty for IMAGE.
    QString RecordValue(const QSqlRecord &record, const QString &field);

private:
    QSqlQuery &prepared(std::unique_ptr<QSqlQuery> &query, const QString &sql);
    QSqlQuery &detailQuery(TExportDetail detail);

    TFDConnection &FConnection;
    std::unique_ptr<QSqlQuery> FRecords;
    std::unique_ptr<QSqlQuery> FKeywords;
    std::unique_ptr<QSqlQuery> FDetails[3];
    QStringList FColumns;
    int FLimit = 0;
    int FRead = 0;
};

// The number of records an export reads for an expected total: whole pages
// while the rows to skip stay below the total.
int ExportReadLimit(int expectedTotal);

// Field entries of a run that are columns of the record query (or the
// keywords and the picture, which are not).
QStringList ExportRecordFieldsOfQuery(const QStringList &entries, const QStringList &columns);
// Detail entries kept: every non-empty entry that is a column of the detail
// query; PEO_ID stands for the person's name.
QStringList ExportDetailFieldsOfQuery(const QStringList &entries, const QStringList &columns);
