// Times the import of 10,000 chosen search results (records, keyword links
// and additional pictures through the browser's dataset, one transaction)
// beside the same rows written by plain prepared INSERTs in one transaction.
//   bench_online_import file.fdb [--rows N]
#include "collection/BrowserDataSetRules.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/FirebirdLock.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"
#include "online/VAPIResultsImport.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Both ways write their rows with UNIQUE_NUMBER counting up from this value, and removeBenchRows
// finds them again by it. The main function clears leftovers, moves the generators past the
// existing ids, fills an in-memory result table and times Import on it; it then deletes those rows
// and times plainInserts with the same number of rows, picture and keyword. Filling and deleting
// stay outside both times, and the file ends without the bench rows.
constexpr qint64 FirstNumber = 990000000;

// Encoded once; each row uses these same bytes for its main and its additional picture.
QByteArray smallPicture()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Appends one result per row, already marked as checked. The values follow from the row number and
// match those of plainInserts, so a change here needs the same change there.
void fillResults(TMemTable &results, int rows, const QString &keywordNumber, const QByteArray &picture)
{
    // Keeps attached controls from following each appended row; the EnableControls at the end has
    // to balance it.
    results.DisableControls();
    for (int row = 0; row < rows; ++row) {
        results.Append();
        results.SetValue(QStringLiteral("ID"), NewGuidText());
        results.SetValue(QStringLiteral("IMPORT_TYPE"), 0);
        results.SetValue(QStringLiteral("UNIQUE_NUMBER"), QString::number(FirstNumber + row));
        results.SetValue(QStringLiteral("NAME"), QStringLiteral("Bench stamp %1").arg(row));
        // arg replaces both places at once: row 7 gives "Mi:XX 7a, Edi: 7".
        results.SetValue(QStringLiteral("CATALOG_CODES"), QStringLiteral("Mi:XX %1a, Edi: %1").arg(row));
        results.SetValue(QStringLiteral("MICHEL_NUMBER"), QStringLiteral("%1a").arg(row));
        // The numeric part of the number above: 7 for "7a".
        results.SetValue(QStringLiteral("MICHEL_NUMBER_K"), row);
        results.SetValue(QStringLiteral("ISSUED_YEAR"), QStringLiteral("2019"));
        results.SetValue(QStringLiteral("ISSUED_DATE"), QStringLiteral("2019-05-17"));
        results.SetValue(QStringLiteral("KEYWORDS_ID"), keywordNumber);
        results.SetValue(QStringLiteral("IMAGE_EXISTS"), true);
        results.SetValue(QStringLiteral("IMAGE_URL"), QStringLiteral("https://pictures.example/%1.jpg").arg(row));
        results.SetValue(QStringLiteral("IMAGE"), picture);
        results.SetValue(QStringLiteral("IMAGE_ADD_EXISTS"), true);
        results.SetValue(QStringLiteral("IMAGE_ADD_URL"), QStringLiteral("https://pictures.example/%1-2.jpg").arg(row));
        results.SetValue(QStringLiteral("IMAGE_ADD"), picture);
        results.SetValue(QStringLiteral("IN_COLLECTION"), -1);
        results.SetValue(QStringLiteral("CHECKED"), true);
        results.Post();
    }
    results.EnableControls();
}

// Deletes every record numbered FirstNumber or higher, whoever wrote it, so the file must hold
// none of its own in that range.
void removeBenchRows(TFDConnection &connection)
{
    // The links and pictures are found through their records, so they have to be deleted first;
    // with the records gone this subselect would find nothing.
    const QString mine = QStringLiteral("(SELECT ID FROM VRL_COLLECTION WHERE UNIQUE_NUMBER >= %1)").arg(FirstNumber);
    connection.ExecSQL(QStringLiteral("DELETE FROM VRL_COL_KEY_LINK WHERE COL_ID IN ") + mine);
    connection.ExecSQL(QStringLiteral("DELETE FROM VRL_IMAGE WHERE COL_ID IN ") + mine);
    connection.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION WHERE UNIQUE_NUMBER >= %1").arg(FirstNumber));
}

// The bench file's rows were written with their own IDs: the generators
// start past them.
void advanceGenerators(TFDConnection &connection)
{
    for (const char *table : {"VRL_COLLECTION", "VRL_COL_KEY_LINK", "VRL_IMAGE"}) {
        // COALESCE turns the NULL of an empty table into 0, which any first generator value of 1
        // or more already exceeds.
        const qint64 top = connection.ExecSQLScalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(QLatin1String(table))).toLongLong();
        // The test itself takes a value from the generator. With a highest id of 100000 and a
        // generator that gives 1, it is restarted from 100001; one that gives 100001 is left alone
        // and that id is simply skipped.
        if (connection.NextGeneratorValue(QLatin1String(table) + QStringLiteral("_ID_GEN")) <= top)
            connection.ExecSQL(QStringLiteral("ALTER SEQUENCE %1_ID_GEN RESTART WITH %2").arg(QLatin1String(table)).arg(top + 1));
    }
}

void prepareOrThrow(QSqlQuery &query, const QString &sql)
{
    if (!query.prepare(sql))
        throw EError(query.lastError().text());
}

void execOrThrow(QSqlQuery &query)
{
    if (!query.exec())
        throw EError(query.lastError().text());
}

// The same rows with prepared INSERTs, the IDs from the generators.
void plainInserts(TFDConnection &connection, int rows, const QVariant &keywordId, const QByteArray &picture)
{
    // Opened before the statements are prepared, so that preparing and running them all happen in
    // this one transaction.
    connection.StartTransaction();
    QSqlQuery record(connection.Db());
    // Literals stand among the question marks, so positions count only the latter: value 12 is the
    // picture's address, although the column at that place is COLNECT_IMAGE_EXISTS. Fifteen values
    // go in.
    prepareOrThrow(record, QStringLiteral(
        "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, UNIQUE_NUMBER, NAME, NAME_SORT, COLNECT_CATALOG_NUMBER, "
        "MICHEL_NUMBER, MICHEL_NUMBER_K, CATALOG_NUMBER, CATALOG_NUMBER_K, ISSUED_YEAR, ISSUED_DATE, "
        "COLNECT_IMAGE_EXISTS, COLNECT_IMAGE_URL, IMAGE, STAMP_IMPORT_TYPE, RECORD_ADDED, SYNC) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 0, ?, 1)"));
    QSqlQuery link(connection.Db());
    prepareOrThrow(link, QStringLiteral("INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID, SYNC) VALUES (?, ?, ?, ?, 1)"));
    QSqlQuery image(connection.Db());
    prepareOrThrow(image, QStringLiteral(
        "INSERT INTO VRL_IMAGE (ID, UNIQUE_GUID, COL_ID, PRIMAR, COLNECT_ADD, COLNECT_ADD_URL, IMAGE, POS, SYNC) "
        "VALUES (?, ?, ?, 0, 1, ?, ?, 1, 1)"));
    for (int row = 0; row < rows; ++row) {
        // Each id is fetched with its own call, three per row when there is a keyword, and that
        // cost is part of the plain time.
        const qint64 id = connection.NextGeneratorValue(QStringLiteral("VRL_COLLECTION_ID_GEN"));
        const QVariantList values{id, NewGuidText(), FirstNumber + row, QStringLiteral("Bench stamp %1").arg(row),
                                  QStringLiteral("Bench stamp %1").arg(row), QStringLiteral("Mi:XX %1a, Edi: %1").arg(row),
                                  QStringLiteral("%1a").arg(row), row, QString::number(row), row, 2019,
                                  QDate(2019, 5, 17), QStringLiteral("https://pictures.example/%1.jpg").arg(row), picture,
                                  QDate::currentDate()};
        for (int i = 0; i < values.size(); ++i)
            record.bindValue(i, values.at(i));
        execOrThrow(record);
        // Without a keyword in the file no link is written.
        if (keywordId.isValid()) {
            link.bindValue(0, connection.NextGeneratorValue(QStringLiteral("VRL_COL_KEY_LINK_ID_GEN")));
            link.bindValue(1, NewGuidText());
            link.bindValue(2, keywordId);
            link.bindValue(3, id);
            execOrThrow(link);
        }
        image.bindValue(0, connection.NextGeneratorValue(QStringLiteral("VRL_IMAGE_ID_GEN")));
        image.bindValue(1, NewGuidText());
        image.bindValue(2, id);
        image.bindValue(3, QStringLiteral("https://pictures.example/%1-2.jpg").arg(row));
        image.bindValue(4, picture);
        execOrThrow(image);
    }
    // Inside the measured call, so the plain time includes the commit. An error before this point
    // leaves by exception and never reaches it.
    connection.Commit();
}

}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addPositionalArgument("file", "Collection database file (a copy).");
    parser.addOption({"rows", "Results to import (default 10000).", "n", "10000"});
    parser.process(app);
    if (parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "usage: bench_online_import file.fdb [--rows N]\n");
        return 2;
    }
    // Text that is no number converts to 0 and becomes 1, as do zero and negative numbers.
    const int rows = qMax(1, parser.value("rows").toInt());
    try {
        TDMVorelon vorelon;
        if (!vorelon.SetConnection(QFileInfo(parser.positionalArguments().first()).absoluteFilePath()))
            return 1;
        TDMVorelList lists(vorelon);
        TDMVorelTemp temp;
        lists.SetDataSetKeywordsSys(true);
        // The first keyword of the list serves all rows. The results carry its UNIQUE_NUMBER while
        // the plain inserts need its ID, so both are read here; with an empty list keywordId stays
        // invalid.
        lists.tabKeywordsSys.First();
        const QString keywordNumber = lists.tabKeywordsSys.Value(QStringLiteral("UNIQUE_NUMBER")).toString();
        const QVariant keywordId = lists.tabKeywordsSys.IsEmpty() ? QVariant() : lists.tabKeywordsSys.Value(QStringLiteral("ID"));
        const QByteArray picture = smallPicture();
        // Clears what an interrupted run may have left, before the highest ids are looked up.
        removeBenchRows(vorelon.FDConnection1);
        advanceGenerators(vorelon.FDConnection1);

        CollectionMainDataSet main(vorelon.FDConnection1);
        CollectionFilterState state;
        ResetQuickFilter(state.panel, 1000);
        main.SetDataSetMain(state, SqlParameterLookup(vorelon.FDConnection1), 1000, false, -1);
        CachedDataSet &records = main.tabCollectionList();
        // The handlers have to be in place before the import adds its first record. The static
        // empty dataset is built on the first call and then shared by all later ones.
        records.OnNewRecord = [](CachedDataSet &row) {
            static const CachedDataSet none(QStringLiteral("none"));
            CollectionAfterInsert(row, none, true);
        };
        records.BeforePost = [](CachedDataSet &row) { CollectionBeforePost(row, {}); };
        // Captures vorelon by reference, which holds because it is declared before main and so
        // outlives it.
        records.OnReconcileError = [&vorelon](CachedDataSet &dataSet, const QString &message, TRowState kind) {
            return vorelon.ReconcileErrorHandler(dataSet, message, kind);
        };
        fillResults(temp.cdsImportStampData, rows, keywordNumber, picture);

        VAPIResultsImport importer(vorelon, lists, temp.cdsImportStampData, records);
        QElapsedTimer timer;
        timer.start();
        const VAPIResultsImport::Outcome outcome = importer.Import({}, {9, 0, 0, 0}, false);
        const double importMs = timer.nsecsElapsed() / 1e6;
        // A failed import is turned into an exception, so no ratio is printed from half the work.
        if (!outcome.Committed)
            throw EError(outcome.ErrorText);
        // Closed before its rows are deleted underneath it.
        records.Close();
        removeBenchRows(vorelon.FDConnection1);

        timer.restart();
        plainInserts(vorelon.FDConnection1, rows, keywordId, picture);
        const double plainMs = timer.nsecsElapsed() / 1e6;
        removeBenchRows(vorelon.FDConnection1);

        std::printf("rows %d (each with a keyword link and an additional picture)\n", rows);
        // A ratio above 1 means that the import took longer than the plain inserts.
        std::printf("import   %10.1f ms\nplain    %10.1f ms\nratio    %10.2f\n", importMs, plainMs, importMs / plainMs);
    } catch (const EError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
