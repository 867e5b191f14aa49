// Times the browser's main-query operations on a collection file made by
// bench_make_collection, each beside two floors: the very same SQL texts read
// by a plain prepared QSqlQuery that fetches every value ("same SQL"), and the
// fastest plain SQL that gives the same rows ("fastest"): the window's IDs by
// key or index, the page's rows and its status links each joined to those
// IDs, and a count only where the operation needs one. A file without the
// kept search texts gets them first (it is written to: run it on a copy).
//   bench_browse file.fdb [--runs N] [--over-every-record]
#include "BenchFigures.h"
#include "collection/AsyncRecordCount.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionPageRead.h"
#include "collection/CollectionWhere.h"
#include "collection/PageStatusLists.h"
#include "collection/SearchCandidates.h"
#include "collection/SqlParameterLookup.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "database/KeptSearchTexts.h"
#include "framework/TarnTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The IDs of a plain ID query, for the page and link queries of the floor.
QList<qint64> PlainIds(QSqlDatabase db, const QString &sql)
{
    // Nothing is bound here, so the SQL must carry its values as literals. The operations build
    // their ID texts that way, with arg().
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    QList<qint64> ids;
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

// Takes the IDs from the rows the data set has already loaded, in page order and without SQL, so
// it gives the current page only after SetDataSetMain. The floor needs it when the page read has
// no IDs statement to join the status links to.
QList<qint64> PageIds(CollectionMainDataSet &main)
{
    QList<qint64> ids;
    for (int row = 0; row < main.tabCollectionList().RecordCount(); ++row)
        ids << main.tabCollectionList().ValueAt(row, main.tabCollectionList().FieldIndex("ID")).toLongLong();
    return ids;
}

// One line of the printed table. The setup runs before the timer starts and fills a fresh filter
// state and the data set's sort fields. The two text makers run after the load, because they may
// read the filter and the candidates that the load left in the data set.
struct Operation {
    const char *name;
    std::function<void(CollectionFilterState &, CollectionMainDataSet &)> setup;
    // Handed to SetDataSetMain. When true, the "same SQL" floor also reads a count, except for
    // searches, whose count comes after the page.
    bool countAnew;
    // The fastest plain form: the IDs statement and the count statement (or none).
    std::function<QString(const CollectionMainDataSet &)> fastestIds;
    // An empty text means that the operation needs no count, and then none is read.
    std::function<QString(const CollectionMainDataSet &)> fastestCount;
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
    parser.addOption({"over-every-record", "Read a search over every record, not through the kept search texts."});
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !QFileInfo::exists(parser.positionalArguments().first())) {
        std::fprintf(stderr, "usage: bench_browse file.fdb [--runs N]\n");
        return 2;
    }
    // A value that is no number reads as 0 and becomes 1, so a median always has at least one time
    // to pick from.
    const int runs = std::max(1, parser.value("runs").toInt());
    const bool singleStatement = parser.isSet("single-statement");

    try {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        connection.SetDatabase(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
        connection.Open();
        // A file made before the kept search texts gets them as the program's
        // next open would give them.
        if (const KeptSearchTexts::Missing missing = KeptSearchTexts::MissingStatements(connection); !missing.isEmpty()) {
            QElapsedTimer fill;
            fill.start();
            // The fill statements come before the trigger statements in the joined list, and the
            // time printed covers both.
            for (const QString &statement : missing.fill + missing.triggers)
                connection.ExecSQLCommitted(statement);
            std::printf("kept search texts made and filled in %.1f s\n", fill.nsecsElapsed() / 1e9);
        }
        const SqlParameterLookup lookup(connection);
        CollectionMainDataSet plainMain(connection);
        // The search shows its page first; its count follows from the counter.
        AsyncRecordCount counter;
        // Only this data set gets the counter. plainMain has none, so the wait for a pending count
        // further down concerns the searches alone.
        CollectionMainDataSet searchMain(connection, &counter);
        searchMain.FNarrowSearch = !parser.isSet("over-every-record");
        // Read once and used for every run: as the record count each load starts from, and to work
        // out where the last page begins.
        const qint64 total = connection.ExecSQLScalar(CollectionStatisticsCountStatement()).toLongLong();
        // The country with the most records, so that the country filter is timed on the largest
        // group the file holds.
        const QString someCountry = connection.ExecSQLScalar(
            "SELECT FIRST 1 COU_ID FROM VRL_COLLECTION GROUP BY COU_ID ORDER BY COUNT(*) DESC").toString();

        const qint64 have = connection.ExecSQLScalar("SELECT ID FROM VRL_STATUS WHERE SYS = 1 AND SYS_INDEX = 1").toLongLong();
        // Skipping 48,999 records gives the 49,000th ID, the last one of page 49 at 1,000 a page.
        // The floor for page 50 can then start at "ID > that" by the key instead of skipping rows.
        // The file needs more than 49,000 records for page 50 to have any.
        const qint64 lastOfPage49 = connection.ExecSQLScalar(
            "SELECT FIRST 1 SKIP 48999 ID FROM VRL_COLLECTION ORDER BY ID").toLongLong();
        auto none = [](const CollectionMainDataSet &) { return QString(); };
        auto whereCount = [](const CollectionMainDataSet &m) { return CollectionCountStatement(m.FWhere); };
        // The fastest plain SQL for a search's records: the kept search texts
        // in name order, each candidate's record tested by its key; walked by
        // the kept name's index when the candidates are many, sorted when few.
        auto searchIds = [](const CollectionMainDataSet &m) {
            // Without a candidate condition there is nothing to read from the search texts, so the
            // records are filtered and sorted directly.
            if (m.FCandidates.isEmpty())
                return "SELECT FIRST 1000 COL.ID FROM VRL_COLLECTION COL" + m.FWhere + " ORDER BY COL.NAME, COL.ID";
            // The filter text begins with WHERE, and mid(5) cuts those five letters off so that
            // the rest fits inside the brackets of the EXISTS. The inner table keeps the alias COL
            // because the filter's conditions are written for it.
            return "SELECT FIRST 1000 S.COL_ID AS ID FROM VRL_COLLECTION_SEARCH S WHERE " + m.FCandidates
                   + " AND EXISTS (SELECT 1 FROM VRL_COLLECTION COL WHERE COL.ID = S.COL_ID AND ("
                   + m.FWhere.trimmed().mid(5) + "))"
                   + (m.Keyset().Candidates().few ? " PLAN SORT (S NATURAL)" : "") + " ORDER BY S.NAME, S.COL_ID";
        };
        // Every setup sets FSortFields, even to an empty list, because the data sets live on from
        // one operation to the next and would otherwise keep the previous sort. The filter state
        // needs no such care, as each run makes a new one.
        const QList<Operation> operations = {
            {"open, first page of 1000", [](auto &, auto &m) { m.FSortFields = {}; }, true,
             [](const auto &) { return QString("SELECT FIRST 1000 ID FROM VRL_COLLECTION ORDER BY ID"); }, none},
            {"page move 49 -> 50", [&](auto &s, auto &m) {
                 // Page 49 is loaded here, outside the timed part, so that what is timed is the
                 // step from a neighbouring page. Windows count from zero with the end left out:
                 // page 49 is 48000 to 49000.
                 m.FSortFields = {};
                 s.panel.window = {48000, 49000};
                 m.SetDataSetMain(s, lookup, 1000, false, total);
                 s.panel.window = {49000, 50000};
             }, false,
             [&](const auto &) { return QString("SELECT FIRST 1000 ID FROM VRL_COLLECTION WHERE ID > %1 ORDER BY ID").arg(lastOfPage49); },
             none},
            {"page 50 typed", [](auto &s, auto &m) {
                 // The same window as the page move, but the setup loads no neighbouring page
                 // first and a new count is asked for.
                 m.FSortFields = {};
                 s.panel.window = {49000, 50000};
             }, true,
             [&](const auto &) { return QString("SELECT FIRST 1000 ID FROM VRL_COLLECTION WHERE ID > %1 ORDER BY ID").arg(lastOfPage49); },
             none},
            {"last page", [&](auto &s, auto &m) {
                 m.FSortFields = {};
                 // With 123,456 records the window is 123000 to 124000 and the floor takes the
                 // last 456 IDs. With exactly 120,000 the remainder is 0, so the start steps back
                 // to 119000 and the floor takes 1,000. The end may lie past the last record.
                 s.panel.window = {total - total % 1000 == total ? total - 1000 : total - total % 1000,
                                   (total / 1000 + 1) * 1000};
             }, true,
             [&](const auto &) { return QString("SELECT FIRST %1 ID FROM VRL_COLLECTION ORDER BY ID DESC").arg(total % 1000 ? total % 1000 : 1000); },
             none},
            {"first page sorted by name", [](auto &, auto &m) { m.FSortFields = {"NAME"}; }, true,
             [](const auto &) { return QString("SELECT FIRST 1000 ID FROM VRL_COLLECTION COL ORDER BY COL.NAME, COL.ID"); }, none},
            {"search box, \"penny\"", [](auto &s, auto &m) {
                 // Sorted by name because the floor for searches also orders by name and then ID.
                 // Both must give the same first 1,000 rows to be comparable.
                 m.FSortFields = {"NAME"};
                 s.panel.search = {"penny", 0, SearchMode::BeginsWith};
             }, true,
             searchIds, none},
            {"search box, \"ship\"", [](auto &s, auto &m) {
                 m.FSortFields = {"NAME"};
                 s.panel.search = {"ship", 0, SearchMode::BeginsWith};
             }, true, searchIds, none},
            {"status Have ticked", [&](auto &s, auto &m) {
                 m.FSortFields = {"NAME"};
                 s.statusTree = {have};
             }, true,
             [](const auto &m) { return "SELECT FIRST 1000 COL.ID FROM VRL_COLLECTION COL" + m.FWhere + " ORDER BY COL.NAME, COL.ID"; },
             none},
            {"country + year filter", [&](auto &s, auto &m) {
                 // The one operation whose fastest form includes a count: a filtered count cannot
                 // come from the statistics row, and this load runs through plainMain, which has
                 // no counter to deliver it later.
                 m.FSortFields = {"NAME"};
                 s.viewBy = {0, false, false, {someCountry}};
                 s.panel.year = {0, 1950, 1980};
             }, true,
             [](const auto &m) { return "SELECT FIRST 1000 COL.ID FROM VRL_COLLECTION COL" + m.FWhere + " ORDER BY COL.NAME, COL.ID"; },
             whereCount},
        };

        std::printf("%s: %lld records, %d runs, median ms\n", qPrintable(connection.Database()), total, runs);
        std::printf("%-28s %9s %9s %7s %9s %7s %6s %12s\n", "operation", "ours", "same SQL", "ratio", "fastest", "ratio",
                    "rows", singleStatement ? "1-statement" : "");
        for (const Operation &operation : operations) {
            // Searches and status ticks show their page first; the count follows.
            const bool search = QByteArray(operation.name).startsWith("search")
                                || QByteArray(operation.name).startsWith("status");
            // The operation's name decides this: one beginning with "search" or "status" loads
            // through the data set with the counter. Renaming an operation can therefore change
            // what is measured and which floors are read.
            CollectionMainDataSet &main = search ? searchMain : plainMain;
            QList<double> ours, floor, fastest, counted, plainCount, everyRecord;
            int rows = 0;
            double single = 0;
            // One run more than counted: the first warms the page cache.
            for (int run = -1; run < runs; ++run) {
                // A new state for each run, so no search text, status or year of an earlier
                // operation remains in the filter.
                CollectionFilterState state;
                ResetQuickFilter(state.panel, 1000);
                // Put back before the setup, so that each run starts from the known number of
                // records and not from what the last load left there.
                main.FRecCount = total;
                operation.setup(state, main);
                QElapsedTimer timer;
                timer.start();
                // Only this call counts as "ours". The elapsed time is taken before the wait for
                // the counter, so for a search it is the time until the page is there.
                main.SetDataSetMain(state, lookup, 1000, operation.countAnew, -1);
                const double elapsed = timer.nsecsElapsed() / 1e6;
                rows = main.tabCollectionList().RecordCount();
                // The count's result may need the event loop to arrive. The timer runs on through
                // the wait, so the counted time covers page and count together, and no count is
                // still pending when the floors are timed.
                while (counter.Pending())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
                if (search)
                    counted << timer.nsecsElapsed() / 1e6;

                QStringList statements;
                // The count that belongs to the load: the statistics row without a filter, a COUNT
                // with one. Searches add none, since their count is not part of the time they are
                // compared with.
                if (operation.countAnew && !search)
                    statements << (main.FWhere.isEmpty() ? CollectionStatisticsCountStatement()
                                                         : CollectionCountStatement(main.FWhere));
                // These reads repeat the texts and parameters that the load has just left in the
                // data set, so they must come after it and before the next load.
                timer.restart();
                PlainRead(connection.Db(), main.FWindowRead.sql, main.FWindowRead.params);
                PlainRead(connection.Db(), main.tabCollectionList().SQL(), main.FPageRead.params);
                // An empty IDs statement means that the links are found by the list of loaded IDs.
                // Otherwise they are joined to the statement, which needs the same parameters as
                // the page.
                if (main.FPageRead.idsSql.isEmpty())
                    PlainRead(connection.Db(), PageStatusLinkStatement(PageIds(main)));
                else
                    PlainRead(connection.Db(), WindowStatusLinkStatement(main.FPageRead.idsSql), main.FPageRead.params);
                for (const QString &sql : std::as_const(statements))
                    PlainRead(connection.Db(), sql);
                const double plain = timer.nsecsElapsed() / 1e6;

                // The same ID text is used three times: run alone, then inside the page statement
                // and inside the links statement. All three count towards the fastest time.
                timer.restart();
                const QString ids = operation.fastestIds(main);
                PlainIds(connection.Db(), ids);
                PlainRead(connection.Db(), CollectionWindowPageStatement(ids));
                PlainRead(connection.Db(), WindowStatusLinkStatement(ids));
                if (const QString count = operation.fastestCount(main); !count.isEmpty())
                    PlainRead(connection.Db(), count);
                const double best = timer.nsecsElapsed() / 1e6;
                if (search && run >= 0) {
                    // The count's floors: the same count read plainly, and the
                    // count over every record that the search had before.
                    timer.restart();
                    // First the count narrowed by the candidates, then the one with the filter
                    // alone. The difference is what the kept search texts save.
                    PlainRead(connection.Db(), CollectionCountStatement(main.FWhere, main.FCandidates));
                    plainCount << timer.nsecsElapsed() / 1e6;
                    timer.restart();
                    PlainRead(connection.Db(), CollectionCountStatement(main.FWhere));
                    everyRecord << timer.nsecsElapsed() / 1e6;
                }
                // The warm-up run leaves only here, after the floors have run too, so their pages
                // are in the cache as well.
                if (run < 0)
                    continue;
                ours << elapsed;
                floor << plain;
                fastest << best;
                // Read once, in the first counted run, so this figure is a single time and not a
                // median.
                if (singleStatement && run == 0) {
                    timer.restart();
                    PlainRead(connection.Db(), CollectionMainStatement(state.panel.window, main.FWhere, main.FOrderBy));
                    single = timer.nsecsElapsed() / 1e6;
                }
            }
            // Each ratio divides two medians: 12.0 ms against 10.0 ms prints 1.20, and above 1 the
            // program is slower than the floor. Of five times the third smallest is the median,
            // and of four also the third.
            std::printf("%-28s %9.1f %9.1f %7.2f %9.1f %7.2f %6d", operation.name, Median(ours), Median(floor),
                        Median(ours) / Median(floor), Median(fastest), Median(ours) / Median(fastest), rows);
            if (singleStatement)
                std::printf(" %12.1f", single);
            if (!counted.isEmpty())
                std::printf("   (count shown after %.0f ms; the count plainly %.0f ms, over every record %.0f ms)",
                            Median(counted), Median(plainCount), Median(everyRecord));
            std::printf("\n");
        }

        // The count alone: the rule (statistics row without a filter, COUNT with one).
        CollectionFilterState filtered;
        // The same country and years as the last operation, but only the WHERE text is built from
        // them and no page is loaded.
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
            // No separate warm-up here: every run counts, and the program's count goes first in
            // each.
            for (int run = 0; run < runs; ++run) {
                QElapsedTimer timer;
                timer.start();
                CountCollectionRecords(connection, count.where);
                ours << timer.nsecsElapsed() / 1e6;
                timer.restart();
                PlainRead(connection.Db(), count.where.isEmpty() ? CollectionStatisticsCountStatement()
                                                                  : CollectionCountStatement(count.where));
                floor << timer.nsecsElapsed() / 1e6;
            }
            std::printf("%-30s %10.2f %10.2f %7.2f\n", count.name, Median(ours), Median(floor),
                        Median(ours) / Median(floor));
        }
        // An empty filter makes this statement count the records themselves instead of reading the
        // statistics row. The time is printed in the floor's column, with the program's column
        // left blank.
        QList<double> scan;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            PlainRead(connection.Db(), CollectionCountStatement(QString()));
            scan << timer.nsecsElapsed() / 1e6;
        }
        std::printf("%-30s %10s %10.1f   (what the statistics row saves)\n", "  full COUNT scan", "", Median(scan));
    } catch (const EError &error) {
        // A failed statement in any operation ends the whole bench with code 1. The lines printed
        // before it stay valid.
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
