/*
 * Damages copies of a freshly created database with isql, lets CheckDatabaseFile mend them, and
 * reads the engine's system tables to see what came back. initTestCase builds one intact base
 * file, and each case copies it first, so damage never passes from one case to the next. Most
 * cases go through check(), which opens the connection, runs the check and closes it again before
 * isql reads the result. The cases that expect an error or a closed connection call
 * CheckDatabaseFile themselves.
 */
#include "database/FDConnection.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingBusy.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace FirebirdTestDb;

namespace {

// Type, length, nullability, collation and default of one column, as the engine stores them.
QString columnShape(const QString &path, const QString &table, const QString &column)
{
    // Gives one line such as "37|150|0|UNICODE_CI|-": type, length, 1 for NOT NULL, collation,
    // default. A number column has no character set, so the LEFT JOIN keeps it with "-" as its
    // collation and <null> as its length. The default is stored as a text blob and is cast so that
    // it prints in the row.
    const QStringList rows = isqlRows(path, QStringLiteral(
        "SELECT F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, COALESCE(RF.RDB$NULL_FLAG, 0), "
        "COALESCE(TRIM(CO.RDB$COLLATION_NAME), '-'), "
        "COALESCE(CAST(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS VARCHAR(100)), '-') "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
        "WHERE RF.RDB$RELATION_NAME = '%1' AND RF.RDB$FIELD_NAME = '%2';").arg(table, column));
    // A column that does not exist yields no row, and value(0) then gives an empty string; the
    // commit test relies on this.
    return rows.value(0);
}

// Five counts in one string. Equal strings mean that the number of columns, triggers, indexes,
// generators and constraints is the same; a change made in place does not show.
QString metadataSnapshot(const QString &path)
{
    return isqlRows(path, QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM RDB$RELATION_FIELDS), (SELECT COUNT(*) FROM RDB$TRIGGERS), "
        "(SELECT COUNT(*) FROM RDB$INDICES), (SELECT COUNT(*) FROM RDB$GENERATORS), "
        "(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS) FROM RDB$DATABASE;")).join(QLatin1Char(','));
}

} // namespace

class TestSchemaCheck : public QObject {
    Q_OBJECT

    TFDConnection connection{QStringLiteral("FDConnection1")};
    // The intact file. Nothing may write to it after initTestCase, since the other cases copy it.
    QString base;

    // Returns an empty path when the copy fails.
    QString copyOfBase(const QString &name)
    {
        const QString path = QDir(TestPaths::freshFolder(name)).filePath(name + QStringLiteral(".fdb"));
        return QFile::copy(base, path) ? path : QString();
    }

    // Runs one check on a file and expects it to succeed. QFAIL leaves only this helper: the case
    // is marked as failed, but the caller goes on with its own comparisons.
    void check(const QString &path)
    {
        connection.SetDatabase(path);
        connection.Open();
        try {
            CheckDatabaseFile(connection);
        } catch (const EError &error) {
            // Has to come before QFAIL, which returns at once and would leave the shared
            // connection open on this file.
            connection.Close();
            QFAIL(qPrintable(error.message()));
        }
        connection.Close();
    }

private slots:
    void init() { failOnAnyWarning(); }
    void initTestCase()
    {
        // These are globals of the program and stay as set here for the whole run.
        Settings.IniDatabaseUserSettings.clear();
        CheckDatabaseFinishDelayMs = 0;
        // Must exist before the creation below; the messages it records become the failure text.
        RecordingPrompt prompt;
        TFDConnection creating(QStringLiteral("FDConnection2"));
        base = QDir(TestPaths::freshFolder(QStringLiteral("base"))).filePath(QStringLiteral("base.fdb"));
        QVERIFY2(CreateDatabaseFile(base, false, creating, nullptr), qPrintable(prompt.shown.join('\n')));
    }

    // The version is set back to 105 so that there is something to update. It must end at 110
    // while the metadata counts stay the same, which shows that a complete file gets no extra
    // objects.
    void completeFileGetsOnlyTheVersion()
    {
        const QString path = copyOfBase(QStringLiteral("complete"));
        QVERIFY(runIsql(path, QStringLiteral("UPDATE COM_DATABASE SET DATABASE_VERSION = 105;")).ok());
        const QString before = metadataSnapshot(path);
        check(path);
        QCOMPARE(metadataSnapshot(path), before);
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT DATABASE_VERSION FROM COM_DATABASE;")), QStringList{"110"});
    }

    void putsBackDroppedColumns()
    {
        const QString path = copyOfBase(QStringLiteral("columns"));
        // The engine refuses to drop a column that a trigger or index still uses, so the two
        // triggers and the index go before COL_ID.
        const IsqlResult dropped = runIsql(path, QStringLiteral(
            "ALTER TABLE VRL_COLLECTION DROP SUBFORMAT;\n"
            "ALTER TABLE VRL_SYNC_DB_CONFIG DROP DATABASE_UNIQUE_GUID;\n"
            "ALTER TABLE VRL_STATUS DROP SYS;\n"
            "DROP TRIGGER VRL_COLLECTION_SALES_SUMS;\n"
            "DROP TRIGGER VRL_COLLECTION_SUMS_ADD;\n"
            "DROP INDEX IDX_VRL_COLLECTION_SALES01;\n"
            "ALTER TABLE VRL_COLLECTION_SALES DROP COL_ID;\n"
            "ALTER TABLE VRL_QUANTITES DROP POS;\n"
            "ALTER TABLE VRL_COLLECTION DROP \"SIZE\";\n"));
        QVERIFY2(dropped.ok(), qPrintable(dropped.Errors));
        check(path);

        // 37 = VARCHAR, 8 = INTEGER, 7 = SMALLINT.
        QCOMPARE(columnShape(path, "VRL_COLLECTION", "SUBFORMAT"), QStringLiteral("37|150|0|UNICODE_CI|-"));
        QCOMPARE(columnShape(path, "VRL_COLLECTION", "SIZE"), QStringLiteral("37|50|0|UNICODE_CI|-"));
        QCOMPARE(columnShape(path, "VRL_SYNC_DB_CONFIG", "DATABASE_UNIQUE_GUID"), QStringLiteral("37|40|0|UTF8|-"));
        QCOMPARE(columnShape(path, "VRL_STATUS", "SYS"), QStringLiteral("7|<null>|0|-|DEFAULT 0"));
        // The 1 is NOT NULL. It can be restored here because the table holds no rows;
        // repairFailingAtCommitIsReported covers a table that has one.
        QCOMPARE(columnShape(path, "VRL_COLLECTION_SALES", "COL_ID"), QStringLiteral("8|<null>|1|-|-"));
        QCOMPARE(columnShape(path, "VRL_QUANTITES", "POS"), QStringLiteral("8|<null>|0|-|-"));
    }

    // Calls CheckDatabaseFile directly, not through check(), because here the error is the
    // expected result and its text is examined.
    void repairFailingAtCommitIsReported()
    {
        // A NOT NULL column cannot come back to a table with rows: the engine
        // says so only when the statement is committed.
        const QString path = copyOfBase(QStringLiteral("commit"));
        // The COMMIT makes the dropped columns final before the row goes in. That row has no
        // COL_ID, so the column cannot return as NOT NULL, while NOTE can, which shows that one
        // failed repair does not undo the other.
        const IsqlResult damaged = runIsql(path, QStringLiteral(
            "DROP TRIGGER VRL_COLLECTION_PURCHASES_SUMS;\n"
            "DROP TRIGGER VRL_COLLECTION_SUMS_ADD;\n"
            "DROP INDEX IDX_VRL_COLLECTION_PURCHASES01;\n"
            "ALTER TABLE VRL_COLLECTION_PURCHASES DROP COL_ID;\n"
            "ALTER TABLE VRL_COLLECTION_PURCHASES DROP NOTE;\n"
            "COMMIT;\n"
            "INSERT INTO VRL_COLLECTION_PURCHASES (UNIQUE_GUID) VALUES ('{P}');\n"));
        QVERIFY2(damaged.ok(), qPrintable(damaged.Errors));
        connection.SetDatabase(path);
        connection.Open();
        QString message;
        try {
            CheckDatabaseFile(connection);
        } catch (const EError &error) {
            message = error.message();
        }
        connection.Close();
        // The message has to name the column and the reason, so that the failure can be traced.
        QVERIFY2(message.contains(QLatin1String("COL_ID")) && message.contains(QLatin1String("NULL")), qPrintable(message));
        // The statements that could be committed were.
        QCOMPARE(columnShape(path, "VRL_COLLECTION_PURCHASES", "NOTE"), QStringLiteral("37|4000|0|UNICODE_CI|-"));
        // An empty shape means that the column is still absent.
        QCOMPARE(columnShape(path, "VRL_COLLECTION_PURCHASES", "COL_ID"), QString());
    }

    // Dropping a table takes its key, indexes and triggers with it, so the check must bring back
    // more than the columns. The script then uses the new table: IDs are filled in without being
    // given, the name is matched regardless of case, and the delete is logged.
    void recreatesDroppedSynchronisedTableWithItsDeleteLog()
    {
        const QString path = copyOfBase(QStringLiteral("table"));
        QVERIFY(runIsql(path, QStringLiteral("DROP TABLE VRL_PEOPLE;")).ok());
        check(path);

        const IsqlResult used = runIsql(path, QStringLiteral(
            "INSERT INTO VRL_SYNC_PARAM_CONFIG (ACTIVE, DELETE_TRIGGERS_ACTIVE) VALUES (1, 1);\n"
            "INSERT INTO VRL_PEOPLE (\"NAME\", UNIQUE_GUID) VALUES ('Rowland Hill', '{P}');\n"
            "INSERT INTO VRL_PEOPLE (\"NAME\", UNIQUE_GUID) VALUES ('Kept', '{K}');\n"
            "COMMIT;\n"
            "DELETE FROM VRL_PEOPLE WHERE \"NAME\" = 'rowland hill';\n"
            "COMMIT;\n"));
        QVERIFY2(used.ok(), qPrintable(used.Errors));
        // The deleted row had ID 1 and the remaining one 2, so numbering works again.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID, \"NAME\" FROM VRL_PEOPLE;")), QStringList{"2|Kept"});
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT TABLE_NAME, RECORD_UNIQUE_GUID FROM VRL_SYNC_DELETE_LOG;")),
                 QStringList{"VRL_PEOPLE|{P}"});
        // Counts the primary key and joins the trigger names into one string; the inner query
        // sorts them first so that the text can be compared.
        QCOMPARE(isqlRows(path, QStringLiteral(
                     "SELECT (SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = 'VRL_PEOPLE' "
                     "AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'), "
                     "(SELECT CAST(LIST(TRIM(RDB$TRIGGER_NAME), ' ') AS VARCHAR(200)) FROM (SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS "
                     "WHERE RDB$RELATION_NAME = 'VRL_PEOPLE' ORDER BY 1)) FROM RDB$DATABASE;")),
                 QStringList{"1|BI_VRL_PEOPLE_ID SYNC_VRL_PEOPLE_DEL"});
    }

    void recreatedTableGetsItsIndexesAndForeignKeys()
    {
        const QString path = copyOfBase(QStringLiteral("links"));
        QVERIFY(runIsql(path, QStringLiteral("DROP TABLE VRL_COL_STA_LINK;")).ok());
        check(path);
        // A foreign key's index carries the name of its constraint, so this one list covers both
        // the keys and the plain indexes. Names starting with RDB$ are given by the engine and
        // left out.
        QCOMPARE(isqlRows(path, QStringLiteral(
                     "SELECT CAST(LIST(TRIM(RDB$INDEX_NAME), ' ') AS VARCHAR(200)) FROM (SELECT RDB$INDEX_NAME FROM RDB$INDICES "
                     "WHERE RDB$RELATION_NAME = 'VRL_COL_STA_LINK' AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' "
                     "ORDER BY 1);")),
                 QStringList{"FK_VRL_COL_STA_LINK1 FK_VRL_COL_STA_LINK2 IDX_COL_STA_LINK_GUID IDX_COL_STA_LINK_SYNC "
                             "IDX_VRL_COL_STA_LINK1 IDX_VRL_COL_STA_LINK2"});
    }

    // Both calls must return without opening the file, showing a message or starting the busy
    // display. The dropped column gives a check that did run something to add, which would change
    // the snapshot.
    void closedConnectionIsLeftAlone()
    {
        // A file the check would mend, behind a connection that is not open.
        const QString path = copyOfBase(QStringLiteral("closed"));
        QVERIFY(runIsql(path, QStringLiteral("ALTER TABLE VRL_COLLECTION DROP SUBFORMAT;")).ok());
        const QString before = metadataSnapshot(path);
        RecordingPrompt prompt;
        RecordingBusy busy;
        // The global points to a local object, so it has to be cleared again within this function.
        DatabaseBusyIndicator = &busy;
        TFDConnection closed(QStringLiteral("closed"));
        closed.SetDatabase(path);
        CheckDatabaseFile(closed);
        CheckDatabase(); // no data module
        // Cleared before the first QVERIFY, because a failing one returns at once and would leave
        // the pointer on a destroyed object.
        DatabaseBusyIndicator = nullptr;
        QVERIFY(!closed.Connected());
        QCOMPARE(busy.Begun, 0);
        QCOMPARE(prompt.shown, QStringList());
        QCOMPARE(metadataSnapshot(path), before);
    }
};

QTEST_GUILESS_MAIN(TestSchemaCheck)
#include "tst_schemacheck.moc"
