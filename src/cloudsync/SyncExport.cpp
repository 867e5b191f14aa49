/*
 * Writes the pending changes of the database as a set of text files: a source file, then on
 * request the lookup rows, the records in pages of a hundred and the deletion log. ExportSyncFiles
 * sets the request, header, time stamp and database name that the later steps share, so those
 * steps cannot run by themselves. For records, each page is read with one query for the records
 * and one for each kind of detail row, and the results are joined in memory by record ID. A stop
 * request ends the export early with the files begun so far.
 */
#include "cloudsync/SyncExport.h"

#include "cloudsync/SyncFileCodec.h"
#include "cloudsync/SyncFileNames.h"
#include "cloudsync/SyncPending.h"
#include "cloudsync/SyncRecordLayout.h"
#include "database/FDConnection.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace {
// Also the page size of the queries and the number of "?" in their ID lists, so all three change
// together.
const int recordsPerFile = 100;

// The columns of select are written in their order, so that order is part of the file format.
struct LookupSection {
    const char *table;
    const char *select;
};

// Sections in file order with the fields the format gives them.
const LookupSection lookupSections[] = {
    {"VRL_COUNTRY", "SELECT UNIQUE_GUID, NAME, ID FROM VRL_COUNTRY WHERE SYNC = 1 AND COALESCE(SYS, 0) <> 1 ORDER BY ID"},
    {"VRL_KEYWORDS", "SELECT UNIQUE_GUID, NAME, ID FROM VRL_KEYWORDS WHERE SYNC = 1 AND COALESCE(SYS, 0) <> 1 ORDER BY ID"},
    {"VRL_CONDITIONS", "SELECT UNIQUE_GUID, NAME, ID, SYS, SYS_INDEX, POS FROM VRL_CONDITIONS WHERE SYNC = 1 ORDER BY ID"},
    {"VRL_GUM_CONDITIONS",
     "SELECT UNIQUE_GUID, NAME, ID, SYS, SYS_INDEX, POS FROM VRL_GUM_CONDITIONS WHERE SYNC = 1 ORDER BY ID"},
    {"VRL_PEOPLE", "SELECT UNIQUE_GUID, NAME, ID, ADDRESS, PHONE, EMAIL, NOTE FROM VRL_PEOPLE WHERE SYNC = 1 ORDER BY ID"},
    {"VRL_STATUS",
     "SELECT S.UNIQUE_GUID, S.NAME, S.ID, G.UNIQUE_GUID, S.GROUP_ID, S.IS_GROUP, S.POS, S.COLOR_INDEX "
     "FROM VRL_STATUS S LEFT OUTER JOIN VRL_STATUS G ON G.ID = S.GROUP_ID "
     "WHERE S.SYNC = 1 AND COALESCE(S.SYS, 0) <> 1 ORDER BY S.GROUP_ID NULLS FIRST, S.ID"},
};

// Detail parts of a record line, read by record IDs without a sort in the
// engine (the rows are wide): the record's ID, the keys that order the
// record's rows, then the row's fields in file order. "+ 0" keeps the
// engine from walking every keyword or status and looking up its links.
const char *const keywordLinkSelect =
    "SELECT L.COL_ID, L.ID, L.ID, L.UNIQUE_GUID, COALESCE(L.SYNC, 0), L.KEY_ID, K.UNIQUE_NUMBER, K.NAME "
    "FROM VRL_COL_KEY_LINK L JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID + 0 WHERE %1";
// The inner join leaves out a link whose status no longer exists; the receiver could not resolve
// it.
const char *const statusLinkSelect =
    "SELECT L.COL_ID, L.ID, L.ID, L.UNIQUE_GUID, COALESCE(L.SYNC, 0), L.STA_ID, S.UNIQUE_GUID, S.NAME "
    "FROM VRL_COL_STA_LINK L JOIN VRL_STATUS S ON S.ID = L.STA_ID + 0 WHERE %1";
// The outer joins keep holdings without a condition or gum condition, whose GUID fields are then
// empty. Amounts that are NULL are sent as 0. ImportQuantities reads these fields by number, so a
// new column may only be added at the end.
const char *const quantitySelect =
    "SELECT Q.COL_ID, Q.ID, Q.ID, Q.UNIQUE_GUID, COALESCE(Q.SYNC, 0), Q.ID, Q.COL_ID, COALESCE(Q.LETTER, 0), "
    "Q.CONDITION, C.UNIQUE_GUID, Q.GUM_CONDITION, G.UNIQUE_GUID, Q.STAMP_TYPE, COALESCE(Q.QUANTITY_HAVE, 0), "
    "COALESCE(Q.QUANTITY_WISH, 0), COALESCE(Q.QUANTITY_TRADE, 0), COALESCE(Q.QUANTITY_SELL, 0), "
    "COALESCE(Q.VALUE_SELL, 0), COALESCE(Q.VALUE_PRICE, 0), COALESCE(Q.VALUE_ESTIMATE_VALUE, 0), "
    "COALESCE(Q.VALUE_CATALOG, 0), COALESCE(Q.VALUE_CATALOG_2, 0), COALESCE(Q.FDC, 0), Q.POSTMARK, "
    "Q.POSTMARK_CITY, Q.POSTMARK_DATE, Q.LOCATION_ALBUM, Q.LOCATION_ALBUM_PAGE, Q.LOCATION1, Q.NOTE "
    "FROM VRL_COLLECTION_QUANTITES Q LEFT OUTER JOIN VRL_CONDITIONS C ON C.ID = Q.CON_ID "
    "LEFT OUTER JOIN VRL_GUM_CONDITIONS G ON G.ID = Q.GUM_CON_ID WHERE %1";
// The condition's GUID comes last, as rows of older writers end before it and the importer checks
// for its presence.
const char *const purchaseSelect =
    "SELECT T.COL_ID, T.ID, T.ID, T.UNIQUE_GUID, COALESCE(T.SYNC, 0), T.ID, T.COL_ID, T.PURCHASE_DATE, "
    "T.PURCHASE_VALUE, T.PURCHASE_QUANTITY, T.PURCHASE_SUM, T.NOTE, T.PEO_ID, P.UNIQUE_GUID, P.NAME, T.CON_ID, "
    "C.UNIQUE_GUID FROM VRL_COLLECTION_PURCHASES T LEFT OUTER JOIN VRL_PEOPLE P ON P.ID = T.PEO_ID "
    "LEFT OUTER JOIN VRL_CONDITIONS C ON C.ID = T.CON_ID WHERE %1";
const char *const saleSelect =
    "SELECT T.COL_ID, T.ID, T.ID, T.UNIQUE_GUID, COALESCE(T.SYNC, 0), T.ID, T.COL_ID, T.SALE_DATE, T.SALE_VALUE, "
    "T.SALE_QUANTITY, T.SALE_SUM, T.NOTE, T.PEO_ID, P.UNIQUE_GUID, P.NAME, T.CON_ID, C.UNIQUE_GUID "
    "FROM VRL_COLLECTION_SALES T LEFT OUTER JOIN VRL_PEOPLE P ON P.ID = T.PEO_ID "
    "LEFT OUTER JOIN VRL_CONDITIONS C ON C.ID = T.CON_ID WHERE %1";
// Pictures are ordered by POS, so that column takes the place of the first sort key. "%2" takes an
// extra condition on the pictures, while "%1" remains for the page's IDs.
const char *const imageSelect =
    "SELECT I.COL_ID, I.POS, I.ID, I.UNIQUE_GUID, COALESCE(I.SYNC, 0), I.ID, I.COL_ID, I.NAME, I.NOTES, I.PRIMAR, "
    "I.POS, I.IMAGE, I.COLNECT_ADD, I.COLNECT_ADD_URL FROM VRL_IMAGE I WHERE %1%2";
// The record ID and the two sort keys in front serve the grouping and are not written. Each detail
// SELECT has to begin with these three columns.
const int detailFirstField = 3;

// A detail row's text with its place among the rows of its record.
struct DetailRow {
    qint64 order;
    qint64 id;
    QString text;
};

// Both return the number of columns.
int execOrRaise(QSqlQuery &query, const QString &sql, const QVariantList &values = {})
{
    // Rows are read once from first to last, so the driver need not keep those already passed.
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, sql, values) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    return query.record().count();
}

// A statement read page by page, prepared once in two forms: a page whose
// IDs lie close together is read by its ID range (the rows of records
// between them are read too and left aside by the caller), any other page
// by its IDs, a short page repeating its last ID.
class PageQuery {
public:
    // select: "%1" stands for the condition on column.
    PageQuery(const QSqlDatabase &db, const QString &select, const QString &column) : FByRange(db), FByIds(db)
    {
        // The list always has room for a full page, so one prepared statement serves pages of any
        // size up to that.
        QStringList marks;
        for (int i = 0; i < recordsPerFile; ++i)
            marks << QStringLiteral("?");
        prepare(FByRange, select.arg(column + QStringLiteral(" BETWEEN ? AND ?")));
        prepare(FByIds, select.arg(column + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')')));
    }

    // The query of the page's rows, executed; columns: its column count.
    QSqlQuery &Exec(const QList<qint64> &ids, int &columns)
    {
        // Needs at least one ID, in ascending order. A hundred IDs from 1 to 150 span 149, less
        // than 200, and are read by range; from 1 to 5000 they are read by list.
        const bool dense = ids.last() - ids.first() < 2 * ids.size();
        QSqlQuery &query = dense ? FByRange : FByIds;
        if (dense) {
            query.bindValue(0, ids.first());
            query.bindValue(1, ids.last());
        } else {
            // For the IDs 4, 90 and 700 the places from the fourth on all get 700. Repeats in an
            // IN list add no rows.
            for (int i = 0; i < recordsPerFile; ++i)
                query.bindValue(i, ids.value(i, ids.last()));
        }
        if (!query.exec())
            throw EError(SqlErrorText(query.lastError()));
        columns = query.record().count();
        // The query belongs to this object and is used again, so the caller has to finish reading
        // before the next Exec.
        return query;
    }

private:
    static void prepare(QSqlQuery &query, const QString &sql)
    {
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw EError(SqlErrorText(query.lastError()));
    }
    QSqlQuery FByRange;
    QSqlQuery FByIds;
};

// count: the query's columns, asked once per execution (the driver builds
// a new record on every call).
QVariantList rowValues(const QSqlQuery &query, int first, int count)
{
    // With first 3 and count 17 the result holds the 14 values of columns 3 to 16.
    QVariantList values;
    values.reserve(count - first);
    for (int i = first; i < count; ++i)
        values << query.value(i);
    return values;
}

// Sorts its own copy. The ID breaks ties, so pictures with the same POS keep a fixed order from
// one export to the next.
QStringList orderedTexts(QList<DetailRow> rows)
{
    std::sort(rows.begin(), rows.end(), [](const DetailRow &a, const DetailRow &b) {
        return std::tie(a.order, a.id) < std::tie(b.order, b.id);
    });
    QStringList texts;
    texts.reserve(rows.size());
    for (const DetailRow &row : std::as_const(rows))
        texts << row.text;
    return texts;
}

QString recordSelect(bool mainImages)
{
    QStringList columns;
    // The columns follow the field names of the format, whose order is also the order in the file.
    // ID has to be the fourth name, as exportRecords reads it from column 3.
    for (const QString &name : SyncRecordFieldNames()) {
        // Two names stand for columns of the joined country, and the rest come from the record
        // itself. A NULL mark is sent as 0.
        if (name == QLatin1String("SYNC"))
            columns << QStringLiteral("COALESCE(COL.SYNC, 0)");
        else if (name == QLatin1String("COU_UNIQUE_GUID"))
            columns << QStringLiteral("COU.UNIQUE_GUID");
        else if (name == QLatin1String("COU_UNIQUE_NUMBER"))
            columns << QStringLiteral("COU.UNIQUE_NUMBER");
        else if (name == QLatin1String("SIZE"))
            columns << QStringLiteral("COL.\"SIZE\"");
        else if (name == QLatin1String("IMAGE") && !mainImages)
            // A partner asks the web API for a catalogue record's picture.
            columns << QStringLiteral("CASE WHEN COL.COLNECT_IMAGE_EXISTS = 1 AND COALESCE(COL.UNIQUE_NUMBER, 0) <> 0 "
                                      "THEN NULL ELSE COL.IMAGE END");
        else
            columns << QStringLiteral("COL.") + name;
    }
    // The outer join keeps records without a country. "%1" stays in the text for PageQuery to fill
    // in.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
           + QStringLiteral(" FROM VRL_COLLECTION COL LEFT OUTER JOIN VRL_COUNTRY COU ON COU.ID = COL.COU_ID "
                            "WHERE %1");
}
}

SyncExporter::SyncExporter(TFDConnection &connection, SyncWriterIdentity identity, SyncProgress &progress,
                           std::function<QDateTime()> clock)
    : FConnection(connection), FIdentity(std::move(identity)), FProgress(progress), FClock(std::move(clock))
{
}

QString SyncExporter::begin(SyncFileWriter &writer, QStringList &files)
{
    writer.Open();
    writer.WriteLine(FHeader);
    // The path is listed as soon as the file has its header, so a file left incomplete by a stop
    // is in the list too.
    files << writer.Path();
    return writer.Path();
}

QStringList SyncExporter::ExportSyncFiles(const SyncExportRequest &request, int &lookupRowsWritten)
{
    if (FProgress.StopRequested())
        return {};
    FRequest = request;
    const int databaseVersion =
        FConnection.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 DATABASE_VERSION FROM COM_DATABASE")).toInt();
    FHeader = SyncHeaderLine(FIdentity.ApplicationId, FIdentity.AppVersion, databaseVersion, FIdentity.ApplicationTitle);
    // The clock is read once, so the lookup, record and deletion files of one export carry the
    // same stamp.
    FStamp = SyncTimeStamp(FClock());
    FDatabaseName = SyncDatabaseName(request.DatabaseFile);

    QStringList files;
    {
        // The source file is written even when nothing is pending, and it is first in the list.
        SyncFileWriter source(request.WorkFolder + SyncSourceFileName(FIdentity.SourceText));
        begin(source, files);
        source.WriteLine(QStringLiteral("Source:") + FIdentity.SourceText);
        source.Close();
    }
    // A false result means a stop request, and the remaining kinds of files are then not begun.
    if (request.Lookups && !exportLookups(files, lookupRowsWritten))
        return files;
    if (request.Records && !exportRecords(files))
        return files;
    if (request.Deletions)
        exportDeletions(files);
    return files;
}

bool SyncExporter::exportLookups(QStringList &files, int &lookupRowsWritten)
{
    FProgress.SetLabel(ResString(rsExportingLookupData));
    // One step for each of the six lookup sections; a new section needs this number and the final
    // position changed as well.
    FProgress.SetMaximum(SyncProgress::LineBar, 6);
    FProgress.SetPosition(SyncProgress::LineBar, 0);
    SyncFileWriter writer(FRequest.WorkFolder + SyncLookupFileName(FStamp, FDatabaseName));
    begin(writer, files);
    bool anyRow = false;
    QSqlQuery query(FConnection.Db());
    for (const LookupSection &section : lookupSections) {
        const int columns = execOrRaise(query, QString::fromLatin1(section.select));
        bool headerWritten = false;
        while (query.next()) {
            if (FProgress.StopRequested()) {
                writer.Close();
                return false;
            }
            // The section header waits for the first row, so a table without pending rows leaves
            // no trace in the file.
            if (!headerWritten) {
                writer.WriteLine(SyncSectionStart + QString::fromLatin1(section.table) + SyncLineEnd);
                headerWritten = true;
            }
            writer.WriteLine(LookupRowToSyncText(rowValues(query, 0, columns), FIdentity.DecimalSeparator) + SyncLineEnd);
            // Adds to the caller's count, which is not reset here.
            ++lookupRowsWritten;
            anyRow = true;
        }
        FProgress.Advance(SyncProgress::LineBar, 1);
        FProgress.ProcessEvents();
    }
    FProgress.SetPosition(SyncProgress::LineBar, 6);
    writer.Close();
    if (!anyRow) {
        // A file with nothing but the header is taken back. removeLast hits the right entry
        // because begin appended this path and nothing was added since.
        QFile::remove(writer.Path());
        files.removeLast();
    }
    return true;
}

bool SyncExporter::exportRecords(QStringList &files)
{
    FProgress.SetLabel(ResString(rsExportingRecords));
    FProgress.SetMaximum(SyncProgress::LineBar, FRequest.RecordCount);
    FProgress.SetPosition(SyncProgress::LineBar, 0);
    // Without the additional images, only pictures marked with COLNECT_ADD = 1 are sent.
    const QString imageCondition =
        FRequest.AdditionalImages ? QString() : QStringLiteral(" AND COALESCE(I.COLNECT_ADD, 0) = 1");
    // The order of the parts is their order in the record line. For the pictures both markers are
    // replaced in one pass, "%1" by itself, so it is still there for PageQuery.
    const QString detailSelects[] = {QString::fromLatin1(keywordLinkSelect), QString::fromLatin1(statusLinkSelect),
                                     QString::fromLatin1(quantitySelect), QString::fromLatin1(purchaseSelect),
                                     QString::fromLatin1(saleSelect),
                                     QString::fromLatin1(imageSelect).arg(QStringLiteral("%1"), imageCondition)};
    const int partCount = int(std::size(detailSelects));
    PageQuery page(FConnection.Db(), recordSelect(FRequest.MainImages), QStringLiteral("COL.ID"));
    // Has to match detailSelects entry by entry, since each name uses the table alias of its
    // SELECT.
    const char *const detailColumns[] = {"L.COL_ID", "L.COL_ID", "Q.COL_ID", "T.COL_ID", "T.COL_ID", "I.COL_ID"};
    std::vector<std::unique_ptr<PageQuery>> details;
    for (int part = 0; part < partCount; ++part)
        details.push_back(std::make_unique<PageQuery>(FConnection.Db(), detailSelects[part],
                                                      QString::fromLatin1(detailColumns[part])));
    const QList<qint64> pending = PendingCollectionRecordIds(FConnection, FRequest.AdditionalImages);
    int written = 0;
    int fileNumber = 0;
    // The count is tested before each page, so a page once begun is written whole.
    for (qsizetype start = 0; start < pending.size() && written < FRequest.RecordCount; start += recordsPerFile) {
        const QList<qint64> ids = pending.mid(start, recordsPerFile);
        // A page read by range also returns records that are not pending: for the IDs 1, 2 and 5
        // the range brings 3 and 4 along. The set keeps them out of the file.
        const QSet<qint64> wanted(ids.cbegin(), ids.cend());
        int columns = 0;
        QSqlQuery &records = page.Exec(ids, columns);
        // The map sorts by ID, so the lines come out in ascending order without a sort in the
        // engine.
        QMap<qint64, QVariantList> pageRecords;
        while (records.next()) {
            const qint64 id = records.value(3).toLongLong();
            if (wanted.contains(id))
                pageRecords.insert(id, rowValues(records, 0, columns));
        }
        // Releases the result set, so that the prepared statement is free for the next page.
        records.finish();
        // Skipped before a file is opened, so no empty file arises and the file numbers stay
        // without a gap.
        if (pageRecords.isEmpty())
            continue;
        // Rows grouped by their record, in the order of their keys.
        QList<QHash<qint64, QList<DetailRow>>> parts(partCount);
        for (int part = 0; part < partCount; ++part) {
            QSqlQuery &detail = details[part]->Exec(ids, columns);
            // Rows of records outside the page may be grouped here as well, but they are never
            // asked for. A NULL sort key becomes the smallest number, so a picture without POS
            // comes first.
            while (detail.next())
                parts[part][detail.value(0).toLongLong()]
                    << DetailRow{detail.value(1).isNull() ? std::numeric_limits<qint64>::min()
                                                           : detail.value(1).toLongLong(),
                                 detail.value(2).toLongLong(),
                                 RecordRowToSyncText(rowValues(detail, detailFirstField, columns), FIdentity.DecimalSeparator)};
            detail.finish();
        }

        SyncFileWriter writer(FRequest.WorkFolder + SyncRecordFileName(FStamp, FDatabaseName, ++fileNumber));
        begin(writer, files);
        for (const QVariantList &record : std::as_const(pageRecords)) {
            if (FProgress.StopRequested()) {
                writer.Close();
                return false;
            }
            const qint64 id = record.at(3).toLongLong();
            QString line = RecordRowToSyncText(record, FIdentity.DecimalSeparator) + SyncFieldSeparator;
            for (int part = 0; part < partCount; ++part) {
                const QStringList rows = orderedTexts(parts[part].value(id));
                const bool imagePart = part == partCount - 1;
                // Only the last part may be left out, since no other part's place depends on it.
                // The others are written even when empty, so that the reader finds each part at
                // its place.
                if (imagePart && !FRequest.AdditionalImages && rows.isEmpty())
                    continue;
                line += JoinSyncFields(rows, SyncRowSeparator) + SyncFieldSeparator;
            }
            writer.WriteLine(line + SyncLineEnd);
            ++written;
            FProgress.Advance(SyncProgress::LineBar, 1);
            FProgress.ProcessEvents();
        }
        writer.Close();
    }
    // Fewer records than requested may have been pending, so the bar is set to its end here.
    FProgress.SetPosition(SyncProgress::LineBar, FRequest.RecordCount);
    return true;
}

bool SyncExporter::exportDeletions(QStringList &files)
{
    QSqlQuery query(FConnection.Db());
    const int columns =
        execOrRaise(query, QStringLiteral("SELECT TABLE_NAME, RECORD_UNIQUE_GUID FROM VRL_SYNC_DELETE_LOG ORDER BY ID"));
    // Looking for the first row before opening the file means that an empty log produces no file.
    if (!query.next())
        return true;
    SyncFileWriter writer(FRequest.WorkFolder + SyncDeletionFileName(FStamp, FDatabaseName));
    begin(writer, files);
    // The query already stands on its first row, so that row has to be written before the next one
    // is fetched.
    do {
        if (FProgress.StopRequested()) {
            writer.Close();
            return false;
        }
        // Gives the table name and the GUID as fields 0 and 1, the order in which ImportDeletions
        // reads them.
        writer.WriteLine(RecordRowToSyncText(rowValues(query, 0, columns), FIdentity.DecimalSeparator) + SyncLineEnd);
    } while (query.next());
    writer.Close();
    return true;
}
