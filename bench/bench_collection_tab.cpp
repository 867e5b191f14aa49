// Times the Collections tab from its creation to the first page painted, on a
// collection file made by bench_make_collection:
//   bench_collection_tab file.fdb [--page N] [--view V] [--runs R]
// The first page counts as painted once the first load ran and the active
// view has drawn every visible row (pictures decoded). Each run builds a new
// tab on the same connection; the median of the runs is printed as well.
#include "collection/ui/FormVorelCollection.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStackedWidget>

#include <algorithm>
#include <cstdio>

namespace {

struct Run {
    qint64 created = 0;
    qint64 loaded = 0;
    qint64 painted = 0;
    qint64 records = 0;
};

// One tab from creation to its first page painted; -1 figures when no row
// showed within a minute.
Run MeasureOnce(TFDConnection &connection, int view)
{
    static const char *const viewActions[] = {"acnGridViewDetail", "acnGridViewDetailPicture",
                                              "acnGridViewCardDetailPicture", "acnGridViewCardPicture"};
    Run run;
    QElapsedTimer clock;
    clock.start();
    TfrmVorelCollection form(connection);
    if (auto *action = form.findChild<QAction *>(QLatin1String(viewActions[std::clamp(view, 0, 3)])))
        action->trigger();
    form.resize(1280, 800);
    run.created = clock.elapsed();
    form.show();
    auto *views = form.findChild<QStackedWidget *>(QStringLiteral("dbgList"));
    // A table view's page holds the view above its footer.
    auto *shown = qobject_cast<QAbstractItemView *>(views->currentWidget());
    if (!shown)
        shown = views->currentWidget()->findChild<QAbstractItemView *>();
    // The first load runs in one timer event: rows mean it has finished.
    while (shown->model()->rowCount() == 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (shown->model()->rowCount() == 0)
        return Run{-1, -1, -1, 0};
    run.loaded = clock.elapsed();
    shown->grab();
    run.painted = clock.elapsed();
    run.records = form.FRecCount;
    return run;
}

qint64 Median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("file", "Collection file made by bench_make_collection.");
    parser.addOption({"page", "Page size (default 1000).", "n", "1000"});
    parser.addOption({"view", "Record view 0..3 (default 1).", "v", "1"});
    parser.addOption({"runs", "Tabs to build (default 5).", "r", "5"});
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !QFileInfo::exists(parser.positionalArguments().first())) {
        std::fprintf(stderr, "bench_collection_tab: give an existing collection file\n");
        return 2;
    }
    Settings.PageSize = std::max(1, parser.value("page").toInt());
    const int runs = std::max(1, parser.value("runs").toInt());
    try {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        connection.SetDatabase(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
        connection.Open();

        QList<qint64> created, loaded, painted;
        std::printf("run  created  first load  first page painted (ms)\n");
        for (int i = 0; i < runs; ++i) {
            const Run run = MeasureOnce(connection, parser.value("view").toInt());
            if (run.painted < 0) {
                std::fprintf(stderr, "bench_collection_tab: no record showed\n");
                return 1;
            }
            std::printf("%3d  %7lld  %10lld  %18lld   (%lld records)\n", i + 1, run.created, run.loaded, run.painted,
                        run.records);
            created << run.created;
            loaded << run.loaded;
            painted << run.painted;
        }
        std::printf("med  %7lld  %10lld  %18lld\n", Median(created), Median(loaded), Median(painted));
        connection.Close();
    } catch (const EError &error) {
        std::fprintf(stderr, "bench_collection_tab: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
