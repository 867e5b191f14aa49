// Times the Collections tab from its creation to the first page shown, on a
// collection file made by bench_make_collection:
//   bench_collection_tab file.fdb [--page N] [--view V]
// The first page counts as shown once the first load ran and the active
// view has painted every visible row (pictures decoded).
#include "collection/ui/FormVorelCollection.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("file", "Collection file made by bench_make_collection.");
    parser.addOption({"page", "Page size (default 1000).", "n", "1000"});
    parser.addOption({"view", "Record view 0..3 (default 1).", "v", "1"});
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !QFileInfo::exists(parser.positionalArguments().first())) {
        std::fprintf(stderr, "bench_collection_tab: give an existing collection file\n");
        return 2;
    }
    Settings.PageSize = std::max(1, parser.value("page").toInt());
    try {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        connection.SetDatabase(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
        connection.Open();

        QElapsedTimer clock;
        clock.start();
        TfrmVorelCollection form(connection);
        form.SetView(parser.value("view").toInt());
        form.resize(1280, 800);
        const qint64 created = clock.elapsed();
        form.show();
        while (!form.FFormShow)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const qint64 loaded = clock.elapsed();
        form.ViewWidget(form.View())->grab();
        const qint64 painted = clock.elapsed();

        std::printf("records %lld, page %lld rows, view %d\n", form.FRecCount, form.FRecCountView, form.View());
        std::printf("form created          %6lld ms\n", created);
        std::printf("first load finished   %6lld ms\n", loaded);
        std::printf("first page painted    %6lld ms (pictures decoded: %d)\n", painted, form.Thumbnails().Decoded());

        // Scrolling the page once through: later paints reuse the thumbnails.
        QAbstractItemView *view = form.ViewWidget(form.View());
        QElapsedTimer scroll;
        scroll.start();
        for (int row = 0; row < form.FRecCountView; row += 20) {
            view->scrollTo(view->model()->index(row, form.tabCollectionList.FieldIndex(QStringLiteral("NAME"))));
            view->grab();
        }
        std::printf("page scrolled through %6lld ms (pictures decoded: %d)\n", scroll.elapsed(), form.Thumbnails().Decoded());
        // The two parts of the first load, each once more on warm caches.
        QElapsedTimer part;
        part.start();
        form.SetViewByStatusGrid(true);
        std::printf("status tree rebuilt   %6lld ms\n", part.restart());
        form.SetDataSetMain(true, -1);
        std::printf("main query reloaded   %6lld ms\n", part.elapsed());
        connection.Close();
    } catch (const EError &error) {
        std::fprintf(stderr, "bench_collection_tab: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
