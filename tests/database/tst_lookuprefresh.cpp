/*
 * Refreshes the country and keyword lists from a local fake web service and checks what ends up in
 * the database file. One template database is built for the whole run, and each test works on its
 * own copy, set to a lookup language. A test opens the copy through TDMVorelon, runs the refresh
 * directly or through the background hook, closes both connections and reads the tables back with
 * isql. The fake service and the global Settings are shared, so replies are reset before each test
 * and a changed service address has to be put back.
 */
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/LookupRefresh.h"
#include "database/OpenDatabase.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FakeWebApi.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QTest>

#include <memory>

using namespace FirebirdTestDb;

namespace {

// The path without its query. Replies are registered under path plus "?p1=en" or "?p1=de", while
// requestsTo(lookupPath) returns the requests of both languages together.
const QString lookupPath = QStringLiteral("/VAPI/VAPIStampLookupList.php");

// A record whose country copy follows Germany's name, and one German
// translation already stored with another text.
const char *const Fixture = R"SQL(
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SYNC)
  SELECT 9001, 'A', ID, NAME, 0 FROM VRL_COUNTRY WHERE UNIQUE_NUMBER = 2100000276;
DELETE FROM VRL_COUNTRY_LANGUAGE WHERE UNIQUE_NUMBER = 2100000040 AND LANGUAGE = 'de';
INSERT INTO VRL_COUNTRY_LANGUAGE (ID, NAME, LANGUAGE, UNIQUE_NUMBER) VALUES (9101, 'Austria old', 'de', 2100000040);
)SQL";

// Both tables in one list, told apart by the leading C or K and put in a fixed order so that whole
// lists can be compared. A GUID differs from run to run, so only its length is read: 36 characters
// plus two braces give 38. SYS is shown but not filtered on, so a row that is not built-in would
// appear too.
const QString builtInRows = QStringLiteral(
    "SELECT 'C', UNIQUE_NUMBER, NAME, NAME_EN, SYS, SYNC, CHAR_LENGTH(UNIQUE_GUID) FROM VRL_COUNTRY"
    " UNION ALL SELECT 'K', UNIQUE_NUMBER, NAME, NAME_EN, SYS, SYNC, CHAR_LENGTH(UNIQUE_GUID) FROM VRL_KEYWORDS"
    " ORDER BY 1, 2");

} // namespace

class TestLookupRefresh : public QObject {
    Q_OBJECT

    QString FTemplate;
    QMap<QString, QString> FLanguageTemplates; // the template set to one lookup language
    // Rises through the whole run and is never reset, so no two tests share a folder or file name.
    int FCopies = 0;
    std::unique_ptr<FakeWebApi> FFake;

    // QFile::copy does not overwrite, so an existing target counts as failure. The permissions are
    // set because a copy inherits those of its source, and the refresh has to write to it.
    static bool copyFile(const QString &from, const QString &to)
    {
        return QFile::copy(from, to) && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Copies in two stages: the first call for a language makes a template with that language set,
    // and later calls only copy that template. The first "de" call of a run might thus create
    // template-de/template.fdb and then db3/Refresh 3.fdb. Failure gives an empty string, which
    // the callers check, because QVERIFY cannot be used in a function that returns a value.
    QString database(const QString &language = QStringLiteral("en"))
    {
        if (!FLanguageTemplates.contains(language)) {
            const QString languageTemplate = QDir(TestPaths::freshFolder(QStringLiteral("template-") + language))
                                                 .filePath(QStringLiteral("template.fdb"));
            // isql runs only if the copy succeeded. The template is entered in the map after both
            // steps, so one that was only half prepared is not reused.
            if (!copyFile(FTemplate, languageTemplate)
                || !runIsql(languageTemplate,
                            QStringLiteral("UPDATE COM_DATABASE SET COLNECT_LOOKUP_LANGUAGE = '%1';").arg(language)).ok())
                return {};
            FLanguageTemplates.insert(language, languageTemplate);
        }
        const int copy = ++FCopies;
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db%1").arg(copy)))
                                 .filePath(QStringLiteral("Refresh %1.fdb").arg(copy));
        return copyFile(FLanguageTemplates.value(language), path) ? path : QString();
    }

    // Called before isql reads the file, so that neither connection of the module still holds it.
    static void closeAll(TDMVorelon &dm)
    {
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
    }

    // Keeps the query strings as they were sent and in the order of the requests, so a comparison
    // also checks which language was asked for first.
    static QStringList lookupLanguages(const QList<FakeRequest> &requests)
    {
        QStringList languages;
        for (const FakeRequest &request : requests)
            languages << request.query;
        return languages;
    }

private slots:
    void initTestCase()
    {
        // The trailing slash is needed because file names are appended to this path directly.
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        RecordingPrompt prompt;
        TFDConnection creating(QStringLiteral("creating"));
        FTemplate = QDir(TestPaths::freshFolder(QStringLiteral("template"))).filePath(QStringLiteral("template.fdb"));
        QVERIFY2(CreateDatabaseFile(FTemplate, false, creating, nullptr), qPrintable(prompt.shown.join('\n')));
        // Closed before isql changes the template and before anything copies it, so the copies
        // come from a file that this connection no longer has open.
        creating.Close();
        // The fixture goes into the base template, so the copies for both languages contain it.
        const IsqlResult fixture = runIsql(FTemplate, QString::fromUtf8(Fixture));
        QVERIFY2(fixture.ok(), qPrintable(fixture.Errors));

        FFake = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("fake")));
        QVERIFY(FFake->start());
        Settings.WebServiceBaseUrl = FFake->baseUrl();
    }

    // Tests replace one of the two lookup replies on the shared fake, so both good ones are put
    // back here. The log is emptied last, which lets a test count its requests from zero.
    void init()
    {
        failOnAnyWarning();
        FFake->setTextReply(QStringLiteral("/Common/IsInternetConnection.php"), QStringLiteral("1"));
        FFake->setReply(lookupPath + QStringLiteral("?p1=en"), {{"lookup_list", "lookup_en.json"}});
        FFake->setReply(lookupPath + QStringLiteral("?p1=de"), {{"lookup_list", "lookup_de.json"}});
        FFake->clearLog();
    }

    // Three calls on the same day: the first asks the service, the second finds the refresh
    // already done, and the third is forced. The log is not cleared in between, so the request
    // count goes 1, 1, 2.
    void englishDatabaseOncePerDayUnlessForced()
    {
        RecordingPrompt prompt;
        const QString path = database();
        QVERIFY(!path.isEmpty());
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        TDMVorelList list(dm);
        list.SetDataSetApplicationStart();
        QString error;
        QVERIFY2(VAPIUpdateLookupData(list, dm, false, &error), qPrintable(error));
        QCOMPARE(lookupLanguages(FFake->requestsTo(lookupPath)), QStringList{"?p1=en"});
        // The lists the forms show are read again.
        QVERIFY(list.tabKeywords.Locate(QStringLiteral("NAME"), {QStringLiteral("Birds of Prey")}));
        QVERIFY(list.tabCountry.Locate(QStringLiteral("NAME"), {QStringLiteral("Bohemia and Moravia")}));

        // A refresh that is not due still returns true; only the unchanged request count shows
        // that nothing was asked.
        QVERIFY2(VAPIUpdateLookupData(list, dm, false, &error), qPrintable(error));
        QCOMPARE(FFake->requestsTo(lookupPath).size(), 1);
        QVERIFY2(VAPIUpdateLookupData(list, dm, true, &error), qPrintable(error));
        QCOMPARE(FFake->requestsTo(lookupPath).size(), 2);
        closeAll(dm);

        // The result sets come back in the order of the queries, so the names on the left must
        // keep that order.
        const auto [lastUpdate, rows, englishNames] = isqlRowSets(path, {
            "SELECT LOOKUP_LAST_UPDATE FROM COM_DATABASE",
            builtInRows,
            "SELECT COUNT(*) FROM VRL_COUNTRY_LANGUAGE WHERE LANGUAGE = 'en'",
        });
        QCOMPARE(lastUpdate, QStringList{QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
        // Changed and new items take the English name as shown name; new
        // rows are built-in, without SYNC, with a GUID in braces.
        QVERIFY2(rows.contains(QStringLiteral("K|2100100002|Birds of Prey|Birds of Prey|1|<null>|38")), qPrintable(rows.join('\n')));
        QVERIFY2(rows.contains(QStringLiteral("C|1001|Bohemia and Moravia|Bohemia and Moravia|1|<null>|38")),
                 qPrintable(rows.join('\n')));
        QVERIFY(rows.contains(QStringLiteral("K|2001|Space Travel|Space Travel|1|<null>|38")));
        // The bars on both sides make the filter match the whole number, not a longer one that
        // contains 1001.
        QCOMPARE(rows.filter(QStringLiteral("|1001|")).size(), 1); // the forced run adds nothing twice
        // English names are held in NAME_EN and, here, NAME, so the language table gets no row for
        // them.
        QCOMPARE(englishNames, QStringList{"0"});
    }

    // With another lookup language the refresh makes two passes: English fills NAME_EN, then the
    // translation fills NAME and the language tables. The fixture supplies the two harder cases, a
    // translation already stored with another text and a record that holds its own copy of a
    // country name.
    void germanDatabaseTakesTranslatedNames()
    {
        RecordingPrompt prompt;
        const QString path = database(QStringLiteral("de"));
        QVERIFY(!path.isEmpty());
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        TDMVorelList list(dm);
        list.SetDataSetApplicationStart();
        QString error;
        QVERIFY2(VAPIUpdateLookupData(list, dm, false, &error), qPrintable(error));
        QCOMPARE(lookupLanguages(FFake->requestsTo(lookupPath)), (QStringList{"?p1=en", "?p1=de"}));
        closeAll(dm);

        const auto [rows, countryNames, keywordNames, record] = isqlRowSets(path, {
            builtInRows,
            "SELECT UNIQUE_NUMBER, NAME FROM VRL_COUNTRY_LANGUAGE WHERE LANGUAGE = 'de'"
            " AND UNIQUE_NUMBER IN (1001, 2100000040, 2100000276) ORDER BY 1",
            "SELECT UNIQUE_NUMBER, NAME FROM VRL_KEYWORDS_LANGUAGE WHERE LANGUAGE = 'de'"
            " AND UNIQUE_NUMBER IN (2001, 2100100002) ORDER BY 1",
            "SELECT COU_NAME, SYNC FROM VRL_COLLECTION WHERE ID = 9001",
        });
        QVERIFY2(rows.contains(QStringLiteral("C|1001|Böhmen und Mähren|Bohemia and Moravia|1|<null>|38")),
                 qPrintable(rows.join('\n')));
        QVERIFY(rows.contains(QStringLiteral("C|2100000276|Deutschland|Germany|1|<null>|38")));
        QVERIFY(rows.contains(QStringLiteral("K|2100100002|Greifvögel|Birds of Prey|1|<null>|38")));
        // One row for each number: 1001 is new, and 2100000040 had "Austria old", which is
        // replaced rather than joined by a second row.
        QCOMPARE(countryNames, (QStringList{"1001|Böhmen und Mähren", "2100000040|Österreich", "2100000276|Deutschland"}));
        QCOMPARE(keywordNames, (QStringList{"2001|Raumfahrt", "2100100002|Greifvögel"}));
        // The record's copy follows, and the record is not marked for synchronisation.
        QCOMPARE(record, QStringList{"Deutschland|0"});
    }

    // Rows that cannot be read are passed over, the others kept; a reply
    // without "|" is the keyword list.
    void readableRowsAreKept_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("added");
        // Entries before the bar are countries and those after it keywords. Of the three countries
        // here only 3001 is expected in the table, so the two bad entries ahead of it must not
        // stop the reading.
        QTest::newRow("bad rows among good ones")
            << "[[MTAwMQ==,<b>x</b>];[QUJD,QXVzdHJpYQ==];[MzAwMQ==,QXRsYW50aXM=]]|[[MzAwMg==,Qm9ndXM=]]"
            << QStringList{"C|3001|Atlantis|Atlantis|1|<null>|38", "K|3002|Bogus|Bogus|1|<null>|38"};
        QTest::newRow("keywords without bar") << "[[MzAwMg==,Qm9ndXM=]]"
                                              << QStringList{"K|3002|Bogus|Bogus|1|<null>|38"};
    }

    // Compares the table before and after the refresh. Removing the old rows from the new list
    // leaves just the added ones, and an old row whose text had changed would also be left over
    // and fail the comparison.
    void readableRowsAreKept()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, added);
        RecordingPrompt prompt;
        const QString path = database();
        QVERIFY(!path.isEmpty());
        const QStringList before = isqlRows(path, builtInRows);
        // Replaces the good English reply that init() registered; the next init() puts it back.
        FFake->setTextReply(lookupPath + QStringLiteral("?p1=en"), body);
        {
            TDMVorelon dm;
            QVERIFY(dm.SetConnection(path));
            TDMVorelList list(dm);
            list.SetDataSetApplicationStart();
            QString error;
            QVERIFY2(VAPIUpdateLookupData(list, dm, false, &error), qPrintable(error));
            closeAll(dm);
        }
        QStringList after = isqlRows(path, builtInRows);
        for (const QString &row : before)
            after.removeOne(row);
        QCOMPARE(after, added);
        QVERIFY(prompt.shown.isEmpty());
    }

    void repliesThatAreNotTheListWriteNothing_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        // This reply sets no error status, so the body itself has to be recognised as not being
        // the list.
        QTest::newRow("html page") << QJsonObject{{"body", "<!DOCTYPE html><html><body>Down for maintenance</body></html>"}};
        QTest::newRow("404 page") << QJsonObject{{"status", 404}, {"body", "<html><body>Not Found</body></html>"}};
        QTest::newRow("server error") << QJsonObject{{"status", 500}, {"body", "error"}};
        QTest::newRow("dropped") << QJsonObject{{"action", "drop"}};
    }

    // Works in two halves on one file: a failed refresh that must leave no trace, then a new
    // attempt with a good reply that must succeed.
    void repliesThatAreNotTheListWriteNothing()
    {
        QFETCH(QJsonObject, reply);
        RecordingPrompt prompt;
        const QString path = database(QStringLiteral("de"));
        QVERIFY(!path.isEmpty());
        const QStringList before = isqlRows(path, builtInRows);
        // A good English list with a bad translation: the English pass is not saved either.
        FFake->setReply(lookupPath + QStringLiteral("?p1=de"), reply);
        {
            TDMVorelon dm;
            QVERIFY(dm.SetConnection(path));
            TDMVorelList list(dm);
            list.SetDataSetApplicationStart();
            QString error;
            QVERIFY(!VAPIUpdateLookupData(list, dm, false, &error));
            QVERIFY(!error.isEmpty());
            closeAll(dm);
        }
        const auto [after, lastUpdate] = isqlRowSets(path, {builtInRows, "SELECT LOOKUP_LAST_UPDATE FROM COM_DATABASE"});
        QCOMPARE(after, before);
        // The date stays null after a failure; otherwise the refresh would count as done for today
        // and the second half would ask nothing.
        QCOMPARE(lastUpdate, QStringList{"<null>"});

        // The next open tries again, through the hook opening a database runs.
        FFake->setReply(lookupPath + QStringLiteral("?p1=de"), {{"lookup_list", "lookup_de.json"}});
        // Cleared so that the count below covers the second attempt alone: one English and one
        // German request.
        FFake->clearLog();
        {
            TDMVorelon dm;
            QVERIFY(dm.SetConnection(path));
            TDMVorelList list(dm);
            InstallLookupRefresh(list, dm);
            // Checks that InstallLookupRefresh has set the hook before the test calls it by hand.
            QVERIFY(AfterDatabaseOpened);
            // Returns before the replies are in. The wait that follows keeps the event loop
            // running, for up to 20 seconds, until the date is written.
            AfterDatabaseOpened();
            // The hook asks in the background; the lists are written once the replies are in.
            QTRY_VERIFY_WITH_TIMEOUT(!dm.tabDatabaseInfo.Value(QStringLiteral("LOOKUP_LAST_UPDATE")).isNull(), 20000);
            QCOMPARE(FFake->requestsTo(lookupPath).size(), 2);
            closeAll(dm);
        }
        QVERIFY(isqlRows(path, builtInRows).contains(QStringLiteral("C|1001|Böhmen und Mähren|Bohemia and Moravia|1|<null>|38")));
        QVERIFY(prompt.shown.isEmpty());
    }

    // A country added in the editor and not yet saved survives a refresh
    // that arrives meanwhile; the editor's save then writes it.
    void refreshKeepsAnEditorsPendingRow()
    {
        RecordingPrompt prompt;
        const QString path = database();
        QVERIFY(!path.isEmpty());
        {
            TDMVorelon dm;
            QVERIFY(dm.SetConnection(path));
            TDMVorelList list(dm);
            list.SetDataSetApplicationStart();
            // A reference to the list's own dataset, so the row is added to the same cache that
            // the refresh reloads.
            CachedDataSet &countries = list.tabCountry;
            countries.Append();
            countries.SetValue(QStringLiteral("NAME"), QStringLiteral("Mine Land"));
            countries.SetValue(QStringLiteral("SYS"), 0);
            // Post ends the edit but leaves the row in the cache; it reaches the file only with
            // ApplyOrRaise below.
            countries.Post();
            // The daily refresh, asked in the background as a database opening asks it.
            InstallLookupRefresh(list, dm);
            list.VAPIUpdateLookupData(false);
            QTRY_VERIFY_WITH_TIMEOUT(!dm.tabDatabaseInfo.Value(QStringLiteral("LOOKUP_LAST_UPDATE")).isNull(), 20000);
            // The refresh is finished by now, so this shows that it neither saved the editor's row
            // nor dropped it.
            QVERIFY(countries.UpdatesPending());
            QVERIFY(countries.Locate(QStringLiteral("NAME"), {QStringLiteral("Mine Land")}));
            TDMVorelon::ApplyOrRaise(countries, QStringLiteral("frmVorelListCountry"));
            closeAll(dm);
        }
        const QStringList rows = isqlRows(path, builtInRows);
        QVERIFY(rows.contains(QStringLiteral("C|1001|Bohemia and Moravia|Bohemia and Moravia|1|<null>|38")));
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT SYS FROM VRL_COUNTRY WHERE NAME = 'Mine Land'")), QStringList{"0"});
        QVERIFY(prompt.shown.isEmpty());
    }

    // The same failure is met twice: the direct call reports it through its result and error text,
    // while the call on the list must show no message. Both are forced, so the daily check cannot
    // skip the request.
    void unreachableServiceFailsQuietlyInTheHook()
    {
        RecordingPrompt prompt;
        const QString path = database();
        QVERIFY(!path.isEmpty());
        const QString base = Settings.WebServiceBaseUrl;
        Settings.WebServiceBaseUrl = QStringLiteral("http://127.0.0.1:1");
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        TDMVorelList list(dm);
        list.SetDataSetApplicationStart();
        QString error;
        QVERIFY(!VAPIUpdateLookupData(list, dm, true, &error));
        QVERIFY(!error.isEmpty());
        InstallLookupRefresh(list, dm);
        list.VAPIUpdateLookupData(true);
        // Settings outlives the test, so the address of the fake is restored.
        Settings.WebServiceBaseUrl = base;
        closeAll(dm);
        QVERIFY(prompt.shown.isEmpty());
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT LOOKUP_LAST_UPDATE FROM COM_DATABASE")), QStringList{"<null>"});
    }
};

// Runs the tests with an event loop but without a GUI. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLookupRefresh)
#include "tst_lookuprefresh.moc"
