// Times the settings dialog's sort-name update for one added omit word (and
// its removal, which puts the names back) on a copy of a collection file,
// beside the same two statements through one plain prepared query each.
//   bench_omitwords file.fdb [--runs N] [--word le]
#include "BenchFigures.h"
#include "app/SettingsDialogRules.h"
#include "database/FDConnection.h"
#include "database/FDScript.h"
#include "database/FirebirdLock.h"
#include "framework/TarnTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Compares two ways of doing the same pair of changes, adding an omit word and taking it away, so
// that each run undoes its own work and the next finds the same task. Time calls the work once
// unmeasured, as run -1, then takes the median of the measured runs in milliseconds. The program's
// way goes through ApplyOmitWordChanges and a script, the plain way through Exec, both on one
// connection. Any EError ends the comparison in main with exit code 1.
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

// Prepares the statement afresh on each call, so preparing is part of the plain figure. Values are
// bound in the order of the question marks.
void Exec(TFDConnection &connection, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(connection.Db());
    if (!query.prepare(sql))
        throw EError(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EError(query.lastError().text());
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addPositionalArgument("file", "Collection database file (a copy).");
    parser.addOption({"runs", "Runs per operation (default 5).", "n", "5"});
    parser.addOption({"word", "The omit word (default le).", "word", "le"});
    parser.process(app);
    if (parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "usage: bench_omitwords file.fdb [--runs N] [--word le]\n");
        return 2;
    }
    // Text that is no number converts to 0, which is raised to 1 here, so Median gets at least one
    // time.
    const int runs = std::max(1, parser.value("runs").toInt());
    const QString word = parser.value("word");
    try {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        connection.SetDatabase(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
        connection.Open();
        TFDScript script;
        script.SetConnection(&connection);
        const double program = Time(runs, [&] {
            // The first inner list holds the words added, the second those removed.
            ApplyOmitWordChanges(script, {{word}, {}});
            ApplyOmitWordChanges(script, {{}, {word}});
        });
        // The space makes it match whole words only: "le " fits "le tigre" but not "lemon".
        const QString prefix = word + QLatin1Char(' ');
        const double plain = Time(runs, [&] {
            for (const char *column : {"NAME", "SERIES"}) {
                const QString col = QString::fromLatin1(column);
                // For "le " the size is 3, so the sort text starts at character 4 and "le tigre"
                // sorts as "tigre". The last condition leaves out names with nothing after the
                // word, whose sort text would become empty.
                Exec(connection,
                     "UPDATE VRL_COLLECTION SET " + col + "_SORT = TRIM(SUBSTRING(" + col
                         + " FROM CAST(? AS INTEGER) FOR 200)) WHERE SUBSTRING(" + col
                         + " FROM 1 FOR CAST(? AS INTEGER)) = CAST(? AS VARCHAR(200)) AND TRIM(SUBSTRING(" + col
                         + " FROM CAST(? AS INTEGER) FOR 200)) <> ''",
                     {prefix.size() + 1, prefix.size(), prefix, prefix.size() + 1});
            }
            // The removal: rows that start with the word get their full text back as sort text,
            // ready for the next run.
            for (const char *column : {"NAME", "SERIES"}) {
                const QString col = QString::fromLatin1(column);
                Exec(connection,
                     "UPDATE VRL_COLLECTION SET " + col + "_SORT = " + col + " WHERE SUBSTRING(" + col
                         + " FROM 1 FOR CAST(? AS INTEGER)) = CAST(? AS VARCHAR(200))",
                     {prefix.size(), prefix});
            }
        });
        // Counted after both measurements, so the query adds to neither.
        const qint64 records = connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong();
        std::printf("omit word \"%s\" added + removed on %lld records: %.1f ms, plain prepared statements %.1f ms, "
                    "ratio %.2f\n",
                    qPrintable(word), records, program, plain, plain > 0 ? program / plain : 0.0);
        connection.Close();
    } catch (const EError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
