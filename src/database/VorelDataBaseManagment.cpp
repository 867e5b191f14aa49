/*
 * Creates new Firebird database files and adds the tables and columns an existing one lacks
 * against DatabaseSchema. Creation settles the target path, builds the file under a hidden partial
 * name with schema, built-in rows, seed data and optional samples, and renames it once complete;
 * the connection it borrows is then pointed back at its earlier database. The check compares the
 * system tables with the schema, runs one script for the differences and reports values too large
 * to sum. The inner steps raise EError: creation turns it into a message and false, the check
 * passes it to its caller.
 */
#include "database/VorelDataBaseManagment.h"

#include "database/BuiltInRows.h"
#include "database/DataModuleVorelon.h"
#include "database/DatabaseSchema.h"
#include "database/DatabaseUpgrade.h"
#include "database/DatabaseUpgradeHooks.h"
#include "database/FDConnection.h"
#include "database/FDScript.h"
#include "database/FirebirdApi.h"
#include "database/SeedData.h"
#include "database/SingleDecimalSql.h"
#include "framework/BusyIndicator.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

// Asked for a path only when the caller gives no file name. Left unset, it counts as a cancelled
// dialog.
std::function<QString(const QString &startFolder)> ChooseNewDatabaseFile;
// Not owned here. A creation or check keeps a reference to it for its whole run, so the object
// must outlive that run; null means no indicator.
BusyIndicator *DatabaseBusyIndicator = nullptr;
// Waited after the check's work is done, not counted from its start. 0 skips the wait; -1 would
// never end it, as QDeadlineTimer takes that for "forever".
int CheckDatabaseFinishDelayMs = 2000;

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString partialSuffix = QStringLiteral(".partial");

BusyIndicator &busyIndicator()
{
    // Static, so that the returned reference stays valid after the call.
    static NullBusyIndicator none;
    return DatabaseBusyIndicator ? *DatabaseBusyIndicator : none;
}

void inform(const QString &text)
{
    UserPrompt::current().showInformation(text);
}

// Replaces whatever follows the last dot: "coins.db" becomes "coins.fdb", "coins" becomes
// "coins.fdb", and "coins.v2" also becomes "coins.fdb". Pass a bare file name, since a dot in a
// folder name would be cut as well.
QString withFdbExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return (dot >= 0 ? fileName.left(dot) : fileName) + QStringLiteral(".fdb");
}

// The file to create, or empty after telling the user why not.
QString targetPath(const QString &fileName, const TFDConnection *current)
{
    const QString trimmed = fileName.trimmed();
    if (trimmed.isEmpty()) {
        QString startFolder = QDir::homePath() + QStringLiteral("/Vorelia Database/");
        if (current && current->Connected())
            startFolder = QFileInfo(current->Database()).absolutePath() + QLatin1Char('/');
        // A cancelled choice returns an empty path without a message, because the user already
        // knows; only an unusable typed path is reported.
        const QString chosen = ChooseNewDatabaseFile ? ChooseNewDatabaseFile(startFolder).trimmed() : QString();
        if (chosen.isEmpty())
            return {};
        const QFileInfo info(chosen);
        return QDir(info.absolutePath()).filePath(withFdbExtension(info.fileName()));
    }

    // "/data/coins" splits into "/data" and "coins", and "/coins" into "/" and "coins". A name
    // without a slash has no folder and a path ending in one has no name; both are refused, so a
    // relative bare name never lands in the current directory.
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash > 0 ? trimmed.left(slash) : (slash == 0 ? QStringLiteral("/") : QString());
    const QString name = trimmed.mid(slash + 1);
    if (folder.isEmpty() || name.isEmpty()) {
        inform(ResString(rsTheSpecifiedPathIsNotValid));
        return {};
    }
    // mkdir makes the last level only, so the parent of a new folder must already exist. A
    // mistyped path is thereby refused and does not leave a chain of new folders behind.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        inform(ResString(rsTheSpecifiedPathIsNotValid));
        return {};
    }
    return QDir(QFileInfo(folder).absoluteFilePath()).filePath(withFdbExtension(name));
}

bool openBy(const TFDConnection *connection, const QString &path)
{
    return connection && connection->Connected() && SameDatabasePath(connection->Database(), path);
}

void refuseReplace()
{
    inform(ResString(rsTheFileCannotBeReplaced) + CRLF + ResString(rsTryWithDifferentDatabaseName));
}

// Collects the failures of the whole script into one EError, each with the engine's message and
// the first 200 characters of its statement, so that a long CREATE TABLE does not fill the
// message. It opens and ends no transaction itself; a caller that wants one wraps the call, as
// buildDatabase does for the schema.
void runScript(TFDConnection &connection, const QStringList &statements)
{
    TFDScript script;
    script.SetConnection(&connection);
    script.Add(DatabaseSchema::ScriptText(statements));
    if (script.ExecuteAll())
        return;
    QStringList failures;
    for (const TScriptFailure &failure : script.Failures())
        failures << failure.Message + CRLF + failure.Statement.left(200);
    throw EError(failures.join(CRLF + CRLF));
}

// Writes the rows a new file needs: the database record, the statistics row, the status tree and
// both condition lists. They share one transaction, and a failure is rolled back and rethrown to
// stop the build.
void insertDefaultRows(TFDConnection &db)
{
    db.StartTransaction();
    try {
        // mid(1, 36) drops the first character and keeps the next 36, the length of a GUID written
        // without its braces.
        db.ExecSQL(QStringLiteral("INSERT INTO COM_DATABASE (DATABASE_GUID, DATABASE_VERSION, DATABASE_LAST_RUN_VERSION, "
                                  "DATABASE_LAST_RUN, COLNECT_LOOKUP_LANGUAGE, COLNECT_DATA_LANGUAGE, "
                                  "COUNTRY_LANGUAGE, KEYWORDS_LANGUAGE) VALUES (?, ?, ?, ?, 'en', 'en', 'en', 'en')"),
                   {NewGuidText().mid(1, 36), DatabaseSchema::SchemaVersion,
                    Settings.DatabaseVersion > 0 ? Settings.DatabaseVersion : DatabaseSchema::SchemaVersion,
                    QDate::currentDate()});
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_STATISTICS (ID, REC_COUNT, COUNTRY_COUNT) VALUES (1, 0, 0)"));

        // The placeholders are, in order, ID, GUID, name, parent group, group flag, position,
        // system flag and system index; COLOR_INDEX is fixed at -1. The two groups have a NULL
        // parent and a group flag of 1.
        const QString status = QStringLiteral(
            "INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, \"NAME\", GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX) "
            "VALUES (?, ?, ?, ?, ?, -1, ?, ?, ?)");
        // The IDs are drawn before the insert because the child rows need the ID of their group as
        // GROUP_ID.
        auto nextStatusId = [&db] { return db.NextGeneratorValue(QStringLiteral("VRL_STATUS_ID_GEN")); };
        const qint64 systemGroup = nextStatusId();
        db.ExecSQL(status, {systemGroup, QString::fromLatin1(BuiltInRows::SystemStatusGuids[0]), ResString(rsStatus),
                            QVariant(), 1, 1, 1, 0});
        // The order matters: entry index - 1 is paired with SystemStatusGuids[index], whose entry
        // 0 is the group itself. With index 3 the row gets rsTrade, GUID 3, position 3 and system
        // index 3.
        const int systemNames[] = {rsHave, rsWish, rsTrade, rsSell};
        for (int index = 1; index <= 4; ++index)
            db.ExecSQL(status, {nextStatusId(), QString::fromLatin1(BuiltInRows::SystemStatusGuids[index]),
                                ResString(systemNames[index - 1]), systemGroup, 0, index, 1, index});
        const qint64 customGroup = nextStatusId();
        db.ExecSQL(status, {customGroup, QString::fromLatin1(BuiltInRows::CustomTagsGroup.guid),
                            QString::fromLatin1(BuiltInRows::CustomTagsGroup.name), QVariant(), 1, 2, 0, QVariant()});
        db.ExecSQL(status, {nextStatusId(), QString::fromLatin1(BuiltInRows::ForReplaceStatus.guid),
                            QString::fromLatin1(BuiltInRows::ForReplaceStatus.name), customGroup, 0, 1, 0,
                            QVariant()});

        for (const char *table : {"VRL_CONDITIONS", "VRL_GUM_CONDITIONS"}) {
            const QString insert = QStringLiteral("INSERT INTO %1 (UNIQUE_GUID, \"NAME\", SYS, SYS_INDEX, POS) "
                                                  "VALUES (?, ?, 1, ?, ?)")
                                       .arg(QLatin1String(table));
            const bool gum = QLatin1String(table) == QLatin1String("VRL_GUM_CONDITIONS");
            // SysIndex is bound twice, as SYS_INDEX and as POS, so the built-in conditions are
            // first listed in the order of their system indexes.
            const auto write = [&](const TBuiltInListRow &row) {
                db.ExecSQL(insert, {QString::fromLatin1(row.UniqueGuid), QString::fromUtf8(row.Name), row.SysIndex,
                                    row.SysIndex});
            };
            if (gum) {
                for (const TBuiltInListRow &row : BuiltInGumConditions)
                    write(row);
            } else {
                for (const TBuiltInListRow &row : BuiltInConditions)
                    write(row);
            }
        }
        db.Commit();
    } catch (...) {
        db.Rollback();
        throw;
    }
}

// Links the quantity kinds to conditions by name, so it must run after insertDefaultRows has
// filled VRL_CONDITIONS.
void insertQuantityKinds(TFDConnection &db)
{
    db.StartTransaction();
    try {
        const QString insert = QStringLiteral("INSERT INTO VRL_QUANTITES (UNIQUE_GUID, POS, CON_ID, CONDITION) "
                                              "VALUES (?, ?, ?, ?)");
        db.ExecSQL(insert, {QString::fromLatin1(BuiltInRows::QuantityWithoutConditionGuid), 1, QVariant(), QVariant()});
        // Position 1 belongs to the kind without a condition. The counter moves only when a
        // condition is found, so a skipped kind leaves no gap: if the second of three names is
        // missing, the first gets 2 and the third gets 3.
        int pos = 1;
        for (const BuiltInRows::NamedRow &kind : BuiltInRows::ConditionQuantities) {
            QSqlQuery condition(db.Db());
            condition.prepare(QStringLiteral("SELECT FIRST 1 ID, \"NAME\" FROM VRL_CONDITIONS "
                                             "WHERE \"NAME\" = ? ORDER BY ID"));
            condition.addBindValue(QString::fromUtf8(kind.name));
            if (!condition.exec() || !condition.next())
                continue;
            db.ExecSQL(insert, {QString::fromLatin1(kind.guid), ++pos, condition.value(0), condition.value(1)});
        }
        db.Commit();
    } catch (const EError &error) {
        db.Rollback();
        throw EError(ResString(rsErrorAtApplyingData) + CRLF + ResString(rsDatabaseCreateQuantitiesInsert) + CRLF
                     + error.message());
    }
}

// Fills an empty file in a fixed order: schema, default rows, foreign keys, seed data, quantity
// kinds, samples. The foreign keys are added over the default rows, so those must already satisfy
// them, and all later rows are checked as they are written. The final Close releases the file so
// that the caller can rename it.
void buildDatabase(TFDConnection &db, const QString &target, const QString &seedFile, const QString &sampleFile)
{
    const FbResult created = FbCreateDatabase(target, DatabaseSchema::PageSize);
    if (!created.Ok)
        throw EError(created.Message);
    db.SetDatabase(target);
    db.Open();
    // One transaction for the whole schema: a commit per statement costs
    // a forced write each.
    db.StartTransaction();
    try {
        runScript(db, DatabaseSchema::SchemaStatements());
        db.Commit();
    } catch (...) {
        db.Rollback();
        throw;
    }
    insertDefaultRows(db);
    runScript(db, DatabaseSchema::ForeignKeyStatements());
    LoadDatabaseInfo(db, seedFile);
    insertQuantityKinds(db);
    if (!sampleFile.isEmpty())
        InsertSampleData(db, sampleFile);
    db.Close();
}

// Returns the first column of each row. Trimming is needed because Firebird pads the names in its
// system tables with blanks, and the callers compare them exactly with the schema's names.
QStringList readNames(TFDConnection &connection, const QString &select, const QVariantList &values = {})
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.prepare(select))
        throw EError(SqlErrorText(query.lastError()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    QStringList names;
    while (query.next())
        names << query.value(0).toString().trimmed();
    return names;
}

// These columns get no character set or collation clause when AddMissingColumn adds them. The
// comparison is exact, so the names must be in upper case.
bool isGuidColumn(const QString &column)
{
    return column == QLatin1String("UNIQUE_GUID") || column == QLatin1String("RECORD_UNIQUE_GUID")
           || column == QLatin1String("DATABASE_UNIQUE_GUID");
}

// A generator outlives its dropped table; recreating it is the only failure
// the check expects.
bool toleratedCheckFailure(const TScriptFailure &failure)
{
    // Both conditions are needed: a table, column or key that already exists still counts as a
    // failure. The statement's start is matched exactly, the engine's message in any case.
    return failure.Statement.startsWith(QLatin1String("CREATE GENERATOR"))
           && failure.Message.contains(QLatin1String("exists"), Qt::CaseInsensitive);
}

// The hidden name a new file has in its folder while it is being built.
QString partialDatabaseFilePath(const QString &target)
{
    // "/data/coins.fdb" gives "/data/.coins.fdb.partial". Staying in the same folder keeps the
    // final rename within one file system, and the ending is what removeLeftoverPartialFiles looks
    // for.
    const QFileInfo info(target);
    return QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName() + partialSuffix);
}

// Such a file is open only while a creation runs, and the program runs one
// creation at a time.
void removeLeftoverPartialFiles(const QString &folder)
{
    const QDir dir(folder);
    // The Hidden filter is required: names that start with a dot are otherwise left out of the
    // list on Unix.
    const QStringList leftovers = dir.entryList({QStringLiteral(".*.fdb") + partialSuffix},
                                                QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : leftovers)
        QFile::remove(dir.filePath(name));
}

} // namespace

bool CreateDatabaseFile(const QString &fileName, bool sampleData, TFDConnection &creating,
                        const TFDConnection *current, const TSeedFiles &files, QString *createdPath)
{
    const QString seedFile = files.DatabaseInfo.isEmpty() ? DatabaseInfoFilePath() : files.DatabaseInfo;
    QString sampleFile;
    if (sampleData)
        sampleFile = files.SampleData.isEmpty() ? SampleDataFilePath() : files.SampleData;
    // Tested before the path is chosen and before an existing file is touched, so a missing seed
    // file costs the user nothing.
    if (!QFileInfo::exists(seedFile)) {
        inform(seedFile + CRLF + ResString(rsDoesNotExist) + CRLF + ResString(rsReinstallingApplicationFixProblem));
        return false;
    }

    const QString target = targetPath(fileName, current);
    if (target.isEmpty())
        return false;

    if (QFileInfo::exists(target)) {
        // Both connections are compared before the delete, because some systems let a file be
        // removed while it is open. The user is not even asked in that case.
        if (openBy(current, target) || openBy(&creating, target)) {
            refuseReplace();
            return false;
        }
        if (!UserPrompt::current().askYesNo(ResString(rsFile) + QLatin1Char(' ') + target + QLatin1Char(' ')
                                            + ResString(rsAlreadyExists) + CRLF + ResString(rsDoYouWantToReplaceIt)))
            return false;
        // The old file has to go before the build ends, as QFile::rename does not overwrite an
        // existing file.
        if (!QFile::remove(target)) {
            refuseReplace();
            return false;
        }
    }

    // The creating connection serves the open database otherwise: it goes
    // back to that file afterwards.
    const QString previousDatabase = creating.Database();
    const bool wasConnected = creating.Connected();
    // Runs on success and on failure alike. It closes first, since the connection may still be on
    // the partial file. A failed reopen is only shown, so it does not change the result of the
    // creation.
    const auto restoreConnection = [&] {
        creating.Close();
        creating.SetDatabase(previousDatabase);
        if (!wasConnected)
            return;
        try {
            creating.Open();
        } catch (const EError &error) {
            UserPrompt::current().showError(error.message());
        }
    };

    const QString partial = partialDatabaseFilePath(target);
    BusyIndicator &busy = busyIndicator();
    try {
        // The scope lies inside the try block, so it has ended by the time the handler shows its
        // message.
        BusyScope scope(busy, ResString(rsCreatingDatabase));
        busy.processEvents();
        creating.Close();
        removeLeftoverPartialFiles(QFileInfo(target).absolutePath());
        buildDatabase(creating, partial, seedFile, sampleFile);
        if (!QFile::rename(partial, target))
            throw EError(ResString(rsTheFileCannotBeReplaced) + CRLF + ResString(rsTryWithDifferentDatabaseName));
    } catch (const std::exception &failure) {
        // The connection is closed before the delete because a build that failed midway still
        // holds the partial file open.
        creating.Close();
        QFile::remove(partial);
        // EError carries its text as a QString; for other exceptions what() is read as local 8-bit
        // text.
        const EError *error = dynamic_cast<const EError *>(&failure);
        UserPrompt::current().showError(error ? error->message() : QString::fromLocal8Bit(failure.what()));
        restoreConnection();
        return false;
    }
    restoreConnection();
    AddDatabaseToList(target, false);
    // Set on success only; the pointer may be null. The path can differ from the given name,
    // because the extension is replaced and the folder made absolute.
    if (createdPath)
        *createdPath = target;
    return true;
}

bool CreateDatabase(const QString &AFileName, bool sampleData)
{
    if (!DMVorelon)
        return false;
    // Builds over the second connection, so the database open on the first stays open; the first
    // serves to suggest a folder and to refuse replacing its own file.
    return CreateDatabaseFile(AFileName, sampleData, DMVorelon->FDConnection2, &DMVorelon->FDConnection1);
}

void CheckDatabase()
{
    if (!DMVorelon || !DMVorelon->FDConnection1.Connected())
        return;
    // An EError raised here skips the linking and the refresh below.
    CheckDatabaseFile(DMVorelon->FDConnection1);
    // An open links holdings to the condition lists only the first time a
    // program version opens the file, so that opening scans no table; rows
    // that lost their link later (a text import, another tool) are linked here.
    TDatabaseUpgrade(DatabaseUpgradeContextOf(*DMVorelon, &busyIndicator())).MergeQuantityConditionIds();
    DMVorelon->SetDataSetDatabaseInfo();
}

// Appends an ALTER TABLE to the script when the column is absent, and executes nothing. A
// VARCHAR(50) column gets CHARACTER SET UTF8 COLLATE UNICODE_CI after its type, unless it is a
// GUID column; NOT NULL follows when it is not nullable. tableColumns must hold trimmed names, as
// the match is exact.
void AddMissingColumn(const QStringList &tableColumns, const QString &table, const QString &column,
                      const QString &type, bool nullable, QStringList &script)
{
    if (tableColumns.contains(column))
        return;
    QString statement = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ")
                        + DatabaseSchema::ColumnIdentifier(column) + QLatin1Char(' ') + type;
    if (type.contains(QLatin1String("VARCHAR")) && !isGuidColumn(column))
        statement += QStringLiteral(" CHARACTER SET UTF8 COLLATE UNICODE_CI ");
    if (!nullable)
        statement += QStringLiteral(" NOT NULL ");
    script << statement.trimmed();
}

namespace {
// Values no single can hold (an infinity another program stored) count as
// nothing in every sum; the collector hears which records carry them.
void reportUnusableSingles(TFDConnection &connection)
{
    QStringList unions;
    for (const DatabaseSchema::Table &table : DatabaseSchema::Tables()) {
        if (!table.name.startsWith(QLatin1String("VRL_COLLECTION_")))
            continue;
        // One SELECT for each FLOAT column. An empty value is not reported, since NOT (NULL
        // BETWEEN ...) is NULL and the row drops out. UNION removes duplicates, so a record with
        // several such values is named once.
        for (const DatabaseSchema::Column &column : table.columns)
            if (column.type == QLatin1String("FLOAT"))
                unions << QStringLiteral("SELECT COL_ID FROM %1 WHERE NOT (%2 BETWEEN -%3 AND %3)")
                              .arg(table.name, column.name, LargestSingleSql());
    }
    // Without this return the query would contain "IN ()", which is not valid SQL.
    if (unions.isEmpty())
        return;
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT COL.NAME FROM VRL_COLLECTION COL WHERE COL.ID IN (%1) ORDER BY COL.NAME")
                        .arg(unions.join(QStringLiteral(" UNION ")))))
        throw EError(SqlErrorText(query.lastError()));
    QStringList names;
    while (query.next())
        names << QLatin1Char('"') + query.value(0).toString() + QLatin1Char('"');
    if (names.isEmpty())
        return;
    // The count covers all the records found but the list stops at ten: with 12 records the text
    // says 12 and shows ten names followed by ", ...".
    UserPrompt::current().showInformation(
        QCoreApplication::translate("CheckDatabase",
                                    "%n record(s) hold a holding, purchase or sale value too large for a number "
                                    "(written by another program); sums count it as 0. Please correct: %1",
                                    nullptr, int(names.size()))
            .arg(names.mid(0, 10).join(QStringLiteral(", ")) + (names.size() > 10 ? QStringLiteral(", ...") : QString())));
}
}

void CheckDatabaseFile(TFDConnection &connection)
{
    if (!connection.Connected())
        return;
    BusyIndicator &busy = busyIndicator();
    BusyScope scope(busy, ResString(rsCheckingDatabase));
    busy.processEvents();

    // Read once, before any statement runs, so the plan below rests on the file as it was found.
    const QSet<QString> relations = [&] {
        const QStringList names = readNames(connection, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"));
        return QSet<QString>(names.begin(), names.end());
    }();

    QStringList statements;
    QSet<QString> created;
    for (const DatabaseSchema::Table &table : DatabaseSchema::Tables()) {
        if (!relations.contains(table.name)) {
            // A missing table is created whole with its triggers, so its columns need no check.
            // Its name is kept to decide on the foreign keys.
            statements << DatabaseSchema::TableStatements(table) << DatabaseSchema::TableTriggerStatements(table);
            created << table.name;
            continue;
        }
        const QStringList columns = readNames(
            connection, QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"),
            {table.name});
        for (const DatabaseSchema::Column &column : table.columns)
            AddMissingColumn(columns, table.name, column.name, DatabaseSchema::ColumnTypeWhenAdded(column),
                             !column.notNullWhenAdded, statements);
    }
    // A key is added only when one of its two tables is new. Between two tables that were already
    // there it is left alone, as adding an existing key again would fail.
    for (const DatabaseSchema::ForeignKey &key : DatabaseSchema::ForeignKeys()) {
        if (created.contains(key.table) || created.contains(key.referencedTable))
            statements << DatabaseSchema::ForeignKeyStatement(key);
    }
    // Placed last, after the statements that bring the file to this version.
    statements << QStringLiteral("UPDATE COM_DATABASE SET DATABASE_VERSION = %1").arg(DatabaseSchema::SchemaVersion);

    TFDScript script;
    script.SetConnection(&connection);
    script.Add(DatabaseSchema::ScriptText(statements));
    // The result is not used, because a generator that already exists makes the script report a
    // failure too; the list below decides which failures count.
    script.ExecuteAll();
    QStringList failures;
    for (const TScriptFailure &failure : script.Failures()) {
        if (!toleratedCheckFailure(failure))
            failures << failure.Message + CRLF + failure.Statement.left(200);
    }
    if (!failures.isEmpty())
        throw EError(failures.join(CRLF + CRLF));
    reportUnusableSingles(connection);

    const QDeadlineTimer shown(CheckDatabaseFinishDelayMs);
    // Sleeps in steps of 20 ms, about 100 rounds for the default 2000 ms, and handles events in
    // between so that the indicator stays responsive.
    while (!shown.hasExpired()) {
        busy.processEvents();
        QThread::msleep(20);
    }
}
