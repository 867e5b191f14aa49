// Prints how long the program's ZIP backup, engine backup, restore and shrink
// of a collection file take, each as a ratio against the engine's own tools
// on the same file in the same run: gbak -b for the backups, gbak -c for the
// restore and the shrink. Asserts nothing.
//   bench_database_maintenance --db file.fdb [--work folder]
// The file is copied into the work folder first; the original is not opened.
#include "database/DataModuleVorelon.h"
#include "database/DatabaseMaintenance.h"
#include "database/FirebirdLock.h"
#include "framework/TarnSettings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <cstdio>
#include <functional>

namespace {

// Times every step through one helper that returns milliseconds, or -1 when the step reports
// failure, so a failed step leaves a mark and the run goes on. The main function copies the
// database into an emptied work folder, runs gbak's backup and restore on the copy, and only then
// opens it for the maintenance calls. Later steps feed on earlier ones: gbak restores from the
// tool.fbk it has just written, and Restore reads Bench.fbk from the folder given to the engine
// backup.
qint64 timed(const std::function<bool()> &work)
{
    QElapsedTimer clock;
    clock.start();
    if (!work())
        return -1;
    return clock.elapsed();
}

// The wait has no time limit, since a large file can take minutes. A gbak that cannot be started
// also gives false, because waitForFinished fails then.
bool gbak(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("gbak"), args + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// The ratio is ours over gbak, so 1500 ms against 1000 ms prints 1.50. A gbak time of 0 or -1
// prints 0.00 instead of being divided by.
void report(const char *what, qint64 ours, qint64 tool)
{
    std::printf("%-16s %8lld ms   gbak %8lld ms   ratio %.2f\n", what, static_cast<long long>(ours),
                static_cast<long long>(tool), tool > 0 ? double(ours) / double(tool) : 0.0);
}

}

int main(int argc, char **argv)
{
    // Must be set before the application object exists, because Qt chooses its platform plugin in
    // that constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"db", "Database file (copied first).", "file"});
    parser.addOption({"work", "Work folder (default: a folder in /tmp).", "folder",
                      QDir::tempPath() + QStringLiteral("/bench_database_maintenance")});
    parser.process(app);
    const QString source = QFileInfo(parser.value("db")).absoluteFilePath();
    if (!QFileInfo::exists(source)) {
        std::fprintf(stderr, "--db needs an existing database file\n");
        return 2;
    }
    QDir work(parser.value("work"));
    // Leftovers of an earlier run would make QFile::copy fail, as it does not overwrite.
    // Everything in the chosen folder is lost, so the source must not lie inside it.
    work.removeRecursively();
    work.mkpath(QStringLiteral("backups"));
    const QString database = work.filePath(QStringLiteral("Bench.fdb"));
    const QString toolBackup = work.filePath(QStringLiteral("tool.fbk"));
    const QString backups = work.filePath(QStringLiteral("backups"));
    if (!QFile::copy(source, database)) {
        std::fprintf(stderr, "cannot copy the file\n");
        return 1;
    }

    // Both gbak passes come before this process opens the copy.
    const qint64 gbakBackup = timed([&] { return gbak({QStringLiteral("-b"), database, toolBackup}); });
    const qint64 gbakRestore = timed([&] {
        return gbak({QStringLiteral("-c"), toolBackup, work.filePath(QStringLiteral("tool.fdb"))});
    });

    TDMVorelon dm;
    if (!dm.SetConnection(database)) {
        std::fprintf(stderr, "the file could not be opened\n");
        return 1;
    }
    TDatabaseMaintenance maintenance(dm);
    // Passes Ok on to timed and prints the message, so the cause of a -1 can be read on stderr.
    const auto succeeded = [](const char *what, const TDatabaseMaintenance::TResult &result) {
        if (!result.Ok)
            std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(result.Message));
        return result.Ok;
    };
    int lines = 0;
    const auto countLine = [&lines](const QString &) { ++lines; };
    const qint64 zip = timed([&] { return succeeded("ZIP backup", maintenance.ZipBackup(backups)); });
    const qint64 engine =
        timed([&] { return succeeded("engine backup", maintenance.EngineBackup(backups, countLine)); });
    const qint64 restore = timed([&] {
        return succeeded("restore", maintenance.Restore(backups + QStringLiteral("/Bench.fbk"), countLine));
    });
    const qint64 shrink = timed([&] { return succeeded("shrink", maintenance.Shrink(countLine)); });

    // The size comes from the source, since the copy has been through restore and shrink by now.
    std::printf("%s, %.1f MB\n", qPrintable(QFileInfo(source).fileName()), double(QFileInfo(source).size()) / 1e6);
    report("ZIP backup", zip, gbakBackup);
    report("engine backup", engine, gbakBackup);
    report("restore (.fbk)", restore, gbakRestore);
    // The base is both gbak steps added up: 2000 ms and 3000 ms make 5000 ms, so a shrink of 6000
    // ms prints 1.20.
    report("shrink", shrink, gbakBackup + gbakRestore);
    std::printf("%d progress lines read\n", lines);
    return 0;
}
