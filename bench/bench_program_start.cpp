// Times the program's start up to the Collections tab's first page painted,
// by running the real program (vorelia --measure-start, beside this bench)
// on collection files, each start in a fresh home of its own:
//   bench_program_start [--runs N] file.fdb...
// Give copies: the program opens and stamps the file. The figures are the
// program's own clock from the start of main(); "process" adds the time the
// system takes to start and end the process.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Run {
    qint64 shown = -1;
    qint64 painted = -1;
    qint64 process = -1;
};

qint64 figure(const QString &output, const QString &name)
{
    const QRegularExpressionMatch match =
        QRegularExpression(name + QStringLiteral("\\s+(\\d+) ms")).match(output);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

Run startOnce(const QString &program, const QString &database)
{
    QTemporaryDir home(QStringLiteral("/tmp/vorelia-bench-XXXXXX"));
    const QString user = home.path() + QStringLiteral("/Documents/Vorelia/");
    QDir().mkpath(user);
    QFile ini(user + QStringLiteral("Database.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[DatabaseMain]\nDatabaseName=%1\n[Database1]\nDatabaseName=%1\n").arg(database).toUtf8());
    ini.close();
    // The starting tips are modal: left open, they would hold the first page.
    QFile general(user + QStringLiteral("General.ini"));
    if (general.open(QIODevice::WriteOnly))
        general.write("[Main]\nSHOW_STARTING_TIPS=0\n");
    general.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/rt"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), home.path() + QStringLiteral("/.fblock"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess vorelia;
    vorelia.setProcessEnvironment(environment);
    vorelia.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    vorelia.start(program, {QStringLiteral("--measure-start")});
    Run run;
    if (!vorelia.waitForFinished(120000))
        return run;
    run.process = clock.elapsed();
    const QString output = QString::fromUtf8(vorelia.readAllStandardOutput());
    run.shown = figure(output, QStringLiteral("window shown"));
    run.painted = figure(output, QStringLiteral("first page painted"));
    return run;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("files", "Collection files (copies) to start the program on.");
    parser.addOption({"runs", "Starts per file (default 5; the first is a warm-up).", "n", "5"});
    parser.process(app);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia");
    if (parser.positionalArguments().isEmpty() || !QFileInfo::exists(program)) {
        std::fprintf(stderr, "bench_program_start: give collection files; the program must lie beside the bench\n");
        return 2;
    }
    const int runs = std::max(2, parser.value("runs").toInt());
    std::printf("%-28s %10s %14s %10s  (median of %d warm starts, ms)\n", "file", "shown", "first page", "process",
                runs - 1);
    for (const QString &file : parser.positionalArguments()) {
        const QString database = QFileInfo(file).absoluteFilePath();
        QList<qint64> shown, painted, process;
        for (int i = 0; i < runs; ++i) {
            const Run run = startOnce(program, database);
            if (run.painted < 0) {
                std::fprintf(stderr, "bench_program_start: %s: no first page\n", qPrintable(file));
                return 1;
            }
            if (i == 0)
                continue; // the first start may still upgrade the file
            shown << run.shown;
            painted << run.painted;
            process << run.process;
        }
        std::printf("%-28s %10lld %14lld %10lld\n", qPrintable(QFileInfo(file).fileName()), median(shown),
                    median(painted), median(process));
    }
    return 0;
}
