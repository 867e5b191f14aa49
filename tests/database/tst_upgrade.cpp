#include "database/DatabaseUpgrade.h"
#include "database/DatabaseUpgradeCatalog.h"
#include "database/FDConnection.h"
#include "database/FDScript.h"
#include "framework/BusyIndicator.h"
#include "framework/SixBitCodec.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "database/DataModuleVorelon.h"
#include "database/DatabaseUpgradeHooks.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

using FirebirdTestDb::isqlRows;

namespace {

class RecordingBusy final : public BusyIndicator {
public:
    int Begun = 0;
    QStringList Statuses;
    void begin(const QString &status) override
    {
        ++Begun;
        Statuses << status;
    }
    void setStatus(const QString &status) override { Statuses << status; }
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void processEvents() override {}
    bool stopRequested() const override { return false; }
    void end() override {}
};

QString fixture(const QString &name)
{
    return TestPaths::sourceDir() + QStringLiteral("/tests/database/fixtures/upgrade/") + name;
}

// A collection file of version 100, 104 or 105 built by isql-fb from the
// fixture scripts; extra runs after the fixture's rows.
QString buildFile(const QString &name, int version, const QString &extra = {})
{
    QStringList parts{QStringLiteral("schema_v100.sql")};
    if (version >= 104)
        parts << QStringLiteral("changes_v104.sql");
    if (version >= 105)
        parts << QStringLiteral("changes_v105.sql");
    parts << QStringLiteral("rows_v%1.sql").arg(version);
    QString script;
    for (const QString &part : parts)
        script += QStringLiteral("INPUT '%1';\n").arg(fixture(part));
    return FirebirdTestDb::createTempDatabase(name, script + extra);
}

// A seed file with two names in another language, one country and one keyword.
QString writeSeedFile(const QString &folder)
{
    QByteArray content;
    for (const char *line : {"COUNTRY", "164|Slovenia", "COUNTRY_LANGUAGE", "de|164|Slowenien", "KEYWORDS_LANGUAGE",
                             "de|7|V\\u00f6gel"})
        content += EncodeSixBit(QByteArray(line)).toLatin1() + "\n";
    return FirebirdTestDb::writeTempFile(folder, QStringLiteral("DatabaseInfo.dat"), content);
}

QString one(const QString &path, const QString &select)
{
    const QStringList rows = isqlRows(path, select);
    return rows.isEmpty() ? QStringLiteral("<no row>") : rows.join(QLatin1Char('\n'));
}

// The program's side of a connect: both connections on the file, the upgrade
// driven as the connect sequence drives it.
class Session {
public:
    explicit Session(const QString &path, const QString &dataFile = {})
        : FMain(QStringLiteral("upgrade_main")), FSecond(QStringLiteral("upgrade_second"))
    {
        FMain.SetDatabase(path);
        FScript.SetConnection(&FMain);
        TDatabaseUpgradeContext context;
        context.Main = &FMain;
        context.Second = &FSecond;
        context.Script = &FScript;
        context.Busy = &Busy;
        context.DataFile = dataFile;
        context.UserFolder = QDir::homePath() + QStringLiteral("/Documents/Vorelia/");
        context.DatabaseInfoChanged = [this] {
            Versions << FMain.ExecSQLScalar(QStringLiteral("SELECT DATABASE_VERSION FROM COM_DATABASE")).toInt();
            if (DatabaseUpgradeCatalog::ColumnExists(FMain, QStringLiteral("COM_DATABASE"), QStringLiteral("DATABASE_GUID")))
                DatabaseID = FMain.ExecSQLScalar(QStringLiteral("SELECT TRIM(DATABASE_GUID) FROM COM_DATABASE")).toString();
        };
        FUpgrade = std::make_unique<TDatabaseUpgrade>(context);
    }
    ~Session()
    {
        FSecond.Close();
        FMain.Close();
    }

    void connect()
    {
        FMain.Open();
        FUpgrade->UpgradeDatabase();
        FUpgrade->StampDatabaseLastRun();
    }
    void close()
    {
        FSecond.Close();
        FMain.Close();
    }
    TDatabaseUpgrade &upgrade() { return *FUpgrade; }
    TFDConnection &main() { return FMain; }

    RecordingPrompt Prompt;
    RecordingBusy Busy;
    QList<int> Versions;
    QString DatabaseID;

private:
    TFDConnection FMain;
    TFDConnection FSecond;
    TFDScript FScript;
    std::unique_ptr<TDatabaseUpgrade> FUpgrade;
};

// What a schema comparison looks at, one text per object, read from the
// engine's system tables: tables, columns (type, length, NOT NULL, character
// set, collation; not their order), triggers, indexes with their columns
// (indexes the engine names for keys by their table and columns), generators.
QStringList schemaOf(const QString &path)
{
    QStringList items;
    for (const QString &row : isqlRows(path, "SELECT 'table', TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
        items << row;
    for (const QString &row : isqlRows(
             path, "SELECT 'column', TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                   "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), "
                   "COALESCE(F.RDB$SEGMENT_LENGTH, 0), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                   "COALESCE(TRIM(CS.RDB$CHARACTER_SET_NAME), '-'), COALESCE(TRIM(CO.RDB$COLLATION_NAME), '-') "
                   "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                   "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                   "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                   "AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
                   "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"))
        items << row;
    for (const QString &row : isqlRows(
             path, "SELECT 'trigger', TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, "
                   "RDB$TRIGGER_SEQUENCE, COALESCE(RDB$TRIGGER_INACTIVE, 0) FROM RDB$TRIGGERS "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
        items << row;
    for (const QString &row : isqlRows(
             path, "SELECT 'index', IIF(I.RDB$INDEX_NAME STARTING WITH 'RDB$', '-', TRIM(I.RDB$INDEX_NAME)), "
                   "TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), IIF(I.RDB$FOREIGN_KEY IS NULL, 0, 1), "
                   "S.RDB$FIELD_POSITION, TRIM(S.RDB$FIELD_NAME) "
                   "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                   "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"))
        items << row;
    for (const QString &row : isqlRows(path, "SELECT 'generator', TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
        items << row;
    items.sort();
    return items;
}

QString difference(const QStringList &a, const QStringList &b)
{
    const QSet<QString> left(a.begin(), a.end());
    const QSet<QString> right(b.begin(), b.end());
    QStringList lines;
    for (const QString &item : left - right)
        lines << QStringLiteral("upgraded only: ") + item;
    for (const QString &item : right - left)
        lines << QStringLiteral("new only: ") + item;
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

QList<int> distinctInOrder(const QList<int> &values)
{
    QList<int> result;
    for (int value : values)
        if (result.isEmpty() || result.last() != value)
            result << value;
    return result;
}

}

class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Settings.DatabaseVersion = 110; }

    void upgradesVersion100File();
    void upgradedSchemaEqualsNewSchema();
    void failedRecordTransferKeepsOldDataAndIsRetried();
    void currentFileRunsNoStep();
    void missingSeedFileStopsAtVersion104UntilItIsBack();
    void version105FileGetsIdentitiesAndLinks();
    void lostIdentitiesAreGivenAgain();
    void textColumnsEndInUnicodeCollation_data();
    void textColumnsEndInUnicodeCollation();
    void stampWritesOnlyWhenVersionDiffers();
    void connectSequenceRefusesAHalfUpgradedFile();
};

void TestUpgrade::upgradesVersion100File()
{
    const QString path = buildFile(QStringLiteral("v100"), 100);
    QVERIFY(!path.isEmpty());
    const QString layout = QDir::homePath() + QStringLiteral("/Documents/Vorelia/GridCustom_2015.ini");
    QDir().mkpath(QFileInfo(layout).path());
    QFile(layout).open(QIODevice::WriteOnly);
    QString databaseId;
    {
        Session session(path, writeSeedFile(QStringLiteral("seed100")));
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
        QCOMPARE(distinctInOrder(session.Versions), (QList<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
        QCOMPARE(session.Busy.Begun, 1);
        databaseId = session.DatabaseID;
    }
    QVERIFY(!QFile::exists(layout));
    QCOMPARE(one(path, "SELECT DATABASE_VERSION, DATABASE_LAST_RUN_VERSION, DATABASE_LAST_RUN FROM COM_DATABASE"),
             QStringLiteral("110|110|") + QDate::currentDate().toString(Qt::ISODate));

    // Old per-record columns moved and gone.
    QCOMPARE(one(path, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'VRL_COLLECTION' "
                       "AND RDB$FIELD_NAME IN ('CONDITION', 'HINGED', 'UNUSED', 'QUANTITY', 'PURCHASE_FROM', 'SELL_VALUE3')"),
             QStringLiteral("0"));
    QCOMPARE(isqlRows(path, "SELECT COL_ID, CONDITION, GUM_CONDITION, CON_ID, GUM_CON_ID, POSTMARK, POSTMARK_CITY, "
                            "POSTMARK_DATE, LOCATION_ALBUM, LOCATION_ALBUM_PAGE, LOCATION1, QUANTITY_HAVE, VALUE_SELL, LETTER "
                            "FROM VRL_COLLECTION_QUANTITES ORDER BY ID"),
             (QStringList{
                 "1|Extra Fine (EF)|Mint Never Hinged (MNH)|2|1|Berlin|Bonn|2001-02-03|Album A|12|Shelf 2|3|1.5|0",
                 "1|Extra Fine (EF)|Mint Never Hinged (MNH)|2|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|2.5|0",
                 "1|Extra Fine (EF)|Mint Never Hinged (MNH)|2|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|3.5|0",
                 "2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0",
                 "3|Fine (F)|Hinge Remaining (HR)|4|4|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0",
                 "4|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0",
                 "4|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|4.25|0",
                 "7|Very Fine (VF)|Heavily Hinged (HH)|3|3|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
                 "8|Average (AVG)|Lightly Hinged (LH)|5|2|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
                 "9|Mint|<null>|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
                 "10|Poor|<null>|6|<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
                 "11|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
             }));
    // Value 10 with quantity 0 sums to 10 (and the quantity becomes 1), 10 x 3 to 30, value 0 to nothing;
    // sellers differing in letter case are two people, blanks around a name are not.
    QCOMPARE(isqlRows(path, "SELECT PU.COL_ID, PU.PURCHASE_DATE, PU.PURCHASE_VALUE, PU.PURCHASE_QUANTITY, PU.PURCHASE_SUM, P.NAME "
                            "FROM VRL_COLLECTION_PURCHASES PU LEFT JOIN VRL_PEOPLE P ON P.ID = PU.PEO_ID ORDER BY PU.ID"),
             (QStringList{"1|2010-05-06|10|1|10|Anna", "2|<null>|10|3|30|anna", "3|<null>|0|3|<null>|Anna"}));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_PEOPLE"), QStringLiteral("2"));

    QCOMPARE(isqlRows(path, "SELECT ID, SHAPE_ID, MATERIAL_ID, PERFORATION, CATALOG_NUMBER_K, STAMP_IMPORT_TYPE, SYNC "
                            "FROM VRL_COLLECTION WHERE ID IN (1, 2, 3, 5, 6) ORDER BY ID"),
             (QStringList{"1|2|4|13 x 14|12|0|1", "2|2|<null>|11|-1|0|1", "3|7|8|<null>|-1|0|1",
                          "5|<null>|<null>|<null>|<null>|0|1", "6|<null>|7|<null>|<null>|0|1"}));

    // Built-in rows once each, with their fixed identities; appended statuses without colour mark.
    QCOMPARE(isqlRows(path, "SELECT ID, NAME, GROUP_ID, POS, SYS_INDEX, UNIQUE_GUID, COLOR_INDEX, SYNC FROM VRL_STATUS ORDER BY ID"),
             (QStringList{"1|Status|<null>|1|0|{A90658EE-C568-405F-AEEC-A26F04C18B2F}|-1|<null>",
                          "2|Have|1|1|1|{61E4EEA1-64E1-4018-A285-DD1D645E8FB7}|-1|<null>",
                          "3|Wish|1|2|2|{B247A6C2-F4BD-449C-86BA-3BC764FF512B}|-1|<null>",
                          "4|Trade|1|3|3|{F6DFCF6F-EAB3-4CC4-8292-0C58B65DE105}|-1|<null>",
                          "5|My group|<null>|2|<null>|" + one(path, "SELECT UNIQUE_GUID FROM VRL_STATUS WHERE ID = 5") + "|-1|1",
                          "6|Duplicates|5|1|<null>|" + one(path, "SELECT UNIQUE_GUID FROM VRL_STATUS WHERE ID = 6") + "|-1|<null>",
                          "7|Sell|1|4|4|{DF063F02-F2A5-4519-81CA-32813DB1C2E3}|-1|<null>",
                          "8|Custom Tags|<null>|4|<null>|{DB1014A6-F749-4F3D-ADBA-B5B31BF28CF7}|-1|<null>",
                          "9|For replace|8|1|<null>|{27DE172F-6A4B-436B-9E42-7D532D905F51}|-1|<null>"}));
    QCOMPARE(isqlRows(path, "SELECT POS, CONDITION, CON_ID, UNIQUE_GUID, SYNC FROM VRL_QUANTITES ORDER BY POS"),
             (QStringList{"1|<null>|<null>|{7E2441FC-78C3-4826-A00A-963849DACA11}|1",
                          "2|Mint|1|{87126FFE-3CC8-49BB-B2E4-0D0F262B72C9}|1",
                          "3|Very Fine (VF)|3|{247F7FD7-6407-4485-B9E2-C4E040D2AED9}|1",
                          "4|Average (AVG)|5|{660008B5-68CF-42CF-9174-8D494433D890}|1"}));
    QStringList conditions;
    for (const TBuiltInListRow &row : BuiltInConditions)
        conditions << QStringLiteral("%1|%2|%3|1|%1|%1|1").arg(row.SysIndex).arg(QLatin1String(row.Name), QLatin1String(row.UniqueGuid));
    QCOMPARE(isqlRows(path, "SELECT ID, NAME, UNIQUE_GUID, SYS, SYS_INDEX, POS, SYNC FROM VRL_CONDITIONS ORDER BY ID"), conditions);
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_GUM_CONDITIONS"), QStringLiteral("7"));

    // Synchronised rows carry identities (records excepted), the lists SYNC as listed.
    QCOMPARE(isqlRows(path, "SELECT NAME, SYNC, CHAR_LENGTH(UNIQUE_GUID) FROM VRL_COUNTRY ORDER BY ID"),
             (QStringList{"Slovenia|<null>|38", "My land|1|38", "Nowhere|<null>|38"}));
    for (const char *table : {"VRL_COLLECTION_QUANTITES", "VRL_COLLECTION_PURCHASES", "VRL_PEOPLE", "VRL_COL_KEY_LINK",
                              "VRL_COL_STA_LINK", "VRL_IMAGE", "VRL_KEYWORDS"})
        QVERIFY2(one(path, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUE_GUID IS NULL OR CHAR_LENGTH(UNIQUE_GUID) <> 38")
                               .arg(QLatin1String(table))) == QLatin1String("0"), table);
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_COLLECTION WHERE UNIQUE_GUID IS NOT NULL"), QStringLiteral("0"));
    const QString guid = one(path, "SELECT DATABASE_GUID FROM COM_DATABASE");
    QCOMPARE(guid.size(), 36);
    QCOMPARE(databaseId, guid);
    QCOMPARE(isqlRows(path, "SELECT NAME, LANGUAGE, UNIQUE_NUMBER FROM VRL_COUNTRY_LANGUAGE"), QStringList{"Slowenien|de|164"});
    QCOMPARE(isqlRows(path, "SELECT NAME, LANGUAGE, UNIQUE_NUMBER FROM VRL_KEYWORDS_LANGUAGE"), QStringList{"Vögel|de|7"});
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_COUNTRY"), QStringLiteral("3"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'SYNC_'"), QStringLiteral("14"));
}

void TestUpgrade::upgradedSchemaEqualsNewSchema()
{
    const QString path = buildFile(QStringLiteral("schema100"), 100);
    QVERIFY(!path.isEmpty());
    {
        Session session(path, writeSeedFile(QStringLiteral("seedschema")));
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    QFile ref(qEnvironmentVariable("VORELIA_REF_SQL"));
    QVERIFY(ref.open(QIODevice::ReadOnly));
    const QString fresh = FirebirdTestDb::createTempDatabase(QStringLiteral("fresh"), QString::fromUtf8(ref.readAll()));
    QVERIFY(!fresh.isEmpty());
    const QStringList upgraded = schemaOf(path);
    const QStringList created = schemaOf(fresh);
    QVERIFY(created.size() > 300);
    QVERIFY2(upgraded == created, qPrintable(difference(upgraded, created)));
}

void TestUpgrade::failedRecordTransferKeepsOldDataAndIsRetried()
{
    // The sellers' table is there already and refuses one name, so the
    // transfer fails when it writes.
    const QString path = buildFile(
        QStringLiteral("transfer"), 100,
        QStringLiteral("CREATE TABLE VRL_PEOPLE (ID INTEGER NOT NULL, \"NAME\" VARCHAR(200) CHARACTER SET UTF8 COLLATE UNICODE_CI, "
                       "ADDRESS VARCHAR(4000) CHARACTER SET UTF8 COLLATE UNICODE_CI, PHONE VARCHAR(50) CHARACTER SET UTF8 COLLATE UNICODE_CI, "
                       "EMAIL VARCHAR(500) CHARACTER SET UTF8 COLLATE UNICODE_CI, NOTE VARCHAR(4000) CHARACTER SET UTF8 COLLATE UNICODE_CI, "
                       "CONSTRAINT NO_ANNA CHECK (\"NAME\" <> 'anna'));"));
    QVERIFY(!path.isEmpty());
    const QString seed = writeSeedFile(QStringLiteral("seedtransfer"));
    {
        Session session(path, seed);
        session.connect();
        QCOMPARE(session.Prompt.shown.size(), 1);
        QVERIFY2(session.Prompt.shown.first().contains(QLatin1String("DataSet: tabTemp4, UpdateKind: rsInserted")),
                 qPrintable(session.Prompt.shown.first()));
    }
    QCOMPARE(one(path, "SELECT DATABASE_VERSION FROM COM_DATABASE"), QStringLiteral("110"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES"), QStringLiteral("0"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_COLLECTION_PURCHASES"), QStringLiteral("0"));
    QCOMPARE(isqlRows(path, "SELECT CONDITION, SELL_VALUE2, PURCHASE_FROM FROM VRL_COLLECTION WHERE ID IN (1, 2) ORDER BY ID"),
             (QStringList{"Excellent|2.5|Anna", "excellent|<null>|anna"}));

    QVERIFY(FirebirdTestDb::runIsql(path, "ALTER TABLE VRL_PEOPLE DROP CONSTRAINT NO_ANNA;").ok());
    {
        Session session(path, seed);
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES"), QStringLiteral("12"));
    QCOMPARE(one(path, "SELECT CONDITION, LOCATION_ALBUM_PAGE, VALUE_SELL FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 1 "
                       "ORDER BY ID ROWS 1"),
             QStringLiteral("Extra Fine (EF)|12|1.5"));
    QCOMPARE(isqlRows(path, "SELECT P.NAME, PU.PURCHASE_SUM FROM VRL_COLLECTION_PURCHASES PU JOIN VRL_PEOPLE P ON P.ID = PU.PEO_ID "
                            "ORDER BY PU.ID"),
             (QStringList{"Anna|10", "anna|30", "Anna|<null>"}));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'VRL_COLLECTION' "
                       "AND RDB$FIELD_NAME IN ('CONDITION', 'SELL_VALUE2', 'PURCHASE_FROM')"),
             QStringLiteral("0"));
    // The moved rows are linked and identified like any others.
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES WHERE UNIQUE_GUID IS NULL"), QStringLiteral("0"));
    QCOMPARE(one(path, "SELECT CON_ID FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 3"), QStringLiteral("4"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_STATUS WHERE SYS_INDEX = 4 OR NAME IN ('Custom Tags', 'For replace')"),
             QStringLiteral("3"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_QUANTITES"), QStringLiteral("4"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_CONDITIONS"), QStringLiteral("6"));
}

void TestUpgrade::currentFileRunsNoStep()
{
    const QString path = buildFile(QStringLiteral("current"), 104);
    QVERIFY(!path.isEmpty());
    const QString seed = writeSeedFile(QStringLiteral("seedcurrent"));
    {
        Session session(path, seed);
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    const QStringList before = isqlRows(path, "SELECT * FROM VRL_STATUS ORDER BY ID");
    {
        Session session(path, seed);
        session.connect();
        QCOMPARE(session.Busy.Begun, 0);
        QCOMPARE(distinctInOrder(session.Versions), QList<int>{});
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    QCOMPARE(isqlRows(path, "SELECT * FROM VRL_STATUS ORDER BY ID"), before);
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_COUNTRY_LANGUAGE"), QStringLiteral("1"));
}

void TestUpgrade::missingSeedFileStopsAtVersion104UntilItIsBack()
{
    const QString path = buildFile(QStringLiteral("seedless"), 104);
    QVERIFY(!path.isEmpty());
    const QString missing = QDir::homePath() + QStringLiteral("/nowhere/DatabaseInfo.dat");
    {
        Session session(path, missing);
        try {
            session.connect();
            QFAIL("the upgrade went on without its seed file");
        } catch (const EError &e) {
            QVERIFY2(e.message().startsWith(missing + QStringLiteral("\r\nDoes not exist.\r\n")), qPrintable(e.message()));
        }
    }
    QCOMPARE(one(path, "SELECT DATABASE_VERSION FROM COM_DATABASE"), QStringLiteral("104"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_KEYWORDS_LANGUAGE"), QStringLiteral("0"));

    {
        Session session(path, writeSeedFile(QStringLiteral("seedback")));
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
        QCOMPARE(distinctInOrder(session.Versions).first(), 104);
    }
    QCOMPARE(one(path, "SELECT DATABASE_VERSION, COLNECT_LOOKUP_LANGUAGE, COLNECT_DATA_LANGUAGE FROM COM_DATABASE"),
             QStringLiteral("110|en|en"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_COUNTRY_LANGUAGE"), QStringLiteral("1"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_KEYWORDS_LANGUAGE"), QStringLiteral("1"));
    // The album page survives its change from a number to text.
    QCOMPARE(one(path, "SELECT LOCATION_ALBUM_PAGE, CON_ID FROM VRL_COLLECTION_QUANTITES"), QStringLiteral("7|4"));
}

void TestUpgrade::version105FileGetsIdentitiesAndLinks()
{
    const QString path = buildFile(QStringLiteral("v105"), 105);
    QVERIFY(!path.isEmpty());
    {
        Session session(path);
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    // The group "Custom Tags" present is kept and identified; "For replace" goes under it.
    QCOMPARE(isqlRows(path, "SELECT ID, NAME, GROUP_ID, POS, UNIQUE_GUID, COLOR_INDEX FROM VRL_STATUS WHERE ID IN (6, 8) ORDER BY ID"),
             (QStringList{"6|Custom Tags|<null>|2|{DB1014A6-F749-4F3D-ADBA-B5B31BF28CF7}|-1",
                          "8|For replace|6|1|{27DE172F-6A4B-436B-9E42-7D532D905F51}|-1"}));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_STATUS WHERE COLOR_INDEX = -1"), QStringLiteral("8"));
    // A kind "Mint" with a gum condition is not the built-in one: that is appended, like "Average (AVG)".
    const QString mintGuid = one(path, "SELECT UNIQUE_GUID FROM VRL_QUANTITES WHERE ID = 2");
    QVERIFY(mintGuid.size() == 38 && mintGuid != QLatin1String("{87126FFE-3CC8-49BB-B2E4-0D0F262B72C9}"));
    QCOMPARE(isqlRows(path, "SELECT POS, CONDITION, GUM_CONDITION, CON_ID, GUM_CON_ID, UNIQUE_GUID FROM VRL_QUANTITES ORDER BY ID"),
             (QStringList{"1|<null>|<null>|<null>|<null>|{7E2441FC-78C3-4826-A00A-963849DACA11}",
                          "2|Mint|Mint Never Hinged (MNH)|1|1|" + mintGuid,
                          "3|Very Fine (VF)|<null>|3|<null>|{247F7FD7-6407-4485-B9E2-C4E040D2AED9}",
                          "4|Mint|<null>|1|<null>|{87126FFE-3CC8-49BB-B2E4-0D0F262B72C9}",
                          "5|Average (AVG)|<null>|5|<null>|{660008B5-68CF-42CF-9174-8D494433D890}"}));
    // Exact names are linked by the transfer, other letter case by the name merge, unknown names not at all.
    QCOMPARE(isqlRows(path, "SELECT CONDITION, CON_ID, GUM_CON_ID FROM VRL_COLLECTION_QUANTITES ORDER BY ID"),
             (QStringList{"Mint|1|3", "mint|1|3", "Unlisted|<null>|<null>"}));
    // First run of 1 to 9 digits, else -1; an empty number stays without twin.
    QCOMPARE(isqlRows(path, "SELECT CATALOG_NUMBER_K, PERFORATION FROM VRL_COLLECTION ORDER BY ID"),
             (QStringList{"12|12", "-1|<null>", "-1|<null>", "<null>|<null>"}));
    QCOMPARE(isqlRows(path, "SELECT PURCHASE_QUANTITY FROM VRL_COLLECTION_PURCHASES ORDER BY ID"), (QStringList{"1", "0"}));
    QCOMPARE(isqlRows(path, "SELECT SALE_QUANTITY FROM VRL_COLLECTION_SALES ORDER BY ID"), (QStringList{"1", "0"}));
    QCOMPARE(isqlRows(path, "SELECT NAME FROM VRL_COUNTRY_LANGUAGE"), QStringList{"Slowenien"});
}

void TestUpgrade::lostIdentitiesAreGivenAgain()
{
    const QString path = buildFile(QStringLiteral("identities"), 105);
    QVERIFY(!path.isEmpty());
    {
        Session session(path);
        session.connect();
    }
    const QString kept = one(path, "SELECT UNIQUE_GUID FROM VRL_COLLECTION_PURCHASES WHERE ID = 1");
    QVERIFY(FirebirdTestDb::runIsql(path, "UPDATE COM_DATABASE SET DATABASE_GUID = NULL;"
                                          "UPDATE VRL_COLLECTION_PURCHASES SET UNIQUE_GUID = NULL WHERE ID = 2; COMMIT;").ok());
    QString databaseId;
    {
        Session session(path);
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
        databaseId = session.DatabaseID;
    }
    QCOMPARE(databaseId.size(), 36);
    QCOMPARE(one(path, "SELECT DATABASE_GUID FROM COM_DATABASE"), databaseId);
    QCOMPARE(one(path, "SELECT UNIQUE_GUID FROM VRL_COLLECTION_PURCHASES WHERE ID = 1"), kept);
    QCOMPARE(one(path, "SELECT CHAR_LENGTH(UNIQUE_GUID) FROM VRL_COLLECTION_PURCHASES WHERE ID = 2"), QStringLiteral("38"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_STATUS"), QStringLiteral("8"));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_QUANTITES"), QStringLiteral("5"));
}

void TestUpgrade::textColumnsEndInUnicodeCollation_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("unicode text widened") << "VARCHAR(30) CHARACTER SET UTF8 COLLATE UNICODE_CI" << "'Käfer'" << "Käfer";
    QTest::newRow("binary text") << "VARCHAR(30) CHARACTER SET UTF8" << "'Käfer'" << "Käfer";
    QTest::newRow("other character set") << "VARCHAR(30) CHARACTER SET ISO8859_1" << "'Kafer'" << "Kafer";
    QTest::newRow("number") << "INTEGER" << "12" << "12";
    QTest::newRow("already wider") << "VARCHAR(80) CHARACTER SET UTF8 COLLATE UNICODE_CI" << "'x'" << "x";
}

void TestUpgrade::textColumnsEndInUnicodeCollation()
{
    QFETCH(QString, declaration);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    const QString path = FirebirdTestDb::createTempDatabase(
        QStringLiteral("textcolumn"),
        QStringLiteral("CREATE TABLE T (ID INTEGER, C %1, Z INTEGER); INSERT INTO T VALUES (1, %2, 5);").arg(declaration, value));
    QVERIFY(!path.isEmpty());
    for (int run = 0; run < 2; ++run) {
        TFDConnection connection(QStringLiteral("textcolumn"));
        connection.SetDatabase(path);
        connection.Open();
        QList<TScriptFailure> failures;
        DatabaseUpgradeCatalog::ChangeColumnToText(connection, QStringLiteral("T"), QStringLiteral("C"), 50, failures);
        QVERIFY2(failures.isEmpty(), failures.isEmpty() ? "" : qPrintable(failures.first().Message));
        connection.Close();
    }
    const bool wider = declaration.startsWith(QLatin1String("VARCHAR(80)"));
    QCOMPARE(one(path, "SELECT RF.RDB$FIELD_POSITION, F.RDB$CHARACTER_LENGTH, TRIM(CS.RDB$CHARACTER_SET_NAME), TRIM(CO.RDB$COLLATION_NAME) "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                       "JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                       "AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
                       "WHERE RF.RDB$RELATION_NAME = 'T' AND RF.RDB$FIELD_NAME = 'C'"),
             QStringLiteral("1|%1|UTF8|UNICODE_CI").arg(wider ? 80 : 50));
    QCOMPARE(one(path, "SELECT ID, C, Z FROM T"), QStringLiteral("1|%1|5").arg(stored));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM T WHERE C = UPPER(C) || ''"), QStringLiteral("1"));
}

void TestUpgrade::stampWritesOnlyWhenVersionDiffers()
{
    const QString path = buildFile(QStringLiteral("stamp"), 105);
    QVERIFY(!path.isEmpty());
    {
        Session session(path);
        session.connect();
    }
    QVERIFY(FirebirdTestDb::runIsql(path, "UPDATE COM_DATABASE SET DATABASE_LAST_RUN = '2001-01-01'; COMMIT;").ok());
    {
        Session session(path);
        session.connect();
    }
    QCOMPARE(one(path, "SELECT DATABASE_LAST_RUN, DATABASE_LAST_RUN_VERSION FROM COM_DATABASE"), QStringLiteral("2001-01-01|110"));
    QVERIFY(FirebirdTestDb::runIsql(path, "UPDATE COM_DATABASE SET DATABASE_LAST_RUN_VERSION = 109; COMMIT;").ok());
    {
        Session session(path);
        session.connect();
    }
    QCOMPARE(one(path, "SELECT DATABASE_LAST_RUN, DATABASE_LAST_RUN_VERSION FROM COM_DATABASE"),
             QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("|110"));
}

void TestUpgrade::connectSequenceRefusesAHalfUpgradedFile()
{
    const QString path = buildFile(QStringLiteral("connect"), 104);
    QVERIFY(!path.isEmpty());
    RecordingPrompt prompt;
    RecordingBusy busy;
    TDMVorelon dm;
    InstallDatabaseUpgrade(dm, &busy);
    // The seed file is the test's own; everything else as the program has it.
    QString dataFile = QDir::homePath() + QStringLiteral("/nowhere/DatabaseInfo.dat");
    dm.UpgradeDatabase = [&] {
        TDatabaseUpgradeContext context = DatabaseUpgradeContextOf(dm, &busy);
        context.DataFile = dataFile;
        TDatabaseUpgrade(context).UpgradeDatabase();
    };

    QVERIFY(!dm.SetConnection(path));
    QVERIFY(!dm.FDConnection1.Connected());
    QCOMPARE(prompt.shown.size(), 1);
    QVERIFY2(prompt.shown.first().contains(dataFile + QStringLiteral("\r\nDoes not exist.")), qPrintable(prompt.shown.first()));

    dataFile = writeSeedFile(QStringLiteral("seedconnect"));
    QVERIFY(dm.SetConnection(path));
    QCOMPARE(prompt.shown.size(), 1);
    QCOMPARE(dm.tabDatabaseInfo.Value(QStringLiteral("DATABASE_VERSION")).toInt(), 110);
    QCOMPARE(dm.FDatabaseID.size(), 36);
    const QString id = dm.FDatabaseID;
    dm.FDConnection2.Close();
    dm.FDConnection1.Close();
    QCOMPARE(one(path, "SELECT DATABASE_GUID, DATABASE_LAST_RUN_VERSION FROM COM_DATABASE"), id + QStringLiteral("|110"));
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
