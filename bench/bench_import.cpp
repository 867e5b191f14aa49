// Prints how long the two imports take, each as a ratio against plain SQL
// doing the same work: 100,000 text lines against prepared INSERTs of the
// same records, holdings and purchases in transactions of 501; a database
// import against plain reads of the source's pages and details and prepared
// INSERTs of the same records and detail rows. Asserts nothing. --without-header-indexes makes the new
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
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Deletes the old file first, so a rerun with the same work folder starts again from a new
// collection. A false result goes back to the caller, and main turns it into an EError.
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
        // value(0) gives an empty string for an index without columns, and the size test comes
        // before at(1), so an odd index is passed over. A pair such as (COU_NAME, ID) is switched
        // off and counted; (NAME, ID) or an index of three columns stays active.
        const QString first = index.columns.value(0);
        if (index.columns.size() != 2 || index.columns.at(1) != QLatin1String("ID") || first == QLatin1String("NAME")
            || first == QLatin1String("NAME_SORT"))
            continue;
        connection.ExecSQL(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(index.name));
        ++count;
    }
    // Closed here so that this connection no longer holds the file when the timed runs open it.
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
    // One named trigger, so unlike its two neighbours this function has no count to return. A text
    // column's existing contents are not touched, only the trigger's work on later writes.
    connection.ExecSQL(QStringLiteral("ALTER TRIGGER VRL_COLLECTION_SEARCH_KEEP INACTIVE"));
    connection.Close();
}

// Finds the names in Firebird's catalogue rather than in the schema classes: triggers by the word
// SUMS in their name, indexes by the table they belong to. Returns how many ALTER statements ran,
// triggers and indexes together.
int deactivateKeptSums(const QString &path)
{
    TFDConnection connection(QStringLiteral("deactivate"));
    connection.SetDatabase(path);
    connection.Open();
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    // The statements are collected first and run later, so that no catalogue cursor is still being
    // read while the ALTERs change the same catalogue. TRIM is needed because system names can
    // come back padded with blanks.
    QStringList statements;
    if (query.exec(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME LIKE '%SUMS%'")))
        while (query.next())
            statements << QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(query.value(0).toString());
    // Names that start with RDB$ are Firebird's own, given to the indexes behind unnamed
    // constraints. Those cannot be made inactive, so they are kept out of the list.
    if (query.exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = '%1' "
                                  "AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$'")
                       .arg(KeptRecordSums::TableName())))
        while (query.next())
            statements << QStringLiteral("ALTER INDEX %1 INACTIVE").arg(query.value(0).toString());
    // Ends the open cursor before the first ALTER.
    query.finish();
    for (const QString &statement : std::as_const(statements))
        connection.ExecSQL(statement);
    connection.Close();
    return int(statements.size());
}

// One made-up stamp. The text file and the plain INSERTs are both filled from the same list of
// these, which is what makes the two times comparable.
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

// Turns a failed prepare into an EError with the driver's text, so callers can use the result
// without a test and main prints the reason.
QSqlQuery prepared(TFDConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.Db());
    if (!query.prepare(sql))
        throw EError(SqlErrorText(query.lastError()));
    return query;
}

// Binds by position, so the values must stand in the order of the question marks. Binding again on
// each call lets one prepared statement write many rows.
void exec(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
}

// Draws one number from a prepared NEXT VALUE query. finish() closes the cursor after the single
// row, so that the same statement can be run again for the next ID.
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
    // Started after Open, so connecting is not counted. Preparing the statements, also again for
    // each batch, is counted.
    QElapsedTimer clock;
    clock.start();
    // Statements prepared inside their transaction: the driver binds a
    // statement to the transaction it was prepared in.
    struct Statements {
        // Each INSERT has a matching generator query below it, because the ID is drawn first and
        // then bound like any other value. The record's ID is needed again as COL_ID of its
        // holding and purchase.
        QSqlQuery country, record, holding, purchase;
        QSqlQuery countryId, recordId, holdingId, purchaseId;
    };
    // The generator's name is put into the SQL text because an identifier cannot be a bound
    // parameter.
    const auto generator = [&connection](const char *name) {
        return prepared(connection, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QLatin1String(name)));
    };
    // Kept as a function because the whole set has to be made anew after each StartTransaction.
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
    // Country name to its new ID. The default 0 means "not met yet", so a real country must never
    // have the ID 0. With 100,000 lines only the first 150 insert a country; the others find
    // theirs here.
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
        // The values follow the INSERT's columns: the name serves for NAME and NAME_SORT, and
        // chopped(1) takes off the final letter, so 151a gives the number 151 for MICHEL_NUMBER_K.
        exec(statements.record, {id, line.Name, line.Name, countryId, line.Country, line.Year, line.Michel,
                                 line.Michel.chopped(1).toInt(), NewGuidText()});
        exec(statements.holding, {next(statements.holdingId), id, line.Have, NewGuidText()});
        // The value is bound twice, as PURCHASE_VALUE and as PURCHASE_SUM. The statement writes a
        // quantity of 0, which counts as one piece, so the sum equals the value.
        exec(statements.purchase, {next(statements.purchaseId), id, line.Value, line.Value, NewGuidText()});
        // Uses the import's own batch size, so both sides commit equally often. At 501, 100,000
        // lines make 199 full batches, and the remaining 301 records are left to the Commit after
        // the loop. If the lines divide evenly, that last transaction is simply empty.
        if (++inBatch == TImportTextRun::BatchSize) {
            connection.Commit();
            connection.StartTransaction();
            statements = prepareAll();
            inBatch = 0;
        }
    }
    connection.Commit();
    // Read after the last Commit, so the time includes making all rows permanent.
    return clock.elapsed();
}

// The import's own source queries, one page of records by key and its
// detail rows, read the same way.
struct SourcePage {
    // The detail rows are keyed by the source record's ID, not by the ID the copy gets. A record
    // without details of some kind has no entry, and value() then returns an empty list.
    QList<QSqlRecord> Records;
    QHash<qint64, QList<QSqlRecord>> Keywords, Images, Statuses, Quantities, Purchases, Sales;
};

// Loads the whole result into memory, so it suits pages and small lookup tables. The query ends
// with the function, leaving no cursor open on the connection.
QList<QSqlRecord> readAll(TFDConnection &connection, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw EError(SqlErrorText(query.lastError()));
    exec(query, params);
    QList<QSqlRecord> rows;
    while (query.next())
        rows << query.record();
    return rows;
}

// Groups rows by COL_ID, which every query passed here must therefore select. Rows are appended as
// they come, so the ORDER BY of the query still holds within each record.
QHash<qint64, QList<QSqlRecord>> byRecord(const QList<QSqlRecord> &rows)
{
    QHash<qint64, QList<QSqlRecord>> result;
    for (const QSqlRecord &row : rows)
        result[row.value(QStringLiteral("COL_ID")).toLongLong()] << row;
    return result;
}

// Pages by key: each call starts after the last ID of the page before, so Firebird need not step
// over rows already read. With 250 records the calls return 100, 100, 50 and then none, and the
// empty page tells the caller to stop.
SourcePage readPage(TFDConnection &from, qint64 afterId)
{
    SourcePage page;
    page.Records = readAll(from, QStringLiteral("SELECT FIRST 100 COL.*, COU.UNIQUE_NUMBER AS COU_UNIQUE_NUMBER FROM VRL_COLLECTION COL "
                                                "LEFT OUTER JOIN VRL_COUNTRY COU ON COU.ID = COL.COU_ID WHERE COL.ID > ? "
                                                "ORDER BY COL.ID"),
                           {afterId});
    // Must come before the detail queries, because an empty ID list would make "IN ()", which is
    // not valid SQL.
    if (page.Records.isEmpty())
        return page;
    QStringList ids;
    // The IDs go into the SQL text as numbers. One query per detail table then serves all records
    // of the page instead of one query per record.
    for (const QSqlRecord &record : std::as_const(page.Records))
        ids << QString::number(record.value(QStringLiteral("ID")).toLongLong());
    const QString in = QStringLiteral(" IN (") + ids.join(QLatin1Char(',')) + QStringLiteral(") ");
    // The keyword's NAME is read along with each link because its ID belongs to the source file;
    // the copy finds or makes the keyword by name.
    page.Keywords = byRecord(readAll(from, QStringLiteral("SELECT L.*, K.NAME FROM VRL_COL_KEY_LINK L JOIN VRL_KEYWORDS K "
                                                          "ON K.ID = L.KEY_ID WHERE L.COL_ID") + in + QStringLiteral("ORDER BY L.ID")));
    page.Images = byRecord(readAll(from, QStringLiteral("SELECT * FROM VRL_IMAGE WHERE COL_ID") + in + QStringLiteral("ORDER BY ID")));
    // Statuses are carried over by SYS_INDEX instead, so the status name is not read.
    page.Statuses = byRecord(readAll(from, QStringLiteral("SELECT L.COL_ID, S.SYS_INDEX FROM VRL_COL_STA_LINK L JOIN VRL_STATUS S "
                                                          "ON S.ID = L.STA_ID WHERE L.COL_ID") + in + QStringLiteral("ORDER BY L.ID")));
    page.Quantities = byRecord(readAll(from, QStringLiteral("SELECT * FROM VRL_COLLECTION_QUANTITES WHERE COL_ID") + in
                                                 + QStringLiteral("ORDER BY ID")));
    // Purchases and sales differ only in the table name. The outer join keeps a trade without a
    // person; its NAME is then null and the copy writes no person for it.
    for (const auto &[target, table] : {std::pair{&page.Purchases, "VRL_COLLECTION_PURCHASES"},
                                        std::pair{&page.Sales, "VRL_COLLECTION_SALES"}})
        *target = byRecord(readAll(from, QStringLiteral("SELECT T.*, PEO.NAME FROM %1 T LEFT OUTER JOIN VRL_PEOPLE PEO "
                                                        "ON PEO.ID = T.PEO_ID WHERE T.COL_ID").arg(QLatin1String(table))
                                             + in + QStringLiteral("ORDER BY T.ID")));
    return page;
}

// A prepared INSERT of every column of the table that the source row has,
// but the skipped, after the given leading columns.
struct TableInsert {
    // Columns taken over unchanged from the source row, in the order in which write() binds them
    // after the leading values.
    QStringList Copied;
    QSqlQuery Insert, NextId;

    // The leading list must begin with ID, because write() puts the new ID first. The sample row
    // tells which columns the source has: one that is missing there is left out of the INSERT. An
    // empty sample copies nothing, which is how the link tables are written from leading columns
    // alone.
    TableInsert(TFDConnection &to, const QString &table, const QSqlRecord &sample, const QStringList &leading,
                const QStringList &skipped)
    {
        for (const DatabaseSchema::Column &column : DatabaseSchema::FindTable(table)->columns)
            if (!leading.contains(column.name) && !skipped.contains(column.name) && sample.indexOf(column.name) >= 0)
                Copied << column.name;
        QStringList names, marks;
        // Names and marks are built in one loop, so their number and order always agree. Quoted
        // names also work when a column is called like a reserved word, but must then match the
        // catalogue's upper and lower case.
        for (const QString &name : leading + Copied) {
            names << QLatin1Char('"') + name + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        Insert = prepared(to, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        NextId = prepared(to, QStringLiteral("SELECT NEXT VALUE FOR %1_ID_GEN FROM RDB$DATABASE").arg(table));
    }

    // Writes the row with its leading values first; returns its new ID.
    qint64 write(const QSqlRecord &row, const QVariantList &leadingAfterId)
    {
        // leadingAfterId must follow the leading list without its ID. For a keyword link the list
        // is ID, COL_ID, UNIQUE_GUID, SYNC, KEY_ID, and the caller passes the record's new ID, a
        // GUID, 1 and the keyword's ID.
        const qint64 id = next(NextId);
        QVariantList values = QVariantList{id} + leadingAfterId;
        for (const QString &name : std::as_const(Copied))
            values << row.value(name);
        exec(Insert, values);
        return id;
    }
};

// The id of a lookup row by name, made with a plain INSERT when missing.
qint64 lookupId(TFDConnection &to, QHash<QString, qint64> &known, const QString &table, const QString &name)
{
    // Trimmed and case-folded, so " Germany" and "GERMANY" are one entry. The spelling met first
    // is the one stored, without its outer blanks.
    const QString key = name.trimmed().toCaseFolded();
    if (const auto found = known.constFind(key); found != known.cend())
        return found.value();
    // Prepared on each miss, and so within the transaction that is open at the moment. Hits return
    // above without any SQL.
    QSqlQuery nextId = prepared(to, QStringLiteral("SELECT NEXT VALUE FOR %1_ID_GEN FROM RDB$DATABASE").arg(table));
    const qint64 id = next(nextId);
    QSqlQuery insert = prepared(to, QStringLiteral("INSERT INTO %1 (ID, \"NAME\", UNIQUE_GUID, SYNC) VALUES (?, ?, ?, 1)").arg(table));
    exec(insert, {id, name.trimmed(), NewGuidText()});
    known.insert(key, id);
    return id;
}

// Builds the map that lookupId searches, with its keys folded in the same way; if the two
// differed, existing names would be inserted again. Where two rows fold to the same key, the one
// with the higher ID wins, as it is inserted later.
QHash<QString, qint64> namesOf(TFDConnection &to, const QString &table)
{
    QHash<QString, qint64> names;
    for (const QSqlRecord &row : readAll(to, QStringLiteral("SELECT ID, \"NAME\" FROM %1 ORDER BY ID").arg(table)))
        names.insert(row.value(1).toString().trimmed().toCaseFolded(), row.value(0).toLongLong());
    return names;
}

// The floor of the database import: the source read as the import reads it
// (pages of 100 by key with their detail rows), and the same rows written by
// prepared INSERTs, one transaction per page: every record with its columns,
// keyword links, pictures, built-in status links, holdings, purchases and
// sales; countries, keywords and people matched by name in memory.
qint64 plainDatabaseCopy(const QString &source, const QString &target, int &records)
{
    TFDConnection from(QStringLiteral("plainSource"));
    from.SetDatabase(source);
    from.Open();
    TFDConnection to(QStringLiteral("plainTarget"));
    to.SetDatabase(target);
    to.Open();
    // Opening both files is not timed, but reading the target's names and statuses is.
    QElapsedTimer clock;
    clock.start();
    QHash<QString, qint64> countries = namesOf(to, QStringLiteral("VRL_COUNTRY"));
    QHash<QString, qint64> keywords = namesOf(to, QStringLiteral("VRL_KEYWORDS"));
    QHash<QString, qint64> people = namesOf(to, QStringLiteral("VRL_PEOPLE"));
    // SYS_INDEX of a built-in status to its ID in the target.
    QHash<int, qint64> statuses;
    for (const QSqlRecord &row : readAll(to, QStringLiteral("SELECT ID, SYS_INDEX FROM VRL_STATUS WHERE SYS = 1 AND SYS_INDEX IS NOT NULL")))
        statuses.insert(row.value(1).toInt(), row.value(0).toLongLong());
    // These get new values in the copy. COL_ID above all must not be taken over, since it would
    // point at the source's record.
    const QStringList detailSkipped = {QStringLiteral("ID"), QStringLiteral("COL_ID"), QStringLiteral("UNIQUE_GUID"),
                                       QStringLiteral("SYNC")};
    const QStringList linkLeading = {QStringLiteral("ID"), QStringLiteral("COL_ID"), QStringLiteral("UNIQUE_GUID"),
                                     QStringLiteral("SYNC")};
    // The lowest 32-bit number, so that the first page also takes in negative IDs.
    qint64 last = -2147483648LL;
    records = 0;
    for (;;) {
        const SourcePage page = readPage(from, last);
        if (page.Records.isEmpty())
            break;
        // Relies on the page being sorted by ID: the last row has the highest one, from which the
        // next page goes on.
        last = page.Records.last().value(QStringLiteral("ID")).toLongLong();
        to.StartTransaction();
        // Prepared inside the transaction, as in the text comparison.
        TableInsert record(to, QStringLiteral("VRL_COLLECTION"), page.Records.first(),
                           {QStringLiteral("ID"), QStringLiteral("COU_ID"), QStringLiteral("COU_NAME"), QStringLiteral("RECORD_ADDED"),
                            QStringLiteral("UNIQUE_GUID"), QStringLiteral("SYNC")},
                           {QStringLiteral("INDEX_AUTO_SHOW"), QStringLiteral("RECORD_LAST_EDIT")});
        // Filled at the first row of each kind, so a page without sales, say, prepares no
        // statement for them. Being declared inside the loop, they are empty again for the next
        // page, whose transaction needs its own statements.
        std::optional<TableInsert> keyword, image, status, quantity, purchase, sale;
        // Writes one link row for each source link whose target can be found. The target function
        // returns the linked row's ID in the new file, or nothing, and then the link is dropped.
        const auto writeLinks = [&](std::optional<TableInsert> &insert, const QString &table, const QList<QSqlRecord> &rows,
                                    const QString &linkColumn, const std::function<std::optional<qint64>(const QSqlRecord &)> &target,
                                    qint64 id) {
            for (const QSqlRecord &row : rows) {
                const std::optional<qint64> linked = target(row);
                if (!linked)
                    continue;
                if (!insert)
                    insert.emplace(to, table, QSqlRecord(), linkLeading + QStringList{linkColumn}, QStringList());
                insert->write(row, {id, NewGuidText(), 1, *linked});
            }
        };
        // Copies detail rows with their columns. When extra is given, as for purchases and sales,
        // PEO_ID and the sum become leading columns: their values then come from extra and are not
        // copied from the source.
        const auto writeCopies = [&](std::optional<TableInsert> &insert, const QString &table, const QList<QSqlRecord> &rows,
                                     qint64 id, const QStringList &skipped,
                                     const std::function<QVariantList(const QSqlRecord &)> &extra) {
            for (const QSqlRecord &row : rows) {
                if (!insert)
                    insert.emplace(to, table, row, linkLeading + (extra ? QStringList{QStringLiteral("PEO_ID"),
                                                                                     table.endsWith(QLatin1String("SALES"))
                                                                                         ? QStringLiteral("SALE_SUM")
                                                                                         : QStringLiteral("PURCHASE_SUM")}
                                                                        : QStringList()),
                                   detailSkipped + skipped);
                insert->write(row, QVariantList{id, NewGuidText(), 1} + (extra ? extra(row) : QVariantList()));
            }
        };
        // Makes the extra function for purchases or sales. The prefix is captured by value because
        // the returned function outlives this call's argument. A value of 2.5 with quantity 4
        // gives the sum 10; quantity 0 counts as one piece and gives 2.5; a value of zero or less
        // gives 0. A blank name leaves the person null.
        const auto trade = [&](const QString &prefix) {
            return [&, prefix](const QSqlRecord &row) {
                const QString name = row.value(QStringLiteral("NAME")).toString();
                const double value = row.value(prefix + QStringLiteral("_VALUE")).toDouble();
                const qint64 quantity = row.value(prefix + QStringLiteral("_QUANTITY")).toLongLong();
                return QVariantList{name.trimmed().isEmpty() ? QVariant(QMetaType::fromType<qint64>())
                                                             : QVariant(lookupId(to, people, QStringLiteral("VRL_PEOPLE"), name)),
                                    value > 0 ? value * double(quantity != 0 ? quantity : 1) : 0.0};
            };
        };
        for (const QSqlRecord &row : std::as_const(page.Records)) {
            const QString countryName = row.value(QStringLiteral("COU_NAME")).toString();
            // A null that still has the integer type, bound when the record names no country.
            QVariant country(QMetaType::fromType<qint64>());
            if (!countryName.trimmed().isEmpty())
                country = lookupId(to, countries, QStringLiteral("VRL_COUNTRY"), countryName);
            // The record keeps the country name as the source spells it, even where lookupId
            // matched a row with other capitals. The new ID returned here links all the detail
            // rows that follow.
            const qint64 id = record.write(row, {country, countryName.trimmed().isEmpty() ? QVariant() : QVariant(countryName),
                                                 QDateTime(QDate::currentDate(), QTime(0, 0)), NewGuidText(), 1});
            // Still the source's ID, used to look up the page's details; id is used to write them.
            const qint64 sourceId = row.value(QStringLiteral("ID")).toLongLong();
            writeLinks(keyword, QStringLiteral("VRL_COL_KEY_LINK"), page.Keywords.value(sourceId), QStringLiteral("KEY_ID"),
                       [&](const QSqlRecord &link) -> std::optional<qint64> {
                           const QString name = link.value(QStringLiteral("NAME")).toString();
                           if (name.trimmed().isEmpty())
                               return std::nullopt;
                           return lookupId(to, keywords, QStringLiteral("VRL_KEYWORDS"), name);
                       },
                       id);
            writeCopies(image, QStringLiteral("VRL_IMAGE"), page.Images.value(sourceId), id, {}, {});
            writeLinks(status, QStringLiteral("VRL_COL_STA_LINK"), page.Statuses.value(sourceId), QStringLiteral("STA_ID"),
                       [&](const QSqlRecord &link) -> std::optional<qint64> {
                           // A status that the target does not have returns nothing, so writeLinks
                           // leaves that link out.
                           const auto found = statuses.constFind(link.value(QStringLiteral("SYS_INDEX")).toInt());
                           return found == statuses.cend() ? std::nullopt : std::optional<qint64>(found.value());
                       },
                       id);
            writeCopies(quantity, QStringLiteral("VRL_COLLECTION_QUANTITES"), page.Quantities.value(sourceId), id,
                        {QStringLiteral("CON_ID"), QStringLiteral("GUM_CON_ID")}, {});
            writeCopies(purchase, QStringLiteral("VRL_COLLECTION_PURCHASES"), page.Purchases.value(sourceId), id,
                        {QStringLiteral("CON_ID")}, trade(QStringLiteral("PURCHASE")));
            writeCopies(sale, QStringLiteral("VRL_COLLECTION_SALES"), page.Sales.value(sourceId), id, {QStringLiteral("CON_ID")},
                        trade(QStringLiteral("SALE")));
            ++records;
        }
        // One commit per page, so a record and all its details become permanent together.
        to.Commit();
    }
    return clock.elapsed();
}

// A run of 3000 ms against 1500 ms prints 2.0. The divisor is at least 1, so a plain run under a
// millisecond does not divide by zero. Flushing shows each result at once, even when the output
// goes to a file or pipe.
void printRatio(const char *what, int count, qint64 ms, qint64 plainMs)
{
    std::printf("%s: %d records in %lld ms; plain SQL %lld ms; ratio %.1f\n", what, count, qlonglong(ms),
                qlonglong(plainMs), double(ms) / double(std::max<qint64>(plainMs, 1)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object exists, because Qt chooses its platform plugin
    // when that is built. With offscreen the program runs without a display.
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
    // Without --work the files go into a folder named import beside the source: /data/copy.fdb
    // gives /data/import/. The closing slash matters, as the file names below are simply appended.
    const QString work = QDir(parser.isSet("work") ? parser.value("work") : QFileInfo(source).absolutePath() + "/import")
                             .absolutePath() + QLatin1Char('/');
    QDir().mkpath(work);
    Settings.UserStuffPath = work;
    try {
        // Text that is not a number becomes 0, and the text file then has only its heading.
        const QList<Line> lines = makeLines(parser.value("lines").toInt());
        const QString textFile = work + QStringLiteral("stamps.txt");
        writeFile(textFile, lines);
        const QString textTarget = work + QStringLiteral("text.fdb");
        const QString plainText = work + QStringLiteral("text-plain.fdb");
        const QString dbTarget = work + QStringLiteral("database.fdb");
        const QString plainDb = work + QStringLiteral("database-plain.fdb");
        // All four files are made alike and get the same switches, so an import and its plain
        // counterpart write to tables with the same triggers and indexes. This is done before any
        // clock starts.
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
        // The position in the mapped list is the column in the text file: MICHEL_NUMBER gets 3 and
        // QUANTITY_HAVE gets 5. Fields not in the list get -1 from indexOf.
        for (TImportTarget &target : targets)
            target.SourceColumn = int(mapped.indexOf(target.FieldName));
        QElapsedTimer clock;
        clock.start();
        TImportTextRun textRun(dm, dm.FDConnection2);
        const TImportResult text = textRun.Run(textFile, {}, targets);
        // Taken before the call below, since the plain INSERTs run while printRatio's arguments
        // are worked out.
        const qint64 textMs = clock.elapsed();
        printRatio("text import", text.Stored, textMs, plainTextInserts(plainText, lines));

        // Moves the same data module to the second target. The text import is finished by now and
        // its time already printed.
        if (!dm.SetConnection(dbTarget))
            return 1;
        TImportDatabaseRun databaseRun(dm);
        clock.restart();
        const TImportResult copied = databaseRun.Run(source, {});
        const qint64 databaseMs = clock.elapsed();
        // The import's time has been taken, so closing is not part of it. Both connections are
        // closed before the plain copy starts.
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
