/*
 * Drives database upgrades that fail, stop halfway or find gaps, then checks with isql what the
 * file holds afterwards. A test builds its own file at version 100, 104 or 105, connects through a
 * Session or, in one case, through TDMVorelon, and reads the tables once the connections are
 * closed. Two kinds of failure are told apart: a refused record transfer shows a prompt yet lets
 * the version climb to 110, while a missing seed file or a failed step ends the upgrade early.
 * Where recovery is tested, the obstacle is removed and the same file is connected again.
 */
#include "tst_upgrade_support.h"

// Qt Test runs these slots in the order declared, with initTestCase once before them and init
// before every test. The folder names differ from test to test, so no test works on a file that
// another has changed.
class TestUpgradeRecovery : public QObject {
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }
    // 110 is the version the successful upgrades below must reach. It is set once, before the
    // first file is opened.
    void initTestCase() { Settings.DatabaseVersion = 110; }

    void failedRecordTransferKeepsOldDataAndIsRetried();
    void missingSeedFileStopsAtVersion104UntilItIsBack();
    void version105FileGetsIdentitiesAndLinks();
    void lostIdentitiesAreGivenAgain();
    void connectSequenceRefusesAHalfUpgradedFile();
    void stepFailingAtCommitKeepsItsVersion();
};

// The first connect fails to move the records but still brings the file to 110. The second connect
// therefore starts at 110, so the retry cannot hang on the version being lower than the target.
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
    // The step after version 104 reads a seed file, so an upgrade from 100 needs one too. Both
    // connects share it.
    const QString seed = writeSeedFile(QStringLiteral("seedtransfer"));
    {
        Session session(path, seed);
        session.connect();
        // connect() returns normally here and the refusal shows up as a single prompt. The NAME
        // column compares without regard to case, so the check refuses Anna as well as anna.
        QCOMPARE(session.Prompt.shown.size(), 1);
        QVERIFY2(session.Prompt.shown.first().contains(QLatin1String("DataSet: tabTemp4, UpdateKind: rsInserted")),
                 qPrintable(session.Prompt.shown.first()));
    }
    const auto [version, quantities, purchases, oldValues] = isqlRowSets(path, {
        "SELECT DATABASE_VERSION FROM COM_DATABASE",
        "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES",
        "SELECT COUNT(*) FROM VRL_COLLECTION_PURCHASES",
        "SELECT CONDITION, SELL_VALUE2, PURCHASE_FROM FROM VRL_COLLECTION WHERE ID IN (1, 2) ORDER BY ID",
    });
    // The version has moved on, but no row may be left half moved: both target tables are empty
    // and the old columns keep their values, which the next transfer needs as its source.
    QCOMPARE(version, QStringList{"110"});
    QCOMPARE(quantities, QStringList{"0"});
    QCOMPARE(purchases, QStringList{"0"});
    QCOMPARE(oldValues, (QStringList{"Excellent|2.5|Anna", "excellent|<null>|anna"}));

    // Dropping the check is the only change between the two connects, so whatever differs
    // afterwards comes from the retry.
    QVERIFY(FirebirdTestDb::runIsql(path, "ALTER TABLE VRL_PEOPLE DROP CONSTRAINT NO_ANNA;").ok());
    {
        Session session(path, seed);
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    const auto [moved, firstMoved, bought, oldColumns, unidentified, linked, statuses, kinds, conditions] =
        isqlRowSets(path, {
            "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES",
            "SELECT CONDITION, LOCATION_ALBUM_PAGE, VALUE_SELL FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 1 "
            "ORDER BY ID ROWS 1",
            "SELECT P.NAME, PU.PURCHASE_SUM FROM VRL_COLLECTION_PURCHASES PU JOIN VRL_PEOPLE P ON P.ID = PU.PEO_ID "
            "ORDER BY PU.ID",
            "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'VRL_COLLECTION' "
            "AND RDB$FIELD_NAME IN ('CONDITION', 'SELL_VALUE2', 'PURCHASE_FROM')",
            "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES WHERE UNIQUE_GUID IS NULL",
            "SELECT CON_ID FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 3",
            "SELECT COUNT(*) FROM VRL_STATUS WHERE SYS_INDEX = 4 OR NAME IN ('Custom Tags', 'For replace')",
            "SELECT COUNT(*) FROM VRL_QUANTITES",
            "SELECT COUNT(*) FROM VRL_CONDITIONS",
        });
    QCOMPARE(moved, QStringList{"12"});
    QCOMPARE(firstMoved, QStringList{"Extra Fine (EF)|12|1.5"});
    // Anna and anna differ only in letter case and stay two people; the join through PEO_ID would
    // show one spelling if they had been merged. A purchase without a sum shows NULL, not 0.
    QCOMPARE(bought, (QStringList{"Anna|10", "anna|30", "Anna|<null>"}));
    // The old columns may go only after their values have arrived, hence zero here although the
    // first connect left them in place.
    QCOMPARE(oldColumns, QStringList{"0"});
    // The moved rows are linked and identified like any others.
    QCOMPARE(unidentified, QStringList{"0"});
    QCOMPARE(linked, QStringList{"4"});
    // The file has been through two connects by now. Adding the built-in statuses, kinds or
    // conditions a second time would raise these fixed counts.
    QCOMPARE(statuses, QStringList{"3"});
    QCOMPARE(kinds, QStringList{"4"});
    QCOMPARE(conditions, QStringList{"6"});
}

// Without its seed file the step after 104 must throw and leave the version at 104, so that the
// next connect begins with that same step and can still bring in the names.
void TestUpgradeRecovery::missingSeedFileStopsAtVersion104UntilItIsBack()
{
    const QString path = buildFile(QStringLiteral("seedless"), 104);
    QVERIFY(!path.isEmpty());
    const QString missing = QDir::homePath() + QStringLiteral("/nowhere/DatabaseInfo.dat");
    {
        Session session(path, missing);
        // QFAIL is reached only if connect() returns. When it throws, the main connection is still
        // open and the last-run stamp has not been written; ~Session does the closing.
        try {
            session.connect();
            QFAIL("the upgrade went on without its seed file");
        } catch (const EError &e) {
            QVERIFY2(e.message().startsWith(missing + QStringLiteral("\r\nDoes not exist.\r\n")), qPrintable(e.message()));
        }
    }
    const auto [version, keywordNames] =
        isqlRowSets(path, {"SELECT DATABASE_VERSION FROM COM_DATABASE", "SELECT COUNT(*) FROM VRL_KEYWORDS_LANGUAGE"});
    QCOMPARE(version, QStringList{"104"});
    QCOMPARE(keywordNames, QStringList{"0"});

    {
        Session session(path, writeSeedFile(QStringLiteral("seedback")));
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
        // Versions gets an entry whenever the upgrade reports changed database info. A first entry
        // of 104 shows that this run resumed at the step that had stopped.
        QCOMPARE(distinctInOrder(session.Versions).first(), 104);
    }
    const auto [upgraded, countryNamesAfter, keywordNamesAfter, albumPage] = isqlRowSets(path, {
        "SELECT DATABASE_VERSION, COLNECT_LOOKUP_LANGUAGE, COLNECT_DATA_LANGUAGE FROM COM_DATABASE",
        "SELECT COUNT(*) FROM VRL_COUNTRY_LANGUAGE",
        "SELECT COUNT(*) FROM VRL_KEYWORDS_LANGUAGE",
        "SELECT LOCATION_ALBUM_PAGE, CON_ID FROM VRL_COLLECTION_QUANTITES",
    });
    QCOMPARE(upgraded, QStringList{"110|en|en"});
    // One country name and one keyword name match the two language lines that writeSeedFile puts
    // into the file.
    QCOMPARE(countryNamesAfter, QStringList{"1"});
    QCOMPARE(keywordNamesAfter, QStringList{"1"});
    // The album page survives its change from a number to text.
    QCOMPARE(albumPage, QStringList{"7|4"});
}

// The built-in statuses and kinds have fixed GUIDs, so the expected rows can name them outright. A
// changed constant would give the same built-in entry different identities in different files.
void TestUpgradeRecovery::version105FileGetsIdentitiesAndLinks()
{
    const QString path = buildFile(QStringLiteral("v105"), 105);
    QVERIFY(!path.isEmpty());
    {
        Session session(path);
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    const auto [statuses, uncoloured, kinds, quantities, numbers, purchases, sales, countryNames] = isqlRowSets(path, {
        "SELECT ID, NAME, GROUP_ID, POS, UNIQUE_GUID, COLOR_INDEX FROM VRL_STATUS WHERE ID IN (6, 8) ORDER BY ID",
        "SELECT COUNT(*) FROM VRL_STATUS WHERE COLOR_INDEX = -1",
        "SELECT POS, CONDITION, GUM_CONDITION, CON_ID, GUM_CON_ID, UNIQUE_GUID FROM VRL_QUANTITES ORDER BY ID",
        "SELECT CONDITION, CON_ID, GUM_CON_ID FROM VRL_COLLECTION_QUANTITES ORDER BY ID",
        "SELECT CATALOG_NUMBER_K, PERFORATION FROM VRL_COLLECTION ORDER BY ID",
        "SELECT PURCHASE_QUANTITY FROM VRL_COLLECTION_PURCHASES ORDER BY ID",
        "SELECT SALE_QUANTITY FROM VRL_COLLECTION_SALES ORDER BY ID",
        "SELECT NAME FROM VRL_COUNTRY_LANGUAGE",
    });
    // The group "Custom Tags" present is kept and identified; "For replace" goes under it.
    QCOMPARE(statuses,
             (QStringList{"6|Custom Tags|<null>|2|{DB1014A6-F749-4F3D-ADBA-B5B31BF28CF7}|-1",
                          "8|For replace|6|1|{27DE172F-6A4B-436B-9E42-7D532D905F51}|<null>"}));
    // Status 8 has NULL as its colour, and SQL equality does not match NULL, so it is not among
    // these seven.
    QCOMPARE(uncoloured, QStringList{"7"});
    // A kind "Mint" with a gum condition is not the built-in one: that is appended, like "Average (AVG)".
    const QString mintGuid = kinds.value(1).section(QLatin1Char('|'), -1);
    QVERIFY(mintGuid.size() == 38 && mintGuid != QLatin1String("{87126FFE-3CC8-49BB-B2E4-0D0F262B72C9}"));
    QCOMPARE(kinds,
             (QStringList{"1|<null>|<null>|<null>|<null>|{7E2441FC-78C3-4826-A00A-963849DACA11}",
                          "2|Mint|Mint Never Hinged (MNH)|1|1|" + mintGuid,
                          "3|Very Fine (VF)|<null>|3|<null>|{247F7FD7-6407-4485-B9E2-C4E040D2AED9}",
                          "4|Mint|<null>|1|<null>|{87126FFE-3CC8-49BB-B2E4-0D0F262B72C9}",
                          "5|Average (AVG)|<null>|5|<null>|{660008B5-68CF-42CF-9174-8D494433D890}"}));
    // Exact names are linked by the transfer, other letter case by the name merge, unknown names not at all.
    QCOMPARE(quantities, (QStringList{"Mint|1|3", "mint|1|3", "Unlisted|<null>|<null>"}));
    // First run of 1 to 9 digits, else -1; an empty number stays without twin.
    QCOMPARE(numbers, (QStringList{"12|12", "-1|<null>", "-1|<null>", "<null>|<null>"}));
    QCOMPARE(purchases, (QStringList{"1", "0"}));
    QCOMPARE(sales, (QStringList{"1", "0"}));
    QCOMPARE(countryNames, QStringList{"Slowenien"});
}

// A file already upgraded must still get missing GUIDs on its next connect, while those present
// stay as they are. Purchase 1 is the untouched control, purchase 2 and the database itself lose
// theirs.
void TestUpgradeRecovery::lostIdentitiesAreGivenAgain()
{
    const QString path = buildFile(QStringLiteral("identities"), 105);
    QVERIFY(!path.isEmpty());
    {
        Session session(path);
        session.connect();
    }
    const QString kept = one(path, "SELECT UNIQUE_GUID FROM VRL_COLLECTION_PURCHASES WHERE ID = 1");
    // isql commits only DDL by itself by default, so these data changes bring their own COMMIT.
    QVERIFY(FirebirdTestDb::runIsql(path, "UPDATE COM_DATABASE SET DATABASE_GUID = NULL;"
                                          "UPDATE VRL_COLLECTION_PURCHASES SET UNIQUE_GUID = NULL WHERE ID = 2; COMMIT;").ok());
    // Declared outside the block because the Session that reports it is gone before isql reads the
    // file.
    QString databaseId;
    {
        Session session(path);
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
        databaseId = session.DatabaseID;
    }
    const auto [databaseGuid, keptGuid, givenGuidLength, statuses, kinds] = isqlRowSets(path, {
        "SELECT DATABASE_GUID FROM COM_DATABASE",
        "SELECT UNIQUE_GUID FROM VRL_COLLECTION_PURCHASES WHERE ID = 1",
        "SELECT CHAR_LENGTH(UNIQUE_GUID) FROM VRL_COLLECTION_PURCHASES WHERE ID = 2",
        "SELECT COUNT(*) FROM VRL_STATUS",
        "SELECT COUNT(*) FROM VRL_QUANTITES",
    });
    // The database identity is stored without braces, so it has 36 characters where a purchase's
    // GUID has 38.
    QCOMPARE(databaseId.size(), 36);
    QCOMPARE(databaseGuid, QStringList{databaseId});
    QCOMPARE(keptGuid, QStringList{kept});
    QCOMPARE(givenGuidLength, QStringList{"38"});
    // The second connect must not append the built-in entries again.
    QCOMPARE(statuses, QStringList{"8"});
    QCOMPARE(kinds, QStringList{"5"});
}

// Runs the upgrade through the data module's own connect. There a failed upgrade must come back as
// false, with the connection closed and the error shown, instead of as an exception.
void TestUpgradeRecovery::connectSequenceRefusesAHalfUpgradedFile()
{
    const QString path = buildFile(QStringLiteral("connect"), 104);
    QVERIFY(!path.isEmpty());
    // Declared before dm and so destroyed after it, which keeps the pointer to busy valid for as
    // long as dm exists.
    RecordingPrompt prompt;
    RecordingBusy busy;
    TDMVorelon dm;
    InstallDatabaseUpgrade(dm, &busy);
    // The seed file is the test's own; everything else as the program has it.
    QString dataFile = QDir::homePath() + QStringLiteral("/nowhere/DatabaseInfo.dat");
    // Assigned after InstallDatabaseUpgrade so that this version stands. It captures dataFile by
    // reference: the new path set further down reaches the second SetConnection without another
    // assignment.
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
    // Still the one prompt from the refused connect; the successful one adds none.
    QCOMPARE(prompt.shown.size(), 1);
    QCOMPARE(dm.tabDatabaseInfo.Value(QStringLiteral("DATABASE_VERSION")).toInt(), 110);
    QCOMPARE(dm.FDatabaseID.size(), 36);
    const QString id = dm.FDatabaseID;
    // Both connections are closed before isql looks for what was really stored, so the identity is
    // compared with the file and not with the module's copy.
    dm.FDConnection2.Close();
    dm.FDConnection1.Close();
    QCOMPARE(one(path, "SELECT DATABASE_GUID, DATABASE_LAST_RUN_VERSION FROM COM_DATABASE"), id + QStringLiteral("|110"));
}

void TestUpgradeRecovery::stepFailingAtCommitKeepsItsVersion()
{
    // Records near the engine's size limit: the columns the next steps add do not
    // fit, and the engine says so only at the commit.
    const QString path = buildFile(QStringLiteral("commit"), 105,
                                   QStringLiteral("ALTER TABLE VRL_COLLECTION ADD PAD VARCHAR(4300) CHARACTER SET UTF8;"));
    QVERIFY(!path.isEmpty());
    {
        Session session(path, writeSeedFile(QStringLiteral("seedcommit")));
        // Unlike a refused transfer, a failed step must end the upgrade. The engine's own message
        // goes to the prompt, while the exception names the version being upgraded to.
        try {
            session.connect();
            QFAIL("the upgrade went on past a failed step");
        } catch (const EError &e) {
            QVERIFY2(e.message().contains(QLatin1String("version 106")), qPrintable(e.message()));
        }
        QCOMPARE(session.Prompt.shown.size(), 1);
        QVERIFY2(session.Prompt.shown.first().contains(QLatin1String("record size")),
                 qPrintable(session.Prompt.shown.first()));
    }
    // The exception speaks of 106 but the file must still say 105, or the next connect would skip
    // the step that was not completed.
    QCOMPARE(one(path, "SELECT DATABASE_VERSION FROM COM_DATABASE"), QStringLiteral("105"));
}

// These tests need no windows, so a QCoreApplication is enough. The moc file is included because a
// Q_OBJECT class declared in a .cpp needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestUpgradeRecovery)
#include "tst_upgrade_recovery.moc"
