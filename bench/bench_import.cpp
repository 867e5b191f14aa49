// Prints how long the two imports take, each as a ratio against plain SQL
// doing the same work: 100,000 text lines against prepared INSERTs of the
// same records, holdings and purchases in transactions of 501; a database
// import against plain reads of the source's pages and details plus plain
// record INSERTs. Asserts nothing. --without-header-indexes makes the new
// files' header-click index pairs inactive, to show what they cost the inserts;
// --without-kept-sums does the same for the kept per-record sums, and
// --without-kept-search for the kept search texts.
//   bench_import --db copy-of-bench.fdb [--work folder] [--lines 100000] [--without-header-indexes]
//                [--without-kept-sums] [--without-kept-search]
#include "database/DataModuleVorelon.h"
#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "database/KeptRecordSums.h"
#include "database/VorelDataBaseManagment.h"
#include "exchange/ImportDatabaseRun.h"
#include "exchange/ImportTextRun.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

bool newDatabase(const QString &path)
{
    QFile::remove(path);
    TFDConnection creating(QStringLiteral("FDConnection2"));
    return CreateDatabaseFile(path, false, creating, nullptr);
}

// The pairs of a column and ID that serve header clicks (NAME and NAME_SORT
// had theirs before), left in the catalogue so that an open does not make them again.
int deactivateHeaderIndexes(const QString &path)
{
    TFDConnection connection(QStringLiteral("deactivate"));
    connection.SetDatabase(path);
    connection.Open();
    int count = 0;
    for (const DatabaseSchema::Index &index : DatabaseSchema::FindTable(QStringLiteral("VRL_COLLECTION"))->indexes) {
        const QString first = index.columns.value(0);
        if (index.columns.size() != 2 || index.columns.at(1) != QLatin1String("ID") || first == QLatin1String("NAME")
            || first == QLatin1String("NAME_SORT"))
            continue;
        connection.ExecSQL(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(index.name));
        ++count;
    }
    connection.Close();
    return count;
}

// The kept sums' triggers and indexes, left in the catalogue so that an open
// does not make them again.
void deactivateKeptSearchTexts(const QString &path)
{
    TFDConnection connection(QStringLiteral("deactivate"));
    connection.SetDatabase(path);
    connection.Open();
    connection.ExecSQL(QStringLiteral("ALTER TRIGGER VRL_COLLECTION_SEARCH_KEEP INACTIVE"));
    connection.Close();
}

int deactivateKeptSums(const QString &path)
{
    TFDConnection connection(QStringLiteral("deactivate"));
    connection.SetDatabase(path);
    connection.Open();
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    QStringList statements;
    if (query.exec(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME LIKE '%SUMS%'")))
        while (query.next())
            statements << QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(query.value(0).toString());
    if (query.exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = '%1' "
                                  "AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$'")
                       .arg(KeptRecordSums::TableName())))
        while (query.next())
            statements << QStringLiteral("ALTER INDEX %1 INACTIVE").arg(query.value(0).toString());
    query.finish();
    for (const QString &statement : std::as_const(statements))
        connection.ExecSQL(statement);
    connection.Close();
    return int(statements.size());
}

struct Line {
    QString Name, Country, Michel;
    int Year;
    double Value;
    int Have;
};

QList<Line> makeLines(int count)
{
    QList<Line> lines;
    for (int i = 0; i < count; ++i)
        lines << Line{QStringLiteral("Stamp %1").arg(i), QStringLiteral("Land %1").arg(i % 150),
                      QStringLiteral("%1a").arg(i), 1900 + i % 120, 0.5 + i % 20, i % 4};
    return lines;
}

void writeFile(const QString &path, const QList<Line> &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EError(QStringLiteral("cannot write ") + path);
    file.write("Name;Country;Year of Issue;Michel No.;Purchase Value;Have - Quantity\n");
    for (const Line &line : lines)
        file.write(QStringLiteral("%1;%2;%3;%4;%5;%6\n")
                       .arg(line.Name, line.Country)
                       .arg(line.Year)
                       .arg(line.Michel)
                       .arg(line.Value)
                       .arg(line.Have)
                       .toUtf8());
}

QSqlQuery prepared(TFDConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.Db());
    if (!query.prepare(sql))
        throw EError(SqlErrorText(query.lastError()));
    return query;
}

void exec(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
}

qint64 next(QSqlQuery &generator)
{
    if (!generator.exec() || !generator.next())
        throw EError(SqlErrorText(generator.lastError()));
    const qint64 value = generator.value(0).toLongLong();
    generator.finish();
    return value;
}

// The same rows as the text import writes, by prepared INSERTs in
// transactions of 501 records, countries looked up in memory.
qint64 plainTextInserts(const QString &path, const QList<Line> &lines)
{
    TFDConnection connection(QStringLiteral("plain"));
    connection.SetDatabase(path);
    connection.Open();
    QElapsedTimer clock;
    clock.start();
    // Statements prepared inside their transaction: the driver binds a
    // statement to the transaction it was prepared in.
    struct Statements {
        QSqlQuery country, record, holding, purchase;
        QSqlQuery countryId, recordId, holdingId, purchaseId;
    };
    const auto generator = [&connection](const char *name) {
        return prepared(connection, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QLatin1String(name)));
    };
    const auto prepareAll = [&connection, &generator] {
        return Statements{
            prepared(connection, QStringLiteral("INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, SYNC) VALUES (?, ?, ?, 1)")),
            prepared(connection, QStringLiteral(
                "INSERT INTO VRL_COLLECTION (ID, NAME, NAME_SORT, SERIES_SORT, COU_ID, COU_NAME, ISSUED_YEAR, MICHEL_NUMBER, "
                "MICHEL_NUMBER_K, UNIQUE_GUID, SYNC, RECORD_ADDED) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, 1, CURRENT_DATE)")),
            prepared(connection, QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, LETTER, QUANTITY_HAVE, "
                                                "UNIQUE_GUID, SYNC) VALUES (?, ?, 0, ?, ?, 1)")),
            prepared(connection, QStringLiteral(
                "INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_VALUE, PURCHASE_QUANTITY, PURCHASE_SUM, "
                "UNIQUE_GUID, SYNC) VALUES (?, ?, ?, 0, ?, ?, 1)")),
            generator("VRL_COUNTRY_ID_GEN"), generator("VRL_COLLECTION_ID_GEN"), generator("VRL_COLLECTION_QUANTITES_ID_GEN"),
            generator("VRL_COLLECTION_PURCHASES_ID_GEN")};
    };
    QHash<QString, qint64> countries;
    int inBatch = 0;
    connection.StartTransaction();
    Statements statements = prepareAll();
    for (const Line &line : lines) {
        qint64 countryId = countries.value(line.Country, 0);
        if (countryId == 0) {
            countryId = next(statements.countryId);
            exec(statements.country, {countryId, NewGuidText(), line.Country});
            countries.insert(line.Country, countryId);
        }
        const qint64 id = next(statements.recordId);
        exec(statements.record, {id, line.Name, line.Name, countryId, line.Country, line.Year, line.Michel,
                                 line.Michel.chopped(1).toInt(), NewGuidText()});
        exec(statements.holding, {next(statements.holdingId), id, line.Have, NewGuidText()});
        exec(statements.purchase, {next(statements.purchaseId), id, line.Value, line.Value, NewGuidText()});
        if (++inBatch == TImportTextRun::BatchSize) {
            connection.Commit();
            connection.StartTransaction();
            statements = prepareAll();
            inBatch = 0;
        }
    }
    connection.Commit();
    return clock.elapsed();
}

// The source read as the database import reads it (pages of 100 by key with
// their detail rows), and the records written by plain INSERTs, one
// transaction per page.
qint64 plainDatabaseCopy(const QString &source, const QString &target, int &records)
{
    TFDConnection from(QStringLiteral("plainSource"));
    from.SetDatabase(source);
    from.Open();
    TFDConnection to(QStringLiteral("plainTarget"));
    to.SetDatabase(target);
    to.Open();
    QElapsedTimer clock;
    clock.start();
    qint64 last = -2147483648LL;
    records = 0;
    for (;;) {
        QSqlQuery page(from.Db());
        page.setForwardOnly(true);
        page.prepare(QStringLiteral("SELECT FIRST 100 COL.*, COU.UNIQUE_NUMBER AS COU_UNIQUE_NUMBER FROM VRL_COLLECTION COL "
                                    "LEFT OUTER JOIN VRL_COUNTRY COU ON COU.ID = COL.COU_ID WHERE COL.ID > ? ORDER BY COL.ID"));
        exec(page, {last});
        QStringList ids;
        QList<QVariantList> rows;
        while (page.next()) {
            last = page.value(QStringLiteral("ID")).toLongLong();
            ids << QString::number(last);
            rows << QVariantList{page.value(QStringLiteral("NAME")), page.value(QStringLiteral("NAME_SORT")),
                                 page.value(QStringLiteral("SERIES")), page.value(QStringLiteral("ISSUED_YEAR")),
                                 page.value(QStringLiteral("UNIQUE_NUMBER")), page.value(QStringLiteral("IMAGE"))};
        }
        if (ids.isEmpty())
            break;
        const QString in = QStringLiteral(" IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
        for (const char *table : {"VRL_COL_KEY_LINK", "VRL_IMAGE", "VRL_COL_STA_LINK", "VRL_COLLECTION_QUANTITES",
                                  "VRL_COLLECTION_PURCHASES", "VRL_COLLECTION_SALES"}) {
            QSqlQuery details(from.Db());
            details.setForwardOnly(true);
            details.exec(QStringLiteral("SELECT * FROM %1 WHERE COL_ID").arg(QLatin1String(table)) + in);
            while (details.next()) {
            }
        }
        to.StartTransaction();
        // Prepared inside the transaction, as in the text comparison.
        QSqlQuery insert = prepared(to, QStringLiteral(
            "INSERT INTO VRL_COLLECTION (ID, NAME, NAME_SORT, SERIES, ISSUED_YEAR, UNIQUE_NUMBER, IMAGE, UNIQUE_GUID, SYNC, "
            "RECORD_ADDED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, CURRENT_DATE)"));
        QSqlQuery recordId = prepared(to, QStringLiteral("SELECT NEXT VALUE FOR VRL_COLLECTION_ID_GEN FROM RDB$DATABASE"));
        for (const QVariantList &row : std::as_const(rows)) {
            exec(insert, QVariantList{next(recordId)} + row + QVariantList{NewGuidText()});
            ++records;
        }
        to.Commit();
    }
    return clock.elapsed();
}

void printRatio(const char *what, int count, qint64 ms, qint64 plainMs)
{
    std::printf("%s: %d records in %lld ms; plain SQL %lld ms; ratio %.1f\n", what, count, qlonglong(ms),
                qlonglong(plainMs), double(ms) / double(std::max<qint64>(plainMs, 1)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"db", "Copy of a collection file to import from.", "file"});
    parser.addOption({"work", "Folder for the text file and the new collections.", "folder"});
    parser.addOption({"lines", "Lines of the text file.", "count", "100000"});
    parser.addOption({"without-header-indexes", "Make the new files' header-click index pairs inactive."});
    parser.addOption({"without-kept-sums", "Make the new files' kept-sum triggers and indexes inactive."});
    parser.addOption({"without-kept-search", "Make the new files' kept-search-text trigger inactive."});
    parser.process(app);
    const QString source = QFileInfo(parser.value("db")).absoluteFilePath();
    if (!QFileInfo::exists(source)) {
        std::fprintf(stderr, "--db needs an existing database file\n");
        return 2;
    }
    const QString work = QDir(parser.isSet("work") ? parser.value("work") : QFileInfo(source).absolutePath() + "/import")
                             .absolutePath() + QLatin1Char('/');
    QDir().mkpath(work);
    Settings.UserStuffPath = work;
    try {
        const QList<Line> lines = makeLines(parser.value("lines").toInt());
        const QString textFile = work + QStringLiteral("stamps.txt");
        writeFile(textFile, lines);
        const QString textTarget = work + QStringLiteral("text.fdb");
        const QString plainText = work + QStringLiteral("text-plain.fdb");
        const QString dbTarget = work + QStringLiteral("database.fdb");
        const QString plainDb = work + QStringLiteral("database-plain.fdb");
        for (const QString &path : {textTarget, plainText, dbTarget, plainDb}) {
            if (!newDatabase(path))
                throw EError(QStringLiteral("cannot create ") + path);
            if (parser.isSet("without-header-indexes"))
                std::printf("%s: %d header-click indexes inactive\n", qPrintable(QFileInfo(path).fileName()),
                            deactivateHeaderIndexes(path));
            if (parser.isSet("without-kept-sums"))
                std::printf("%s: %d kept-sum triggers and indexes inactive\n", qPrintable(QFileInfo(path).fileName()),
                            deactivateKeptSums(path));
            if (parser.isSet("without-kept-search")) {
                deactivateKeptSearchTexts(path);
                std::printf("%s: kept-search-text trigger inactive\n", qPrintable(QFileInfo(path).fileName()));
            }
        }

        TDMVorelon dm;
        if (!dm.SetConnection(textTarget))
            return 1;
        QVector<TImportTarget> targets = BuildTargetFieldList();
        const QStringList mapped = {QStringLiteral("NAME"), QStringLiteral("COU_ID"), QStringLiteral("ISSUED_YEAR"),
                                    QStringLiteral("MICHEL_NUMBER"), QStringLiteral("PURCHASE_VALUE"),
                                    QStringLiteral("QUANTITY_HAVE")};
        for (TImportTarget &target : targets)
            target.SourceColumn = int(mapped.indexOf(target.FieldName));
        QElapsedTimer clock;
        clock.start();
        TImportTextRun textRun(dm, dm.FDConnection2);
        const TImportResult text = textRun.Run(textFile, {}, targets);
        const qint64 textMs = clock.elapsed();
        printRatio("text import", text.Stored, textMs, plainTextInserts(plainText, lines));

        if (!dm.SetConnection(dbTarget))
            return 1;
        TImportDatabaseRun databaseRun(dm);
        clock.restart();
        const TImportResult copied = databaseRun.Run(source, {});
        const qint64 databaseMs = clock.elapsed();
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        int plainRecords = 0;
        const qint64 plainMs = plainDatabaseCopy(source, plainDb, plainRecords);
        printRatio("database import", copied.Stored, databaseMs, plainMs);
    } catch (const EError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
