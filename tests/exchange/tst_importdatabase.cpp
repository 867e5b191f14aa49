// Records copied from a second real collection file, read back with isql-fb.
#include "ImportFixture.h"

#include "database/DatabaseUpgradeHooks.h"
#include "exchange/ImportDatabaseRun.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QTest>

using namespace FirebirdTestDb;

namespace {

// Two small collections are written so that the records of this one can be merged into the other,
// and nearly each row is there to force one decision of the import. Countries, keywords, people,
// conditions and statuses either match a row of the current database in some way or have no
// partner there, and the records point to them through source IDs that must be translated. Beta
// and Gamma share number 200, and the indexes A1 and a1 differ by case alone, which matters when
// only new records are wanted. Changing a value here usually changes expectations in several
// tests.
const char *sourceRows = R"(
INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER) VALUES (1, 'Deutschland', 49);
INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER) VALUES (2, 'Atlantis', 777);
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (3, ' france');
INSERT INTO VRL_KEYWORDS (ID, NAME, NAME_EN, UNIQUE_NUMBER, SYS) VALUES (1, 'Birds', 'Birds', 5, 1);
INSERT INTO VRL_KEYWORDS (ID, NAME, NAME_EN, UNIQUE_NUMBER, SYS) VALUES (2, 'Ships', 'Ships en', 6, 0);
INSERT INTO VRL_PEOPLE (ID, NAME, PHONE) VALUES (1, 'Anna', '1');
INSERT INTO VRL_PEOPLE (ID, NAME, EMAIL, NOTE) VALUES (2, 'Bert', 'b@example.org', 'buyer');
INSERT INTO VRL_CONDITIONS (ID, UNIQUE_GUID, NAME) VALUES (1, '{C1}', 'Mint');
INSERT INTO VRL_CONDITIONS (ID, UNIQUE_GUID, NAME) VALUES (2, '{C2}', 'Used');
INSERT INTO VRL_CONDITIONS (ID, UNIQUE_GUID, NAME) VALUES (3, '{C3}', 'Odd');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, UNIQUE_NUMBER, INDEX_CUSTOM, MICHEL_NUMBER, MICHEL_NUMBER_K, IMAGE,
  RECORD_ADDED, RECORD_LAST_EDIT, UNIQUE_GUID, SYNC)
  VALUES (1, 'Alpha', 1, 'Deutschland', 100, 'A1', '12a', 12, x'FFD8FF01', '2001-01-01', '2002-02-02', '{OLD}', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, UNIQUE_NUMBER, INDEX_CUSTOM) VALUES (2, 'Beta', 2, 'Atlantis', 200, 'a1');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, UNIQUE_NUMBER, INDEX_CUSTOM) VALUES (3, 'Gamma', 3, ' france', 200, 'B2');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (4, 'Delta');
INSERT INTO VRL_COLLECTION (ID, NAME, UNIQUE_NUMBER) VALUES (5, 'Epsilon', 300);
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (6, 'Zeta');
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (1, 1, 1);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (2, 2, 1);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (3, 2, 2);
INSERT INTO VRL_IMAGE (ID, COL_ID, NAME, IMAGE, POS) VALUES (1, 1, 'front', x'FFD8FF02', 1);
INSERT INTO VRL_IMAGE (ID, COL_ID, NAME, IMAGE, POS) VALUES (2, 1, 'back', x'FFD8FF03', 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (1, 1, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (2, 1, 7);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (3, 2, 3);
INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, SYS) VALUES (20, '{S-MINE}', 'Doubles', 6, 0, 0);
INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, SYS) VALUES (21, '{S-RENAMED}', 'Swap', 6, 0, 0);
INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, SYS) VALUES (22, '{S-ONLY}', 'Source only', 6, 0, 0);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (4, 2, 20);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (5, 2, 21);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (6, 2, 22);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, QUANTITY_HAVE) VALUES (1, 1, 1, 'Mint', 2);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, QUANTITY_HAVE) VALUES (2, 1, 3, 'Odd', 1);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, QUANTITY_WISH) VALUES (3, 2, 2, 'Used', 5);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_VALUE, PURCHASE_QUANTITY, PURCHASE_SUM, PEO_ID, CON_ID)
  VALUES (1, 1, 2.5, 4, 99, 1, 1);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_VALUE, PURCHASE_QUANTITY, PEO_ID) VALUES (2, 2, 0, 1, 2);
INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, SALE_VALUE, SALE_QUANTITY, PEO_ID) VALUES (1, 1, 3, NULL, 2);
)";

// The partners for the source rows. Country 1 matches by number under another name, France by name
// alone, condition 5 by GUID and condition 6 by name. The record with number 300 and index A1
// collides with Epsilon and with Alpha. The restarted sequences put new rows above 100, so that ID
// >= 100 separates imported records from the one already here.
const char *currentRows = R"(
INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER) VALUES (1, 'Germany', 49);
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (2, 'France');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (1, 'birds');
INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (1, 'Anna');
INSERT INTO VRL_CONDITIONS (ID, UNIQUE_GUID, NAME) VALUES (5, '{C1}', 'Mint here');
INSERT INTO VRL_CONDITIONS (ID, UNIQUE_GUID, NAME) VALUES (6, '{CX}', 'Used');
INSERT INTO VRL_COLLECTION (ID, NAME, UNIQUE_NUMBER, INDEX_CUSTOM) VALUES (1, 'Existing', 300, 'A1');
INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, SYS) VALUES (30, '{S-THEIRS}', 'doubles ', 6, 0, 0);
INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, SYS) VALUES (31, '{s-renamed}', 'Exchange', 6, 0, 0);
ALTER SEQUENCE VRL_COUNTRY_ID_GEN RESTART WITH 100;
ALTER SEQUENCE VRL_KEYWORDS_ID_GEN RESTART WITH 100;
ALTER SEQUENCE VRL_PEOPLE_ID_GEN RESTART WITH 100;
ALTER SEQUENCE VRL_COLLECTION_ID_GEN RESTART WITH 100;
)";

}

// Imports between real Firebird files. The two template files are built once, and the tests that
// use them work on numbered copies, so that one test's writes cannot reach the next. A test opens
// the current file through the data module, lets the run pull in the source, closes both
// connections and then compares what a separate isql session finds. That session sees committed
// work only, so rows left in an open transaction would show up as missing.
class TestImportDatabase : public QObject {
    Q_OBJECT

    QString FSource;
    // Path of the template for the receiving database. Like FSource it is only copied from, never
    // opened by a test.
    QString FCurrent;
    // Counts up across the whole class, giving db1, db2 and so on, so that two copies never share
    // a name even within one test.
    int FCopies = 0;

    QString copy(const QString &templatePath) { return CopyOfFixture(templatePath, QStringLiteral("db%1").arg(++FCopies)); }

    // Wants both the return value and the recorded outcome, since a test that went on with another
    // outcome than Connected would fail later and less clearly.
    static bool open(TDMVorelon &dm, const QString &path)
    {
        return dm.SetConnection(path) && dm.LastConnectOutcome() == TConnectOutcome::Connected;
    }

    // The data module holds two connections to the file, and both have to go before isql reads the
    // result.
    static void closeAll(TDMVorelon &dm)
    {
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
    }

    // Gives the records IDs 1 to count and matching names. The single arg fills both places marked
    // %1, so the third row is ID 3, 'Stamp 3'. No catalogue number or index is set.
    static QString numbered(int count)
    {
        QString rows;
        for (int i = 1; i <= count; ++i)
            rows += QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (%1, 'Stamp %1');\n").arg(i);
        return rows;
    }

private slots:
    // Runs once before the tests. An empty path means that a template could not be built, and a
    // failure here makes Qt Test skip the test functions, which could not work without it.
    void initTestCase()
    {
        FSource = CreateCollectionFixture(QStringLiteral("import_source"), QString::fromUtf8(sourceRows));
        FCurrent = CreateCollectionFixture(QStringLiteral("import_current"), QString::fromUtf8(currentRows));
        QVERIFY(!FSource.isEmpty() && !FCurrent.isEmpty());
    }

    // Runs before each test function and again before each data row. Settings is shared by the
    // whole program, so it is pointed at a new folder each time and files kept there by one test
    // stay out of the next.
    void init()
    {
        failOnAnyWarning();
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
    }

    // Runs with the default options, which take all six records with their links, pictures,
    // holdings, purchases and sales. One import is then checked table by table.
    void copiesRecordsWithTheirDetails()
    {
        const QString source = copy(FSource);
        const QString current = copy(FCurrent);
        TDMVorelon dm;
        RecordingPrompt prompt;
        QVERIFY(open(dm, current));
        TImportDatabaseRun run(dm);
        const TImportResult result = run.Run(source, {});
        QCOMPARE(int(result.Outcome), int(TImportOutcome::Finished));
        QCOMPARE(result.Stored, 6);
        QCOMPARE(result.StoredThrough, QStringLiteral("6"));
        QVERIFY(prompt.shown.isEmpty());
        // Of the three statuses the source defines itself, only {S-ONLY} has no partner by GUID or
        // name. One record, Beta, uses it, hence the count of 1. The loss is told in the notes and
        // not by a prompt.
        QCOMPARE(result.Notes, QStringList{QStringLiteral("The status \"Source only\" is not in this database and was "
                                                          "not carried over (records: 1).")});
        // The run has to hand the data module back as it found it: both connections and the
        // remembered path must name the current file, or the program would carry on in the source.
        QCOMPARE(dm.FDConnection1.Database(), current);
        QCOMPARE(dm.FDConnection2.Database(), current);
        QCOMPARE(dm.FDatabasePath + dm.FDatabaseName, current);
        closeAll(dm);

        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // The names on the left take the result sets by position, so a query added or moved below
        // needs the same change here. Rows come back as text with columns joined by a bar and NULL
        // written as <null>.
        const auto [records, keywords, links, pictures, statuses, holdings, purchases, sales, countries, people] =
            isqlRowSets(current, {
                QStringLiteral("SELECT NAME, COU_ID, COU_NAME, UNIQUE_NUMBER, MICHEL_NUMBER, MICHEL_NUMBER_K, "
                               "IIF(IMAGE IS NULL, '-', 'image'), IIF(CAST(RECORD_ADDED AS DATE) = DATE '%1', 'today', 'other'), "
                               "RECORD_LAST_EDIT, SYNC, CHAR_LENGTH(UNIQUE_GUID) FROM VRL_COLLECTION WHERE ID >= 100 ORDER BY ID")
                    .arg(today),
                QStringLiteral("SELECT ID, NAME, NAME_EN, UNIQUE_NUMBER, SYS, SYNC FROM VRL_KEYWORDS ORDER BY ID"),
                QStringLiteral("SELECT C.NAME, L.KEY_ID, L.SYNC, CHAR_LENGTH(L.UNIQUE_GUID) FROM VRL_COL_KEY_LINK L "
                               "JOIN VRL_COLLECTION C ON C.ID = L.COL_ID ORDER BY L.ID"),
                QStringLiteral("SELECT C.NAME, I.NAME, I.POS, I.SYNC, CHAR_LENGTH(I.UNIQUE_GUID) FROM VRL_IMAGE I "
                               "JOIN VRL_COLLECTION C ON C.ID = I.COL_ID ORDER BY I.ID"),
                QStringLiteral("SELECT C.NAME, L.STA_ID, L.SYNC FROM VRL_COL_STA_LINK L JOIN VRL_COLLECTION C ON C.ID = L.COL_ID "
                               "ORDER BY L.ID"),
                QStringLiteral("SELECT C.NAME, H.CON_ID, H.CONDITION, H.SYNC FROM VRL_COLLECTION_QUANTITES H "
                               "JOIN VRL_COLLECTION C ON C.ID = H.COL_ID ORDER BY H.ID"),
                QStringLiteral("SELECT C.NAME, CAST(P.PURCHASE_SUM AS NUMERIC(9,2)), P.PEO_ID, P.CON_ID, P.SYNC "
                               "FROM VRL_COLLECTION_PURCHASES P JOIN VRL_COLLECTION C ON C.ID = P.COL_ID ORDER BY P.ID"),
                QStringLiteral("SELECT C.NAME, CAST(S.SALE_SUM AS NUMERIC(9,2)), S.PEO_ID FROM VRL_COLLECTION_SALES S "
                               "JOIN VRL_COLLECTION C ON C.ID = S.COL_ID ORDER BY S.ID"),
                QStringLiteral("SELECT ID, NAME, UNIQUE_NUMBER, SYS, SYNC FROM VRL_COUNTRY ORDER BY ID"),
                QStringLiteral("SELECT ID, NAME, EMAIL, NOTE, SYNC FROM VRL_PEOPLE ORDER BY ID")});
        // Alpha keeps its picture and numbers but not its history: it was added today and not in
        // 2001, the edit date of 2002 is gone, SYNC is 1 instead of 0, and a full GUID of 38
        // characters (36 plus two braces) replaces '{OLD}'. ' france' finds France in spite of the
        // blank and the case. Epsilon comes in although number 300 exists, because duplicates are
        // not filtered here.
        QCOMPARE(records, (QStringList{
            // The country found by its catalogue number gives its local name.
            QStringLiteral("Alpha|1|Germany|100|12a|12|image|today|<null>|1|38"),
            QStringLiteral("Beta|101|Atlantis|200|<null>|<null>|-|today|<null>|1|38"),
            QStringLiteral("Gamma|2|France|200|<null>|<null>|-|today|<null>|1|38"),
            QStringLiteral("Delta|<null>|<null>|<null>|<null>|<null>|-|today|<null>|1|38"),
            QStringLiteral("Epsilon|<null>|<null>|300|<null>|<null>|-|today|<null>|1|38"),
            QStringLiteral("Zeta|<null>|<null>|<null>|<null>|<null>|-|today|<null>|1|38")}));
        // 'Birds' finds 'birds' regardless of case, and the local row stays as it was: its empty
        // English name and number are not filled from the source. Ships is new and brings its
        // values along under ID 101.
        QCOMPARE(keywords, (QStringList{QStringLiteral("1|birds|<null>|<null>|<null>|<null>"),
                                        QStringLiteral("101|Ships|Ships en|6|0|1")}));
        // Key IDs are translated, not copied: source keyword 1 happens to stay 1, while source
        // keyword 2 becomes 101 in both records that use it.
        QCOMPARE(links, (QStringList{QStringLiteral("Alpha|1|1|38"), QStringLiteral("Alpha|101|1|38"),
                                     QStringLiteral("Beta|101|1|38")}));
        // The additional pictures keep their positions and their order, and each gets its own full
        // GUID.
        QCOMPARE(pictures, (QStringList{QStringLiteral("Alpha|front|1|1|38"), QStringLiteral("Alpha|back|2|1|38")}));
        // Built-in statuses by SYS_INDEX, the user's own by GUID, then by name;
        // a status the current database lacks has nothing to link to.
        QCOMPARE(statuses, (QStringList{QStringLiteral("Alpha|2|1"), QStringLiteral("Alpha|7|1"), QStringLiteral("Beta|3|1"),
                                        QStringLiteral("Beta|30|1"), QStringLiteral("Beta|31|1")}));
        // Conditions by GUID, else by name, else none.
        QCOMPARE(holdings, (QStringList{QStringLiteral("Alpha|5|Mint|1"), QStringLiteral("Alpha|<null>|Odd|1"),
                                        QStringLiteral("Beta|6|Used|1")}));
        // The sum is worked out again from value and quantity: 2.5 times 4 gives 10.00, and the 99
        // stored in the source is ignored. Condition 1 has become 5 and buyer 2 has become 101,
        // while Beta's purchase named no condition and stays without one.
        QCOMPARE(purchases, (QStringList{QStringLiteral("Alpha|10.00|1|5|1"), QStringLiteral("Beta|0.00|101|<null>|1")}));
        // A sale without a quantity counts as one piece, so a value of 3 gives a sum of 3.00.
        QCOMPARE(sales, QStringList{QStringLiteral("Alpha|3.00|101")});
        // Matching a country does not alter it: Germany keeps its own name, and France still has
        // no number. Only Atlantis is added, flagged in SYS and SYNC.
        QCOMPARE(countries, (QStringList{QStringLiteral("1|Germany|49|<null>|<null>"), QStringLiteral("2|France|<null>|<null>|<null>"),
                                         QStringLiteral("101|Atlantis|777|1|1")}));
        // Anna's phone number from the source does not reach the existing Anna, whereas Bert
        // arrives with his mail address and note.
        QCOMPARE(people, (QStringList{QStringLiteral("1|Anna|<null>|<null>|<null>"),
                                      QStringLiteral("101|Bert|b@example.org|buyer|1")}));
    }

    // With the custom index as key the catalogue numbers no longer matter, so Gamma and Epsilon
    // come in with 200 and 300, and Delta, Epsilon and Zeta are taken because they have no index
    // at all.
    void takesOnlyNewRecords_data()
    {
        QTest::addColumn<bool>("customIndex");
        QTest::addColumn<QStringList>("names");
        // By number: 300 exists, the second 200 is skipped, no number is always taken.
        QTest::newRow("Colnect's number") << false << QStringList{"Alpha", "Beta", "Delta", "Zeta"};
        // By custom index: A1 exists, a1 differs from it.
        QTest::newRow("custom index") << true << QStringList{"Beta", "Gamma", "Delta", "Epsilon", "Zeta"};
    }
    // The filter must compare with records already in the database and also with those taken
    // earlier in the same run, which is why Gamma falls out after Beta when the number is the key.
    void takesOnlyNewRecords()
    {
        QFETCH(bool, customIndex);
        QFETCH(QStringList, names);
        const QString source = copy(FSource);
        const QString current = copy(FCurrent);
        TDMVorelon dm;
        QVERIFY(open(dm, current));
        TImportDatabaseRun run(dm);
        TImportDatabaseOptions options;
        options.OnlyNew = true;
        options.KeyIsCustomIndex = customIndex;
        // Switches off four kinds of detail together. The current rows hold none of them, so the
        // total read back below must be exactly 0.
        options.Statuses = options.Quantities = options.Purchases = options.Sales = false;
        QCOMPARE(run.Run(source, options).Stored, int(names.size()));
        closeAll(dm);
        // RDB$DATABASE is Firebird's system table with a single row, which makes the four counts
        // come back as one number.
        const auto [records, details] = isqlRowSets(current, {
            QStringLiteral("SELECT NAME FROM VRL_COLLECTION WHERE ID >= 100 ORDER BY ID"),
            QStringLiteral("SELECT (SELECT COUNT(*) FROM VRL_COL_STA_LINK) + (SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES) + "
                           "(SELECT COUNT(*) FROM VRL_COLLECTION_PURCHASES) + (SELECT COUNT(*) FROM VRL_COLLECTION_SALES) "
                           "FROM RDB$DATABASE")});
        QCOMPARE(records, names);
        QCOMPARE(details, QStringList{QStringLiteral("0")});
    }

    // Watches from a second connection how many records are committed while the run is going on.
    // Since uncommitted rows are invisible there, the counts show where each transaction ended.
    void readsPagesOfHundred()
    {
        const QString source = CreateCollectionFixture(QStringLiteral("source250"), numbered(250));
        const QString current = copy(FCurrent);
        TDMVorelon dm;
        QVERIFY(open(dm, current));
        CommittedCount committed(current);
        TImportDatabaseRun run(dm);
        QList<int> seen;
        // Used as a probe and never stops the run. It takes off the one record that was there
        // before and notes a count only when it changes, so many calls within a page leave one
        // entry.
        run.StopRequested = [&] {
            const int count = committed.records() - 1;
            if (seen.isEmpty() || seen.last() != count)
                seen << count;
            return false;
        };
        const TImportResult result = run.Run(source, {});
        QCOMPARE(result.Stored, 250);
        // Two full pages and a rest of 50. The 250 at the end shows that the question is put once
        // more after the last page is committed.
        QCOMPARE(seen, (QList<int>{0, 100, 200, 250}));
        // The counter has a connection of its own to the file, so it is closed along with the
        // other two.
        committed.close();
        closeAll(dm);
    }

    // Stopping inside a page undoes that page: at position 250 the pages up to 200 are stored and
    // the 50 records begun after them are lost. The text import behaves differently and keeps its
    // last partial batch.
    void cancelDropsThePageInProgress()
    {
        const QString source = CreateCollectionFixture(QStringLiteral("source500"), numbered(500));
        const QString current = copy(FCurrent);
        TDMVorelon dm;
        QVERIFY(open(dm, current));
        TImportDatabaseRun run(dm);
        int position = 0;
        // The two callbacks work together through position: this one records how far the run is,
        // and StopRequested answers yes while it stands at 250. Both capture it by reference, so
        // it must outlive the run.
        run.OnProgress = [&](int at, int maximum) {
            position = at;
            QCOMPARE(maximum, 500);
        };
        run.StopRequested = [&] { return position == 250; };
        const TImportResult result = run.Run(source, {});
        QCOMPARE(int(result.Outcome), int(TImportOutcome::Cancelled));
        // The count and the last position reported must speak of committed records only, not of
        // the 250 reached.
        QCOMPARE(result.Stored, 200);
        QCOMPARE(result.StoredThrough, QStringLiteral("200"));
        QCOMPARE(dm.FDConnection2.Database(), current);
        closeAll(dm);
        // MAX compares names as text, so 'Stamp 99' is the greatest among 1 to 200 because 9 sorts
        // after 2.
        QCOMPARE(isqlRows(current, QStringLiteral("SELECT COUNT(*), MAX(NAME) FROM VRL_COLLECTION WHERE ID >= 100")),
                 QStringList{QStringLiteral("200|Stamp 99")});
    }

    // A source that is no database must fail with a single message and leave the user in the
    // collection that was open.
    void unreadableSourceLeavesTheCurrentDatabase()
    {
        const QString current = copy(FCurrent);
        QByteArray noise(64 * 1024, '\0');
        // Fills the file with the same bytes on each run, so a failure can be repeated. The
        // product stays below 519 million and fits an int.
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        const QString source = writeTempFile(QStringLiteral("noise"), QStringLiteral("noise.fdb"), noise);
        TDMVorelon dm;
        RecordingPrompt prompt;
        QVERIFY(open(dm, current));
        TImportDatabaseRun run(dm);
        const TImportResult result = run.Run(source, {});
        QCOMPARE(int(result.Outcome), int(TImportOutcome::Failed));
        QCOMPARE(result.Stored, 0);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.first().startsWith(QLatin1String("error: Error at Opening Database.")),
                 qPrintable(prompt.shown.first()));
        // Being closed would not be enough: both connections must be open again, and on the
        // current file.
        QVERIFY(dm.FDConnection1.Connected() && dm.FDConnection2.Connected());
        QCOMPARE(dm.FDConnection1.Database(), current);
        QCOMPARE(dm.FDConnection2.Database(), current);
        closeAll(dm);
    }

    // The upgrade is done in the source file itself, which reads back as version 110 afterwards,
    // and the records are copied from the upgraded tables.
    void olderSourceIsUpgradedFirst()
    {
        // Gives an empty string when a script cannot be opened. The check for 11 stored records
        // below would then not hold.
        const auto fixture = [](const char *name) {
            QFile file(TestPaths::sourceDir() + QStringLiteral("/tests/database/fixtures/upgrade/") + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        const QString source = createTempDatabase(QStringLiteral("source_v100"), fixture("schema_v100.sql") + fixture("rows_v100.sql"));
        const QString current = copy(FCurrent);
        QVERIFY(!source.isEmpty());
        // The version row is written while no connection of the data module is open, so that the
        // module finds it when it opens the file.
        QVERIFY(runIsql(current, QStringLiteral("INSERT INTO COM_DATABASE (ID, DATABASE_VERSION, DATABASE_GUID) "
                                                "VALUES (1, 110, 'A0E5D4C2-1B7F-4C55-9A1E-0F3B2D6C8E11');")).ok());
        TDMVorelon dm;
        RecordingPrompt prompt;
        // Has to come before the open, so that the hooks are in place for both databases.
        InstallDatabaseUpgrade(dm);
        QVERIFY(open(dm, current));
        TImportDatabaseRun run(dm);
        const TImportResult result = run.Run(source, {});
        QCOMPARE(int(result.Outcome), int(TImportOutcome::Finished));
        QCOMPARE(result.Stored, 11);
        closeAll(dm);
        const auto [version] = isqlRowSets(source, {QStringLiteral("SELECT DATABASE_VERSION FROM COM_DATABASE")});
        QCOMPARE(version, QStringList{QStringLiteral("110")});
        // The first column counts the imported records and is compared. The second, the number of
        // them with a holding, appears in the failure message.
        const auto [copied] = isqlRowSets(current, {QStringLiteral(
            "SELECT COUNT(*), SUM(IIF(EXISTS (SELECT 1 FROM VRL_COLLECTION_QUANTITES H WHERE H.COL_ID = C.ID), 1, 0)) "
            "FROM VRL_COLLECTION C WHERE C.ID >= 100")});
        QVERIFY2(copied.size() == 1 && copied.first().startsWith(QLatin1String("11|")), qPrintable(copied.join(',')));
    }

    // Different spellings of one path must be recognised as the same file. One byte of content
    // will do, as the files are never opened as databases here.
    void sameFileUnderAnotherName()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("same"));
        const QString file = writeTempFile(QStringLiteral("same"), QStringLiteral("a.fdb"), "x");
        const QString link = QDir(folder).filePath(QStringLiteral("link.fdb"));
        // The link lies in another folder and has another name, so comparing the path text alone
        // could not match it.
        QVERIFY(QFile::link(file, link));
        const QString relative = QDir::current().relativeFilePath(file);
        QVERIFY(IsSameDatabaseFile(link, file));
        QVERIFY(IsSameDatabaseFile(relative, file));
        // Covers a '.' step and a trailing blank in one path. The next line sets the limit: A.fdb
        // and a.fdb are two files.
        QVERIFY(IsSameDatabaseFile(QFileInfo(file).absolutePath() + QStringLiteral("/./a.fdb "), file));
        QVERIFY(!IsSameDatabaseFile(QFileInfo(file).absolutePath() + QStringLiteral("/A.fdb"), file));
    }
};

// Supplies a main with a QCoreApplication, so no display is needed. The moc file has to be
// included because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestImportDatabase)
#include "tst_importdatabase.moc"
