// Times the browser's main-query operations on a collection file made by
// bench_make_collection, each beside the floor: the very same SQL texts read
// by a plain prepared QSqlQuery that fetches every value, blobs included.
//   bench_browse file.fdb [--runs N]
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "framework/TarnTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The floor: prepare, execute and read every value of every row.
int PlainRead(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    const int columns = query.record().count();
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            (void)query.value(i);
        ++rows;
    }
    return rows;
}

struct Operation {
    const char *name;
    std::function<void(CollectionFilterState &, CollectionMainDataSet &)> setup;
    bool countAnew;
};

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("file", "Collection file made by bench_make_collection.");
    parser.addOption({"runs", "Runs per operation (default 5).", "n", "5"});
    parser.addOption({"single-statement", "Also time each window read as one statement, once."});
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !QFileInfo::exists(parser.positionalArguments().first())) {
        std::fprintf(stderr, "usage: bench_browse file.fdb [--runs N]\n");
        return 2;
    }
    const int runs = std::max(1, parser.value("runs").toInt());
    const bool singleStatement = parser.isSet("single-statement");

    try {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        connection.SetDatabase(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
        connection.Open();
        const SqlParameterLookup lookup(connection);
        CollectionMainDataSet main(connection);
        const qint64 total = connection.ExecSQLScalar(CollectionStatisticsCountStatement()).toLongLong();
        const QString someCountry = connection.ExecSQLScalar(
            "SELECT FIRST 1 COU_ID FROM VRL_COLLECTION GROUP BY COU_ID ORDER BY COUNT(*) DESC").toString();

        const QList<Operation> operations = {
            {"open, first page of 1000", [](auto &, auto &m) { m.FSortFields = {}; }, true},
            {"page 50", [](auto &s, auto &m) {
                 m.FSortFields = {};
                 s.panel.window = {49000, 50000};
             }, false},
            {"first page sorted by name", [](auto &, auto &m) { m.FSortFields = {"NAME"}; }, true},
            {"search box, all fields", [](auto &s, auto &m) {
                 m.FSortFields = {"NAME"};
                 s.panel.search = {"Rose", 0, SearchMode::BeginsWith};
             }, true},
            {"country + year filter", [&](auto &s, auto &m) {
                 m.FSortFields = {"NAME"};
                 s.viewBy = {0, false, false, {someCountry}};
                 s.panel.year = {0, 1950, 1980};
             }, true},
        };

        std::printf("%s: %lld records, %d runs, median ms\n", qPrintable(connection.Database()), total, runs);
        std::printf("%-30s %10s %10s %7s %6s %12s\n", "operation", "ours", "floor", "ratio", "rows",
                    singleStatement ? "1-statement" : "");
        for (const Operation &operation : operations) {
            QList<double> ours, floor;
            int rows = 0;
            double single = 0;
            // One run more than counted: the first warms the page cache.
            for (int run = -1; run < runs; ++run) {
                CollectionFilterState state;
                ResetQuickFilter(state.panel, 1000);
                operation.setup(state, main);
                if (!operation.countAnew)
                    main.FRecCount = total;
                QElapsedTimer timer;
                timer.start();
                main.SetDataSetMain(state, lookup, 1000, operation.countAnew, -1);
                const double elapsed = timer.nsecsElapsed() / 1e6;
                rows = main.tabCollectionList().RecordCount();

                QStringList statements;
                if (operation.countAnew)
                    statements << (main.FWhere.isEmpty() ? CollectionStatisticsCountStatement()
                                                         : CollectionCountStatement(main.FWhere));
                statements << main.tabCollectionList().SQL();
                timer.restart();
                for (const QString &sql : std::as_const(statements))
                    PlainRead(connection.Db(), sql);
                const double plain = timer.nsecsElapsed() / 1e6;
                if (run < 0)
                    continue;
                ours << elapsed;
                floor << plain;
                if (singleStatement && run == 0) {
                    timer.restart();
                    PlainRead(connection.Db(), CollectionMainStatement(state.panel.window, main.FWhere, main.FOrderBy));
                    single = timer.nsecsElapsed() / 1e6;
                }
            }
            std::printf("%-30s %10.1f %10.1f %7.2f %6d", operation.name, Median(ours), Median(floor),
                        Median(ours) / Median(floor), rows);
            if (singleStatement)
                std::printf(" %12.1f", single);
            std::printf("\n");
        }

        // The count alone: the rule (statistics row without a filter, COUNT with one).
        CollectionFilterState filtered;
        ResetQuickFilter(filtered.panel, 1000);
        filtered.viewBy = {0, false, false, {someCountry}};
        filtered.panel.year = {0, 1950, 1980};
        const QString filteredWhere = BuildCollectionWhere(filtered, lookup);
        const struct {
            const char *name;
            QString where;
        } counts[] = {{"count, no filter", QString()}, {"count, country + year", filteredWhere}};
        for (const auto &count : counts) {
            QList<double> ours, floor;
            for (int run = 0; run < runs; ++run) {
                QElapsedTimer timer;
                timer.start();
                main.CountRecords(count.where);
                ours << timer.nsecsElapsed() / 1e6;
                timer.restart();
                PlainRead(connection.Db(), count.where.isEmpty() ? CollectionStatisticsCountStatement()
                                                                  : CollectionCountStatement(count.where));
                floor << timer.nsecsElapsed() / 1e6;
            }
            std::printf("%-30s %10.2f %10.2f %7.2f\n", count.name, Median(ours), Median(floor),
                        Median(ours) / Median(floor));
        }
        QList<double> scan;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            PlainRead(connection.Db(), CollectionCountStatement(QString()));
            scan << timer.nsecsElapsed() / 1e6;
        }
        std::printf("%-30s %10s %10.1f   (what the statistics row saves)\n", "  full COUNT scan", "", Median(scan));
    } catch (const EError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
