#include "cloudsync/SyncExport.h"

#include "cloudsync/SyncFileCodec.h"
#include "cloudsync/SyncFileNames.h"
#include "cloudsync/SyncPending.h"
#include "cloudsync/SyncRecordLayout.h"
#include "database/FDConnection.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
const int recordsPerFile = 100;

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

// Detail parts of a record line; the first column is the record's ID, the
// rest the row's fields in file order.
const char *const keywordLinkSelect =
    "SELECT L.COL_ID, L.UNIQUE_GUID, COALESCE(L.SYNC, 0), L.KEY_ID, K.UNIQUE_NUMBER, K.NAME "
    "FROM VRL_COL_KEY_LINK L JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID WHERE L.COL_ID IN (%1) ORDER BY L.COL_ID, L.ID";
const char *const statusLinkSelect =
    "SELECT L.COL_ID, L.UNIQUE_GUID, COALESCE(L.SYNC, 0), L.STA_ID, S.UNIQUE_GUID, S.NAME "
    "FROM VRL_COL_STA_LINK L JOIN VRL_STATUS S ON S.ID = L.STA_ID WHERE L.COL_ID IN (%1) ORDER BY L.COL_ID, L.ID";
const char *const quantitySelect =
    "SELECT Q.COL_ID, Q.UNIQUE_GUID, COALESCE(Q.SYNC, 0), Q.ID, Q.COL_ID, COALESCE(Q.LETTER, 0), Q.CONDITION, "
    "C.UNIQUE_GUID, Q.GUM_CONDITION, G.UNIQUE_GUID, Q.STAMP_TYPE, COALESCE(Q.QUANTITY_HAVE, 0), "
    "COALESCE(Q.QUANTITY_WISH, 0), COALESCE(Q.QUANTITY_TRADE, 0), COALESCE(Q.QUANTITY_SELL, 0), "
    "COALESCE(Q.VALUE_SELL, 0), COALESCE(Q.VALUE_PRICE, 0), COALESCE(Q.VALUE_ESTIMATE_VALUE, 0), "
    "COALESCE(Q.VALUE_CATALOG, 0), COALESCE(Q.VALUE_CATALOG_2, 0), COALESCE(Q.FDC, 0), Q.POSTMARK, "
    "Q.POSTMARK_CITY, Q.POSTMARK_DATE, Q.LOCATION_ALBUM, Q.LOCATION_ALBUM_PAGE, Q.LOCATION1, Q.NOTE "
    "FROM VRL_COLLECTION_QUANTITES Q LEFT OUTER JOIN VRL_CONDITIONS C ON C.ID = Q.CON_ID "
    "LEFT OUTER JOIN VRL_GUM_CONDITIONS G ON G.ID = Q.GUM_CON_ID WHERE Q.COL_ID IN (%1) ORDER BY Q.COL_ID, Q.ID";
const char *const purchaseSelect =
    "SELECT T.COL_ID, T.UNIQUE_GUID, COALESCE(T.SYNC, 0), T.ID, T.COL_ID, T.PURCHASE_DATE, T.PURCHASE_VALUE, "
    "T.PURCHASE_QUANTITY, T.PURCHASE_SUM, T.NOTE, T.PEO_ID, P.UNIQUE_GUID, P.NAME, T.CON_ID, C.UNIQUE_GUID "
    "FROM VRL_COLLECTION_PURCHASES T LEFT OUTER JOIN VRL_PEOPLE P ON P.ID = T.PEO_ID "
    "LEFT OUTER JOIN VRL_CONDITIONS C ON C.ID = T.CON_ID WHERE T.COL_ID IN (%1) ORDER BY T.COL_ID, T.ID";
const char *const saleSelect =
    "SELECT T.COL_ID, T.UNIQUE_GUID, COALESCE(T.SYNC, 0), T.ID, T.COL_ID, T.SALE_DATE, T.SALE_VALUE, "
    "T.SALE_QUANTITY, T.SALE_SUM, T.NOTE, T.PEO_ID, P.UNIQUE_GUID, P.NAME, T.CON_ID, C.UNIQUE_GUID "
    "FROM VRL_COLLECTION_SALES T LEFT OUTER JOIN VRL_PEOPLE P ON P.ID = T.PEO_ID "
    "LEFT OUTER JOIN VRL_CONDITIONS C ON C.ID = T.CON_ID WHERE T.COL_ID IN (%1) ORDER BY T.COL_ID, T.ID";
const char *const imageSelect =
    "SELECT I.COL_ID, I.UNIQUE_GUID, COALESCE(I.SYNC, 0), I.ID, I.COL_ID, I.NAME, I.NOTES, I.PRIMAR, I.POS, "
    "I.IMAGE, I.COLNECT_ADD, I.COLNECT_ADD_URL FROM VRL_IMAGE I WHERE I.COL_ID IN (%1)%2 ORDER BY I.COL_ID, I.POS";

void execOrRaise(QSqlQuery &query, const QString &sql, const QVariantList &values = {})
{
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, sql, values) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
}

QVariantList rowValues(const QSqlQuery &query, int first)
{
    QVariantList values;
    const int count = query.record().count();
    values.reserve(count - first);
    for (int i = first; i < count; ++i)
        values << query.value(i);
    return values;
}

QString recordSelect(bool mainImages)
{
    QStringList columns;
    for (const QString &name : SyncRecordFieldNames()) {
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
    return QStringLiteral("SELECT FIRST %1 ").arg(recordsPerFile) + columns.join(QStringLiteral(", "))
           + QStringLiteral(" FROM VRL_COLLECTION COL LEFT OUTER JOIN VRL_COUNTRY COU ON COU.ID = COL.COU_ID "
                            "WHERE COL.ID > ? AND ");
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
    FStamp = SyncTimeStamp(FClock());
    FDatabaseName = SyncDatabaseName(request.DatabaseFile);

    QStringList files;
    {
        SyncFileWriter source(request.WorkFolder + SyncSourceFileName(FIdentity.SourceText));
        begin(source, files);
        source.WriteLine(QStringLiteral("Source:") + FIdentity.SourceText);
        source.Close();
    }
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
    FProgress.SetMaximum(SyncProgress::LineBar, 6);
    FProgress.SetPosition(SyncProgress::LineBar, 0);
    SyncFileWriter writer(FRequest.WorkFolder + SyncLookupFileName(FStamp, FDatabaseName));
    begin(writer, files);
    bool anyRow = false;
    QSqlQuery query(FConnection.Db());
    for (const LookupSection &section : lookupSections) {
        execOrRaise(query, QString::fromLatin1(section.select));
        bool headerWritten = false;
        while (query.next()) {
            if (FProgress.StopRequested()) {
                writer.Close();
                return false;
            }
            if (!headerWritten) {
                writer.WriteLine(SyncSectionStart + QString::fromLatin1(section.table) + SyncLineEnd);
                headerWritten = true;
            }
            writer.WriteLine(LookupRowToSyncText(rowValues(query, 0), FIdentity.DecimalSeparator) + SyncLineEnd);
            ++lookupRowsWritten;
            anyRow = true;
        }
        FProgress.Advance(SyncProgress::LineBar, 1);
        FProgress.ProcessEvents();
    }
    FProgress.SetPosition(SyncProgress::LineBar, 6);
    writer.Close();
    if (!anyRow) {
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
    const QString pageSql = recordSelect(FRequest.MainImages) + PendingRecordCondition(FRequest.AdditionalImages)
                            + QStringLiteral(" ORDER BY COL.ID");
    const QString imageCondition =
        FRequest.AdditionalImages ? QString() : QStringLiteral(" AND COALESCE(I.COLNECT_ADD, 0) = 1");
    const QString detailSelects[] = {QString::fromLatin1(keywordLinkSelect), QString::fromLatin1(statusLinkSelect),
                                     QString::fromLatin1(quantitySelect), QString::fromLatin1(purchaseSelect),
                                     QString::fromLatin1(saleSelect),
                                     QString::fromLatin1(imageSelect).arg(QStringLiteral("%1"), imageCondition)};
    const int partCount = int(std::size(detailSelects));
    QSqlQuery page(FConnection.Db());
    QSqlQuery detail(FConnection.Db());
    qint64 lastId = -1;
    int written = 0;
    int fileNumber = 0;
    while (written < FRequest.RecordCount) {
        execOrRaise(page, pageSql, {lastId});
        QList<QVariantList> records;
        QStringList ids;
        while (page.next()) {
            records << rowValues(page, 0);
            ids << QString::number(records.last().at(3).toLongLong());
        }
        if (records.isEmpty())
            break;
        lastId = records.last().at(3).toLongLong();
        // One query per part for the whole page; rows grouped by their record.
        QList<QHash<qint64, QStringList>> parts(partCount);
        for (int part = 0; part < partCount; ++part) {
            execOrRaise(detail, detailSelects[part].arg(ids.join(QLatin1Char(','))));
            while (detail.next())
                parts[part][detail.value(0).toLongLong()]
                    << RecordRowToSyncText(rowValues(detail, 1), FIdentity.DecimalSeparator);
        }
        page.finish();
        detail.finish();

        SyncFileWriter writer(FRequest.WorkFolder + SyncRecordFileName(FStamp, FDatabaseName, ++fileNumber));
        begin(writer, files);
        for (const QVariantList &record : std::as_const(records)) {
            if (FProgress.StopRequested()) {
                writer.Close();
                return false;
            }
            const qint64 id = record.at(3).toLongLong();
            QString line = RecordRowToSyncText(record, FIdentity.DecimalSeparator) + SyncFieldSeparator;
            for (int part = 0; part < partCount; ++part) {
                const QStringList rows = parts[part].value(id);
                const bool imagePart = part == partCount - 1;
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
    FProgress.SetPosition(SyncProgress::LineBar, FRequest.RecordCount);
    return true;
}

bool SyncExporter::exportDeletions(QStringList &files)
{
    QSqlQuery query(FConnection.Db());
    execOrRaise(query, QStringLiteral("SELECT TABLE_NAME, RECORD_UNIQUE_GUID FROM VRL_SYNC_DELETE_LOG ORDER BY ID"));
    if (!query.next())
        return true;
    SyncFileWriter writer(FRequest.WorkFolder + SyncDeletionFileName(FStamp, FDatabaseName));
    begin(writer, files);
    do {
        if (FProgress.StopRequested()) {
            writer.Close();
            return false;
        }
        writer.WriteLine(RecordRowToSyncText(rowValues(query, 0), FIdentity.DecimalSeparator) + SyncLineEnd);
    } while (query.next());
    writer.Close();
    return true;
}
