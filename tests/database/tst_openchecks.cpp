/*
 * Opens database files through TDMVorelon and checks which steps run during the open and which are
 * left for later. Files come from a template created at program version 110, or from a short
 * script when they must not be valid databases. The upgrade hook is installed before SetConnection
 * because the upgrade runs while connecting; the lookup refresh is started afterwards through
 * AfterDatabaseOpened and finishes in the background. Results are read from the file with isql
 * once the module is closed or gone.
 */
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/DatabaseUpgradeHooks.h"
#include "database/LookupRefresh.h"
#include "database/OpenDatabase.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FakeWebApi.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace FirebirdTestDb;

namespace {

// Gives the first row, or an empty string when there is none, so a query without a result shows up
// as a failed comparison instead of an index out of range.
QString one(const QString &path, const QString &select)
{
    return isqlRows(path, select).value(0);
}

// Needed where the module lives on to the end of the test; elsewhere it goes out of scope before
// the file is read.
void closeAll(TDMVorelon &dm)
{
    dm.FDConnection1.Close();
    dm.FDConnection2.Close();
}

} // namespace

// What opening a file checks, and what it no longer waits for.
class TestOpenChecks : public QObject {
    Q_OBJECT

    QString FTemplate;
    int FCopies = 0;

    // Gives a new file on each call, such as copy1/Open 1.fdb and then copy2/Open 2.fdb, so one
    // test can hold two databases. An empty string means the copy failed. Owner write access is
    // set because opening may change the file.
    QString copyOfNewDatabase()
    {
        const int copy = ++FCopies;
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("copy%1").arg(copy)))
                                 .filePath(QStringLiteral("Open %1.fdb").arg(copy));
        if (!QFile::copy(FTemplate, path))
            return {};
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

private slots:
    void initTestCase()
    {
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        // Set before the template is created. The merge test relies on this number: its stamps 109
        // and 110 are the version just below and the same version.
        Settings.DatabaseVersion = 110;
        RecordingPrompt prompt;
        TFDConnection creating(QStringLiteral("creating"));
        FTemplate = QDir(TestPaths::freshFolder(QStringLiteral("template"))).filePath(QStringLiteral("template.fdb"));
        QVERIFY2(CreateDatabaseFile(FTemplate, false, creating, nullptr), qPrintable(prompt.shown.join('\n')));
    }

    // The pattern matches any text, so any warning fails the test. Qt Test drops the setting after
    // each test function, which is why it is made here and not in initTestCase.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void fileWithoutInformationRowIsRefused_data()
    {
        QTest::addColumn<QString>("script");
        // Both scripts create CONDITION with 20 characters, so that an upgrade step that ran by
        // mistake would have a column to widen.
        QTest::newRow("no information table") << "CREATE TABLE VRL_COLLECTION (ID INTEGER, CONDITION VARCHAR(20));";
        QTest::newRow("information table without its row")
            << "CREATE TABLE COM_DATABASE (ID INTEGER NOT NULL, DATABASE_VERSION INTEGER);"
               "CREATE TABLE VRL_COLLECTION (ID INTEGER, CONDITION VARCHAR(20));";
    }

    // The first step would widen CONDITION: it must not run.
    void fileWithoutInformationRowIsRefused()
    {
        QFETCH(QString, script);
        const QString path = createTempDatabase(QStringLiteral("foreign"), script);
        QVERIFY(!path.isEmpty());
        {
            RecordingPrompt prompt;
            TDMVorelon dm;
            // Without the upgrade installed no step could run, and the unchanged column at the end
            // would prove nothing.
            InstallDatabaseUpgrade(dm);
            QVERIFY(!dm.SetConnection(path));
            QCOMPARE(dm.LastConnectOutcome(), TConnectOutcome::OpenFailed);
            // The whole list is compared, so a second message would fail the test as well.
            QCOMPARE(prompt.shown,
                     QStringList{QStringLiteral("error: Error at Opening Database.\nError Message: "
                                                "The file is not a Vorelia database: it holds no database information row.")});
        }
        // Firebird keeps a column's length with its field definition, not with the column, so the
        // query goes from RDB$RELATION_FIELDS through RDB$FIELD_SOURCE to RDB$FIELDS. The answer
        // 20 is the length the script declared.
        QCOMPARE(one(path, QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                                          "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                          "WHERE R.RDB$RELATION_NAME = 'VRL_COLLECTION' AND R.RDB$FIELD_NAME = 'CONDITION';")),
                 QStringLiteral("20"));
    }

    // The condition-name merge runs once per program version: an open by the
    // version that already did it leaves an unlinked holding alone.
    void conditionMergeIsRecordedByTheLastRunStamp_data()
    {
        QTest::addColumn<int>("lastRunVersion");
        QTest::addColumn<QString>("link");
        // 109 is below the program's 110, so the merge runs and the holding gets condition 1. With
        // 110 the merge counts as done and the link stays null.
        QTest::newRow("opened by an older program") << 109 << "1";
        QTest::newRow("already opened by this one") << 110 << "<null>";
    }

    void conditionMergeIsRecordedByTheLastRunStamp()
    {
        QFETCH(int, lastRunVersion);
        QFETCH(QString, link);
        const QString path = copyOfNewDatabase();
        QVERIFY(!path.isEmpty());
        // The holding names its condition only as text and has no CON_ID, which is the state the
        // merge repairs. The stamp is written into the file because the open compares it with the
        // program version.
        QVERIFY(runIsql(path, QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (1, 'A');"
                                             "INSERT INTO VRL_COLLECTION_QUANTITES (COL_ID, CONDITION) VALUES (1, 'mint');"
                                             "UPDATE COM_DATABASE SET DATABASE_LAST_RUN_VERSION = %1;")
                                  .arg(lastRunVersion))
                    .ok());
        {
            RecordingPrompt prompt;
            TDMVorelon dm;
            InstallDatabaseUpgrade(dm);
            QVERIFY(dm.SetConnection(path));
            QCOMPARE(prompt.shown, QStringList());
        }
        QCOMPARE(one(path, QStringLiteral("SELECT CON_ID FROM VRL_COLLECTION_QUANTITES;")), link);
        // The stamp ends at 110 in both rows: raised from 109 in the first, unchanged in the
        // second.
        QCOMPARE(one(path, QStringLiteral("SELECT DATABASE_LAST_RUN_VERSION FROM COM_DATABASE;")), QStringLiteral("110"));
    }

    // The daily refresh asks a slow web service while the program goes on;
    // its answer reaches only the database it was asked for.
    void dailyRefreshDoesNotHoldTheOpen()
    {
        FakeWebApi fake(TestPaths::freshFolder(QStringLiteral("fake")));
        QVERIFY(fake.start());
        Settings.WebServiceBaseUrl = fake.baseUrl();
        // The delay sits on the connection check. At 1500 ms it leaves time for the checks after
        // each hook call and for opening the second file before any answer arrives.
        fake.setReply(QStringLiteral("/Common/IsInternetConnection.php"), {{"body", "1"}, {"delay_ms", 1500}});
        fake.setReply(QStringLiteral("/VAPI/VAPIStampLookupList.php?p1=en"), {{"lookup_list", "lookup_en.json"}});
        const QString first = copyOfNewDatabase();
        const QString second = copyOfNewDatabase();
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        RecordingPrompt prompt;
        TDMVorelon dm;
        TDMVorelList list(dm);
        // Installed once, before the first open; the same hook then serves both files.
        InstallLookupRefresh(list, dm);
        // Both files are opened in turn through one module, so the request made for the first is
        // still waiting when the second takes its place.
        for (const QString &path : {first, second}) {
            QVERIFY(dm.SetConnection(path));
            QVERIFY(AfterDatabaseOpened);
            AfterDatabaseOpened();
            // Back before the service answered: nothing refreshed yet.
            QVERIFY(dm.tabDatabaseInfo.Value(QStringLiteral("LOOKUP_LAST_UPDATE")).isNull());
        }
        // The replies asked for the first file were dropped; the second file's own arrive.
        QTRY_VERIFY_WITH_TIMEOUT(!dm.tabDatabaseInfo.Value(QStringLiteral("LOOKUP_LAST_UPDATE")).isNull(), 20000);
        QVERIFY(list.tabCountry.Locate(QStringLiteral("NAME"), {QStringLiteral("Bohemia and Moravia")}));
        QCOMPARE(prompt.shown, QStringList());
        closeAll(dm);
        // The first file was replaced before its answer came, so its date must still be null. A
        // date here would mean the reply had been written to a database that was no longer open.
        QCOMPARE(one(first, QStringLiteral("SELECT LOOKUP_LAST_UPDATE FROM COM_DATABASE;")), QStringLiteral("<null>"));
        QCOMPARE(one(second, QStringLiteral("SELECT COUNT(*) FROM VRL_COUNTRY WHERE NAME = 'Bohemia and Moravia';")),
                 QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestOpenChecks)
#include "tst_openchecks.moc"
