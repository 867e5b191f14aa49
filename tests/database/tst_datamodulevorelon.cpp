/*
 * These tests drive the data module against real Firebird files. One template database is built
 * from an SQL script, and tests that need a filled database open their own copy of it, so changes
 * made by one test never reach the next. The usual path is SetConnection, then checks on the
 * connect outcome, the module's fields and the prompts that were recorded. Where stored rows
 * matter, both connections are closed first and isql reads the file from outside. The global
 * Settings decide where Database.ini is looked for, and they are reset before each test.
 */
#include "database/DataModuleVorelon.h"
#include "database/FDConnection.h"
#include "database/IndexStatistics.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/IniFile.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/QuitCatcher.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace FirebirdTestDb;

namespace {

// 3,000 records filled after their key index was made: the index figures are
// due at the next open.
const char *const FilledCollection = R"(
CREATE TABLE VRL_COLLECTION (ID INTEGER NOT NULL PRIMARY KEY);
COMMIT;
INSERT INTO VRL_COLLECTION SELECT FIRST 3000 ROW_NUMBER() OVER () FROM RDB$TYPES A CROSS JOIN RDB$TYPES B;
UPDATE VRL_STATISTICS SET REC_COUNT = 3000;
)";

}

class TestDataModuleVorelon : public QObject {
    Q_OBJECT

    QString FTemplate;
    // One object runs all the test functions, so the number keeps growing and no two copies share
    // a folder or a name: the third call makes "Collection 3.fdb" in the folder "db3".
    int FCopies = 0;

    // The path is built from the source folder, so the result does not depend on the folder the
    // test is started from.
    static QString fixtureScript()
    {
        QFile file(TestPaths::sourceDir() + QStringLiteral("/tests/database/fixtures/connect_tables.sql"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // A fresh copy of the fixture database, with extra SQL run on it.
    QString database(const QString &extra = {})
    {
        const int copy = ++FCopies;
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db%1").arg(copy)))
                                 .filePath(QStringLiteral("Collection %1.fdb").arg(copy));
        // An empty path is the sign of failure, here and when the extra SQL fails; callers can
        // test it with isEmpty().
        if (!QFile::copy(FTemplate, path))
            return {};
        // QFile::copy carries over the permissions of the template, and the copy has to be
        // writable for the extra SQL and for the connect sequence.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The extra SQL is finished before a data module attaches, so rows and triggers made by it
        // are already there when the connect sequence runs.
        if (!extra.isEmpty() && !runIsql(path, extra).ok())
            return {};
        return path;
    }

    // Call this before isqlRows: with both attachments gone, what isql reads is what was committed
    // to the file, not what a dataset still holds in memory.
    static void closeAll(TDMVorelon &dm)
    {
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
    }

    // The program's own attachments to the open file, the engine's left out.
    static int attachments(TDMVorelon &dm)
    {
        // The connection that runs the query counts itself too, so a module with both connections
        // open and nothing else attached gives 2.
        return dm.FDConnection1.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"))
            .toInt();
    }

private slots:
    void initTestCase()
    {
        // Built once for the whole run. The tests only copy this file and never open it
        // themselves.
        FTemplate = createTempDatabase(QStringLiteral("template"), fixtureScript());
        QVERIFY(!FTemplate.isEmpty());
    }

    // Runs before each test function and also before each data row, so a Database.ini written for
    // one row is gone for the next.
    void init()
    {
        failOnAnyWarning();
        // The closing slash is part of the value, because file names are appended to it directly.
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        // Cleared so that a value found after SetConnection must have been set by that call.
        Settings.IniDatabaseUserSettings.clear();
    }

    // Three ways to have no usable name: no file at all (the empty text is never written), a
    // section with another name, and the right section without the key.
    void noDatabaseNamed_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::newRow("no ini") << QString();
        QTest::newRow("no section") << QStringLiteral("[Database1]\nDatabaseName=/x.fdb\n");
        QTest::newRow("no key") << QStringLiteral("[DatabaseMain]\nOther=/x.fdb\n");
    }

    void noDatabaseNamed()
    {
        QFETCH(QString, ini);
        if (!ini.isEmpty()) {
            QFile file(Settings.UserStuffPath + QStringLiteral("Database.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini.toUtf8());
        }
        RecordingPrompt prompt;
        TDMVorelon dm;
        // Without an argument the path comes from Database.ini. A missing name is an outcome of
        // its own and not an error to report, so no prompt may appear.
        QVERIFY(!dm.SetConnection());
        QCOMPARE(dm.LastConnectOutcome(), TConnectOutcome::NoDatabaseNamed);
        QCOMPARE(dm.FDatabaseName, QString());
        // The ini path is recorded even when the file does not exist, as in the "no ini" row.
        QCOMPARE(Settings.IniDatabaseUserSettings, Settings.UserStuffPath + QStringLiteral("Database.ini"));
        QVERIFY(prompt.shown.isEmpty());
    }

    void connectSequenceFromDatabaseIni()
    {
        const QString path = database();
        {
            // The inner block ends the life of the ini object before SetConnection reads the same
            // file. The two blanks before the path are deliberate: the connect has to succeed in
            // spite of them.
            IniFile ini(Settings.UserStuffPath + QStringLiteral("Database.ini"));
            ini.WriteString(QStringLiteral("DatabaseMain"), QStringLiteral("DatabaseName"), QStringLiteral("  ") + path);
        }
        RecordingPrompt prompt;
        TDMVorelon dm;
        // The constructor publishes the module through the global pointer.
        QCOMPARE(DMVorelon, &dm);
        QStringList calls;
        // Each hook notes its call, so the list shows order and number at once. "upgrade 0" means
        // that the second connection was still closed when the upgrade ran.
        dm.UpgradeDatabase = [&] { calls << QStringLiteral("upgrade %1").arg(dm.FDConnection2.Connected()); };
        dm.StampDatabaseLastRun = [&] { calls << QStringLiteral("stamp"); };

        QVERIFY(dm.SetConnection());
        QCOMPARE(dm.LastConnectOutcome(), TConnectOutcome::Connected);
        QVERIFY(prompt.shown.isEmpty());
        // Once, in the connect sequence: after it the file needs no second check.
        QCOMPARE(calls, (QStringList{QStringLiteral("upgrade 0"), QStringLiteral("stamp")}));
        QVERIFY(dm.FDConnection1.Connected() && dm.FDConnection2.Connected());
        // The full path is split in two: the name keeps its extension, the folder ends with a
        // slash, and joined they give the path again.
        QCOMPARE(dm.FDatabaseName, QFileInfo(path).fileName());
        QCOMPARE(dm.FDatabasePath, QFileInfo(path).absolutePath() + QLatin1Char('/'));
        QCOMPARE(dm.FDatabaseID, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        for (CachedDataSet *ds : {&dm.tabDatabaseInfo, &dm.tabStatistics, &dm.tabDefaultValues, &dm.tabSynchroParameters})
            QVERIFY2(ds->Active(), qPrintable(ds->Name()));
        QVERIFY(!dm.FSynchroActive);
        // The languages dataset is open but has no rows after a connect; being empty is not the
        // same as being closed here.
        QVERIFY(dm.cdsLanguages.Active() && dm.cdsLanguages.IsEmpty());

        // An empty parameter table got exactly its default row.
        closeAll(dm);
        // isqlRows gives one text per row with the columns joined by "|". Read against the SELECT,
        // the 1 in third place is DELETE_TRIGGERS_ACTIVE; every other default is 0.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT TYPE, ACTIVE, DELETE_TRIGGERS_ACTIVE, PAR_DONT_EXPORT, "
                                               "PAR_EXPORT_MAIN_IMAGES, PAR_EXPORT_ADD_IMAGES, PAR_DONT_IMPORT, "
                                               "PAR_DONT_SHOW_SETTINGS FROM VRL_SYNC_PARAM_CONFIG;")),
                 QStringList{QStringLiteral("0|0|1|0|0|0|0|0")});
    }

    // The second INSERT is the row that counts: ID 2, TYPE 3, ACTIVE 2, delete logging 0, then the
    // flags 1, 0, NULL, 1, 0. The trigger adds one row to UPDATES for each updated row, so the
    // count there tells how often the module really wrote. Deletes of the surplus rows do not
    // raise it.
    void synchroParameterRows()
    {
        // Three rows (the lowest ID stays), ACTIVE = 2 counts as off, logging off.
        const QString path = database(QStringLiteral(
            "INSERT INTO VRL_SYNC_PARAM_CONFIG VALUES (5, 1, 1, 1, 1, 1, 1, 1, 1);\n"
            "INSERT INTO VRL_SYNC_PARAM_CONFIG VALUES (2, 3, 2, 0, 1, 0, NULL, 1, 0);\n"
            "INSERT INTO VRL_SYNC_PARAM_CONFIG VALUES (9, 1, 1, 1, 1, 1, 1, 1, 1);\n"
            "CREATE TABLE UPDATES (N INTEGER);\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER AU_SYNC FOR VRL_SYNC_PARAM_CONFIG AFTER UPDATE AS BEGIN INSERT INTO UPDATES VALUES (1); END^\n"
            "SET TERM ; ^\n"));
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        QCOMPARE(dm.FSynchroType, 3);
        QVERIFY(!dm.FSynchroActive);
        QVERIFY(dm.FSynchroParDontExport);
        QVERIFY(!dm.FSynchroParExportMainImages);
        // The stored flag is NULL, which reads as off.
        QVERIFY(!dm.FSynchroParExportAddImages);
        QVERIFY(dm.FSynchroParDontImport);
        QVERIFY(!dm.FSynchroParDontShowSettings);
        const int updatesAfterConnect =
            dm.FDConnection1.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM UPDATES")).toInt();
        QCOMPARE(updatesAfterConnect, 1); // delete logging switched on

        // Unchanged fields, but ACTIVE = 2 and a NULL flag are not the stored form: written.
        dm.SaveSynchroParameters();
        // This write turns ACTIVE from 2 into 0 and the NULL flag into 0, in a single update, so
        // the count goes from 1 to 2.
        QCOMPARE(dm.FDConnection1.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM UPDATES")).toInt(), 2);
        // Now nothing differs: nothing is written.
        dm.SetSynchroParameters();
        dm.SaveSynchroParameters();
        // Logging was switched on during the connect, so asking for it again must not touch the
        // row.
        dm.MngDatabaseDeleteTriggers(true);
        QCOMPARE(dm.FDConnection1.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM UPDATES")).toInt(), 2);
        // A real change at last: ACTIVE becomes 1 in the row compared below, while the other
        // values stay as they were.
        dm.FSynchroActive = true;
        dm.SaveSynchroParameters();
        QVERIFY(prompt.shown.isEmpty());

        closeAll(dm);
        // Only ID 2 is left; rows 5 and 9 were removed from the file, not just passed over in
        // memory.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID, TYPE, ACTIVE, DELETE_TRIGGERS_ACTIVE, PAR_DONT_EXPORT, "
                                               "PAR_EXPORT_MAIN_IMAGES, PAR_EXPORT_ADD_IMAGES, PAR_DONT_IMPORT, "
                                               "PAR_DONT_SHOW_SETTINGS FROM VRL_SYNC_PARAM_CONFIG;")),
                 QStringList{QStringLiteral("2|3|1|1|1|0|0|1|0")});
    }

    void failedSynchroApplyRaises()
    {
        // The fourth value, delete logging, is already 1. With 0 the connect would update the row
        // itself, and the trigger that refuses updates would hit SetConnection instead of the save
        // under test.
        const QString path = database(QStringLiteral(
            "INSERT INTO VRL_SYNC_PARAM_CONFIG VALUES (1, 0, 0, 1, 0, 0, 0, 0, 0);\n"
            "CREATE EXCEPTION NO_WRITES 'no writes here';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER BU_SYNC FOR VRL_SYNC_PARAM_CONFIG BEFORE UPDATE AS BEGIN EXCEPTION NO_WRITES; END^\n"
            "SET TERM ; ^\n"));
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        dm.FSynchroActive = true;
        // Saving the parameters reports failure by an exception that names form and dataset. The
        // engine's own text is not in that message; it is kept in FReconcileErrors.
        try {
            dm.SaveSynchroParameters();
            QFAIL("no EError");
        } catch (const EError &e) {
            QCOMPARE(e.message(), QStringLiteral("Error at Applying Data.\nForm: DMVorelon, DataSet: tabSynchroParameters"));
        }
        QCOMPARE(dm.FReconcileErrors.size(), 1);
        QVERIFY(dm.FReconcileErrors.first().contains(QLatin1String("no writes here")));
    }

    void reconcileEntryOfTheCountryList()
    {
        const QString path = database();
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        CachedDataSet tabCountry(QStringLiteral("tabCountry"));
        // The third argument names the generator for the keys of new rows; the last one is the
        // query that fills the dataset.
        dm.PrepareDataSet(tabCountry, QStringLiteral("VRL_COUNTRY"), QStringLiteral("VRL_COUNTRY_ID_GEN"),
                          QStringLiteral("SELECT * FROM VRL_COUNTRY ORDER BY NAME"));
        // The engine's own message for the same violation.
        QString engineMessage;
        // The same violation is provoked directly, so the expected prompt does not depend on the
        // wording of the engine. The rollback leaves no trace of the attempt and ends the
        // transaction before ApplyUpdates needs one.
        dm.FDConnection1.StartTransaction();
        try {
            dm.FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COUNTRY SET NAME = NULL WHERE ID = 2"));
        } catch (const EError &e) {
            engineMessage = e.message();
        }
        dm.FDConnection1.Rollback();
        QVERIFY(!engineMessage.isEmpty());

        QVERIFY(tabCountry.Locate(QStringLiteral("ID"), {2}));
        tabCountry.Edit();
        tabCountry.SetValue(QStringLiteral("NAME"), QVariant());
        tabCountry.Post();
        tabCountry.Append();
        // The key is there right after Append, before the row is posted or applied.
        const int newId = tabCountry.Value(QStringLiteral("ID")).toInt();
        QVERIFY(newId > 0);
        tabCountry.SetValue(QStringLiteral("NAME"), QStringLiteral("Austria"));
        tabCountry.Post();

        // One bad row fails the whole batch: the edit of row 2 breaks the NOT NULL rule, and the
        // valid new row "Austria" is not kept either.
        QVERIFY(!dm.ApplyUpdates(QStringLiteral("frmVorelListCountry"), {&tabCountry}));
        // Exactly one prompt, for the modified row. The blank after the comma, before the line
        // break, belongs to the text.
        QCOMPARE(prompt.shown,
                 QStringList{QStringLiteral("error: Error at Applying Data.\nForm: frmVorelListCountry\n"
                                            "DataSet: tabCountry, UpdateKind: rsModified, \nError Message: ")
                             + engineMessage + QLatin1Char('\n')});
        // After the prompt nothing is left over: no collected errors, no open transaction and no
        // pending changes. The dataset is back to the two rows the file holds.
        QVERIFY(dm.FReconcileErrors.isEmpty());
        QVERIFY(!dm.FDConnection1.InTransaction());
        QVERIFY(!tabCountry.UpdatesPending());
        QCOMPARE(tabCountry.RecordCount(), 2);

        closeAll(dm);
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID, NAME FROM VRL_COUNTRY ORDER BY ID;")),
                 (QStringList{QStringLiteral("1|Slovenia"), QStringLiteral("2|Croatia")}));
    }

    void applyWithoutReconcileEntryShowsTheError()
    {
        const QString path = database();
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        CachedDataSet tabCountry(QStringLiteral("tabCountry"));
        // No generator is named; this test only edits a row and never appends one.
        dm.PrepareDataSet(tabCountry, QStringLiteral("VRL_COUNTRY"), QString(),
                          QStringLiteral("SELECT * FROM VRL_COUNTRY"));
        tabCountry.First();
        tabCountry.Edit();
        tabCountry.SetValue(QStringLiteral("NAME"), QStringLiteral("Slovenija"));
        tabCountry.Post();
        // The good case first: it returns true without a prompt, and "Slovenija" becomes the
        // stored value that the failure below has to fall back to.
        QVERIFY(dm.ApplyUpdates(QStringLiteral("frmX"), {&tabCountry}));
        QVERIFY(prompt.shown.isEmpty());

        dm.FDConnection1.Close(); // a transaction cannot start: the exception's own text
        tabCountry.Edit();
        tabCountry.SetValue(QStringLiteral("NAME"), QStringLiteral("again"));
        tabCountry.Post();
        QVERIFY(!dm.ApplyUpdates(QStringLiteral("frmX"), {&tabCountry}));
        QCOMPARE(prompt.shown.size(), 1);
        // No single row is to blame here, so the prompt must lack the form and dataset lines of a
        // row error.
        QVERIFY(!prompt.shown.first().contains(QLatin1String("Form: ")));
        // The edit to "again" is dropped, and the last applied value is back even though the
        // connection is closed.
        QCOMPARE(tabCountry.Value(QStringLiteral("NAME")).toString(), QStringLiteral("Slovenija"));

        QCOMPARE(TDMVorelon::PostErrorText(QStringLiteral("frmX"), QStringLiteral("tabCountry"), QStringLiteral("boom")),
                 QStringLiteral("Error at Posting Data.\nForm: frmX, DataSet: tabCountry\nError Message: boom"));
    }

    void openingFailuresKeepTheOpenDatabase()
    {
        const QString first = database();
        // 80,000 bytes (4 bytes repeated 20,000 times) that are not a database, so the file exists
        // but cannot be opened.
        const QString garbage = writeTempFile(QStringLiteral("garbage"), QStringLiteral("Random.fdb"),
                                              QByteArray::fromHex("8f3c11aa").repeated(20000));
        RecordingPrompt prompt;
        TDMVorelon dm;
        // Nothing open yet: the failure is reported and told apart.
        QVERIFY(!dm.SetConnection(garbage));
        QCOMPARE(dm.LastConnectOutcome(), TConnectOutcome::OpenFailed);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.first().startsWith(QLatin1String("error: Error at Opening Database.\nError Message: ")),
                 qPrintable(prompt.shown.first()));
        QCOMPARE(dm.FDatabaseName, QString());

        QVERIFY(dm.SetConnection(first));
        const QString name = dm.FDatabaseName;
        prompt.shown.clear();

        // The result says whether a database is open at the end, not whether the requested one was
        // opened. Here it is true because the first file is still in use; LastConnectOutcome tells
        // of the failure.
        QVERIFY(dm.SetConnection(garbage));
        QCOMPARE(dm.LastConnectOutcome(), TConnectOutcome::OpenFailed);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(dm.FDatabaseName, name);
        QCOMPARE(dm.FDConnection1.Database(), first);
        QVERIFY(dm.tabDatabaseInfo.Active());

        prompt.shown.clear();
        // A missing file has its own outcome and shows no prompt, unlike a file that fails to
        // open.
        QVERIFY(dm.SetConnection(QFileInfo(first).absolutePath() + QStringLiteral("/missing.fdb")));
        QCOMPARE(dm.LastConnectOutcome(), TConnectOutcome::FileMissing);
        QVERIFY(prompt.shown.isEmpty());
        QCOMPARE(dm.FDatabaseName, name);

        // The connect sequence fails on a file without the tables it reads:
        // the previous database is open again.
        const QString bare = createTempDatabase(QStringLiteral("bare"));
        // Unlike the garbage file, this one is a valid Firebird database, so the failure comes
        // later, when the tables are read. Name, path and ID must all be those of the first
        // database again.
        QVERIFY(dm.SetConnection(bare));
        QCOMPARE(dm.LastConnectOutcome(), TConnectOutcome::OpenFailed);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.shown.first().contains(QLatin1String("The file is not a Vorelia database")));
        QCOMPARE(dm.FDatabaseName, name);
        QCOMPARE(dm.FDConnection1.Database(), first);
        QCOMPARE(dm.FDatabaseID, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    }

    void connectsToANewlyCreatedDatabase()
    {
        RecordingPrompt prompt;
        TDMVorelon dm;
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("created"))).filePath(QStringLiteral("New.fdb"));
        QVERIFY(CreateDatabaseFile(path, false, dm.FDConnection2, &dm.FDConnection1));
        // The recorded prompts serve as the failure text, so a failed connect shows its reason in
        // the test log.
        QVERIFY2(dm.SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        // A GUID in text form has 36 characters: 32 hex digits and 4 hyphens.
        QCOMPARE(dm.FDatabaseID.size(), 36);
        QCOMPARE(dm.tabDatabaseInfo.Value(QStringLiteral("DATABASE_GUID")).toString().trimmed(), dm.FDatabaseID);
        QCOMPARE(dm.tabStatistics.RecordCount(), 1);
        // A new file ends up with one parameter row and delete logging on, the same state as the
        // template database after its first connect.
        QCOMPARE(dm.tabSynchroParameters.RecordCount(), 1);
        QCOMPARE(dm.tabSynchroParameters.Value(QStringLiteral("DELETE_TRIGGERS_ACTIVE")).toInt(), 1);
        QVERIFY(!dm.FSynchroActive);
        QVERIFY(prompt.shown.isEmpty());
    }

    // Measuring the figures takes seconds on a large collection: the open does
    // it on an attachment of its own while the event loop turns, and stores
    // them before the statements after it.
    void dueIndexFiguresAreMeasuredAside()
    {
        const QString path = database(QString::fromLatin1(FilledCollection));
        QVERIFY(!path.isEmpty());
        {
            // Proves that the figures are due beforehand; otherwise the later check could pass
            // without any measuring. The block ends this connection before the module attaches.
            TFDConnection before(QStringLiteral("before"));
            before.SetDatabase(path);
            before.Open();
            QVERIFY(IndexStatisticsDue(before));
        }
        RecordingPrompt prompt;
        TDMVorelon dm;
        bool opening = true;
        bool turnedWhileOpening = false;
        // A zero timer fires only when an event loop turns. SetConnection is a blocking call, so
        // the lambda sees "opening" as true only if the loop turned inside it.
        QTimer::singleShot(0, this, [&] { turnedWhileOpening = opening; });
        QVERIFY(dm.SetConnection(path));
        opening = false;
        QVERIFY(prompt.shown.isEmpty());
        QVERIFY(turnedWhileOpening);
        QVERIFY(!IndexStatisticsDue(dm.FDConnection1));
        // Backup, restore and switching files need the file free of others.
        QCOMPARE(attachments(dm), 2);
    }

    // The last window closed while a file opened: its quit reaches the
    // application and the open ends as usual.
    void quitWhileMeasuringReachesTheProgram()
    {
        const QString path = database(QString::fromLatin1(FilledCollection));
        QVERIFY(!path.isEmpty());
        RecordingPrompt prompt;
        TDMVorelon dm;
        // Has to exist before the quit event is delivered, as it does the counting.
        const QuitCatcher application;
        // The event is only queued here, and the event queue owns it from now on. It is delivered
        // when the loop turns during the measuring.
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        QVERIFY(dm.SetConnection(path));
        // Exactly one: the quit is neither swallowed by the open nor passed on twice.
        QCOMPARE(application.quits, 1);
        QVERIFY(prompt.shown.isEmpty());
        QVERIFY(dm.tabStatistics.Active());
        QCOMPARE(attachments(dm), 2);
    }

    void datesOfBackupAndLookupRefresh()
    {
        const QString path = database();
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        // A leap day two seconds before midnight: rounding up or a shift to a later time zone
        // would give another date. The time is not part of the stored value.
        QVERIFY(dm.InsertDatabaseInfoBackup(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))));
        QVERIFY(dm.InsertLookupLastUpdate());
        closeAll(dm);
        // The comparison with today is made by the engine inside the query, so no changing date is
        // needed in the expected text; "<true>" is how isql prints a boolean.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT DATABASE_LAST_BACKUP, LOOKUP_LAST_UPDATE = CURRENT_DATE "
                                               "FROM COM_DATABASE;")),
                 QStringList{QStringLiteral("2024-02-29|<true>")});
    }
};

// Makes an application object without a GUI; the timer and the quit event above need its event
// queue.
QTEST_GUILESS_MAIN(TestDataModuleVorelon)
#include "tst_datamodulevorelon.moc"
