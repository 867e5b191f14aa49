// Prints how long opening a collection file takes the way the program opens
// one at start (both connections, the connect sequence with the schema
// upgrade's checks and the last-run stamp), median of several opens, and the
// page cache the engine then holds. Asserts nothing.
//   bench_open_database --db file.fdb [--runs N]
// The file must be one the program opens (at version 110, with its
// information row); it is opened as it is, so use a copy.
#include "database/DataModuleVorelon.h"
#include "database/DatabaseUpgradeHooks.h"
#include "database/FirebirdLock.h"
#include "framework/TarnSettings.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"db", "Database file to open.", "file"});
    parser.addOption({"runs", "Number of opens (default 7).", "n", "7"});
    parser.process(app);
    const QString path = QFileInfo(parser.value("db")).absoluteFilePath();
    const int runs = std::max(1, parser.value("runs").toInt());
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "--db needs an existing database file\n");
        return 2;
    }
    Settings.DatabaseVersion = 110;

    std::vector<qint64> times;
    QVariant cachePages;
    for (int run = 0; run < runs; ++run) {
        TDMVorelon dm;
        InstallDatabaseUpgrade(dm);
        QElapsedTimer clock;
        clock.start();
        if (!dm.SetConnection(path)) {
            std::fprintf(stderr, "the file could not be opened\n");
            return 1;
        }
        times.push_back(clock.elapsed());
        cachePages = dm.FDConnection1.ExecSQLScalar(QStringLiteral("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"));
    }
    std::printf("open of %s, %d runs (ms):", qPrintable(QFileInfo(path).fileName()), runs);
    for (qint64 time : times)
        std::printf(" %lld", static_cast<long long>(time));
    std::sort(times.begin(), times.end());
    std::printf("\nmedian %lld ms; page cache %s pages\n", static_cast<long long>(times[times.size() / 2]),
                qPrintable(cachePages.toString()));
    return 0;
}
