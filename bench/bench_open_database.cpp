// Prints how long opening a collection file takes the way the program opens
// one at start (both connections, the connect sequence with the schema
// upgrade's checks and the last-run stamp), median of several opens, and the
// page cache the engine then holds; then how long the work after an open
// from the program's lists keeps its busy window up (the start-up lists and
// the daily lookup refresh, against the web service of the settings).
// Asserts nothing.
//   bench_open_database --db file.fdb [--runs N] [--cache-pages N] [--web-service URL]
// The file must be one the program opens (at version 110, with its
// information row); it is opened as it is, so use a copy.
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/DatabaseUpgradeHooks.h"
#include "database/FirebirdLock.h"
#include "database/LookupRefresh.h"
#include "database/OpenDatabase.h"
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
    parser.addOption({"web-service", "Base address of the web service (default: the program's).", "url"});
    parser.addOption({"cache-pages", "Page cache of each open (default: the program's).", "n"});
    parser.process(app);
    const QString path = QFileInfo(parser.value("db")).absoluteFilePath();
    const int runs = std::max(1, parser.value("runs").toInt());
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "--db needs an existing database file\n");
        return 2;
    }
    Settings.DatabaseVersion = 110;
    if (parser.isSet("web-service"))
        Settings.WebServiceBaseUrl = parser.value("web-service");
    if (parser.isSet("cache-pages"))
        DefaultDbCachePages = parser.value("cache-pages").toInt();

    std::vector<qint64> times;
    std::vector<qint64> afterOpen;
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
        // Due every time: the refresh runs at most once a day.
        dm.FDConnection1.ExecSQL(QStringLiteral("UPDATE COM_DATABASE SET LOOKUP_LAST_UPDATE = NULL"));
        dm.SetDataSetDatabaseInfo();
        TDMVorelList lists(dm);
        InstallLookupRefresh(lists, dm);
        clock.restart();
        AfterDatabaseOpened();
        afterOpen.push_back(clock.elapsed());
    }
    std::printf("open of %s, %d runs (ms):", qPrintable(QFileInfo(path).fileName()), runs);
    for (qint64 time : times)
        std::printf(" %lld", static_cast<long long>(time));
    std::sort(times.begin(), times.end());
    std::printf("\nmedian %lld ms; page cache %s pages\n", static_cast<long long>(times[times.size() / 2]),
                qPrintable(cachePages.toString()));
    std::sort(afterOpen.begin(), afterOpen.end());
    std::printf("after the open (lists, lookup refresh against %s): median %lld ms\n",
                qPrintable(Settings.WebServiceBaseUrl), static_cast<long long>(afterOpen[afterOpen.size() / 2]));
    return 0;
}
