// The text export of a whole collection with keywords and the holding,
// purchase and sale rows, beside the same record query read through a plain
// QSqlQuery: records per second and their ratio. Usage: bench_export_text
// <file.fdb> (a copy: the engine takes the file for itself).
#include "collection/CollectionMainQuery.h"
#include "database/DataModuleVorelTemp.h"
#include "database/FDConnection.h"
#include "exchange/ExportTextRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

// Reads a collection twice over one connection, first as plain pages of the record query and then
// through TExportTextRun into a text file, and prints both speeds and their ratio. The plain pass
// builds its column list from the system tables and turns each value into text, as an export must.
// The export pass sets up a form state that asks for all records, all fields and the additional
// tables, and a callback writes each line it receives.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_export_text <collection.fdb>\n");
        return 2;
    }
    TFDConnection connection(QStringLiteral("bench"));
    connection.SetDatabase(QString::fromLocal8Bit(argv[1]));
    connection.Open();
    const int total = connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toInt();
    const QString orderBy = QStringLiteral(" ORDER BY COL.ID");

    // The plain read: the record query's pages, every value of every row.
    QElapsedTimer timer;
    timer.start();
    QString columns;
    {
        // System names can come padded with blanks, hence the TRIM. The COL. prefix is the alias
        // that the ORDER BY above uses too. This lookup counts towards the plain time.
        QSqlQuery list(connection.Db());
        list.exec(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                 "'VRL_COLLECTION' AND RDB$FIELD_NAME <> 'IMAGE' ORDER BY RDB$FIELD_POSITION"));
        QStringList names;
        while (list.next())
            names << QStringLiteral("COL.") + list.value(0).toString();
        columns = names.join(QStringLiteral(", "));
    }
    qint64 plainRows = 0;
    // With a page size of 1000, for instance, 2500 records are read at skips 0, 1000 and 2000, and
    // the last page brings 500.
    for (int skip = 0; skip < total; skip += ExportPageSize) {
        QSqlQuery plain(connection.Db());
        plain.setForwardOnly(true);
        // SKIP is added by replacing the start of the statement, so this depends on its exact
        // wording. If the text no longer matched, nothing would be replaced and each page would
        // return the first records again. The order by COL.ID keeps pages from overlapping.
        const QString sql = ExportRecordStatement(ExportPageSize, QString(), orderBy, false, columns)
                                .replace(QStringLiteral("SELECT FIRST %1 ").arg(ExportPageSize),
                                         QStringLiteral("SELECT FIRST %1 SKIP %2 ").arg(ExportPageSize).arg(skip));
        if (!plain.exec(sql)) {
            std::fprintf(stderr, "%s\n", qPrintable(plain.lastError().text()));
            return 1;
        }
        while (plain.next()) {
            const QSqlRecord record = plain.record();
            for (int i = 0; i < record.count(); ++i)
                (void)record.value(i).toString();
            ++plainRows;
        }
    }
    const double plainSeconds = timer.elapsed() / 1000.0;

    TDMVorelTemp scratch;
    TExportFormState state(ScratchExportCatalogues(), TextExportCustomFieldsDefault());
    state.FiAllItems = total;
    state.Records = TExportRecordChoice::All;
    state.ChooseFields(TExportFieldChoice::All);
    state.IncludeAdditionalTables = true;
    QFile out(QStringLiteral("/tmp/bench_export_text.txt"));
    // Truncating makes the size printed at the end that of this run alone.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    timer.restart();
    // Built after the clock restarts, so whatever its construction costs counts as export time.
    TExportRecordSource source(connection);
    const int written = TExportTextRun(source, state.Catalogues()).Run(state, {QString(), 1, 1, true}, false,
                                                                        [&out](const QString &line) {
                                                                            // Encoding and writing are timed with the export.
                                                                            // Each line gains two bytes for its ending, so "ab"
                                                                            // takes four.
                                                                            out.write((line + QStringLiteral("\r\n")).toUtf8());
                                                                        });
    // Closing flushes the buffer before the clock is read, and the size taken below then covers
    // all that was written.
    out.close();
    const double exportSeconds = timer.elapsed() / 1000.0;

    std::printf("records: %d (plain read %lld)\n", written, plainRows);
    // The timer counts whole milliseconds, so a very short pass can read as 0 s. The lower bound
    // of 0.001 avoids dividing by zero: 5 records in 0 s print as 5000 records/s.
    std::printf("plain record-query pages: %.2f s, %.0f records/s\n", plainSeconds, plainRows / qMax(plainSeconds, 0.001));
    std::printf("text export (all fields, keywords, additional tables): %.2f s, %.0f records/s, %lld bytes\n",
                exportSeconds, written / qMax(exportSeconds, 0.001), qint64(QFile(out.fileName()).size()));
    std::printf("ratio export/plain: %.2f\n", exportSeconds / qMax(plainSeconds, 0.001));
    return 0;
}
