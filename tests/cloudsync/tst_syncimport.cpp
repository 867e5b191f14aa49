// Partners' change files applied to real collection files, read back with
// isql-fb.
#include "SyncImportFixture.h"
#include "cloudsync/SyncExport.h"
#include "cloudsync/SyncPending.h"
#include "database/FDCommand.h"
#include "framework/DateFunctions.h"
#include "framework/TarnTypes.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"

#include <QtTest>

using FirebirdTestDb::isqlRowSets;

namespace {
// R-1 has one row of each detail kind used here and points at every lookup table filled above it,
// while R-2 is bare. The rows refer to each other by the partner's local IDs, which mean nothing
// in another file, so the tests follow the links by GUID. SYNC is left out: exportPartner sets the
// marks.
const QString partnerRows = QStringLiteral(
    "INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, UNIQUE_NUMBER, SYS) VALUES (10, 'C-SI', 'Slovenia', NULL, 0);\n"
    "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME, UNIQUE_NUMBER, SYS) VALUES (10, 'K-OWL', 'Owls', NULL, 0);\n"
    "INSERT INTO VRL_CONDITIONS (ID, UNIQUE_GUID, NAME, SYS, POS) VALUES (10, 'CON-MINT', 'Mint', 0, 1);\n"
    "INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME) VALUES (10, 'P-ANA', 'Ana');\n"
    "INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, POS, SYS) VALUES (40, 'S-G', 'Trade', NULL, 1, 5, 0);\n"
    "INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, POS, SYS) VALUES (41, 'S-C', 'Offered', 40, 0, 1, 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, COU_ID, COU_NAME, ISSUED_YEAR, ISSUED_DATE) "
    "VALUES (1, 'R-1', 'Owl', 10, 'Slovenia', 1999, '2020-05-17');\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME) VALUES (2, 'R-2', 'Bear');\n"
    "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID) VALUES (1, 'KL-1', 10, 1);\n"
    "INSERT INTO VRL_COL_STA_LINK (ID, UNIQUE_GUID, COL_ID, STA_ID) VALUES (1, 'SL-1', 1, 41);\n"
    "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, CON_ID, CONDITION, VALUE_SELL, QUANTITY_HAVE) "
    "VALUES (1, 'Q-1', 1, 10, 'Mint', 12.5, 2);\n"
    "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, PEO_ID, PURCHASE_VALUE, CON_ID) "
    "VALUES (1, 'PU-1', 1, 10, 3.25, 10);\n");

// The partner's first export, into a fresh folder.
QStringList exportPartner(const QString &database)
{
    TFDConnection connection(QStringLiteral("partner"));
    connection.SetDatabase(database);
    connection.Open();
    TFDCommand command(&connection);
    // The marks have to be set before the request is filled in, because the pending lookups and
    // the record count below are read from them.
    SetSyncFlags(command, false);
    ClearSyncDeleteLog(command);
    SyncExportRequest request;
    request.Lookups = HasPendingLookupChanges(connection);
    request.RecordCount = CountPendingCollectionRecords(connection, false);
    // Record files are asked for only when at least one record is pending.
    request.Records = request.RecordCount > 0;
    // The folder is handed over with its closing slash.
    request.WorkFolder = TestPaths::freshFolder(QStringLiteral("partner-work")) + QLatin1Char('/');
    request.DatabaseFile = database;
    SyncWriterIdentity identity;
    identity.SourceText = QStringLiteral("Partner - Linux");
    SyncProgress progress;
    // A fixed clock makes the file names predictable: 1 February 2024, 08:00 gives the stamp
    // 20240201080000, which partnerExportImported looks for in the log.
    SyncExporter exporter(connection, identity, progress, [] { return QDateTime(QDate(2024, 2, 1), QTime(8, 0)); });
    int rows = 0;
    QStringList files = exporter.ExportSyncFiles(request, rows);
    connection.Close();
    // Sorted by name, so the import gets the files in the same order on every run.
    files.sort();
    return files;
}

// Stops the import once the second file has begun its lines.
class StopInSecondFile : public SyncProgress {
public:
    // Each FileBar step counts as one file done. Steps of other bars do nothing while the count is
    // 0; the first one after it reaches 1 asks for the stop, which falls inside the second file.
    // Once the count is 2 nothing more is requested.
    void Advance(Bar bar, double) override
    {
        if (bar == FileBar)
            ++FFilesDone;
        else if (FFilesDone == 1)
            RequestStop();
    }

private:
    int FFilesDone = 0;
};

// Builds a record's field list from position and value pairs; positions not named stay as Fields
// leaves them. Places 0 and 1 are written last, so GUID and mark win over anything given for them
// in values. 63 is the full length used here; a smaller count imitates a file with fewer fields.
QVariantList record(const QString &guid, const char *sync, std::initializer_list<std::pair<int, QVariant>> values,
                    int count = 63)
{
    QVariantList row = Fields(count, values);
    row[0] = guid;
    row[1] = QString::fromLatin1(sync);
    return row;
}

// The same for a holding, whose row has 27 fields: GUID first, then the mark.
QVariantList holding(const QString &guid, const char *sync, std::initializer_list<std::pair<int, QVariant>> values)
{
    QVariantList row = Fields(27, values);
    row[0] = guid;
    row[1] = QString::fromLatin1(sync);
    return row;
}

// Gives "partner|file" for each file noted as imported. Ordering by ID shows the sequence in which
// they were noted, which the tests on stopped and failed files compare.
QStringList logged(const QString &database)
{
    return FirebirdTestDb::isqlRows(database,
                                    "SELECT DATABASE_UNIQUE_GUID, FILE_NAME FROM VRL_SYNC_DB_LOG ORDER BY ID");
}
}

class TestSyncImport : public QObject {
    Q_OBJECT

private slots:
    // Turns every Qt warning into a failure. init runs before each test function, so the rule
    // holds for all of them.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    // The full round trip: a real export from one collection file is imported into another that
    // already holds a pending record of its own. Links must arrive under this file's IDs, and
    // nothing imported may look like a local change.
    void partnerExportImported()
    {
        const QString partner = CreateSyncFixture(QStringLiteral("Partner"), partnerRows);
        // B-LOCAL is marked pending, so the checks below can tell whether the import touches local
        // rows or their marks.
        const QString here = CreateSyncFixture(
            QStringLiteral("Here"), "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (5, 'B-LOCAL', 'Local', 1);\n");
        QVERIFY(!partner.isEmpty() && !here.isEmpty());
        const QStringList files = exportPartner(partner);
        QCOMPARE(files.size(), 3);

        // Created before the import so that a message to the user is recorded; the text then
        // appears in the failure output.
        RecordingPrompt prompt;
        const SyncImportCounts counts = ImportInto(here, FromPartner(files));
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join('\n')));
        // R-1 and R-2. Neither GUID exists here, so nothing is updated.
        QCOMPARE(counts.Inserted, 2);
        QCOMPARE(counts.Updated, 0);
        // Six rows come from partnerRows: one country, one keyword, one condition, one person and
        // two statuses. The two that a new file already has make eight.
        QCOMPARE(counts.LookupRows, 8); // with the two statuses of every new file

        // One row list per query, in the order of the queries; columns are joined by "|" and NULL
        // reads "<null>". The joins replace local IDs by GUIDs, so the expected values do not
        // depend on the IDs the import has given.
        const auto [records, keyLinks, statusLinks, statuses, holdings, purchases, lookupMarks, log] = isqlRowSets(
            here,
            {"SELECT UNIQUE_GUID, NAME, COU_NAME, ISSUED_YEAR, ISSUED_DATE, SYNC FROM VRL_COLLECTION ORDER BY UNIQUE_GUID",
             "SELECT L.UNIQUE_GUID, K.UNIQUE_GUID, C.UNIQUE_GUID, L.SYNC FROM VRL_COL_KEY_LINK L "
             "JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID JOIN VRL_COLLECTION C ON C.ID = L.COL_ID",
             "SELECT L.UNIQUE_GUID, S.UNIQUE_GUID, C.UNIQUE_GUID FROM VRL_COL_STA_LINK L "
             "JOIN VRL_STATUS S ON S.ID = L.STA_ID JOIN VRL_COLLECTION C ON C.ID = L.COL_ID",
             "SELECT S.UNIQUE_GUID, G.UNIQUE_GUID, S.IS_GROUP, S.SYNC FROM VRL_STATUS S "
             "LEFT JOIN VRL_STATUS G ON G.ID = S.GROUP_ID WHERE S.UNIQUE_GUID IN ('S-G', 'S-C') ORDER BY S.UNIQUE_GUID",
             "SELECT Q.UNIQUE_GUID, C.UNIQUE_GUID, Q.CONDITION, CAST(Q.VALUE_SELL AS NUMERIC(9, 2)), Q.QUANTITY_HAVE, Q.SYNC "
             "FROM VRL_COLLECTION_QUANTITES Q JOIN VRL_CONDITIONS C ON C.ID = Q.CON_ID",
             "SELECT T.UNIQUE_GUID, P.UNIQUE_GUID, C.UNIQUE_GUID, CAST(T.PURCHASE_VALUE AS NUMERIC(9, 2)) "
             "FROM VRL_COLLECTION_PURCHASES T JOIN VRL_PEOPLE P ON P.ID = T.PEO_ID JOIN VRL_CONDITIONS C ON C.ID = T.CON_ID",
             "SELECT (SELECT COUNT(*) FROM VRL_COUNTRY WHERE UNIQUE_GUID = 'C-SI' AND SYNC IS NULL), "
             "(SELECT COUNT(*) FROM VRL_PEOPLE WHERE UNIQUE_GUID = 'P-ANA' AND SYNC IS NULL) FROM RDB$DATABASE",
             "SELECT DATABASE_UNIQUE_GUID, FILE_NAME FROM VRL_SYNC_DB_LOG ORDER BY ID"});
        // SYNC is the last column: the local record keeps its 1, and the two imported ones have
        // NULL, so they are not pending.
        QCOMPARE(records, (QStringList{"B-LOCAL|Local|<null>|<null>|<null>|1", "R-1|Owl|Slovenia|1999|2020-05-17|<null>",
                                       "R-2|Bear|<null>|<null>|<null>|<null>"}));
        QCOMPARE(keyLinks, QStringList{"KL-1|K-OWL|R-1|<null>"});
        QCOMPARE(statusLinks, QStringList{"SL-1|S-C|R-1"});
        // The group link survives the change of file: S-C points at S-G through whatever ID S-G
        // has here.
        QCOMPARE(statuses, (QStringList{"S-C|S-G|0|<null>", "S-G|<null>|1|<null>"}));
        // The cast fixes two decimals, so 12.5 reads 12.50.
        QCOMPARE(holdings, QStringList{"Q-1|CON-MINT|Mint|12.50|2|<null>"});
        QCOMPARE(purchases, QStringList{"PU-1|P-ANA|CON-MINT|3.25"});
        // Each count is 1 only if the row has arrived and its SYNC is NULL.
        QCOMPARE(lookupMarks, QStringList{"1|1"});
        QCOMPARE(log.size(), 3);
        // Checks who the files came from and how their names begin, and leaves their order open.
        for (const QString &row : log)
            QVERIFY2(row.startsWith("PARTNER-A|20240201080000 ") || row.startsWith("PARTNER-A|Partner - Linux"), qPrintable(row));

        TFDConnection connection(QStringLiteral("here"));
        connection.SetDatabase(here);
        connection.Open();
        // Only B-LOCAL is left to export. Had the import marked its rows, the count would be 3 and
        // they would travel back to the partner.
        QCOMPARE(CountPendingCollectionRecords(connection, true), 1);
        QVERIFY(!HasPendingLookupChanges(connection));
        QVERIFY(GetLastSyncImportDate(connection, "PARTNER-A") > ZeroDateTime());
        // A partner that nothing was imported from gives the zero date, not an error.
        QCOMPARE(GetLastSyncImportDate(connection, "NOBODY"), ZeroDateTime());
        connection.Close();
    }

    // Puts the rules for existing, new and deleted records into one file, one line for each case.
    // The record's own mark decides whether its fields are taken, and each detail row's mark
    // decides for that row; a record that is new here takes everything.
    void recordAndDetailRules()
    {
        // R-1 is filled in so that kept and cleared fields can be told apart, R-2 has a pending
        // local change, and R-DELETED exists only in the delete log.
        const QString here = CreateSyncFixture(
            QStringLiteral("Rules"),
            "INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, UNIQUE_NUMBER) VALUES (10, 'C-SI', 'Slovenia', 705);\n"
            "INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, UNIQUE_NUMBER) VALUES (11, 'C-AT', 'Austria', 40);\n"
            "INSERT INTO VRL_CONDITIONS (ID, UNIQUE_GUID, NAME) VALUES (10, 'CON-MINT', 'Mint');\n"
            "INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME) VALUES (10, 'P-ANA', 'Ana');\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, ISSUED_YEAR, ISSUED_DATE, EXPIRY_DATE, COU_ID, COU_NAME, SYNC) "
            "VALUES (1, 'R-1', 'Old', 1990, '2000-01-01', '2001-01-01', 10, 'Slovenia', 0);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2, 'R-2', 'Gate', 1);\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, CON_ID, CONDITION, VALUE_SELL) "
            "VALUES (1, 'Q-1', 1, 10, 'Mint', 12.5);\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, QUANTITY_HAVE) VALUES (2, 'Q-2', 2, 1);\n"
            "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, PEO_ID, CON_ID) VALUES (1, 'PU-1', 1, 10, 10);\n"
            "INSERT INTO VRL_SYNC_DELETE_LOG (ID, RECORD_UNIQUE_GUID, TABLE_NAME) VALUES (1, 'R-DELETED', 'VRL_COLLECTION');\n");
        const QString folder = TestPaths::freshFolder(QStringLiteral("files"));
        // A line holds the record's fields and five lists of detail rows; holdings are the third
        // list and purchases the fourth. In R-1's line the country number 40 contradicts the name
        // Slovenia, and the number wins: the record ends with country 11, Austria.
        const QStringList lines{
            // Marked: name taken, empty year keeps, empty date clears, the country by number.
            RecordLine(record("R-1", "1", {{4, "New"}, {8, "40"}, {9, "Slovenia"}, {33, "20220304000000"}}),
                       {{}, {}, {holding("Q-1", "1", {{6, "UNKNOWN"}, {14, "12,5"}})},
                        {Fields(12, {{0, "PU-1"}, {1, "1"}, {5, "1.5"}})}, {}}),
            // Not marked: the record stays, a marked holding comes, an unmarked one does not.
            RecordLine(record("R-2", "0", {{4, "Changed"}}),
                       {{}, {}, {holding("Q-2", "0", {{10, "5"}}), holding("Q-3", "1", {{10, "7"}})}, {}, {}}),
            // New: every row, marked or not.
            RecordLine(record("R-NEW", "0", {{4, "Fresh"}, {62, "1"}}), {{}, {}, {holding("Q-4", "0", {{10, "3"}})}, {}, {}}),
            // An older writer's 53 fields.
            RecordLine(record("R-OLD", "1", {{4, "Older"}}, 53), {{}, {}, {}, {}, {}}),
            // Deleted here: stays deleted.
            RecordLine(record("R-DELETED", "1", {{4, "Back"}}), {{}, {}, {}, {}, {}}),
        };
        // The name is built like an exported one: a 14-digit stamp, the writer's name and a
        // suffix. The tests here use vr_sync_0 for lookups, vr_sync_1 for records and vr_sync_2
        // for deletions.
        const QString file = WriteChangeFile(folder, "20240301000000 Partner.vr_sync_1", lines);
        RecordingPrompt prompt;
        const SyncImportCounts counts = ImportInto(here, FromPartner({file}));
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join('\n')));
        // R-1 and R-2: R-2 counts as updated although its own fields stay, since the record exists
        // here and its line was handled.
        QCOMPARE(counts.Updated, 2);
        // R-NEW and R-OLD. R-DELETED is neither inserted nor, as the next check shows, counted as
        // failed.
        QCOMPARE(counts.Inserted, 2);
        QCOMPARE(counts.FailedRecords, 0);

        const auto [records, holdings, purchases] = isqlRowSets(
            here, {"SELECT UNIQUE_GUID, NAME, ISSUED_YEAR, ISSUED_DATE, EXPIRY_DATE, COU_ID, COU_NAME, STAMP_IMPORT_TYPE, "
                   "SYNC, IIF(RECORD_LAST_EDIT IS NULL, 0, 1) FROM VRL_COLLECTION ORDER BY UNIQUE_GUID",
                   "SELECT Q.UNIQUE_GUID, C.UNIQUE_GUID, Q.CON_ID, Q.CONDITION, CAST(Q.VALUE_SELL AS NUMERIC(9, 2)), "
                   "Q.QUANTITY_HAVE FROM VRL_COLLECTION_QUANTITES Q JOIN VRL_COLLECTION C ON C.ID = Q.COL_ID "
                   "ORDER BY Q.UNIQUE_GUID",
                   "SELECT UNIQUE_GUID, PEO_ID, CON_ID, CAST(PURCHASE_VALUE AS NUMERIC(9, 2)) FROM VRL_COLLECTION_PURCHASES"});
        // R-1 keeps 1990 because the year came empty, loses its issue date for the same reason and
        // gets the expiry date from field 33. Its SYNC stays 0 and it alone has a last edit time.
        // R-2 stays pending with its own name. R-NEW's 1 in the import type comes from field 62,
        // which R-OLD's 53 fields do not reach.
        QCOMPARE(records, (QStringList{"R-1|New|1990|<null>|2022-03-04|11|Austria|<null>|0|1",
                                       "R-2|Gate|<null>|<null>|<null>|<null>|<null>|<null>|1|0",
                                       "R-NEW|Fresh|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
                                       "R-OLD|Older|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0"}));
        // Q-1 named a condition GUID unknown here, so both the link and the copied text are
        // emptied. Q-2 keeps its quantity of 1 because its row was not marked, Q-3 is added to a
        // record that was itself left alone, and Q-4 comes unmarked with its new record.
        QCOMPARE(holdings, (QStringList{"Q-1|R-1|<null>|<null>|12.50|<null>", "Q-2|R-2|<null>|<null>|<null>|1",
                                        "Q-3|R-2|<null>|<null>|<null>|7", "Q-4|R-NEW|<null>|<null>|<null>|3"}));
        // The marked purchase takes its value; its empty person clears the link, while the
        // condition ID stays 10.
        QCOMPARE(purchases, QStringList{"PU-1|<null>|10|1.50"});
    }

    // Firebird accepts at most 1,500 values in one IN list, so 1,600 GUIDs cannot be looked up
    // with a single list. In the script, SET TERM makes ^ the terminator, so that the semicolons
    // inside the block do not end the statement early.
    void moreUpdatesThanOneInListTakes()
    {
        // 1,600 local records, each with a holding, all changed in one partner file.
        const QString here = CreateSyncFixture(QStringLiteral("ManyUpdates"), QStringLiteral(R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 1600) DO
  BEGIN
    INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (:I, 'R-' || :I, 'Old', 0);
    INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, QUANTITY_HAVE) VALUES (:I, 'Q-' || :I, :I, 1);
    I = I + 1;
  END
END^
SET TERM ; ^
)"));
        // An empty path means that the fixture could not be made; stopping here keeps that apart
        // from an import failure.
        QVERIFY(!here.isEmpty());
        QStringList lines;
        // Record and holding are both marked and both changed, so the details go past the limit as
        // well as the records.
        for (int i = 1; i <= 1600; ++i)
            lines << RecordLine(record(QStringLiteral("R-%1").arg(i), "1", {{4, "New"}}),
                                {{}, {}, {holding(QStringLiteral("Q-%1").arg(i), "1", {{10, "4"}})}, {}, {}});
        const QString file =
            WriteChangeFile(TestPaths::freshFolder(QStringLiteral("many")), "20240301000000 Partner.vr_sync_1", lines);
        const SyncImportCounts counts = ImportInto(here, FromPartner({file}));
        QCOMPARE(counts.Updated, 1600);
        // The third number is the one that shows updates: had holdings been inserted beside the
        // old ones, there would be more than 1,600. The last shows that the file was logged once.
        QCOMPARE(FirebirdTestDb::isqlRows(here, "SELECT (SELECT COUNT(*) FROM VRL_COLLECTION WHERE NAME = 'New'), "
                                                "(SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES WHERE QUANTITY_HAVE = 4), "
                                                "(SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES), "
                                                "(SELECT COUNT(*) FROM VRL_SYNC_DB_LOG) FROM RDB$DATABASE"),
                 QStringList{"1600|1600|1600|1"});
    }

    // A deletion file must remove the named rows along with what hangs on them, and clear the
    // references held by rows that stay. R-1 goes with its details; R-2 stays and loses its links
    // to the deleted lookups.
    void deletionCascade()
    {
        // Status 2 is already in a new file and only gets a known GUID here. The condition is used
        // in three places, by the quantity kind QK-1, the holding Q-2 and the purchase PU-2, and
        // each of them is checked separately.
        const QString here = CreateSyncFixture(
            QStringLiteral("Cascade"),
            "UPDATE VRL_STATUS SET UNIQUE_GUID = 'S-SYS' WHERE ID = 2;\n"
            "INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, IS_GROUP, SYS) VALUES (50, 'S-MINE', 'Mine', 0, 0);\n"
            "INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME) VALUES (10, 'C-1', 'Gone Land');\n"
            "INSERT INTO VRL_KEYWORDS (ID, UNIQUE_GUID, NAME) VALUES (10, 'K-1', 'Gone Topic');\n"
            "INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME) VALUES (10, 'P-1', 'Ana');\n"
            "INSERT INTO VRL_CONDITIONS (ID, UNIQUE_GUID, NAME) VALUES (10, 'CON-1', 'Mint');\n"
            "INSERT INTO VRL_QUANTITES (ID, UNIQUE_GUID, POS, CON_ID) VALUES (1, 'QK-1', 1, 10);\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME) VALUES (1, 'R-1', 'Doomed');\n"
            "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, COU_ID, COU_NAME) VALUES (2, 'R-2', 'Kept', 10, 'Gone Land');\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID) VALUES (1, 'Q-1', 1);\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, CON_ID, CONDITION) VALUES (2, 'Q-2', 2, 10, 'Mint');\n"
            "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID) VALUES (1, 'PU-1', 1);\n"
            "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, PEO_ID, CON_ID) VALUES (2, 'PU-2', 2, 10, 10);\n"
            "INSERT INTO VRL_COLLECTION_SALES (ID, UNIQUE_GUID, COL_ID) VALUES (1, 'SA-1', 1);\n"
            "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, COL_ID, KEY_ID) VALUES (1, 'KL-1', 1, 10);\n"
            "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, COL_ID, KEY_ID) VALUES (2, 'KL-2', 2, 10);\n"
            "INSERT INTO VRL_COL_STA_LINK (ID, UNIQUE_GUID, COL_ID, STA_ID) VALUES (1, 'SL-1', 2, 50);\n"
            "INSERT INTO VRL_COL_STA_LINK (ID, UNIQUE_GUID, COL_ID, STA_ID) VALUES (2, 'SL-2', 2, 2);\n"
            "INSERT INTO VRL_IMAGE (ID, UNIQUE_GUID, COL_ID, POS) VALUES (1, 'I-1', 1, 1);\n");
        // A deletion line has two fields, the table name and the GUID of the deleted row, and the
        // line end of the format.
        auto line = [](const char *table, const char *guid) {
            return RecordRowToSyncText({QString::fromLatin1(table), QString::fromLatin1(guid)}, '.') + SyncLineEnd;
        };
        // The first line shows that a table name with the MOB_ prefix is accepted. Of the last
        // three, one has the table name in lower case, one has a GUID made of SQL text that must
        // be compared as a plain value, and one has no GUID at all.
        const QString file = WriteChangeFile(
            TestPaths::freshFolder("deletions"), "20240301000000 Partner.vr_sync_2",
            {line("MOB_VRL_COLLECTION", "R-1"), line("VRL_COUNTRY", "C-1"), line("VRL_PEOPLE", "P-1"),
             line("VRL_CONDITIONS", "CON-1"), line("VRL_KEYWORDS", "K-1"), line("VRL_STATUS", "S-MINE"),
             line("VRL_STATUS", "S-SYS"), line("vrl_collection", "R-2"), line("VRL_COLLECTION", "'; DELETE FROM VRL_COLLECTION; --"),
             RecordRowToSyncText({"VRL_COLLECTION"}, '.') + SyncLineEnd});
        RecordingPrompt prompt;
        const SyncImportCounts counts = ImportInto(here, FromPartner({file}));
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join('\n')));
        // Rows deleted, not lines read: the last three lines delete nothing.
        QCOMPARE(counts.Deletions, 7);

        // The numbers in the fourth query follow the order of its counts. The last one is the
        // delete log, which has to stay empty: a partner's deletions must not be noted as
        // deletions made here.
        const auto [records, holdings, purchases, rest, links, triggers] = isqlRowSets(
            here, {"SELECT UNIQUE_GUID, COU_ID, COU_NAME FROM VRL_COLLECTION",
                   "SELECT UNIQUE_GUID, CON_ID, CONDITION FROM VRL_COLLECTION_QUANTITES",
                   "SELECT UNIQUE_GUID, PEO_ID, CON_ID FROM VRL_COLLECTION_PURCHASES",
                   "SELECT (SELECT COUNT(*) FROM VRL_COLLECTION_SALES), (SELECT COUNT(*) FROM VRL_IMAGE), "
                   "(SELECT COUNT(*) FROM VRL_QUANTITES), (SELECT COUNT(*) FROM VRL_COUNTRY), "
                   "(SELECT COUNT(*) FROM VRL_KEYWORDS), (SELECT COUNT(*) FROM VRL_PEOPLE), "
                   "(SELECT COUNT(*) FROM VRL_CONDITIONS), (SELECT COUNT(*) FROM VRL_STATUS WHERE UNIQUE_GUID = 'S-SYS'), "
                   "(SELECT COUNT(*) FROM VRL_STATUS WHERE UNIQUE_GUID = 'S-MINE'), "
                   "(SELECT COUNT(*) FROM VRL_SYNC_DELETE_LOG) FROM RDB$DATABASE",
                   "SELECT UNIQUE_GUID FROM VRL_COL_KEY_LINK UNION ALL SELECT UNIQUE_GUID FROM VRL_COL_STA_LINK",
                   "SELECT DELETE_TRIGGERS_ACTIVE FROM VRL_SYNC_PARAM_CONFIG"});
        // The link becomes NULL, while the copied country name becomes an empty text and not NULL;
        // the holding's condition below behaves the same way.
        QCOMPARE(records, QStringList{"R-2|<null>|"});
        QCOMPARE(holdings, QStringList{"Q-2|<null>|"});
        // PU-1 went with its record. PU-2 stays without its person, and its condition ID remains
        // 10.
        QCOMPARE(purchases, QStringList{"PU-2|<null>|10"});
        // A built-in status goes like the user's own.
        QCOMPARE(rest, QStringList{"0|0|0|0|0|0|0|0|0|0"});
        // Each link had lost one of its ends: KL-1 its record and its keyword, KL-2 its keyword,
        // and SL-1 and SL-2 their statuses.
        QCOMPARE(links, QStringList{});
        // The import must leave the delete triggers switched on when it ends.
        QCOMPARE(triggers, QStringList{"1"});
    }

    // Follows a lookup file through its sections. The "#**#" line sets the table for the rows
    // after it; rows before the first section, rows of an unknown table, rows that are too short
    // and rows deleted here must leave no trace in the tables.
    void lookupMergeRules()
    {
        // The country has a pending change, the status has a colour that the file will not
        // mention, and the keyword exists only in the delete log.
        const QString here = CreateSyncFixture(
            QStringLiteral("Merge"),
            "INSERT INTO VRL_COUNTRY (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'C-1', 'Local Name', 1);\n"
            "INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, IS_GROUP, POS, COLOR_INDEX, SYS) VALUES (60, 'S-KEEP', 'Keep', 0, 1, 4, 0);\n"
            "INSERT INTO VRL_SYNC_DELETE_LOG (ID, RECORD_UNIQUE_GUID, TABLE_NAME) VALUES (1, 'K-DELETED', 'VRL_KEYWORDS');\n");
        // Builds a row the way the writer does, with the point as decimal sign, and closes it with
        // the format's line end.
        auto row = [](const QVariantList &values) { return LookupRowToSyncText(values, '.') + SyncLineEnd; };
        // The fields of a status row are GUID, name, the partner's ID, the group's GUID and ID,
        // the group flag, the position and the colour. S-NEW names its group by GUID as well as by
        // the partner's ID 7. S-KEEP's row ends at the position, so it says nothing about the
        // colour.
        const QString file = WriteChangeFile(
            TestPaths::freshFolder("lookups"), "20240301000000 Partner.vr_sync_0",
            {row({"IGNORED-BEFORE-SECTION", "x", 1}), "#**#MOB_VRL_COUNTRY#*#", row({"C-1", "Partner Name", 3}),
             row({"C-SHORT", "Too short"}), "#**#VRL_KEYWORDS#*#", row({"K-DELETED", "Back", 4}), row({"K-NEW", "New", 5}),
             "#**#VRL_STATUS#*#", row({"S-NEWGROUP", "Group", 7, QVariant(), QVariant(), 1, 2, 5}),
             row({"S-NEW", "Member", 8, "S-NEWGROUP", 7, 0, 1}), row({"S-KEEP", "Kept", 60, QVariant(), QVariant(), 0, 9}),
             "#**#VRL_OTHER#*#", row({"O-1", "x", 1})});
        RecordingPrompt prompt;
        const SyncImportCounts counts = ImportInto(here, FromPartner({file}));
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join('\n')));
        QCOMPARE(counts.LookupRows, 6);
        const auto [countries, keywords, statuses] = isqlRowSets(
            here, {"SELECT UNIQUE_GUID, NAME, SYNC FROM VRL_COUNTRY",
                   "SELECT UNIQUE_GUID, NAME, SYNC FROM VRL_KEYWORDS",
                   "SELECT S.UNIQUE_GUID, S.NAME, G.UNIQUE_GUID, S.IS_GROUP, S.POS, S.COLOR_INDEX FROM VRL_STATUS S "
                   "LEFT JOIN VRL_STATUS G ON G.ID = S.GROUP_ID WHERE S.ID >= 60 OR S.UNIQUE_GUID LIKE 'S-NEW%' "
                   "ORDER BY S.UNIQUE_GUID"});
        QCOMPARE(countries, QStringList{"C-1|Partner Name|1"}); // still pending here, with the partner's name
        // K-DELETED stays away because its GUID is in the delete log. K-NEW comes without a
        // pending mark.
        QCOMPARE(keywords, QStringList{"K-NEW|New|<null>"});
        // S-KEEP takes the new name and position 9 and keeps its colour 4, as its row had none. It
        // names no group and reads back with the group flag 1, although its row carries 0. S-NEW
        // has no colour because there was none to keep.
        QCOMPARE(statuses, (QStringList{"S-KEEP|Kept|<null>|1|9|4", "S-NEW|Member|S-NEWGROUP|0|1|<null>",
                                        "S-NEWGROUP|Group|<null>|1|2|5"}));
    }

    // A file is taken whole or not at all: stopping inside one must leave neither its rows nor a
    // log entry that would make it count as done.
    void stopInTheSecondFileLeavesItUnlogged()
    {
        const QString here = CreateSyncFixture(QStringLiteral("Stop"));
        const QString folder = TestPaths::freshFolder("stop");
        const QString first =
            WriteChangeFile(folder, "20240301000000 P.vr_sync_1", {RecordLine(record("R-A", "1", {{4, "A"}}), {{}, {}, {}, {}, {}})});
        // Two records, so the file still has work left when the stop is asked for.
        const QString second = WriteChangeFile(folder, "20240302000000 P.vr_sync_1",
                                               {RecordLine(record("R-B", "1", {{4, "B"}}), {{}, {}, {}, {}, {}}),
                                                RecordLine(record("R-C", "1", {{4, "C"}}), {{}, {}, {}, {}, {}})});
        StopInSecondFile progress;
        ImportInto(here, FromPartner({first, second}), &progress);
        // The first file was finished before the stop and keeps its entry.
        QCOMPARE(logged(here), QStringList{"PARTNER-A|20240301000000 P.vr_sync_1"});
        // Neither R-B nor R-C is there, so nothing of the interrupted file has been kept.
        QCOMPARE(FirebirdTestDb::isqlRows(here, "SELECT UNIQUE_GUID FROM VRL_COLLECTION"), QStringList{"R-A"});
    }

    // When applying a file fails, the same partner's later files must wait, or newer changes would
    // be applied over a gap. Other partners are not held up, and once the cause is gone the held
    // files go in, in their order.
    void failedApplyHoldsThePartnersLaterFiles()
    {
        // The trigger makes the database refuse any record named "Bad". The file itself is well
        // formed, so the failure comes while it is being applied and not while it is being read.
        const QString here = CreateSyncFixture(
            QStringLiteral("Failing"),
            "CREATE EXCEPTION BAD_RECORD 'bad record';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER REFUSE_BAD FOR VRL_COLLECTION BEFORE INSERT AS BEGIN\n"
            "  IF (NEW.NAME = 'Bad') THEN EXCEPTION BAD_RECORD;\n"
            "END^\n"
            "SET TERM ; ^\n");
        const QString folder = TestPaths::freshFolder("failing");
        auto recordFile = [&](const char *name, const char *guid, const char *title) {
            return WriteChangeFile(folder, QString::fromLatin1(name),
                                   {RecordLine(record(guid, "1", {{4, title}}), {{}, {}, {}, {}, {}})});
        };
        // Both come from PARTNER-A, and the failing one has the earlier stamp.
        QList<SyncImportFile> files = FromPartner({recordFile("20240301000000 A.vr_sync_1", "R-BAD", "Bad"),
                                                   recordFile("20240302000000 A.vr_sync_1", "R-GOOD", "Good")});
        // Last in the list and from another partner, so it is reached only if the import goes on
        // after the failure.
        files << SyncImportFile{recordFile("20240303000000 C.vr_sync_1", "R-OTHER", "Other"), "PARTNER-C"};
        {
            // The block ends this recorder before the second import gets one of its own, whose
            // list must stay empty.
            RecordingPrompt prompt;
            ImportInto(here, files);
            // One message for the failed file; R-GOOD's file is held back without a second one.
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY2(prompt.shown.first().contains("Synchronization-CollectionSaveDataSets"), qPrintable(prompt.shown.first()));
        }
        // The failed file and the one behind it are both missing from the log, which leaves them
        // open for another try.
        QCOMPARE(logged(here), QStringList{"PARTNER-C|20240303000000 C.vr_sync_1"});
        // Removes the cause without touching the files, so the second import reads exactly what
        // the first one did.
        QVERIFY(FirebirdTestDb::runIsql(here, "DROP TRIGGER REFUSE_BAD;").ok());
        RecordingPrompt prompt;
        // The first two entries only: PARTNER-C's file is already done.
        ImportInto(here, files.mid(0, 2));
        QVERIFY(prompt.shown.isEmpty());
        // PARTNER-A's files are logged in the order of their stamps, behind the file that went
        // through in the first import.
        QCOMPARE(logged(here), (QStringList{"PARTNER-C|20240303000000 C.vr_sync_1", "PARTNER-A|20240301000000 A.vr_sync_1",
                                            "PARTNER-A|20240302000000 A.vr_sync_1"}));
        QCOMPARE(FirebirdTestDb::isqlRows(here, "SELECT UNIQUE_GUID FROM VRL_COLLECTION ORDER BY UNIQUE_GUID"),
                 (QStringList{"R-BAD", "R-GOOD", "R-OTHER"}));
    }

    // A file that cannot be read is refused by name; the partner's next
    // export goes on.
    void unreadableFileIsRefused()
    {
        const QString here = CreateSyncFixture(QStringLiteral("Broken"));
        const QString folder = TestPaths::freshFolder("broken");
        // The second field contains an escape with the letter G, which is no hexadecimal digit, so
        // the row cannot be decoded. The section line before it is correct, so the fault shows
        // only once reading has begun.
        const QString broken = WriteChangeFile(folder, "20240301000000 P.vr_sync_0",
                                               {"#**#VRL_COUNTRY#*#", "\\u0041#$#\\u00G1#$#\\u0031#*#"});
        const QString later = WriteChangeFile(folder, "20240302000000 P.vr_sync_1",
                                              {RecordLine(record("R-A", "1", {{4, "A"}}), {{}, {}, {}, {}, {}})});
        const SyncImportCounts counts = ImportInto(here, FromPartner({broken, later}));
        // Unlike a failure while applying, a refused file does not hold back the partner's later
        // ones; it is reported through Refused.
        QCOMPARE(counts.Refused.size(), 1);
        QVERIFY2(counts.Refused.at(0).contains("20240301000000 P.vr_sync_0"), qPrintable(counts.Refused.at(0)));
        // Only the readable file is logged; the refused one gets no entry.
        QCOMPARE(logged(here), QStringList{"PARTNER-A|20240302000000 P.vr_sync_1"});
        // No part of the broken row was written, not even its readable first field.
        QVERIFY(FirebirdTestDb::isqlRows(here, "SELECT UNIQUE_GUID FROM VRL_COUNTRY").isEmpty());
        QCOMPARE(FirebirdTestDb::isqlRows(here, "SELECT UNIQUE_GUID FROM VRL_COLLECTION"), QStringList{"R-A"});
    }
};

// The import needs no widgets, and the recorder takes the prompts, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TestSyncImport)
#include "tst_syncimport.moc"
