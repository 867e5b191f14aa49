// Times the form-style bulk edit of a page's 1,000 records on a copy of a
// collection file (the browser's loaded rows edited, their rules run, one
// apply in one transaction) beside the same UPDATEs through one prepared
// query in one transaction.
//   bench_bulk_edit file.fdb [--runs N]
#include "BenchFigures.h"
#include "collection/BrowserDataSetRules.h"
#include "collection/BulkRecordEdit.h"
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "framework/BusyIndicator.h"
#include "framework/TarnTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Calls the work once more than it counts and passes it the numbers 0 to runs. With 5 runs the
// work sees 0 to 5, and the median is taken from 1 to 5. The caller must ask for at least one run.
double Time(int runs, const std::function<void(int run)> &work)
{
    QList<double> times;
    for (int run = -1; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run + 1);
        if (run >= 0)
            times << timer.nsecsElapsed() / 1e6;
    }
    return Median(times);
}

// The values carry the run's number, so that each run changes the rows again. Run 3 writes "bench
// name 3", "3a" and "Colour 3" and uses -10 for the overprint, while run 4 uses -11.
BulkEditFields FieldsOfRun(int run)
{
    return {{1, QStringLiteral("NAME"), QStringLiteral("bench name %1").arg(run)},
            {5, QStringLiteral("MICHEL_NUMBER"), QStringLiteral("%1a").arg(run)},
            {20, QStringLiteral("COLOR"), QStringLiteral("Colour %1").arg(run)},
            {run % 2 ? -10 : -11, QStringLiteral("OVERPRINT"), {}}};
}

// The plain way: what the edit writes, one prepared UPDATE per record.
void PlainUpdates(TFDConnection &connection, const QList<qint64> &ids, int run)
{
    // One transaction and one prepared statement serve all the records, so preparing and
    // committing are paid for once, as in the edit it is compared with.
    connection.StartTransaction();
    QSqlQuery update(connection.Db());
    if (!update.prepare(QStringLiteral(
            "UPDATE VRL_COLLECTION SET NAME = ?, NAME_SORT = ?, MICHEL_NUMBER = ?, MICHEL_NUMBER_K = ?, COLOR = ?, "
            "OVERPRINT = ?, SYNC = 1, RECORD_LAST_EDIT = ?, RECORD_LAST_COLNECT_DATA_EDIT = ? WHERE ID = ?")))
        throw EError(update.lastError().text());
    const QString name = QStringLiteral("Plain name %1").arg(run);
    for (qint64 id : ids) {
        // The order must follow the question marks, with the ID last for the WHERE. In run 4 a
        // record gets "Plain name 4" twice, "4b", the number 4, "Plain 4" and 0.
        const QVariantList values{name, name, QStringLiteral("%1b").arg(run), run, QStringLiteral("Plain %1").arg(run),
                                  run % 2 ? -1 : 0, QDate::currentDate(), QDateTime::currentDateTime(), id};
        // Binding by position replaces the previous record's values, so the statement is not
        // prepared again.
        for (int i = 0; i < values.size(); ++i)
            update.bindValue(i, values.at(i));
        if (!update.exec())
            throw EError(update.lastError().text());
    }
    connection.Commit();
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addPositionalArgument("file", "Collection database file (a copy).");
    parser.addOption({"runs", "Runs per operation (default 5).", "n", "5"});
    parser.process(app);
    if (parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "usage: bench_bulk_edit file.fdb [--runs N]\n");
        return 2;
    }
    const int runs = std::max(1, parser.value("runs").toInt());
    try {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        connection.SetDatabase(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
        connection.Open();
        CachedDataSet page(QStringLiteral("tabCollectionList"));
        page.SetConnection(&connection);
        page.SetSQL(QStringLiteral("SELECT FIRST 1000 COL.* FROM VRL_COLLECTION COL ORDER BY ID"));
        page.SetUpdateTable(QStringLiteral("VRL_COLLECTION"));
        page.SetKeyField(QStringLiteral("ID"));
        page.BeforePost = [](CachedDataSet &row) { CollectionBeforePost(row, {}); };
        page.Open();
        // Taken once, before any edit, so that both ways write to the same records.
        QList<qint64> ids;
        for (int row = 0; row < page.RecordCount(); ++row)
            ids << page.ValueAt(row, page.FieldIndex(QStringLiteral("ID"))).toLongLong();

        NullBusyIndicator busy;
        // Each run edits the same loaded page through a new edit object. An edit that was not
        // saved stops the bench, so no time is printed for work that did not reach the file.
        const double edit = Time(runs, [&](int run) {
            const auto outcome = BulkRecordEdit(connection, page).Apply(ids, FieldsOfRun(run), busy, QStringLiteral("bench"));
            if (!outcome.saved)
                throw EError(outcome.error);
        });
        // Timed after the edit because these updates go past the loaded page, whose rows are not
        // read again.
        const double plain = Time(runs, [&](int run) { PlainUpdates(connection, ids, run); });
        // The ratio is the edit's median over the plain one: 300 ms against 200 ms prints 1.50.
        std::printf("form-style edit of %lld records (4 fields): %.1f ms, prepared UPDATEs %.1f ms, ratio %.2f\n",
                    qint64(ids.size()), edit, plain, edit / plain);
    } catch (const EError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
