// Times a header click that reloads the records, for every column the table
// views show (and the sort twins the settings put in their place), first
// ascending and then descending, and "Add Purchase" for 1,000 selected
// records with their sums. A click stands beside two floors: the very same
// statements through plain prepared queries ("same SQL"), and the fastest
// plain SQL that gives the same first page ("fastest": its IDs in the same
// order, by an index when one serves, and the page's rows and status links
// joined to them).
//   bench_browser_editing file.fdb [--runs N] [--columns A,B]   (use a copy: it adds purchases)
#include "BenchFigures.h"
#include "collection/CollectionColumns.h"
#include "collection/CollectionHeaderSort.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionWhere.h"
#include "collection/PageStatusLists.h"
#include "collection/SqlParameterLookup.h"
#include "collection/TradeRowActions.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "database/KeptRecordSums.h"
#include "framework/TarnTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QList<qint64> PageIds(CollectionMainDataSet &main)
{
    QList<qint64> ids;
    CachedDataSet &rows = main.tabCollectionList();
    for (int row = 0; row < rows.RecordCount(); ++row)
        ids << rows.ValueAt(row, rows.FieldIndex("ID")).toLongLong();
    return ids;
}

void Report(const char *name, const QList<double> &ours, const QList<double> &plain)
{
    std::printf("%-34s %9.1f %9.1f %7.2f\n", name, Median(ours), Median(plain), Median(ours) / Median(plain));
}

// The IDs of a plain ID query, for the page and link queries of the floor.
void PlainIds(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    while (query.next())
        (void)query.value(0).toLongLong();
}

// The first page's IDs by the fastest plain SQL: a sort on sums reads the
// kept sums alone, any other the records alone.
QString FastestIds(const QString &orderBy)
{
    static const QRegularExpression sumTerm(QStringLiteral("\\b[QPS]\\.(SUM_\\w+)"));
    if (!orderBy.contains(sumTerm))
        return QStringLiteral("SELECT FIRST 1000 COL.ID FROM VRL_COLLECTION COL") + orderBy;
    QString keptOrder = orderBy;
    keptOrder.replace(sumTerm, QStringLiteral("K.\\1")).replace(QStringLiteral("COL.ID"), QStringLiteral("K.COL_ID"));
    return QStringLiteral("SELECT FIRST 1000 K.COL_ID AS ID FROM %1 K").arg(KeptRecordSums::TableName()) + keptOrder;
}

struct SortedColumn {
    QString field;
    SortKeyOptions options;
};

// The columns of the table views under the default settings, then the ones
// the sort settings replace by their twins.
QList<SortedColumn> DefaultLayoutColumns()
{
    QList<SortedColumn> columns;
    for (const QString &field : CollectionTableColumns())
        columns << SortedColumn{field, {}};
    for (const char *field : {"NAME", "SERIES", "MICHEL_NUMBER", "SCOTT_NUMBER", "CATALOG_NUMBER"})
        columns << SortedColumn{QString::fromLatin1(field), {true, true, true}};
    return columns;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addPositionalArgument("file", "Collection database file (a copy).");
    parser.addOption({"runs", "Runs per operation (default 5).", "n", "5"});
    parser.addOption({"columns", "Only these sort keys, comma-separated (as SORT_KEY or FIELD).", "list"});
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !QFileInfo::exists(parser.positionalArguments().first())) {
        std::fprintf(stderr, "usage: bench_browser_editing file.fdb [--runs N] [--columns A,B]\n");
        return 2;
    }
    const int runs = std::max(1, parser.value("runs").toInt());
    try {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        connection.SetDatabase(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
        connection.Open();
        // The generator of the bench files may stand behind their rows.
        const qint64 last = connection.ExecSQLScalar("SELECT COALESCE(MAX(ID), 0) FROM VRL_COLLECTION_PURCHASES").toLongLong();
        connection.ExecSQL(QStringLiteral("SET GENERATOR VRL_COLLECTION_PURCHASES_ID_GEN TO %1").arg(last + 1));
        const SqlParameterLookup lookup(connection);
        CollectionMainDataSet main(connection);
        const qint64 total = connection.ExecSQLScalar(CollectionStatisticsCountStatement()).toLongLong();
        std::printf("%s: %lld records, %d runs, median ms\n", qPrintable(connection.Database()), total, runs);
        const QStringList only = parser.value("columns").split(QLatin1Char(','), Qt::SkipEmptyParts);
        std::printf("%-34s %9s %9s %7s %9s %7s\n", "header click (sort key, direction)", "ours", "same SQL", "ratio",
                    "fastest", "ratio");
        for (const SortedColumn &column : DefaultLayoutColumns()) {
            const QString key = SortKeyOfField(column.field, column.options);
            if (!only.isEmpty() && !only.contains(key) && !only.contains(column.field))
                continue;
            if (column.options.catalogNoAsInteger && key == column.field)
                continue;   // no twin: measured under the default settings
            for (const bool descending : {false, true}) {
                QList<double> ours, plain, fastest;
                // One run more than counted: the first warms the page cache.
                for (int run = -1; run < runs; ++run) {
                    CollectionFilterState state;
                    ResetQuickFilter(state.panel, 1000);
                    main.FRecCount = total;
                    // Sorted the other way first, so that the click turns to this direction.
                    SortLists lists{{key}, {}, {}};
                    (descending ? lists.asc : lists.desc) << key;
                    QElapsedTimer timer;
                    timer.start();
                    const HeaderSortOutcome outcome = ApplyHeaderSort(main.tabCollectionList(), lists, column.field, false,
                                                                      column.options, total, state.panel.window);
                    if (outcome == HeaderSortOutcome::Unchanged)
                        break;
                    main.FSortFields = lists.fields;
                    main.FSortAscFields = lists.asc;
                    main.FSortDescFields = lists.desc;
                    if (outcome == HeaderSortOutcome::Reload)
                        main.SetDataSetMain(state, lookup, 1000, true, -1);
                    const double elapsed = timer.nsecsElapsed() / 1e6;
                    timer.restart();
                    PlainRead(connection.Db(), CollectionStatisticsCountStatement());
                    PlainRead(connection.Db(), main.FWindowRead.sql, main.FWindowRead.params);
                    PlainRead(connection.Db(), main.tabCollectionList().SQL(), main.FPageRead.params);
                    if (main.FPageRead.idsSql.isEmpty())
                        PlainRead(connection.Db(), PageStatusLinkStatement(PageIds(main)));
                    else
                        PlainRead(connection.Db(), WindowStatusLinkStatement(main.FPageRead.idsSql), main.FPageRead.params);
                    const double floor = timer.nsecsElapsed() / 1e6;
                    double best = floor;
                    if (!main.FPageRead.idsSql.isEmpty()) {
                        timer.restart();
                        const QString ids = FastestIds(main.FOrderBy);
                        PlainRead(connection.Db(), CollectionStatisticsCountStatement());
                        PlainIds(connection.Db(), ids);
                        PlainRead(connection.Db(), CollectionWindowPageStatement(ids));
                        PlainRead(connection.Db(), WindowStatusLinkStatement(ids));
                        best = timer.nsecsElapsed() / 1e6;
                    }
                    if (run >= 0) {
                        ours << elapsed;
                        plain << floor;
                        fastest << best;
                    }
                }
                if (ours.isEmpty())
                    continue;
                const QString name = key + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
                std::printf("%-34s %9.1f %9.1f %7.2f %9.1f %7.2f\n", qPrintable(name), Median(ours), Median(plain),
                            Median(ours) / Median(plain), Median(fastest), Median(ours) / Median(fastest));
                std::fflush(stdout);
            }
        }

        std::printf("%-34s %9s %9s %7s\n", "operation", "ours", "plain", "ratio");
        const QList<qint64> ids = PageIds(main);
        const QVariantMap typed{{QStringLiteral("PURCHASE_VALUE"), 2.5}, {QStringLiteral("PURCHASE_QUANTITY"), 2},
                                {QStringLiteral("NOTE"), QStringLiteral("bench")}};
        QList<double> ours, plain;
        for (int run = -1; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            // The rows and each record's sums.
            (void)AddTradeToRecords(connection, QStringLiteral("PURCHASE"), typed, ids);
            const double elapsed = timer.nsecsElapsed() / 1e6;
            timer.restart();
            connection.StartTransaction();
            QSqlQuery insert(connection.Db());
            insert.prepare(QStringLiteral(
                "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, PURCHASE_VALUE, PURCHASE_QUANTITY, "
                "PURCHASE_SUM, NOTE, SYNC) VALUES (GEN_ID(VRL_COLLECTION_PURCHASES_ID_GEN, 1), ?, ?, 2.5, 2, 5, 'bench', 1)"));
            for (const qint64 id : ids) {
                insert.addBindValue(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(id, 12, 10, QLatin1Char('0')));
                insert.addBindValue(id);
                if (!insert.exec())
                    throw EError(insert.lastError().text());
            }
            connection.Commit();
            QSqlQuery sums(connection.Db());
            sums.setForwardOnly(true);
            sums.prepare(QStringLiteral("SELECT CAST(COALESCE(SUM(PURCHASE_SUM), 0) AS DOUBLE PRECISION) "
                                        "FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = ?"));
            for (const qint64 id : ids) {
                sums.addBindValue(id);
                if (!sums.exec() || !sums.next())
                    throw EError(sums.lastError().text());
            }
            const double floor = timer.nsecsElapsed() / 1e6;
            if (run >= 0) {
                ours << elapsed;
                plain << floor;
            }
        }
        Report(qPrintable(QStringLiteral("Add Purchase, %1 records").arg(ids.size())), ours, plain);
    } catch (const EError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
