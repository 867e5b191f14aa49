// Prints how fast the cached dataset fetches and writes rows, next to the
// same work done with plain prepared queries. Asserts nothing.
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"
#include "database/FDScript.h"
#include "database/FirebirdApi.h"
#include "database/FirebirdLock.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Fills one scratch table twice with the same generated values, first through CachedDataSet and
// then through prepared queries, and reports rows per second for each step. The database is made
// in a temporary folder, and the schema script runs before the dataset is opened. Reading,
// indexing and filtering come after both insert passes, so they work on the rows of both, which is
// 20000 when no insert fails.
constexpr int rowCount = 10000;

// SET TERM switches the terminator to ^ while the trigger is defined, because its body contains
// semicolons. The trigger draws an ID only when none is given, so the IDs that the plain insert
// supplies are kept.
const char *const schema = R"(
CREATE GENERATOR BENCH_ID_GEN;
CREATE TABLE BENCH (
  ID INTEGER NOT NULL PRIMARY KEY,
  NAME VARCHAR(200) COLLATE UNICODE_CI,
  SERIES VARCHAR(200) COLLATE UNICODE_CI,
  COU_ID INTEGER,
  COU_NAME VARCHAR(150) COLLATE UNICODE_CI,
  ISSUED_YEAR VARCHAR(4),
  MICHEL_NUMBER VARCHAR(100),
  MICHEL_NUMBER_K INTEGER,
  FACE_VALUE VARCHAR(150),
  PRINT_RUN BIGINT,
  PRICE NUMERIC(15,2),
  RECORD_ADDED DATE,
  SYNC SMALLINT,
  NOTE BLOB SUB_TYPE 1);
SET TERM ^ ;
CREATE TRIGGER BI_BENCH_ID FOR BENCH ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR BENCH_ID_GEN;
END^
SET TERM ; ^
)";

// The order must match rowValues, since values are paired with these names by position. ID is
// missing because it comes from the generator. NOTE has to stay last: the plain insert treats the
// last value as the blob.
const char *const columns[] = {"NAME", "SERIES", "COU_ID", "COU_NAME", "ISSUED_YEAR", "MICHEL_NUMBER",
                               "MICHEL_NUMBER_K", "FACE_VALUE", "PRINT_RUN", "PRICE", "RECORD_ADDED",
                               "SYNC", "NOTE"};

// Values depend on i alone, so both insert passes write the same data. For i = 1234 the series is
// 49 (1234 / 25), the country 34 (1234 % 200), the year 1994 (1950 + 44) and the price 2.34. The
// print run is widened to 64 bits before it is multiplied.
QVariantList rowValues(int i)
{
    return {QStringLiteral("Stamp number %1 of the séries").arg(i), QStringLiteral("Series %1").arg(i / 25),
            i % 200, QStringLiteral("Country %1").arg(i % 200), QString::number(1950 + i % 70),
            QStringLiteral("%1a").arg(i), i, QStringLiteral("%1 c").arg(i % 50), qlonglong(i) * 1000,
            (i % 1000) / 100.0, QDate(2024, 1, 1).addDays(i % 365), 1,
            QStringLiteral("A note about stamp %1").arg(i)};
}

// 10000 rows in 2500000000 ns are 2.5 s, printed as 4000 rows/s.
void report(const char *what, qint64 nanoseconds, int rows)
{
    const double seconds = double(nanoseconds) / 1e9;
    std::printf("%-58s %8.3f s %10.0f rows/s\n", what, seconds, rows / seconds);
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    // Declared before the connection, so it is destroyed after it and the folder outlives its
    // user.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.fdb"));
    const FbResult created = FbCreateDatabase(path);
    if (!created.Ok) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(created.Message));
        return 1;
    }
    TFDConnection connection(QStringLiteral("FDConnection1"));
    connection.SetDatabase(path);
    connection.Open();
    TFDScript script;
    script.SetConnection(&connection);
    script.Add(QString::fromLatin1(schema));
    if (!script.ExecuteAll()) {
        std::fprintf(stderr, "schema failed: %s\n", qPrintable(script.Failures().first().Message));
        return 1;
    }
    std::printf("%d rows of %zu columns\n", rowCount, std::size(columns));

    // Cached dataset: append with the generator value at insert, apply in one transaction.
    CachedDataSet ds(QStringLiteral("tabBench"));
    ds.SetConnection(&connection);
    ds.SetUpdateTable(QStringLiteral("BENCH"));
    ds.SetKeyField(QStringLiteral("ID"));
    ds.SetGenerator(QStringLiteral("BENCH_ID_GEN"));
    ds.SetSQL(QStringLiteral("SELECT * FROM BENCH"));
    // The table is still empty here, so the append timing starts without fetched rows.
    ds.Open();
    QElapsedTimer timer;
    timer.start();
    connection.StartTransaction();
    for (int i = 0; i < rowCount; ++i) {
        ds.Append();
        const QVariantList values = rowValues(i);
        for (int c = 0; c < values.size(); ++c)
            ds.SetValue(QLatin1String(columns[c]), values.at(c));
        ds.Post();
    }
    // Taken before the updates are applied, so total - cached is the cost of applying and
    // committing: 3.0 s in total with 1.2 s cached leaves 1.8 s.
    const qint64 cached = timer.nsecsElapsed();
    const int failed = ds.ApplyUpdates(0);
    connection.Commit();
    // Comes after the database commit, so the cache settles its changes only once the transaction
    // has ended.
    ds.CommitUpdates();
    const qint64 total = timer.nsecsElapsed();
    if (failed != 0)
        std::fprintf(stderr, "%d rows failed\n", failed);
    report("CachedDataSet: append with generator value (cache only)", cached, rowCount);
    report("CachedDataSet: apply (one transaction)", total - cached, rowCount);
    report("CachedDataSet: insert and apply, total", total, rowCount);

    // Reference: prepared statements, the generator value fetched per row as well.
    timer.restart();
    connection.StartTransaction();
    {
        // The enclosing block destroys both queries before the commit, so no statement is left
        // open on the transaction.
        QSqlQuery generator(connection.Db());
        // RDB$DATABASE holds exactly one row, so each execution draws exactly one generator value.
        generator.prepare(QStringLiteral("SELECT NEXT VALUE FOR BENCH_ID_GEN FROM RDB$DATABASE"));
        QSqlQuery insert(connection.Db());
        QStringList names{QStringLiteral("ID")}, marks{QStringLiteral("?")};
        for (const char *column : columns) {
            names << QLatin1String(column);
            marks << QStringLiteral("?");
        }
        // Names and marks grow together from ID, giving 14 of each: ID and the 13 columns.
        insert.prepare(QStringLiteral("INSERT INTO BENCH (%1) VALUES (%2)")
                           .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (int i = 0; i < rowCount; ++i) {
            generator.exec();
            generator.next();
            insert.bindValue(0, generator.value(0));
            const QVariantList values = rowValues(i);
            for (int c = 0; c < values.size(); ++c) {
                const QVariant &v = values.at(c);
                // Position 0 is taken by ID, so value c goes to c + 1. The last value is the text
                // for the NOTE blob and is bound as UTF-8 bytes.
                insert.bindValue(c + 1, c == values.size() - 1 ? QVariant(v.toString().toUtf8()) : v);
            }
            insert.exec();
        }
    }
    connection.Commit();
    report("QSqlQuery: prepared generator + insert (one transaction)", timer.nsecsElapsed(), rowCount);

    // Fetch: every row of the table.
    const int allRows = connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM BENCH")).toInt();
    timer.restart();
    ds.Open();
    report("CachedDataSet: open (fetch all rows)", timer.nsecsElapsed(), allRows);
    timer.restart();
    {
        QSqlQuery query(connection.Db());
        // Forward-only spares Qt from keeping rows it has already passed.
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM BENCH"));
        const int count = query.record().count();
        // One buffer is reused for all rows: every value is read but no row is kept, so this is
        // the cost of reading without a cache.
        QVector<QVariant> row(count);
        while (query.next())
            for (int c = 0; c < count; ++c)
                row[c] = query.value(c);
    }
    report("QSqlQuery: forward-only read of all rows", timer.nsecsElapsed(), allRows);

    // Sort and filter in memory.
    timer.restart();
    ds.AddIndex(QStringLiteral("SortFields"), {QStringLiteral("COU_NAME"), QStringLiteral("NAME")}, {}, true);
    report("CachedDataSet: local index on two text fields", timer.nsecsElapsed(), allRows);
    timer.restart();
    // SYNC is 1 in every row, so only the country narrows the result: 3 of 200 countries, 150 rows
    // per insert pass, 300 of 20000. The rate printed below still counts all rows examined, not
    // the matches.
    ds.SetFilter(QStringLiteral("(SYNC = 1) AND (COU_ID IN (1, 2, 3))"));
    ds.SetFiltered(true);
    report("CachedDataSet: filter", timer.nsecsElapsed(), allRows);
    connection.Close();
    return 0;
}
