/*
 * Creates one database file with CreateDatabaseFile and reads it back with outside tools, fbstat
 * for the header and isql for the contents, so the results do not rest on the program's own
 * reading code. initTestCase makes that file and keeps its path in a shared member, and the later
 * cases depend on it. Cases that only look query the shared file directly, while cases that write
 * work on a copy, so the default rows stay as creation left them. The expected values are fixed
 * lists, which have to change together with the schema or its default rows.
 */
#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"
#include "database/KnownDatabases.h"
#include "database/SeedData.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace FirebirdTestDb;

namespace {

// Runs fbstat with -h, which prints the header page, and hands back its standard output. If the
// program does not start or runs past the 60 seconds, the text is empty or cut short; headerValue
// then finds no label and the comparison in the test fails.
QString fbstatHeader(const QString &path)
{
    QProcess fbstat;
    fbstat.start(QStringLiteral("fbstat"), {QStringLiteral("-h"), path});
    fbstat.waitForFinished(60000);
    return QString::fromLocal8Bit(fbstat.readAllStandardOutput());
}

QString headerValue(const QString &header, const QString &label)
{
    // The label is escaped so that it matches literally, and the capture takes the first run of
    // non-blank characters after the gap. "Page size", some tabs and "16384" give "16384". A label
    // that is not there gives an empty string, not an error.
    const QRegularExpression line(QRegularExpression::escape(label) + QStringLiteral("\\s+(\\S+)"));
    return line.match(header).captured(1);
}

} // namespace

// Qt Test runs initTestCase once, then init before each case or data row. The cases do not build
// on one another, only on the file made at the start.
class TestSchema : public QObject {
    Q_OBJECT

    TFDConnection creating{QStringLiteral("FDConnection2")};
    // Path of the shared file, empty until creation has succeeded. Treat the file as read-only and
    // copy it before changing anything, because later cases compare its exact rows.
    QString created;

    // Builds folder and file from the same name: "second" becomes second.fdb inside a folder of
    // its own. A name used twice therefore means the same path again.
    QString newPath(const QString &name)
    {
        return QDir(TestPaths::freshFolder(name)).filePath(name + QStringLiteral(".fdb"));
    }

    // Returns the path of the new file, or an empty string after a failure. The prompt object has
    // to exist before the call, since it collects the messages creation would show; on failure
    // they are written out as a warning, so the log tells why.
    QString createDatabase(const QString &name)
    {
        RecordingPrompt prompt;
        const QString path = newPath(name);
        if (!CreateDatabaseFile(path, false, creating, nullptr)) {
            qWarning() << prompt.shown;
            return {};
        }
        return path;
    }

private slots:
    // Qt does not call this before initTestCase, so warnings during the first creation are judged
    // there by the empty path instead.
    void init() { failOnAnyWarning(); }
    void initTestCase()
    {
        // Has to come before the first creation, because a new file is entered in the list of
        // known databases and this setting says where the program's own settings file lies.
        Settings.IniDatabaseUserSettings = QDir(TestPaths::freshFolder(QStringLiteral("ini")))
                                               .filePath(QStringLiteral("Database.ini"));
        created = createDatabase(QStringLiteral("created"));
        QVERIFY(!created.isEmpty());
        // The connection was closed when it was handed over and must come back closed, so that the
        // outside tools and the file copies below find the file released.
        QVERIFY(!creating.Connected());
    }

    void fileHasPageSizeAndStructureVersion()
    {
        const QString header = fbstatHeader(created);
        QCOMPARE(headerValue(header, QStringLiteral("Page size")), QStringLiteral("16384"));
        QCOMPARE(headerValue(header, QStringLiteral("ODS version")), QStringLiteral("12.0"));
        // The default character set is not read from the fbstat text but from the engine's own
        // table. System names are padded with blanks there, hence the TRIM.
        QCOMPARE(isqlRows(created, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE;")),
                 QStringList{QStringLiteral("UTF8")});
    }

    void holdsEveryTableAndTheDeleteLogTriggers()
    {
        // The result sets are unpacked by position, so the order of the names on the left must
        // follow the order of the statements. User objects have a system flag of 0 or null, which
        // COALESCE folds into 0. Trigger type 5 is "before delete", and the sequence is the
        // trigger's position, so a row reads like "SYNC_VRL_IMAGE_DEL VRL_IMAGE 1".
        const auto [tables, deleteLog, irregular, generators, foreignKeys] = isqlRowSets(created, {
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
            "SELECT TRIM(RDB$TRIGGER_NAME) || ' ' || TRIM(RDB$RELATION_NAME) || ' ' || RDB$TRIGGER_SEQUENCE "
            "FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'SYNC_' AND RDB$TRIGGER_TYPE = 5 "
            "AND RDB$TRIGGER_INACTIVE = 0 ORDER BY 1",
            "SELECT TRIM(RDB$TRIGGER_NAME) || ' ' || RDB$TRIGGER_SEQUENCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN "
            "('BI_VRL_CUS_SETT_EXP_ID', 'BI_VRL_SYNC_DELETE_LOG', 'BI_VRL_STATISTICS_ID', 'VRL_COLLECTION_INS', "
            "'VRL_COLLECTION_DEL') ORDER BY 1",
            "SELECT COUNT(*) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
            "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'",
        });
        // Listed in the order the engine sorts, where an underscore comes after the capitals:
        // VRL_COLLECTION_SUMS stands before VRL_COL_KEY_LINK because L sorts before the
        // underscore. A new table has to go in at its sorted place.
        const QStringList expectedTables{
            "COM_DATABASE", "VRL_COLLECTION", "VRL_COLLECTION_PURCHASES", "VRL_COLLECTION_QUANTITES",
            "VRL_COLLECTION_SALES", "VRL_COLLECTION_SEARCH", "VRL_COLLECTION_SUMS", "VRL_COL_KEY_LINK", "VRL_COL_STA_LINK", "VRL_CONDITIONS", "VRL_COUNTRY",
            "VRL_COUNTRY_LANGUAGE", "VRL_CUSTOM_SETTINGS_EXPORT", "VRL_DEFAULT_VALUES", "VRL_GUM_CONDITIONS",
            "VRL_IMAGE", "VRL_KEYWORDS", "VRL_KEYWORDS_LANGUAGE", "VRL_PEOPLE", "VRL_QUANTITES", "VRL_STATISTICS",
            "VRL_STATUS", "VRL_SYNC_DB_CONFIG", "VRL_SYNC_DB_LOG", "VRL_SYNC_DELETE_LOG", "VRL_SYNC_PARAM_CONFIG",
            "VRL_SYNC_SHARED_GUIDS", "VRL_UPDATE_RECORDS_LOG"};
        QCOMPARE(tables, expectedTables);

        // One delete trigger for each of 14 tables. The names cannot always be built from the
        // table name: those for purchases and collection quantities are cut so that the whole name
        // is 31 characters long, as in SYNC_VRL_COLLECTION_PURCHAS_DEL.
        const QStringList expectedTriggers{
            "SYNC_VRL_COLLECTION_DEL VRL_COLLECTION 1",
            "SYNC_VRL_COLLECTION_PURCHAS_DEL VRL_COLLECTION_PURCHASES 1",
            "SYNC_VRL_COLLECTION_QUANTIT_DEL VRL_COLLECTION_QUANTITES 1",
            "SYNC_VRL_COLLECTION_SALES_DEL VRL_COLLECTION_SALES 1",
            "SYNC_VRL_COL_KEY_LINK_DEL VRL_COL_KEY_LINK 1",
            "SYNC_VRL_COL_STA_LINK_DEL VRL_COL_STA_LINK 1",
            "SYNC_VRL_CONDITIONS_DEL VRL_CONDITIONS 1",
            "SYNC_VRL_COUNTRY_DEL VRL_COUNTRY 1",
            "SYNC_VRL_GUM_CONDITIONS_DEL VRL_GUM_CONDITIONS 1",
            "SYNC_VRL_IMAGE_DEL VRL_IMAGE 1",
            "SYNC_VRL_KEYWORDS_DEL VRL_KEYWORDS 1",
            "SYNC_VRL_PEOPLE_DEL VRL_PEOPLE 1",
            "SYNC_VRL_QUANTITES_DEL VRL_QUANTITES 1",
            "SYNC_VRL_STATUS_DEL VRL_STATUS 1"};
        QCOMPARE(deleteLog, expectedTriggers);

        // The irregular names and the one key trigger at position 1.
        QCOMPARE(irregular, (QStringList{"BI_VRL_CUS_SETT_EXP_ID 0", "BI_VRL_STATISTICS_ID 1",
                                         "BI_VRL_SYNC_DELETE_LOG 0", "VRL_COLLECTION_DEL 1", "VRL_COLLECTION_INS 1"}));
        // Only the totals are compared here, so adding or removing a generator or foreign key
        // means changing the number, and swapping one for another goes unnoticed.
        QCOMPARE(generators, QStringList{QStringLiteral("25")});
        QCOMPARE(foreignKeys, QStringList{QStringLiteral("3")});
    }

    void textColumnsAreCaseInsensitiveExceptGuids()
    {
        // Lists the VARCHAR columns (type 37) with the collation in force. A collation set on the
        // column wins over the one of its domain, and 0 stands in when neither is set, which is
        // the default collation of the character set. A row looks like "VRL_PEOPLE.NAME
        // UNICODE_CI".
        const QStringList columns = isqlRows(created, QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ' ' || TRIM(CO.RDB$COLLATION_NAME) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
            "WHERE F.RDB$FIELD_TYPE = 37 AND COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1;"));
        // Stops early when the query failed or returned little, instead of letting the loop pass
        // over a handful of rows.
        QVERIFY(columns.size() > 100);
        int names = 0, guids = 0;
        for (const QString &row : columns) {
            // "VRL_PEOPLE.NAME UNICODE_CI" is cut at the blank and then at the dot, giving the
            // column "NAME" and the collation "UNICODE_CI".
            const QString column = row.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 1);
            const QString collation = row.section(QLatin1Char(' '), 1);
            const bool guid = column == QLatin1String("UNIQUE_GUID") || column == QLatin1String("RECORD_UNIQUE_GUID")
                              || column == QLatin1String("DATABASE_UNIQUE_GUID");
            // The kept search texts are the engine's capitals as bytes.
            const bool keptBytes = row.startsWith(QLatin1String("VRL_COLLECTION_SEARCH.")) && column != QLatin1String("NAME");
            // The GUID test comes first, then the search texts, and what is left must ignore case.
            // The UTF8 collation compares by character code, so GUIDs differing in case are
            // different values. The first column that breaks the rule ends the case.
            QCOMPARE(collation, guid        ? QStringLiteral("UTF8")
                                : keptBytes ? QStringLiteral("OCTETS")
                                            : QStringLiteral("UNICODE_CI"));
            // A bool adds 0 or 1, so these lines count the columns of each kind.
            names += column == QLatin1String("NAME");
            guids += guid;
        }
        // The totals guard against a renamed or lost column, which the loop alone would not
        // notice: 12 columns called NAME and 18 bearing one of the three GUID names.
        QCOMPARE(names, 11 + 1);   // with the kept copy beside the search texts
        QCOMPARE(guids, 14 + 2 + 1 + 1);
    }

    // Compares the rows of a file created without sample records. isqlRowSets gives one string per
    // row, with fields split by a bar and nulls written as <null>. The seed counts fit together:
    // 249 countries with 249 different GUIDs, 2988 country names, which is 249 times 12, and 480
    // keyword names, which is 40 times 12.
    void holdsExactlyTheDefaultRows()
    {
        // Values that change from file to file are reduced to something constant inside the SQL:
        // the database GUID to its length, and the date of the last run to 'today' when it equals
        // the server's current date.
        const auto [database, statistics, statuses, conditions, gum, quantities, seed, curacao, birds, userRows] =
            isqlRowSets(created, {
                "SELECT ID, CHAR_LENGTH(DATABASE_GUID), DATABASE_VERSION, DATABASE_LAST_RUN_VERSION, "
                "IIF(DATABASE_LAST_RUN = CURRENT_DATE, 'today', 'other'), COLNECT_LOOKUP_LANGUAGE, "
                "COLNECT_DATA_LANGUAGE, COUNTRY_LANGUAGE, KEYWORDS_LANGUAGE, DATABASE_LAST_BACKUP FROM COM_DATABASE",
                "SELECT ID, REC_COUNT, COUNTRY_COUNT FROM VRL_STATISTICS",
                "SELECT ID, UNIQUE_GUID, \"NAME\", GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX, CHECKED, SYNC "
                "FROM VRL_STATUS ORDER BY ID",
                "SELECT ID || ' ' || \"NAME\" || ' ' || UNIQUE_GUID || ' ' || SYS || SYS_INDEX || POS "
                "FROM VRL_CONDITIONS ORDER BY ID",
                "SELECT ID || ' ' || \"NAME\" || ' ' || UNIQUE_GUID || ' ' || SYS || SYS_INDEX || POS "
                "FROM VRL_GUM_CONDITIONS ORDER BY ID",
                "SELECT ID, UNIQUE_GUID, POS, LETTER, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION, SYNC "
                "FROM VRL_QUANTITES ORDER BY POS",
                "SELECT (SELECT COUNT(*) FROM VRL_COUNTRY WHERE SYS = 1 AND SYNC IS NULL AND \"NAME\" = NAME_EN), "
                "(SELECT COUNT(DISTINCT UNIQUE_GUID) FROM VRL_COUNTRY), (SELECT COUNT(*) FROM VRL_COUNTRY_LANGUAGE), "
                "(SELECT COUNT(*) FROM VRL_KEYWORDS WHERE SYS = 1), (SELECT COUNT(*) FROM VRL_KEYWORDS_LANGUAGE) "
                "FROM RDB$DATABASE",
                "SELECT \"NAME\" FROM VRL_COUNTRY WHERE NAME_EN STARTING WITH 'Cura'",
                "SELECT \"NAME\" FROM VRL_KEYWORDS_LANGUAGE WHERE LANGUAGE = 'zt' AND UNIQUE_NUMBER = 2100100002",
                "SELECT (SELECT COUNT(*) FROM VRL_COLLECTION) + (SELECT COUNT(*) FROM VRL_PEOPLE) "
                "+ (SELECT COUNT(*) FROM VRL_DEFAULT_VALUES) + (SELECT COUNT(*) FROM VRL_SYNC_PARAM_CONFIG) "
                "+ (SELECT COUNT(*) FROM VRL_COL_KEY_LINK) + (SELECT COUNT(*) FROM VRL_IMAGE) FROM RDB$DATABASE",
            });
        // The 36 is the length of a GUID written without braces, whereas the GUIDs of the built-in
        // rows below carry them.
        QCOMPARE(database, QStringList{QStringLiteral("1|36|110|110|today|en|en|en|en|<null>")});
        QCOMPARE(statistics, QStringList{QStringLiteral("1|0|0")});

        // Fields follow the SELECT: ID, GUID, name, GROUP_ID, IS_GROUP and so on. Rows 1 and 6 are
        // groups without a parent; rows 2 to 5 point to group 1 and row 7 points to group 6.
        const QStringList expectedStatuses{
            "1|{A90658EE-C568-405F-AEEC-A26F04C18B2F}|Status|<null>|1|-1|1|1|0|<null>|<null>",
            "2|{61E4EEA1-64E1-4018-A285-DD1D645E8FB7}|Have|1|0|-1|1|1|1|<null>|<null>",
            "3|{B247A6C2-F4BD-449C-86BA-3BC764FF512B}|Wish|1|0|-1|2|1|2|<null>|<null>",
            "4|{F6DFCF6F-EAB3-4CC4-8292-0C58B65DE105}|Trade|1|0|-1|3|1|3|<null>|<null>",
            "5|{DF063F02-F2A5-4519-81CA-32813DB1C2E3}|Sell|1|0|-1|4|1|4|<null>|<null>",
            "6|{DB1014A6-F749-4F3D-ADBA-B5B31BF28CF7}|Custom Tags|<null>|1|-1|2|0|<null>|<null>|<null>",
            "7|{27DE172F-6A4B-436B-9E42-7D532D905F51}|For replace|6|0|-1|1|0|<null>|<null>|<null>"};
        QCOMPARE(statuses, expectedStatuses);

        // One row of each list stands for the rest. The digits at its end are SYS, SYS_INDEX and
        // POS run together, so "133" means 1, 3 and 3.
        QCOMPARE(conditions.size(), 6);
        QCOMPARE(conditions.at(2), QStringLiteral("3 Very Fine (VF) {B4B1DE3F-0FFE-489F-9BA5-7177154C3315} 133"));
        QCOMPARE(gum.size(), 7);
        QCOMPARE(gum.at(6), QStringLiteral("7 Regummed (RG) {8986EB08-8DEC-48DD-AA3A-4EC973ED211C} 177"));

        // CON_ID and CONDITION must agree with the condition list: row 3 refers to condition 3 and
        // repeats its name, "Very Fine (VF)".
        const QStringList expectedQuantities{
            "1|{7E2441FC-78C3-4826-A00A-963849DACA11}|1|<null>|<null>|<null>|<null>|<null>|<null>",
            "2|{87126FFE-3CC8-49BB-B2E4-0D0F262B72C9}|2|<null>|1|Mint|<null>|<null>|<null>",
            "3|{247F7FD7-6407-4485-B9E2-C4E040D2AED9}|3|<null>|3|Very Fine (VF)|<null>|<null>|<null>",
            "4|{660008B5-68CF-42CF-9174-8D494433D890}|4|<null>|5|Average (AVG)|<null>|<null>|<null>"};
        QCOMPARE(quantities, expectedQuantities);

        // The seed lists: every built-in row with its own new GUID.
        QCOMPARE(seed, QStringList{QStringLiteral("249|249|2988|40|480")});
        // These two names hold characters outside ASCII, so a seed text read or stored in the
        // wrong encoding shows up here. The country is looked up by a plain ASCII prefix of its
        // English name.
        QCOMPARE(curacao, QStringList{QStringLiteral("Curaçao")});
        QCOMPARE(birds, QStringList{QStringLiteral("鳥類")});
        // A sum of counts is 0 only when each of the six tables is empty.
        QCOMPARE(userRows, QStringList{QStringLiteral("0")});

        // Creation also enters the file in the list of known databases. The test asks only whether
        // the entry is there, so further files in the list do no harm.
        QStringList known;
        ListKnownDatabases(known);
        QVERIFY(known.contains(DatabaseListEntry(created)));
    }

    // Statuses, conditions, gum conditions and quantities have GUIDs fixed by the program, so two
    // files agree on them. The database itself and its countries get new GUIDs for each file.
    void builtInRowsCarryTheSameGuidsInEveryFile()
    {
        const QString second = createDatabase(QStringLiteral("second"));
        QVERIFY(!second.isEmpty());
        // The leading letter keeps equal IDs of different tables apart, for example 'S1' and 'C1',
        // and gives the joined result one clear order.
        const QString select = QStringLiteral(
            "SELECT 'S' || ID || UNIQUE_GUID FROM VRL_STATUS UNION ALL SELECT 'C' || ID || UNIQUE_GUID FROM "
            "VRL_CONDITIONS UNION ALL SELECT 'G' || ID || UNIQUE_GUID FROM VRL_GUM_CONDITIONS UNION ALL "
            "SELECT 'Q' || ID || UNIQUE_GUID FROM VRL_QUANTITES ORDER BY 1;");
        const QString own = QStringLiteral("SELECT DATABASE_GUID FROM COM_DATABASE;");
        const QString country = QStringLiteral("SELECT UNIQUE_GUID FROM VRL_COUNTRY WHERE UNIQUE_NUMBER = 2100000826;");
        const auto [secondBuiltIn, secondOwn, secondCountry] = isqlRowSets(second, {select, own, country});
        const auto [firstBuiltIn, firstOwn, firstCountry] = isqlRowSets(created, {select, own, country});
        QCOMPARE(secondBuiltIn, firstBuiltIn);
        // Two queries that returned nothing would be equal, so this comparison also fails on empty
        // results.
        QVERIFY(secondOwn != firstOwn);
        QVERIFY(secondCountry != firstCountry);
    }

    // Each row puts its own parameter insert in front of the same script. Deletes are logged only
    // when both flags are 1; a table without a parameter row counts as off.
    void triggersKeepCountAndLogDeletes_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<bool>("logged");
        QTest::newRow("both on") << "INSERT INTO VRL_SYNC_PARAM_CONFIG (ACTIVE, DELETE_TRIGGERS_ACTIVE) VALUES (1, 1);"
                                 << true;
        QTest::newRow("synchronisation off")
            << "INSERT INTO VRL_SYNC_PARAM_CONFIG (ACTIVE, DELETE_TRIGGERS_ACTIVE) VALUES (0, 1);" << false;
        QTest::newRow("delete triggers off")
            << "INSERT INTO VRL_SYNC_PARAM_CONFIG (ACTIVE, DELETE_TRIGGERS_ACTIVE) VALUES (1, 0);" << false;
        QTest::newRow("no parameter row") << "" << false;
    }

    // Two records go in and one comes out, so the count must end at 1 whatever the parameters say.
    // The DELETE asks for 'a' and still removes 'A', because NAME ignores case.
    void triggersKeepCountAndLogDeletes()
    {
        QFETCH(QString, parameters);
        QFETCH(bool, logged);
        const QString path = newPath(QStringLiteral("logging"));
        // QFile::copy refuses to overwrite, so the target must be free again for each data row.
        QVERIFY(QFile::copy(created, path));
        const IsqlResult run = runIsql(path, parameters + QStringLiteral(
            "INSERT INTO VRL_COLLECTION (\"NAME\", UNIQUE_GUID) VALUES ('A', '{A}');\n"
            "INSERT INTO VRL_COLLECTION (\"NAME\", UNIQUE_GUID) VALUES ('B', '{B}');\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (COL_ID, UNIQUE_GUID) VALUES (1, '{Q}');\n"
            "COMMIT;\n"
            "DELETE FROM VRL_COLLECTION_QUANTITES;\n"
            "DELETE FROM VRL_COLLECTION WHERE \"NAME\" = 'a';\n"
            "COMMIT;\n"));
        QVERIFY2(run.ok(), qPrintable(run.Errors));
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT REC_COUNT FROM VRL_STATISTICS;")), QStringList{"1"});
        const QStringList log = isqlRows(path, QStringLiteral(
            "SELECT TABLE_NAME, RECORD_UNIQUE_GUID FROM VRL_SYNC_DELETE_LOG ORDER BY ID;"));
        // The log is read by ID, so it shows the order of the deletes: the quantity first, then
        // the record.
        const QStringList expected = logged ? QStringList{"VRL_COLLECTION_QUANTITES|{Q}", "VRL_COLLECTION|{A}"}
                                            : QStringList{};
        QCOMPARE(log, expected);
    }

    // A write of a GUID that another row of its table holds is noted, by
    // whichever writer; other writes, empty GUIDs and a GUID held in another
    // table are not.
    void triggersNoteSharedGuids()
    {
        const QString path = newPath(QStringLiteral("sharedguids"));
        QVERIFY(QFile::copy(created, path));
        // Two writes count. Row 102 arrives with {P}, which 101 holds, and row 103 is later
        // changed to {P}. Renaming 102 leaves its GUID as it was, {F} is new, and {C} is shared
        // only with a row in another table. The empty, blank and null GUIDs in 104 to 107 are
        // ignored.
        const IsqlResult run = runIsql(path, QStringLiteral(
            "INSERT INTO VRL_PEOPLE (ID, \"NAME\", UNIQUE_GUID) VALUES (101, 'Ana', '{P}');\n"
            "INSERT INTO VRL_PEOPLE (ID, \"NAME\", UNIQUE_GUID) VALUES (102, 'Bea', '{P}');\n"
            "INSERT INTO VRL_PEOPLE (ID, \"NAME\", UNIQUE_GUID) VALUES (103, 'Cid', '{C}');\n"
            "INSERT INTO VRL_PEOPLE (ID, \"NAME\", UNIQUE_GUID) VALUES (104, 'Dee', '');\n"
            "INSERT INTO VRL_PEOPLE (ID, \"NAME\", UNIQUE_GUID) VALUES (105, 'Eve', ' ');\n"
            "INSERT INTO VRL_PEOPLE (ID, \"NAME\") VALUES (106, 'Fay');\n"
            "INSERT INTO VRL_PEOPLE (ID, \"NAME\") VALUES (107, 'Gus');\n"
            "INSERT INTO VRL_COLLECTION (ID, \"NAME\", UNIQUE_GUID) VALUES (101, 'Record', '{C}');\n"
            "COMMIT;\n"
            "UPDATE VRL_PEOPLE SET \"NAME\" = 'Bea too', SYNC = 1 WHERE ID = 102;\n"
            "UPDATE VRL_PEOPLE SET UNIQUE_GUID = '{P}' WHERE ID = 103;\n"
            "UPDATE VRL_PEOPLE SET UNIQUE_GUID = '{F}' WHERE ID = 106;\n"
            "COMMIT;\n"));
        QVERIFY2(run.ok(), qPrintable(run.Errors));
        // Grouping gives a single row with the count 2, so one unwanted note would either raise
        // the count or add a row.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT TABLE_NAME, UNIQUE_GUID, COUNT(*) FROM VRL_SYNC_SHARED_GUIDS "
                                               "GROUP BY 1, 2;")),
                 QStringList{"VRL_PEOPLE|{P}|2"});
    }
};

// The tests need no window, so a plain core application is enough. The moc file is included last
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
