// Times the cumulative sums by Country and by Keywords and their grand
// total, the status tree's counts, then the "View by" list of each dimension
// as the tab reads it (the grouped query and the rows it becomes), each
// beside the same SQL through a plain prepared QSqlQuery; the lists with no
// status and with one ticked. The sums and the tree are read in the
// background; "hand-over" is what the window's thread still does with the
// answer (opening its set with the rows read).
//   bench_viewby file.fdb [--runs N]
#include "BenchFigures.h"
#include "collection/CumulativeSums.h"
#include "collection/StatusTree.h"
#include "collection/ViewByDimensions.h"
#include "collection/ViewByList.h"
#include "database/CachedDataSet.h"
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

// Returns the median in milliseconds, which one slow run hardly moves. The first call, numbered
// -1, is not recorded. Work that fills a variable or a data set does so on each call, so after the
// return the caller can read what the last run left there.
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

}

// Prints two tables: first the cumulative sets, totals and status tree, then the lists by
// dimension. A missing file argument returns 2, an EError from the database 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addPositionalArgument("file", "Collection database file (a copy).");
    parser.addOption({"runs", "Runs per operation (default 5).", "n", "5"});
    parser.process(app);
    if (parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "usage: bench_viewby file.fdb [--runs N]\n");
        return 2;
    }
    // At least one measured run is kept, even for 0, a negative number or text that is no number.
    const int runs = std::max(1, parser.value("runs").toInt());
    try {
        TFDConnection connection(QStringLiteral("bench"));
        connection.SetDatabase(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
        connection.Open();
        const qint64 total = connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong();
        // The status used for the ticked case: the lowest SYS_INDEX among those that are not
        // groups, with the ID deciding ties. Statuses without an index come last.
        const qint64 have = connection
                                .ExecSQLScalar(QStringLiteral(
                                    "SELECT FIRST 1 ID FROM VRL_STATUS WHERE IS_GROUP = 0 ORDER BY SYS_INDEX NULLS LAST, ID"))
                                .toLongLong();
        std::printf("%s: %lld records, %d runs, median ms\n", qPrintable(connection.Database()), total, runs);
        std::printf("%-16s %6s %9s %9s %6s\n", "cumulative", "rows", "tab", "plain", "ratio");
        // The first set is filled from the database, the second only from rows already read, so
        // the hand-over can be timed without any query.
        CachedDataSet cumulative(QStringLiteral("tabCumulative"));
        CachedDataSet shown(QStringLiteral("tabCumulativeShown"));
        for (const int dimension : {0, CumulativeByKeywords}) {
            // Both sides must get the same dimension and the same empty filter, or the ratio would
            // compare different queries.
            const double tab = Time(runs, [&] { OpenCumulativeSet(cumulative, connection, dimension, QString()); });
            const QString sql = CumulativeSetStatement(dimension, QString());
            const double plain = Time(runs, [&] { PlainRead(connection.Db(), sql); });
            std::printf("%-16s %6d %9.1f %9.1f %6.2f\n", dimension == 0 ? "Country" : "Keywords",
                        cumulative.RecordCount(), tab, plain, tab / plain);
            // Taken after the timing, so these are the rows of the last run. They are fetched
            // once, outside the hand-over's time, and must be taken before the set is opened again
            // for the next dimension or the totals.
            const TFetchedRows rows = cumulative.FetchedRows();
            std::printf("%-16s %6d %9.2f\n", "  hand-over", int(rows.Rows.size()),
                        Time(runs, [&] { shown.OpenFetched(rows); }));
        }
        // Reuses the cumulative set, so the RecordCount printed below is that of the totals and no
        // longer that of the Keywords rows.
        const double tab = Time(runs, [&] { OpenCumulativeTotals(cumulative, connection, QString()); });
        const double plain = Time(runs, [&] { PlainRead(connection.Db(), CumulativeTotalsStatement(QString())); });
        std::printf("%-16s %6d %9.1f %9.1f %6.2f\n", "totals", cumulative.RecordCount(), tab, plain, tab / plain);
        int statuses = 0;
        // The count is assigned from inside the timed work; each run overwrites it and the last
        // one is printed.
        const double tree = Time(runs, [&] { statuses = int(LoadStatusTree(connection, 1).statuses.size()); });
        // The tree's groups and statuses come from two statements, so the plain side runs both
        // before the times are compared.
        const double treePlain = Time(runs, [&] {
            PlainRead(connection.Db(), StatusTreeGroupStatement());
            PlainRead(connection.Db(), StatusTreeStatusStatement(1));
        });
        std::printf("%-16s %6d %9.1f %9.1f %6.2f\n", "status tree", statuses, tree, treePlain, tree / treePlain);
        std::printf("\n");
        // The first table appears before the long loop over the dimensions begins.
        std::fflush(stdout);
        std::printf("%-16s %-7s %6s %9s %9s %6s\n", "dimension", "status", "rows", "tab", "plain", "ratio");
        for (int dimension = 0; dimension < ViewByDimensionCount; ++dimension) {
            // Each dimension is timed twice, with the entry for all statuses and with the one
            // status found above. The first element tells the two apart again when the line is
            // printed.
            for (const QList<qint64> &statuses : {QList<qint64>{StatusTreeAll}, QList<qint64>{have}}) {
                int rows = 0;
                // The tab's side covers reading the values and building the list from them, while
                // the plain side only reads. The rows printed are those of the built list, which
                // need not equal the number the SQL returns.
                const double tab = Time(runs, [&] {
                    const QVector<ViewByRow> values = ReadViewByValues(connection, dimension, statuses);
                    rows = int(BuildViewByList(values, nullptr, "all", "(all)", "undefined", "(undefined)").rows.size());
                });
                const QString sql = ViewByListSql(dimension, statuses);
                const double plain = Time(runs, [&] { PlainRead(connection.Db(), sql); });
                std::printf("%-16s %-7s %6d %9.1f %9.1f %6.2f\n", ViewByDimensionCaption(dimension),
                            statuses.first() == StatusTreeAll ? "all" : "one", rows, tab, plain, tab / plain);
            }
        }
    } catch (const EError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
