// Synchronisation runs that meet failures, cancels and repairs, through the fake cloud.
#include "SyncPairFixture.h"
#include "database/DatabaseSchema.h"
#include "database/DatabaseUpgradeHooks.h"
#include "database/SharedGuidLog.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// SYNC tells the state of a row in these tests: 1 waits to be sent, 0 has been sent, and <null> is
// what an imported row shows.
const QString recordsOf = QStringLiteral("SELECT UNIQUE_GUID, NAME, SYNC FROM VRL_COLLECTION ORDER BY UNIQUE_GUID");

// Three unmarked rows with IDs 1 to 3. The tests rely on the number of rows and on the IDs: one
// expects exactly three exported records, another adds ID 4 as a copy.
const QString startRows = QStringLiteral(
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (1, 'R-EDIT', 'To edit', 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (2, 'R-DEL', 'To delete', 0);\n"
    "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (3, 'R-KEEP', 'Kept', 0);\n");

// Stops the run once the first file has been fetched.
class StopAfterFirstFile : public SyncProgress {
public:
    // The stop is requested from inside the run, when it calls back for events, so the test needs
    // neither a timer nor a second thread.
    void ProcessEvents() override { RequestStop(); }
};

}

// Breaks a run at a chosen point, then checks what the files hold and whether a later run makes up
// for it. Upload errors, revoked tokens, a refusing trigger, a cancel and a deleted cloud folder
// cover the failures; the last tests give rows empty or shared GUIDs and expect repair. The common
// rule is that a change must not be lost: a mark stays at 1 until the row is sent, and a file that
// could not be imported stays out of the log. init empties the shared fake cloud before each test.
class TestSyncRunFailures : public QObject {
    Q_OBJECT

    FakeCloudApi FCloud;

private slots:
    void initTestCase() { QVERIFY(FCloud.start()); }

    void init()
    {
        failOnAnyWarning();
        // Also removes what a test with a broken run left behind in the cloud.
        FCloud.control({{"op", "remove"}, {"path", "/Orvanta"}});
        FCloud.control({{"op", "clear_log"}});
    }

    // Refused calls are checked separately from the failures the tests set up, so those must not
    // show up in this list.
    void cleanup() { QCOMPARE(FCloud.refusedCalls(), QStringList()); }

    // A failed upload keeps every mark and says so; the next run sends it.
    void failedUploadKeepsTheMarks()
    {
        SyncPair pair(FCloud);
        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-NEW', 'New', 1);\n");
        // Answers the upload of the .vr_sync_1 file with status 500. Nothing here lifts the fault,
        // yet the second run succeeds, so it strikes once.
        FCloud.fault("/2/files/upload", 500, ".vr_sync_1");
        const SyncRunResult failed = pair.A.run();
        // A failed upload does not change the outcome. Callers have to look at MarksKept and
        // Problems to learn that something was not sent.
        QCOMPARE(failed.Result, SyncRunResult::Outcome::Finished);
        QVERIFY(failed.MarksKept);
        QCOMPARE(failed.Problems.size(), 1);
        QCOMPARE(pair.A.rows(recordsOf), QStringList{"R-NEW|New|1"});

        const SyncRunResult sent = pair.A.run();
        QVERIFY(!sent.MarksKept);
        QCOMPARE(sent.RecordsExported, 1);
        // The mark drops from 1 to 0 only now that the upload has succeeded.
        QCOMPARE(pair.A.rows(recordsOf), QStringList{"R-NEW|New|0"});
        pair.B.run();
        QCOMPARE(pair.B.rows(recordsOf), QStringList{"R-NEW|New|<null>"});
    }

    // A token refused in the middle of a run: not connected, marks kept.
    void refusedTokenMidRunKeepsTheMarks()
    {
        SyncPair pair(FCloud);
        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-NEW', 'New', 1);\n");
        const SyncRunResult result =
            pair.A.run(nullptr, {}, [this] { FCloud.control({{"op", "revoke_tokens"}}); });
        // Unlike a failed upload, a refused token changes the outcome itself, and the row still
        // shows SYNC 1 for the next run.
        QCOMPARE(result.Result, SyncRunResult::Outcome::NotConnected);
        QCOMPARE(pair.A.rows(recordsOf), QStringList{"R-NEW|New|1"});
    }

    // A record the partner's trigger refuses stays unlogged and arrives
    // once the trigger is gone.
    void refusedImportArrivesLater()
    {
        SyncPair pair(FCloud);
        // The trigger body contains semicolons, so the statement terminator is switched to ^
        // around it. Only a record named 'Boom' is refused.
        pair.B.sql("SET TERM ^ ;\nCREATE EXCEPTION E_REFUSED 'refused'^\n"
                   "CREATE TRIGGER T_REFUSE FOR VRL_COLLECTION BEFORE INSERT AS BEGIN "
                   "IF (NEW.NAME = 'Boom') THEN EXCEPTION E_REFUSED; END^\nSET TERM ; ^\n");
        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-BOOM', 'Boom', 1);\n");
        pair.A.run();
        {
            // Catches the message the failed import shows. The block ends its life before the
            // later run, which is expected to succeed.
            RecordingPrompt prompt;
            pair.B.run();
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY(prompt.shown.at(0).contains("refused"));
        }
        QCOMPARE(pair.B.rows(recordsOf), QStringList());
        // The file must not be logged as processed, because the run after the trigger is dropped
        // has to take it up again.
        QVERIFY(pair.B.rows("SELECT FILE_NAME FROM VRL_SYNC_DB_LOG WHERE FILE_NAME LIKE '%.vr_sync_1'").isEmpty());
        pair.B.sql("DROP TRIGGER T_REFUSE;\n");
        // A has not run in between, so the record comes from the file A uploaded the first time.
        pair.B.run();
        QCOMPARE(pair.B.rows(recordsOf), QStringList{"R-BOOM|Boom|<null>"});
    }

    // The cancel comes after a file has been fetched but before its record is imported: the table
    // stays empty and the work folder is removed too.
    void cancelInTheDownload()
    {
        SyncPair pair(FCloud);
        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-NEW', 'New', 1);\n");
        pair.A.run();
        StopAfterFirstFile stop;
        QCOMPARE(pair.B.run(&stop).Result, SyncRunResult::Outcome::Cancelled);
        QCOMPARE(pair.B.rows(recordsOf), QStringList());
        QVERIFY(!QDir(pair.B.WorkFolder).exists());
    }

    // Without its own folder a database exports everything again; until
    // then its partner sees it as not found.
    void deletedOwnFolderMakesAFirstExport()
    {
        SyncPair pair(FCloud, startRows);
        // Only the cloud folder goes. A's own file keeps its three rows, each with SYNC 0.
        QCOMPARE(pair.A.Cloud->CloudDeleteFile(OwnCloudFolder(pair.A.Guid, pair.A.Path)), CloudOk);
        // Has to look before A runs again, as that run exports anew. The partner stays in the list
        // and is flagged as missing rather than dropped.
        pair.B.withDatabase([&](TDMVorelon &dm, const CloudFileList &list) {
            const QList<SyncPartner> partners = LoadSyncDatabaseConfig(dm.FDConnection1, list);
            QCOMPARE(partners.size(), 1);
            QVERIFY(partners.at(0).Missing);
            QCOMPARE(partners.at(0).StatusInfo, QString("Database Not Found"));
        });
        // None of the three rows is marked, so a count of 3 means that the export ignored the
        // marks.
        QCOMPARE(pair.A.run().RecordsExported, 3);
    }

    // Empty and shared identities are repaired and the repaired rows sent.
    void repairedIdentitiesAreSent()
    {
        SyncPair pair(FCloud);
        // A copy that took its original's GUID is marked as every edit marks it.
        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'SAME', 'First', 0);\n"
                   "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (11, 'SAME', 'Second', 1);\n"
                   "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (12, NULL, 'None', 0);\n");
        // 'Second' gets a new GUID and was marked; 'None' gets its first GUID and is sent although
        // its SYNC was 0. 'First' keeps 'SAME', is unmarked and is not sent, which makes two.
        QCOMPARE(pair.A.run().RecordsExported, 2);
        const QStringList a = pair.A.rows("SELECT NAME, IIF(UNIQUE_GUID = 'SAME', 1, 0), CHAR_LENGTH(UNIQUE_GUID) FROM "
                                          "VRL_COLLECTION ORDER BY ID");
        // A generated GUID is 38 characters long: 32 digits, 4 hyphens and 2 braces. 'SAME' has 4.
        QCOMPARE(a, (QStringList{"First|1|4", "Second|0|38", "None|0|38"}));
        pair.B.run();
        QCOMPARE(pair.B.rows("SELECT COUNT(DISTINCT UNIQUE_GUID) FROM VRL_COLLECTION"), QStringList{"2"});
    }

    // The second case removes the notes table and its triggers first, so that the shared GUIDs are
    // written without being noted.
    void unmarkedSharedIdentitiesAreRepaired_data()
    {
        QTest::addColumn<bool>("fileBeforeTheNotes");
        QTest::newRow("noted as written") << false;
        QTest::newRow("written before the notes existed") << true;
    }

    // Rows an outside tool gave a GUID their table holds already, none of
    // them marked, are repaired by the next later run, also when a file of
    // an older build held them before it was opened; the run sends the
    // renewed rows beside the ordinary edits.
    void unmarkedSharedIdentitiesAreRepaired()
    {
        QFETCH(bool, fileBeforeTheNotes);
        SyncPair pair(FCloud, startRows);
        QString outside;
        // Triggers are dropped before the table, since Firebird refuses to drop a table that a
        // trigger still uses. The COMMIT puts the change into effect before the rows are inserted.
        if (fileBeforeTheNotes) {
            for (const QString &table : DatabaseSchema::SynchronisedTables())
                outside += QStringLiteral("DROP TRIGGER %1;\n").arg(SharedGuidLog::TriggerName(table));
            outside += QStringLiteral("DROP TABLE %1;\nCOMMIT;\n").arg(SharedGuidLog::TableName());
        }
        // ID 4 takes the GUID of ID 1, and person 21 that of person 20, none of them marked.
        // Record 2 is an ordinary marked edit that must travel beside the repairs.
        pair.A.sql(outside + "INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (4, 'R-EDIT', 'Copy', 0);\n"
                             "INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME, SYNC) VALUES (20, 'P-SAME', 'Ana', 0);\n"
                             "INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME) VALUES (21, 'P-SAME', 'Ana too');\n"
                             "UPDATE VRL_COLLECTION SET NAME = 'Edited', SYNC = 1 WHERE ID = 2;\nCOMMIT;\n");
        // Opening the file once with the upgrade installed has to precede the run, and must show
        // no message. The hook is installed before SetConnection, and the block closes the
        // database before the run uses it.
        if (fileBeforeTheNotes) {
            RecordingPrompt prompt;
            TDMVorelon dm;
            InstallDatabaseUpgrade(dm);
            QVERIFY(dm.SetConnection(pair.A.Path));
            QCOMPARE(prompt.shown, QStringList());
        }
        // The two are 'Copy' and 'Edited'. Person 21 is repaired and sent as well, but is not part
        // of this record count.
        QCOMPARE(pair.A.run().RecordsExported, 2);
        // New GUIDs cannot be predicted, so a 38-character one is shown as 'new' and the short
        // test GUIDs as they are. One ID list serves both tables.
        const QString shown = QStringLiteral("SELECT ID, NAME, IIF(CHAR_LENGTH(UNIQUE_GUID) = 38, 'new', UNIQUE_GUID), SYNC "
                                             "FROM %1 WHERE ID IN (1, 2, 4, 20, 21) ORDER BY ID");
        // The row with the lower ID keeps the shared GUID and the later one is renewed.
        QCOMPARE(pair.A.rows(shown.arg("VRL_COLLECTION")),
                 (QStringList{"1|To edit|R-EDIT|0", "2|Edited|R-DEL|0", "4|Copy|new|0"}));
        QCOMPARE(pair.A.rows(shown.arg("VRL_PEOPLE")), (QStringList{"20|Ana|P-SAME|0", "21|Ana too|new|0"}));
        // The notes are used up by the repair, so a later run does not renew the same rows again.
        QCOMPARE(pair.A.rows("SELECT COUNT(*) FROM VRL_SYNC_SHARED_GUIDS"), QStringList{"0"});
        pair.B.run();
        QCOMPARE(pair.B.rows("SELECT NAME FROM VRL_COLLECTION ORDER BY NAME"),
                 (QStringList{"Copy", "Edited", "Kept", "To edit"}));
        QCOMPARE(pair.B.rows("SELECT COUNT(DISTINCT UNIQUE_GUID) FROM VRL_COLLECTION"), QStringList{"4"});
        // 'Ana' kept her GUID and was never marked, so only the renewed person reaches B.
        QCOMPARE(pair.B.rows("SELECT NAME, CHAR_LENGTH(UNIQUE_GUID) FROM VRL_PEOPLE"), QStringList{"Ana too|38"});
    }
};

QTEST_GUILESS_MAIN(TestSyncRunFailures)
#include "tst_syncrunfailures.moc"
