// The statistics page's loads on a collection file: for Country, Keywords,
// Type and People the aggregate query with the undefined-row pass and the
// chart's categories and values, beside the same SQL read by a plain
// QSqlQuery (after one unmeasured read that warms the cache); times and
// their ratios. Usage: bench_statistics <file.fdb> (a
// copy: the engine takes the file for itself).
#include "database/FDConnection.h"
#include "exchange/StatisticsDataSet.h"
#include "exchange/StatisticsSql.h"
#include "framework/TarnTypes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_statistics <collection.fdb>\n");
        return 2;
    }
    TFDConnection connection(QStringLiteral("bench"));
    connection.SetDatabase(QString::fromLocal8Bit(argv[1]));
    connection.Open();
    for (int dimension : {1, 4, 20, 29}) {
        const QString caption = StatisticsDimensionCaptions().at(dimension);
        // The plain read, once to warm the engine's cache and once timed.
        QElapsedTimer timer;
        int plainRows = 0;
        for (int pass = 0; pass < 2; ++pass) {
            timer.start();
            QSqlQuery plain(connection.Db());
            plain.setForwardOnly(true);
            if (!plain.exec(BuildStatisticsSql(dimension, QString()))) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(SqlErrorText(plain.lastError())));
                return 1;
            }
            plainRows = 0;
            const int columns = plain.record().count();
            while (plain.next()) {
                for (int i = 0; i < columns; ++i)
                    plain.value(i);
                ++plainRows;
            }
        }
        const double plainSeconds = timer.nsecsElapsed() / 1e9;

        timer.restart();
        TStatisticsDataSet data(connection);
        try {
            data.SetDataSetStatistics(dimension, QString(), true);
        } catch (const EError &error) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(error.message()));
            return 1;
        }
        // What the chart binds: every category and its value.
        QStringList categories;
        QList<double> values;
        for (int row = 0; row < data.RowCount(); ++row) {
            categories << data.Value(row, QStringLiteral("NAME")).toString();
            values << data.Value(row, QStringLiteral("REC_COUNT")).toDouble();
        }
        const double pageSeconds = timer.nsecsElapsed() / 1e9;
        std::printf("%-10s rows %6d: plain QSqlQuery %.3f s, page load %.3f s, ratio %.2f\n", qPrintable(caption),
                    plainRows, plainSeconds, pageSeconds, pageSeconds / plainSeconds);
    }
    return 0;
}
