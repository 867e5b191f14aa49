// Prints how long deleting a page of selected records takes, next to the same
// statements through plain prepared queries. Asserts nothing. Changes the two
// files it is given: pass copies.
#include "collection/RecordDeletion.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>

namespace {

// Deletes the same first page of records from two copies of a collection, once through
// TRecordDeletion over a cached dataset and once through seven prepared DELETE statements. Each
// side reads its page before starting its clock, so fetching the rows is not timed. Two files are
// needed because each side really removes its records, and the second would otherwise meet a
// different page.
constexpr int PageSize = 1000;

// The order by ID makes FIRST pick the same records in both copies; without it the engine could
// return any 1000.
const QString PageQuery =
    QStringLiteral("SELECT FIRST %1 ID, NAME FROM VRL_COLLECTION ORDER BY ID").arg(PageSize);

qint64 throughDeletion(const QString &path, int &deleted)
{
    TDMVorelon dm;
    // Cleared before Open, so that no handler set there runs on connecting.
    dm.FDConnection1.AfterConnect = nullptr;
    dm.FDConnection1.SetDatabase(path);
    dm.FDConnection1.Open();
    CachedDataSet list(QStringLiteral("tabCollectionList"));
    dm.PrepareDataSet(list, QStringLiteral("VRL_COLLECTION"), QStringLiteral("VRL_COLLECTION_ID_GEN"), PageQuery);
    TRecordDeletion deletion(dm, list, QStringLiteral("frmVorelCollection"));
    QList<int> rows;
    for (int row = 0; row < list.RecordCount(); ++row)
        rows << row;
    QElapsedTimer timer;
    timer.start();
    // Turning row numbers into IDs happens inside the timed part, as it belongs to deleting a
    // selection.
    deleted = deletion.DeleteRecords(deletion.IdsToDelete(rows));
    return timer.nsecsElapsed();
}

qint64 throughPlainQueries(const QString &path, int &deleted)
{
    TFDConnection connection(QStringLiteral("FDConnection1"));
    connection.SetDatabase(path);
    connection.Open();
    QList<qint64> ids;
    QSqlQuery page(connection.Db());
    page.exec(PageQuery);
    while (page.next())
        ids << page.value(0).toLongLong();
    QElapsedTimer timer;
    timer.start();
    // Started before the statements are prepared, so they belong to this transaction and their
    // preparation is part of the time.
    connection.StartTransaction();
    QList<QSqlQuery> statements;
    // VRL_COLLECTION stands last, so the rows that point to a record through COL_ID go before the
    // record itself. It is also the one table matched by ID.
    for (const char *table : {"VRL_IMAGE", "VRL_COL_KEY_LINK", "VRL_COL_STA_LINK", "VRL_COLLECTION_QUANTITES",
                              "VRL_COLLECTION_PURCHASES", "VRL_COLLECTION_SALES", "VRL_COLLECTION"}) {
        QSqlQuery statement(connection.Db());
        statement.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                              .arg(QLatin1String(table),
                                   QLatin1String(qstrcmp(table, "VRL_COLLECTION") == 0 ? "ID" : "COL_ID")));
        statements << statement;
    }
    deleted = 0;
    for (const qint64 id : std::as_const(ids)) {
        for (QSqlQuery &statement : statements) {
            // Each statement has one placeholder, and Qt starts positional binding afresh after an
            // exec, so the same query can be reused for the next ID.
            statement.addBindValue(id);
            statement.exec();
        }
        // Counts records, not statements: 1000 records take 7000 DELETEs.
        ++deleted;
    }
    connection.Commit();
    return timer.nsecsElapsed();
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetupFirebirdLock();
    const QStringList files = app.arguments().mid(1);
    if (files.size() != 2 || !QFileInfo::exists(files.at(0)) || !QFileInfo::exists(files.at(1))) {
        std::fprintf(stderr, "usage: bench_delete_records copy1.fdb copy2.fdb (two copies of one collection)\n");
        return 2;
    }
    try {
        int ours = 0;
        int plain = 0;
        const qint64 oursNs = throughDeletion(QFileInfo(files.at(0)).absoluteFilePath(), ours);
        const qint64 plainNs = throughPlainQueries(QFileInfo(files.at(1)).absoluteFilePath(), plain);
        std::printf("delete %d selected records: %8.1f ms\n", ours, oursNs / 1e6);
        std::printf("same statements, plain prepared (%d): %8.1f ms\n", plain, plainNs / 1e6);
        // Above 1 means TRecordDeletion took longer: 120 ms against 100 ms prints 1.20.
        std::printf("ratio: %.2f\n", double(oursNs) / double(plainNs));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
