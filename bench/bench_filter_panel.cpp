// The quick-filter panel on a collection file: the Series check combo's first
// fill (pick list opened and the combo filled) beside a plain read of the
// same distinct values, then its reopen with nothing changed; and the main
// query's first page under a two-condition filter-builder term beside the
// same statements read by a plain prepared QSqlQuery. Median ms and ratios.
//   bench_filter_panel file.fdb [--runs N]   (a copy: the engine takes the file)
#include "BenchFigures.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionWhere.h"
#include "collection/FilterBuilderFields.h"
#include "collection/FilterBuilderSql.h"
#include "collection/SqlParameterLookup.h"
#include "collection/ui/QuickFilterPanel.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/FirebirdLock.h"
#include "framework/TarnTypes.h"
#include "framework/ui/CheckComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>

namespace {

// Gives elapsed milliseconds with fractions, which matters for a combo reopen that may take less
// than one. Two loops use it, one for the Series combo and one for the main query, and each times
// the program's own path and then a PlainRead of the same SQL. Both loops start at run -1, and
// that pass is left out of the medians so that cold caches do not distort them. The plain side
// takes its statements from the objects just timed, so it must come second in each pass.
double Elapsed(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addPositionalArgument("file", "Collection file made by bench_make_collection.");
    parser.addOption({"runs", "Runs per operation (default 5).", "n", "5"});
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !QFileInfo::exists(parser.positionalArguments().first())) {
        std::fprintf(stderr, "usage: bench_filter_panel file.fdb [--runs N]\n");
        return 2;
    }
    // Text that is not a number converts to 0, which the lower bound turns into one run.
    const int runs = std::max(1, parser.value("runs").toInt());
    try {
        TDMVorelon dm;
        if (!dm.SetConnection(QFileInfo(parser.positionalArguments().first()).absoluteFilePath()))
            throw EError(QStringLiteral("the file does not open"));
        TDMVorelList lists(dm);
        TDMVorelTemp temp;
        TFDConnection &connection = dm.FDConnection1;
        std::printf("%s, %d runs, median ms\n", qPrintable(connection.Database()), runs);
        std::printf("%-40s %9s %9s %7s %7s\n", "operation", "ours", "plain", "ratio", "rows");

        QList<double> firstFill, reopen, plainFill;
        int values = 0;
        // With the default of 5 runs the body executes six times, and the pass numbered -1 is not
        // recorded.
        for (int run = -1; run < runs; ++run) {
            // Closing the list makes the first refresh open it again. The panel is new in each
            // pass as well, so its combo does not carry over items from the pass before.
            lists.tabSeries.Close();
            QuickFilterPanel panel(lists, temp, nullptr);
            auto *field = panel.findChild<QComboBox *>(QStringLiteral("cbParFilter1"));
            auto *check = panel.findChild<CheckComboBox *>(QStringLiteral("dbeFilterPar1Check"));
            // The field is chosen before the clock starts, so only the refresh below is measured.
            field->setCurrentIndex(field->findText(QStringLiteral("Series")));
            QElapsedTimer timer;
            timer.start();
            panel.RefreshFilterParItems(0);
            const double first = Elapsed(timer);
            values = int(check->Items().size());
            timer.restart();
            // The same call again, with the list left open and the panel kept: this is the cost
            // when nothing has changed.
            panel.RefreshFilterParItems(0);
            const double again = Elapsed(timer);
            timer.restart();
            // The SQL is read from the list itself, so both sides keep running the same statement
            // if it is ever edited.
            PlainRead(connection.Db(), lists.tabSeries.SQL());
            const double plain = Elapsed(timer);
            if (run >= 0) {
                firstFill << first;
                reopen << again;
                plainFill << plain;
            }
        }
        // The ratio divides one median by the other; it is not the median of the ratios of single
        // runs. Medians of 30 ms and 20 ms print 1.50.
        std::printf("%-40s %9.1f %9.1f %7.2f %7d\n", "Series check combo, first fill", Median(firstFill),
                    Median(plainFill), Median(firstFill) / Median(plainFill), values);
        std::printf("%-40s %9.3f %9s %7s %7d\n", "Series check combo, unchanged reopen", Median(reopen), "-", "-", values);

        const QList<FilterBuilderField> fields = FilterBuilderFields({});
        FilterBuilderGroup group;
        // Contains uses only the first value and leaves the second empty, while Between needs both
        // as its bounds.
        group.conditions << FilterBuilderCondition{QStringLiteral("NAME"), FilterBuilderOperator::Contains,
                                                   QStringLiteral("a"), {}}
                         << FilterBuilderCondition{QStringLiteral("ISSUED_YEAR"), FilterBuilderOperator::Between,
                                                   QStringLiteral("1950"), QStringLiteral("1990")};
        const SqlParameterLookup lookup(connection);
        // Kept across the passes, unlike the filter state, which is built afresh in each one.
        CollectionMainDataSet main(connection);
        main.FSortFields = {QStringLiteral("NAME")};
        QList<double> ours, plain;
        int rows = 0;
        for (int run = -1; run < runs; ++run) {
            CollectionFilterState state;
            ResetQuickFilter(state.panel, 1000);
            // Set after the reset, and together with the enabled flag, so the pass starts from a
            // quick filter at its defaults plus the two conditions.
            state.filterBuilderText = FilterBuilderSql(group, fields);
            state.filterBuilderEnabled = true;
            QElapsedTimer timer;
            timer.start();
            main.SetDataSetMain(state, lookup, 1000, true, -1);
            const double elapsed = Elapsed(timer);
            rows = main.tabCollectionList().RecordCount();
            timer.restart();
            // Count, window and page are read with the WHERE, SQL and bound values that main holds
            // after SetDataSetMain, so these three lines are valid only after that call.
            PlainRead(connection.Db(), CollectionCountStatement(main.FWhere));
            PlainRead(connection.Db(), main.FWindowRead.sql, main.FWindowRead.params);
            PlainRead(connection.Db(), main.tabCollectionList().SQL(), main.FPageRead.params);
            const double floor = Elapsed(timer);
            if (run >= 0) {
                ours << elapsed;
                plain << floor;
            }
        }
        std::printf("%-40s %9.1f %9.1f %7.2f %7d\n", "main query, two builder conditions", Median(ours), Median(plain),
                    Median(ours) / Median(plain), rows);
    } catch (const EError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
