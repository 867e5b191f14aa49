// Prints how long the first synchronisation export of a collection takes and
// how long importing its files into an empty collection takes, each as a
// ratio against plain SQL moving the same records: one prepared SELECT
// reading them, and prepared INSERTs writing them in one transaction.
// With --changes N it times instead the local work of two later runs on an
// already synchronised collection: one with nothing to move, one with N
// changed records (identity repair, pending counts, export, clearing the
// marks), against a plain SELECT of the N records. Asserts nothing.
//   bench_sync --db copy-of-bench.fdb [--work folder] [--changes N]
// The file is changed (rows marked or cleared): use a copy.
#include "BenchFigures.h"
#include "cloudsync/SyncExport.h"
#include "cloudsync/SyncGuidRepair.h"
#include "cloudsync/SyncImport.h"
#include "cloudsync/SyncPending.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/DatabaseLaterIndexes.h"
#include "database/FDCommand.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "database/SharedGuidLog.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {
// Two places depend on this text: plainRead drops the last two columns, so the country fields must
// stay at the end, and changedRuns puts its WHERE in front of the only ORDER BY. The outer join
// keeps records that have no country.
const char *const recordColumns =
    "SELECT COL.*, COU.UNIQUE_GUID AS COU_UNIQUE_GUID, COU.UNIQUE_NUMBER AS COU_UNIQUE_NUMBER "
    "FROM VRL_COLLECTION COL LEFT OUTER JOIN VRL_COUNTRY COU ON COU.ID = COL.COU_ID ORDER BY COL.ID";

// The indexes and shared-GUID notes a file made by an older build lacks,
// made as the program makes them when it opens the file.
void addLaterIndexes(const QString &path)
{
    // What is missing is asked first and then made, each statement on its own, with the notes'
    // create statements ahead of their triggers. The connection is closed before the caller opens
    // its own.
    TFDConnection connection(QStringLiteral("indexes"));
    connection.SetDatabase(path);
    connection.Open();
    const SharedGuidLog::Missing notes = SharedGuidLog::MissingStatements(connection);
    for (const QString &statement : MissingLaterIndexStatements(connection) + notes.create + notes.triggers)
        connection.ExecSQLCommitted(statement);
    connection.Close();
}

// A file left by an earlier run is removed first, so the import and the plain inserts start from a
// new collection each time. False means the file could not be created.
bool newDatabase(const QString &path)
{
    QFile::remove(path);
    TFDConnection creating(QStringLiteral("FDConnection2"));
    return CreateDatabaseFile(path, false, creating, nullptr);
}

// The records as one plain SELECT reads them; their values are kept for the
// plain inserts.
qint64 plainRead(TFDConnection &connection, QList<QVariantList> &rows, QStringList &columns)
{
    // The time covers preparing, executing and copying every value into memory. Both lists are
    // appended to and the inner loop runs over columns.size(), so the caller must pass them empty.
    QElapsedTimer clock;
    clock.start();
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromLatin1(recordColumns)) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    const QSqlRecord record = query.record();
    // Leaves out the two joined country fields, which are no columns of VRL_COLLECTION and would
    // break the later insert. With 40 fields in the result, indexes 0 to 37 are kept.
    for (int i = 0; i < record.count() - 2; ++i)
        columns << record.fieldName(i);
    while (query.next()) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << query.value(i);
        rows << values;
    }
    return clock.elapsed();
}

// The local part of a run after the import: what Run asks and writes
// before and after an upload. Returns the records exported.
int localRun(TFDConnection &connection, TFDCommand &command, const QString &work, const QString &source)
{
    // The repair runs before the counts, so that they see the table as the repair leaves it.
    RepairUniqueGuids(connection, false);
    SyncExportRequest request;
    request.Lookups = HasPendingLookupChanges(connection);
    request.RecordCount = CountPendingCollectionRecords(connection, false);
    request.Records = request.RecordCount > 0;
    request.Deletions = CountPendingDeletions(connection) > 0;
    // With nothing pending the run ends here, before an exporter is made; this is the path the
    // idle figure measures.
    if (!request.Lookups && !request.Records && !request.Deletions)
        return 0;
    request.WorkFolder = work;
    request.DatabaseFile = source;
    SyncWriterIdentity identity;
    identity.SourceText = QStringLiteral("bench - Linux");
    SyncProgress progress;
    SyncExporter exporter(connection, identity, progress, [] { return QDateTime::currentDateTime(); });
    int lookupRows = 0;
    exporter.ExportSyncFiles(request, lookupRows);
    // Clearing the marks and the deletion log after the export makes the next call see only what
    // changed since.
    SetSyncFlags(command, true);
    ClearSyncDeleteLog(command);
    return request.RecordCount;
}

// Brings the file to the state after a synchronisation, times one run with nothing pending, then
// marks the chosen records and times a second run. The preparation and the marking stay outside
// both times.
int changedRuns(const QString &source, const QString &work, int changes)
{
    TFDConnection connection(QStringLiteral("changes"));
    connection.SetDatabase(source);
    connection.Open();
    TFDCommand command(&connection);
    // A collection that synchronised before: nothing pending.
    SetSyncFlags(command, true);
    ClearSyncDeleteLog(command);
    RepairUniqueGuids(connection, true);
    // Cleared a second time because the repair just above may mark rows itself, and these would
    // count as pending in the idle run.
    SetSyncFlags(command, true);
    const QString folder = work + QStringLiteral("changes/");
    // Files from an earlier run are deleted, so that both runs start from an empty folder.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    QElapsedTimer clock;
    clock.start();
    localRun(connection, command, folder, source);
    const qint64 idleMs = clock.elapsed();

    // Records spread over the whole table, changed as an edit does.
    const int count = connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toInt();
    QStringList ids;
    QSqlQuery pick(connection.Db());
    pick.setForwardOnly(true);
    // Picks rows at even steps: 1,000 records and 4 changes give the offsets 0, 250, 500 and 750.
    // The product is taken in 64 bits, as 500,000 records times 5,000 would overflow an int. With
    // more changes than records, offsets repeat and fewer distinct records are marked.
    for (int i = 0; i < changes; ++i) {
        const QVariant id = connection.ExecSQLScalar(
            QStringLiteral("SELECT FIRST 1 SKIP %1 ID FROM VRL_COLLECTION ORDER BY ID").arg(qint64(count) * i / changes));
        ids << id.toString();
    }
    const QString changedIds = ids.join(QLatin1Char(','));
    // SYNC = 1 is what makes these records pending for the next localRun. The update is done
    // before the clock restarts.
    connection.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 1, NOTE = 'changed' WHERE ID IN (%1)").arg(changedIds));
    clock.restart();
    const int exported = localRun(connection, command, folder, source);
    const qint64 changedMs = clock.elapsed();
    clock.restart();
    // The same SELECT narrowed to the changed records: for the IDs 5 and 9 its end becomes WHERE
    // COL.ID IN (5,9) ORDER BY COL.ID.
    PlainRead(connection.Db(), QString::fromLatin1(recordColumns).replace(
                                   QStringLiteral("ORDER BY"), QStringLiteral("WHERE COL.ID IN (%1) ORDER BY").arg(changedIds)));
    const qint64 floorMs = clock.elapsed();
    connection.Close();
    std::printf("run, nothing to move (%d records): %lld ms\n", count, qlonglong(idleMs));
    std::printf("run, %d changed records (%d exported): %lld ms; plain SELECT of them %lld ms\n", changes, exported,
                qlonglong(changedMs), qlonglong(floorMs));
    return 0;
}

// Writes the rows plainRead kept into a fresh file. Each row must hold its values in the order of
// columns, since both are matched by position. Opening and closing the connection are not timed.
qint64 plainWrite(const QString &path, const QList<QVariantList> &rows, const QStringList &columns)
{
    TFDConnection connection(QStringLiteral("plain"));
    connection.SetDatabase(path);
    connection.Open();
    QStringList names, marks;
    for (const QString &column : columns) {
        // SIZE, NAME and any name that is not a plain identifier go in double quotes; the others
        // are written as they are.
        names << (IsPlainIdentifier(column) && column != QLatin1String("SIZE") && column != QLatin1String("NAME")
                      ? column
                      : QLatin1Char('"') + column + QLatin1Char('"'));
        marks << QStringLiteral("?");
    }
    QElapsedTimer clock;
    clock.start();
    connection.StartTransaction();
    QSqlQuery insert(connection.Db());
    if (!insert.prepare(QStringLiteral("INSERT INTO VRL_COLLECTION (%1) VALUES (%2)")
                            .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
        throw EError(SqlErrorText(insert.lastError()));
    // The new file's countries have their own IDs: the plain rows go without one.
    const int country = int(columns.indexOf(QStringLiteral("COU_ID")));
    // One prepared statement serves all the rows, with a null bound in the country's place. Were
    // COU_ID not among the columns, its index would be -1, match no position and leave every value
    // as read.
    for (const QVariantList &row : rows) {
        for (int i = 0; i < row.size(); ++i)
            insert.bindValue(i, i == country ? QVariant() : row.at(i));
        if (!insert.exec())
            throw EError(SqlErrorText(insert.lastError()));
    }
    // The commit comes before the clock is read, because it is part of what the inserts cost.
    connection.Commit();
    const qint64 elapsed = clock.elapsed();
    connection.Close();
    return elapsed;
}
}

// Has three ways to run: export and import, import alone from files already in the work folder, or
// the later runs of --changes, which return early. Exit code 2 means the source file is missing, 1
// a failure while working.
int main(int argc, char **argv)
{
    // Must be set before the application object is made, as Qt chooses its platform plugin there;
    // it lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"db", "Copy of a collection file to export from.", "file"});
    parser.addOption({"work", "Folder for the change files and the new collections.", "folder"});
    parser.addOption({"import-only", "Import the change files an earlier run left in the work folder."});
    parser.addOption({"changes", "Time later runs with nothing and with this many changed records instead.", "count"});
    parser.process(app);
    const QString source = QFileInfo(parser.value("db")).absoluteFilePath();
    if (!QFileInfo::exists(source)) {
        std::fprintf(stderr, "--db needs an existing database file\n");
        return 2;
    }
    // Without --work, a source /data/a.fdb gives /data/sync/. absolutePath drops a trailing slash,
    // so exactly one is added, and the names appended below rely on it.
    const QString work = QDir(parser.isSet("work") ? parser.value("work") : QFileInfo(source).absolutePath() + "/sync")
                             .absolutePath() + QLatin1Char('/');
    QDir().mkpath(work + QStringLiteral("files"));
    Settings.UserStuffPath = work;
    Settings.DatabaseVersion = 110;
    try {
        addLaterIndexes(source);
        if (parser.isSet("changes"))
            return changedRuns(source, work, parser.value("changes").toInt());
        TFDConnection connection(QStringLiteral("export"));
        connection.SetDatabase(source);
        connection.Open();
        TFDCommand command(&connection);
        // False marks the rows as not yet synchronised, which makes this a first export. The
        // deletion log is emptied to match, and the request's Deletions is left at its default.
        SetSyncFlags(command, false);
        ClearSyncDeleteLog(command);

        SyncExportRequest request;
        request.Lookups = HasPendingLookupChanges(connection);
        request.RecordCount = CountPendingCollectionRecords(connection, false);
        request.Records = request.RecordCount > 0;
        request.WorkFolder = work + QStringLiteral("files/");
        request.DatabaseFile = source;
        SyncWriterIdentity identity;
        identity.SourceText = QStringLiteral("bench - Linux");
        SyncProgress progress;
        SyncExporter exporter(connection, identity, progress, [] { return QDateTime::currentDateTime(); });
        int lookupRows = 0;
        QElapsedTimer clock;
        clock.start();
        QStringList files;
        // Takes whatever files the folder holds and writes none. exportMs then measures only this
        // listing, which is why the export line is not printed in this mode.
        if (parser.isSet("import-only")) {
            for (const QString &name : QDir(request.WorkFolder).entryList(QDir::Files))
                files << request.WorkFolder + name;
        } else {
            files = exporter.ExportSyncFiles(request, lookupRows);
        }
        const qint64 exportMs = clock.elapsed();
        QList<QVariantList> rows;
        QStringList columns;
        // Read in import-only mode too, because plainWrite needs the rows later.
        const qint64 readMs = plainRead(connection, rows, columns);
        connection.Close();
        if (!parser.isSet("import-only"))
            std::printf("export: %d records, %d lookup rows, %lld files in %lld ms; plain SELECT %lld ms; ratio %.1f\n",
                    request.RecordCount, lookupRows, qlonglong(files.size()), qlonglong(exportMs), qlonglong(readMs),
                    double(exportMs) / double(std::max<qint64>(readMs, 1)));
        // Shows the export figures before the import starts, even when the output goes to a pipe.
        std::fflush(stdout);

        const QString empty = work + QStringLiteral("import.fdb");
        const QString plain = work + QStringLiteral("plain.fdb");
        if (!newDatabase(empty) || !newDatabase(plain)) {
            std::fprintf(stderr, "cannot create the empty collections\n");
            return 1;
        }
        // Gives the import the same order of files, by path, whether they come from the exporter
        // or from the folder.
        files.sort();
        QList<SyncImportFile> imports;
        for (const QString &file : std::as_const(files))
            imports << SyncImportFile{file, QStringLiteral("BENCH")};
        SyncImportCounts counts;
        {
            // The block ends before importMs is read, so destroying the importer and both data
            // modules counts as import time, while opening the new file does not.
            TDMVorelon dm;
            TDMVorelTemp temp;
            if (!dm.SetConnection(empty))
                return 1;
            // Whatever the importer asks of this callback ends in an EError instead of an answer,
            // so it gets nothing from elsewhere.
            SyncImporter importer(dm, temp.cdsSynchroDataImage, progress,
                                  [](const QString &) -> QString { throw EError(QStringLiteral("offline")); });
            clock.restart();
            importer.ImportSyncFiles(imports, counts);
        }
        const qint64 importMs = clock.elapsed();
        const qint64 writeMs = plainWrite(plain, rows, columns);
        // A plain time below one millisecond counts as 1, so the ratio never divides by zero.
        std::printf("import: %d inserted, %d lookup rows in %lld ms; plain INSERTs %lld ms; ratio %.1f\n",
                    counts.Inserted, counts.LookupRows, qlonglong(importMs), qlonglong(writeMs),
                    double(importMs) / double(std::max<qint64>(writeMs, 1)));
    } catch (const EError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
