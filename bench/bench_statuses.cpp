// Times the browser's status writes on a copy of a collection file: a
// status-pane tick set and cleared on the 1,000 records of a page, beside
// the same statements through one prepared query in one transaction; and
// a click toggle (the write, the row's new lists, the status tree read
// again), beside the tree's grouped query alone.
//   bench_statuses file.fdb [--runs N]
#include "BenchFigures.h"
#include "collection/BrowserStatusWrites.h"
#include "collection/StatusTree.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Calls the work once more than asked: run -1 warms the caches and is left out of the figures.
// With runs = 5 the loop goes from -1 to 4, so six calls give five times, whose median is returned
// in milliseconds.
double Time(int runs, const std::function<void()> &work)
{
    QList<double> times;
    for (int run = -1; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        if (run >= 0)
            times << timer.nsecsElapsed() / 1e6;
    }
    return Median(times);
}

// Values are bound by position, so their order must be that of the question marks in the SQL. A
// failed prepare or execute leaves as EError, which main reports; the query returned has run but
// stands before its first row.
QSqlQuery Exec(TFDConnection &connection, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw EError(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EError(query.lastError().text());
    return query;
}

// The plain way: the lookup, one prepared insert per missing link, commit;
// or one delete, commit.
void PlainTick(TFDConnection &connection, const QList<qint64> &ids, qint64 status, bool set)
{
    // An IN list needs one placeholder per value, so the IDs go into the SQL text itself; being
    // numbers, they need no quoting.
    QStringList numbers;
    for (qint64 id : ids)
        numbers << QString::number(id);
    connection.StartTransaction();
    // Clearing needs no lookup: the delete passes over records without the link, and one statement
    // covers the whole page.
    if (!set) {
        Exec(connection, QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE ((COL_ID IN (%1)) AND (STA_ID = ?))").arg(numbers.join(',')),
             {status});
        connection.Commit();
        return;
    }
    // The links already there are read first, so a record that has the status does not get a
    // second row.
    QSet<qint64> linked;
    QSqlQuery lookup = Exec(connection, QStringLiteral("SELECT COL_ID FROM VRL_COL_STA_LINK WHERE (COL_ID IN (%1)) AND (STA_ID = ?)")
                                            .arg(numbers.join(',')),
                            {status});
    while (lookup.next())
        linked.insert(lookup.value(0).toLongLong());
    // Prepared once outside the loop, so each missing link costs only its bindings and one
    // execution. The positions 0 to 2 below follow the three question marks; SYNC is the literal
    // 1.
    QSqlQuery insert(connection.Db());
    insert.prepare(QStringLiteral("INSERT INTO VRL_COL_STA_LINK (UNIQUE_GUID, COL_ID, STA_ID, SYNC) VALUES (?, ?, ?, 1)"));
    for (qint64 id : ids)
        if (!linked.contains(id)) {
            insert.bindValue(0, NewGuidText());
            insert.bindValue(1, id);
            insert.bindValue(2, status);
            if (!insert.exec())
                throw EError(insert.lastError().text());
        }
    // One commit ends the transaction begun above, so the cost of committing is spread over all
    // the rows.
    connection.Commit();
}

}

// Returns 2 when no file is given, 1 when a database call throws EError, and 0 after both figures
// are printed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addPositionalArgument("file", "Collection database file (a copy).");
    parser.addOption({"runs", "Runs per operation (default 5).", "n", "5"});
    parser.process(app);
    if (parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "usage: bench_statuses file.fdb [--runs N]\n");
        return 2;
    }
    // Text that is not a number becomes 0 and is raised to 1, so the median has at least one time
    // to work on.
    const int runs = std::max(1, parser.value("runs").toInt());
    try {
        const QString path = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
        TFDConnection main(QStringLiteral("FDConnection1"));
        TFDConnection second(QStringLiteral("FDConnection2"));
        for (TFDConnection *connection : {&main, &second}) {
            connection->SetDatabase(path);
            connection->Open();
        }
        // A collection with fewer than 1,000 records gives a shorter page; the printed line uses
        // the real size.
        QList<qint64> page;
        QSqlQuery ids = Exec(main, QStringLiteral("SELECT FIRST 1000 ID FROM VRL_COLLECTION ORDER BY ID"));
        while (ids.next())
            page << ids.value(0).toLongLong();
        const qint64 trade =
            main.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE SYS = 1 AND IS_GROUP = 0 AND SYS_INDEX = 3"))
                .toLongLong();
        BrowserStatusWrites writes(main, second);

        const double tick = Time(runs, [&] {
            writes.ApplyStatusTick(page, trade, 1);
            writes.ApplyStatusTick(page, trade, 0);
        });
        // Each run sets and then clears, so the next one finds no links and inserts a row for
        // every record again. The unmeasured run also removes links the page had before.
        const double plainTick = Time(runs, [&] {
            PlainTick(second, page, trade, true);
            PlainTick(second, page, trade, false);
        });
        std::printf("pane tick set + cleared on %lld records: %.1f ms, plain statements %.1f ms, ratio %.2f\n",
                    qint64(page.size()), tick, plainTick, tick / plainTick);

        const qint64 record = page.value(0);
        // One toggle per run, not a pair as with the ticks, so this time is not to be compared
        // with theirs.
        const double toggle = Time(runs, [&] {
            writes.ToggleSystemStatus(record, QStringLiteral("3"));
            LoadStatusTree(main, 1);
        });
        const double treeQuery = Time(runs, [&] {
            // The empty loop fetches every row, so the time covers reading the result and not just
            // executing the query.
            QSqlQuery query = Exec(main, StatusTreeStatusStatement(1));
            while (query.next()) {
            }
        });
        std::printf("click toggle (write, row, tree): %.1f ms, tree's grouped query %.1f ms, ratio %.2f\n", toggle, treeQuery,
                    toggle / treeQuery);
    } catch (const EError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
