// The import of a Colnect account's lists against the fake web API, read
// back from the database file with isql-fb.
#include "ColnectFixture.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "online/ColnectAccountLists.h"

#include <QtTest>

namespace {

// Adds a Michel number with a letter to every item, so that an import has a text, 12a, from which
// the numeric column gets 12.
QJsonObject catalog(const QStringList &numbers)
{
    QJsonArray items = ColnectFixture::items(numbers);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // toObject() gives a copy, so the changed item has to be written back into the array.
        QJsonObject item = items.at(i).toObject();
        item.insert("michel", "12a");
        items[i] = item;
    }
    return {{"stamps", items}, {"products", QJsonArray()}};
}

// Local record 800010 with the Have status and the custom status "Mine".
const QString ExistingRecord = UpdateFixture::record(9001, "800010", 0)
    + QStringLiteral("INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, POS, SYS) VALUES (9301, 'Mine', 1, 0, 9, 0);"
                     "INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID) SELECT 9001, ID FROM VRL_STATUS WHERE SYS = 1 AND SYS_INDEX = 1 AND IS_GROUP = 0;"
                     "INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID) VALUES (9001, 9301);");

// Each row reads "SYS|SYS_INDEX": Have is "1|1", and a custom status without an index is "0|-1".
// The number goes into the SQL unquoted, so it must consist of digits.
QString statusesOf(const QString &number)
{
    return QStringLiteral("SELECT S.SYS, COALESCE(S.SYS_INDEX, -1) FROM VRL_COL_STA_LINK L "
                          "JOIN VRL_STATUS S ON S.ID = L.STA_ID JOIN VRL_COLLECTION C ON C.ID = L.COL_ID "
                          "WHERE C.UNIQUE_NUMBER = %1 ORDER BY 1, 2")
        .arg(number);
}

// The form of one list in an account: a country number with the catalogue numbers under it.
QJsonObject countries(const QString &country, const QStringList &numbers)
{
    return {{country, QJsonArray::fromStringList(numbers)}};
}

}

// Runs the account check and then the import, as a user would: Check() fills F.Account, and
// Import() works from those lists. Most tests therefore set the account and check it before they
// import.
class TestColnectImport : public QObject {
    Q_OBJECT

    ColnectFixture F;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(F.Start());
    }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*"));
        // Counts and stop flags belong to one run, and the fixture is shared by all tests.
        F.ImportRun = {};
        // Put back before each test, because the transport test replaces it with one whose first
        // way fails.
        F.Get = [](const QString &url) { return ColnectGetText(url); };
    }
    void cleanup() { F.Close(); }

    void accountCheckReadsTheEightLists()
    {
        QVERIFY(F.Open({}));
        // Covers a list with two countries, an empty one and a private one; lists that are not
        // named at all, such as the products' collection, must not stop the check.
        F.SetAccount({{"account", "John-Smith"},
                      {"stamps", QJsonObject{{"collection", QJsonObject{{"8001", QJsonArray{"800001", "800002"}},
                                                                        {"8002", QJsonArray{"800003"}}}},
                                             {"wish_list", QJsonObject()},
                                             {"swap_list", "private"}}},
                      {"products", QJsonObject{{"sell_list", countries("8001", {"700001"})}}}});
        RecordingPrompt prompt;
        // The name is typed with blanks around and within it; the account is found under its own
        // spelling with a hyphen, which is then kept in the settings.
        QCOMPARE(F.Check(QStringLiteral("  John Smith ")), TColnectAccountOutcome::Found);
        QCOMPARE(F.Account.AccountName, QStringLiteral("John-Smith"));
        QCOMPARE(Settings.ColnectUsername, QStringLiteral("John-Smith"));
        const QList<FakeRequest> user = F.FWeb->requestsTo(QStringLiteral("/VAPI/GetColnectUserInfo.php"));
        QCOMPARE(user.size(), 1);
        QCOMPARE(user.first().param(QStringLiteral("p1")), QStringLiteral(" John-Smith"));
        const QList<FakeRequest> lists = F.FWeb->requestsTo(QStringLiteral("/VAPI/VAPIStampUsersCountryList.php"));
        // Four calls for the stamps, one per list; the third asks for the swap list under the
        // account's own name.
        QCOMPARE(lists.size(), 4);
        QCOMPARE(lists.at(2).param(QStringLiteral("p5")), QStringLiteral("John-Smith"));
        QCOMPARE(lists.at(2).param(QStringLiteral("p6")), QStringLiteral("swap_list"));

        // Lists is indexed by kind and then by list, so this is the stamps' row of the table and
        // not a copy.
        const TColnectList(&stamps)[ColnectListCount] = F.Account.Lists[0];
        // Two numbers under 8001 and one under 8002 add up to 3.
        QCOMPARE(stamps[0].Total, 3);
        QCOMPARE(stamps[1].Total, 0);
        QVERIFY(stamps[2].Private);
        QCOMPARE(F.Account.Lists[1][3].Total, 1);
        // An empty list and a private one both show 0 records; only the private one has the note.
        QCOMPARE(ColnectListBoxCaption(1, stamps[1].Total, stamps[1].Private), QStringLiteral("Wish - 0 records found"));
        QCOMPARE(ColnectListBoxCaption(2, stamps[2].Total, stamps[2].Private),
                 QStringLiteral("Swap - 0 records found (Marked as private)"));
        // The private-data note comes once, after the last of the eight lists.
        QCOMPARE(prompt.shown, QStringList{"information: " + ResString(rsColnectAccountSomeDataMarkedAs)});
        // The products are read after the stamps, so the last request is for one of their lists.
        QCOMPARE(F.FWeb->requests().last().path, QStringLiteral("/VAPI/VAPIPhilatelicProductUsersCountryList.php"));
    }

    void accountCheckStopsOnBadNamesAndErrors()
    {
        QVERIFY(F.Open({}));
        F.SetAccount({{"account", "John-Smith"}});
        RecordingPrompt prompt;
        // A name of blanks alone counts as empty and is refused with a message of its own.
        QCOMPARE(F.Check(QStringLiteral("   ")), TColnectAccountOutcome::EmptyName);
        QCOMPARE(F.Check(QStringLiteral("Jane")), TColnectAccountOutcome::NotFound);
        // The lists are encoded in Base64, and so is this error word; it must be decoded before it
        // is recognised as an error and not as a list.
        F.FWeb->setTextReply(QStringLiteral("/VAPI/VAPIStampUsersCountryList.php"),
                             QString::fromLatin1(QByteArray("Error").toBase64()));
        QCOMPARE(F.Check(QStringLiteral("John Smith")), TColnectAccountOutcome::ServerError);
        // A page of the web server in place of the list is no empty list.
        F.FWeb->setReply(QStringLiteral("/VAPI/VAPIStampUsersCountryList.php"), {{"error_page", "403"}});
        QCOMPARE(F.Check(QStringLiteral("John Smith")), TColnectAccountOutcome::ServerError);
        // One message for each of the four checks, in order. A wrong entry is an information, a
        // failed server answer a warning.
        QCOMPARE(prompt.shown, (QStringList{"information: " + ResString(rsPleaseDoNotLeaveTheFieldEmpty),
                                            "information: " + ResString(rsCollectorNotFoundOnColnectMight),
                                            "warning: " + ResString(rsServerUnavailableCheckInternet),
                                            "warning: " + ResString(rsServerUnavailableCheckInternet)}));
        // Here the first call itself fails in transport, which asks to retry; the cancel answer
        // gives Cancelled, not ServerError.
        F.FWeb->setTextReply(QStringLiteral("/VAPI/GetColnectUserInfo.php"), QString(), 500);
        QCOMPARE(F.Check(QStringLiteral("John Smith")), TColnectAccountOutcome::Cancelled);
        QCOMPARE(prompt.shown.last(), "cancelretry: " + ResString(rsServerUnavailableCheckInternet));
    }

    void nothingTickedImportsNothing()
    {
        QVERIFY(F.Open({}));
        F.SetAccount({{"account", "John-Smith"}, {"stamps", QJsonObject{{"collection", countries("8001", {"800001"})}}}});
        RecordingPrompt prompt;
        QCOMPARE(F.Check(QStringLiteral("John-Smith")), TColnectAccountOutcome::Found);
        TColnectImportChoices choices;
        // The collection is the only list with records, so clearing its tick leaves nothing to
        // import.
        choices.Ticked[0][0] = false;
        // Returns false with a message before anything is sent, so no import is reported to the
        // server either.
        QVERIFY(!F.Import(choices));
        QCOMPARE(prompt.shown, QStringList{"information: " + ResString(rsNoRecordsForImport)});
        QVERIFY(F.FWeb->requestsTo(QStringLiteral("/VAPI/VAPIStampImportFromColnectLog.php")).isEmpty());
    }

    void statusChoices_data()
    {
        QTest::addColumn<bool>("importStatuses");
        QTest::addColumn<bool>("changeStatuses");
        QTest::addColumn<QStringList>("newStatuses");
        QTest::addColumn<QStringList>("existingStatuses");
        QTest::addColumn<int>("edited");
        // Both choices on: the new record gets Have from the collection and 1|2 from the wish
        // list. For the existing one, swap (1|3) replaces Have, while the custom status 0|-1
        // stays. It is the only record counted as edited.
        QTest::newRow("both") << true << true << QStringList{"1|1", "1|2"} << QStringList{"0|-1", "1|3"} << 1;
        // The wish list finds the record the collection brought in.
        QTest::newRow("change only") << false << true << QStringList{"1|2"} << QStringList{"0|-1", "1|3"} << 2;
        // Statuses are given only when a record is inserted, so the wish list adds nothing to
        // 800001 and 800010 keeps Have.
        QTest::newRow("import only") << true << false << QStringList{"1|1"} << QStringList{"0|-1", "1|1"} << 0;
        // The record is still imported, but without any status.
        QTest::newRow("neither") << false << false << QStringList{} << QStringList{"0|-1", "1|1"} << 0;
    }
    void statusChoices()
    {
        QFETCH(bool, importStatuses);
        QFETCH(bool, changeStatuses);
        QFETCH(QStringList, newStatuses);
        QFETCH(QStringList, existingStatuses);
        QFETCH(int, edited);
        // 800010 is already in the database and 800001 is not, so one run covers both a new and an
        // existing record.
        QVERIFY(F.Open(ExistingRecord));
        F.SetCatalog(catalog({"800001", "800010"}));
        F.SetAccount({{"account", "John-Smith"},
                      {"stamps", QJsonObject{{"collection", countries("8001", {"800001"})},
                                             {"wish_list", countries("8001", {"800001"})},
                                             {"swap_list", countries("8002", {"800010"})}}}});
        RecordingPrompt prompt;
        QCOMPARE(F.Check(QStringLiteral("John-Smith")), TColnectAccountOutcome::Found);
        TColnectImportChoices choices;
        choices.ImportStatuses = importStatuses;
        choices.ChangeSystemStatuses = changeStatuses;
        QVERIFY(F.Import(choices));
        QCOMPARE(prompt.shown, QStringList());
        // 800001 is in two lists but is inserted once; 800010 is found and not inserted again.
        QCOMPARE(F.ImportRun.FiRecInsertCount, 1);
        QCOMPARE(F.ImportRun.FiRecApplyCount, 1);
        QCOMPARE(F.ImportRun.FiRecEditCount, edited);
        F.Close();
        // The database is closed, and one call reads both status lists and the stored columns of
        // the new record.
        const QList<QStringList> read = FirebirdTestDb::isqlRowSetList(
            F.Path(), {statusesOf("800001"), statusesOf("800010"),
                       "SELECT COUNT(*), MIN(NAME), MIN(NAME_SORT), MIN(COU_ID), MIN(COU_NAME), MIN(MICHEL_NUMBER), "
                       "MIN(MICHEL_NUMBER_K), MIN(STAMP_IMPORT_TYPE), MIN(SYNC), MIN(CHAR_LENGTH(UNIQUE_GUID)), "
                       "MIN(CAST(RECORD_ADDED AS DATE)) FROM VRL_COLLECTION WHERE UNIQUE_NUMBER = 800001"});
        QCOMPARE(read.at(0), newStatuses);
        QCOMPARE(read.at(1), existingStatuses);
        // The leading 1 is the row count, so a second copy of the record would show. Country 8001
        // is stored as row 9101 with its name. A GUID of 36 characters and two braces makes 38,
        // and SYNC 1 marks the new row.
        QCOMPARE(read.at(2), QStringList{"1|Item 800001|Item 800001|9101|Atlantis|12a|12|0|1|38|"
                                         + QDate::currentDate().toString(Qt::ISODate)});
    }

    void failedSaveIsRolledBackAndARerunAddsItsRecords()
    {
        QStringList numbers;
        // Numbers 810001 to 811234, so the last digits give a record's place in the list.
        for (int i = 1; i <= 1234; ++i)
            numbers << QString::number(810000 + i);
        // The trigger refuses one record of the second save (records 502 to 1002).
        QVERIFY(F.Open(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused';"
                                      "SET TERM ^;"
                                      "CREATE TRIGGER T_REFUSE FOR VRL_COLLECTION BEFORE INSERT AS BEGIN "
                                      "IF (NEW.UNIQUE_NUMBER = 810700) THEN EXCEPTION E_REFUSED; END^"
                                      "SET TERM ;^")));
        F.SetCatalog(catalog(numbers));
        F.SetAccount({{"account", "John-Smith"}, {"stamps", QJsonObject{{"collection", countries("8001", numbers)}}}});
        RecordingPrompt prompt;
        QCOMPARE(F.Check(QStringLiteral("John-Smith")), TColnectAccountOutcome::Found);
        // A failed save does not make the import fail: it shows one error and goes on with the
        // records after it.
        QVERIFY(F.Import());
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.shown.first().startsWith(QStringLiteral("error: ")));
        // Only what was committed counts as inserted.
        QCOMPARE(F.ImportRun.FiRecInsertCount, 733);
        QCOMPARE(F.ImportRun.FiRecApplyCount, 733);
        // 1234 numbers in batches of ten make 124 requests, so the failed save did not stop the
        // reading.
        QCOMPARE(F.FWeb->requestsTo(CatalogRecordsPath(VAPIImportTypeStamps)).size(), 124);
        // Total and distinct counts differ if a record is doubled, the link count shows whether
        // statuses were rolled back with their records, and the last value is the first number
        // stored after 810501.
        const QString counts = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM VRL_COLLECTION), (SELECT COUNT(DISTINCT UNIQUE_NUMBER) FROM VRL_COLLECTION), "
            "(SELECT COUNT(*) FROM VRL_COL_STA_LINK), (SELECT MIN(UNIQUE_NUMBER) FROM VRL_COLLECTION WHERE UNIQUE_NUMBER > 810501) "
            "FROM RDB$DATABASE");
        F.Close();
        // 811003 follows directly on 810501: the records from 810502 to 811002 are gone without a
        // gap being left half filled.
        QCOMPARE(FirebirdTestDb::isqlRows(F.Path(), counts), QStringList{"733|733|733|811003"});

        QVERIFY(FirebirdTestDb::runIsql(F.Path(), QStringLiteral("DROP TRIGGER T_REFUSE;")).ok());
        // The modules are built by hand on the same file, since Open() would start from a new copy
        // and lose the 733 saved records. Lists refers to Vorelon and so comes second.
        F.FDatabase.Vorelon = std::make_unique<TDMVorelon>();
        QVERIFY(F.FDatabase.Vorelon->SetConnection(F.Path()));
        F.FDatabase.Lists = std::make_unique<TDMVorelList>(*F.FDatabase.Vorelon);
        F.ImportRun = {};
        QVERIFY(F.Import());
        // Still the one message from the first run, so the second run had no error.
        QCOMPARE(prompt.shown.size(), 1);
        // Only the missing records are added: 1234 - 733 = 501.
        QCOMPARE(F.ImportRun.FiRecInsertCount, 501);
        F.Close();
        QCOMPARE(FirebirdTestDb::isqlRows(F.Path(), counts), QStringList{"1234|1234|1234|810502"});
    }

    // A picture flag without a picture the program can read stores no picture
    // and no "picture exists", so that a later update fetches it.
    void flaggedPictureWithoutPictureIsNotThere()
    {
        QVERIFY(F.Open({}));
        QJsonArray items = ColnectFixture::items({"800001", "800002", "800003"});
        // In order: a picture that can be read, a set flag with no picture, and picture data that
        // cannot be read.
        const QJsonObject pictures[] = {{{"image", "red"}}, {{"image", ""}, {"image_flag", "1"}}, {{"image", "broken"}}};
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            for (auto it = pictures[i].begin(); it != pictures[i].end(); ++it)
                item.insert(it.key(), it.value());
            // Every item has an address, so an address alone must not count as a picture.
            item.insert("image_url", "https://pictures.example/" + item.value("unique_number").toString() + ".jpg");
            items[i] = item;
        }
        F.SetCatalog({{"stamps", items}, {"products", QJsonArray()}});
        F.SetAccount({{"account", "John-Smith"},
                      {"stamps", QJsonObject{{"collection", countries("8001", {"800001", "800002", "800003"})}}}});
        RecordingPrompt prompt;
        QCOMPARE(F.Check(QStringLiteral("John-Smith")), TColnectAccountOutcome::Found);
        QVERIFY(F.Import());
        QCOMPARE(prompt.shown, QStringList());
        F.Close();
        // Only the first record stores a picture, and the flag follows what was stored, not what
        // the catalogue claimed.
        QCOMPARE(FirebirdTestDb::isqlRows(F.Path(), "SELECT UNIQUE_NUMBER, COLNECT_IMAGE_EXISTS, IIF(IMAGE IS NULL, 0, 1) "
                                                    "FROM VRL_COLLECTION ORDER BY UNIQUE_NUMBER"),
                 (QStringList{"800001|1|1", "800002|0|0", "800003|0|0"}));
    }

    void transportFallsBackThenAsks()
    {
        QVERIFY(F.Open({}));
        F.SetCatalog(catalog({"800001", "800002"}));
        F.SetAccount({{"account", "John-Smith"},
                      {"stamps", QJsonObject{{"collection", countries("8001", {"800001"})},
                                             {"wish_list", countries("8002", {"800002"})}}}});
        RecordingPrompt prompt;
        // The first transport always fails: the second carries every call, unnoticed.
        F.Get = [](const QString &url) {
            // The function passed here is the transport tried first; it throws on every call, so
            // ColnectGetText() has to go on to its second one.
            return ColnectGetText(url, [](const QString &) -> QString { throw EError(QStringLiteral("down")); });
        };
        QCOMPARE(F.Check(QStringLiteral("John-Smith")), TColnectAccountOutcome::Found);
        // Fails just the wish list's numbers for country 8002, so the collection has been read by
        // the time the transport error comes.
        F.FWeb->setTextReply(QStringLiteral("/VAPI/VAPIStampUsersStampList.php?&p1=John-Smith&p2=8002&p3=1"), QString(), 500);
        QVERIFY(F.Import());
        // Import() returns true even so; the stop shows only in this flag.
        QVERIFY(F.ImportRun.FForcedStopCommitted);
        QCOMPARE(prompt.shown, QStringList{"cancelretry: " + ResString(rsServerUnavailableCheckInternet)});
        // The collection's record was cached, not saved.
        QCOMPARE(F.ImportRun.FiRecInsertCount, 1);
        // The insert count includes a cached record, while the apply count stays 0 because the
        // stop came before any save.
        QCOMPARE(F.ImportRun.FiRecApplyCount, 0);
        F.Close();
        // Confirms from the file that the cached record was dropped and not written on closing.
        QCOMPARE(FirebirdTestDb::isqlRows(F.Path(), "SELECT COUNT(*) FROM VRL_COLLECTION"), QStringList{"0"});
    }
};

QTEST_MAIN(TestColnectImport)
#include "tst_colnectimport.moc"
