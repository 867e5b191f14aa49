#include "tst_upgrade_support.h"

class TestUpgradeRecovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Settings.DatabaseVersion = 110; }

    void failedRecordTransferKeepsOldDataAndIsRetried();
    void missingSeedFileStopsAtVersion104UntilItIsBack();
    void version105FileGetsIdentitiesAndLinks();
    void lostIdentitiesAreGivenAgain();
    void connectSequenceRefusesAHalfUpgradedFile();
};

void TestUpgradeRecovery::failedRecordTransferKeepsOldDataAndIsRetried()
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

void TestUpgradeRecovery::missingSeedFileStopsAtVersion104UntilItIsBack()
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

void TestUpgradeRecovery::version105FileGetsIdentitiesAndLinks()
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
                          "8|For replace|6|1|{27DE172F-6A4B-436B-9E42-7D532D905F51}|<null>"}));
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_STATUS WHERE COLOR_INDEX = -1"), QStringLiteral("7"));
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

void TestUpgradeRecovery::lostIdentitiesAreGivenAgain()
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

void TestUpgradeRecovery::connectSequenceRefusesAHalfUpgradedFile()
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

QTEST_GUILESS_MAIN(TestUpgradeRecovery)
#include "tst_upgrade_recovery.moc"
