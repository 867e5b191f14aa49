/*
 * Checks the lookup lists of TDMVorelList, such as countries, keywords, people and conditions, and
 * the updates that carry their names into the collection's records. A template database is created
 * once and filled from Fixture; tests that need data open their own copy through a TDMVorelon and
 * build a TDMVorelList on it. They then read a list's cached rows, or run an update, close both
 * connections and query the file with isql. The language tests also change
 * Settings.ApplicationLanguage, which init sets back to 1, and a translator, which they set back
 * themselves.
 */
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/OpenDatabase.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/SilTranslator.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace FirebirdTestDb;

namespace {

// Rows with fixed ids above the seed's: a user country with records (one
// copy already stale, one NULL), built-in countries and a keyword with
// French and German names, people, conditions, holdings, quantity kinds,
// purchases and sales.
const char *const Fixture = R"SQL(
INSERT INTO VRL_COUNTRY (ID, NAME, NAME_EN, UNIQUE_NUMBER, SYS, SYNC) VALUES (9101, 'Atlantis FR', 'Atlantis', 990001, 1, 0);
INSERT INTO VRL_COUNTRY (ID, NAME, NAME_EN, UNIQUE_NUMBER, SYS, SYNC) VALUES (9102, 'Lemurie', 'Lemuria', 990002, 1, 0);
INSERT INTO VRL_COUNTRY (ID, NAME, NAME_EN, UNIQUE_NUMBER, SYS, SYNC) VALUES (9103, 'Mu', NULL, 990003, 1, 0);
INSERT INTO VRL_COUNTRY (ID, NAME, NAME_EN, UNIQUE_NUMBER, SYS, SYNC) VALUES (9104, 'My Land', 'My Land EN', 990001, 0, 0);
INSERT INTO VRL_COUNTRY (ID, NAME, SYS, SYNC) VALUES (9105, 'Unused', 0, 0);
INSERT INTO VRL_COUNTRY_LANGUAGE (ID, NAME, LANGUAGE, UNIQUE_NUMBER) VALUES (9101, 'Atlantis DE', 'de', 990001);
INSERT INTO VRL_COUNTRY_LANGUAGE (ID, NAME, LANGUAGE, UNIQUE_NUMBER) VALUES (9102, 'Lemurie', 'fr', 990002);
INSERT INTO VRL_COUNTRY_LANGUAGE (ID, NAME, LANGUAGE, UNIQUE_NUMBER) VALUES (9103, 'Nirgendwo', 'de', NULL);
INSERT INTO VRL_KEYWORDS (ID, NAME, NAME_EN, UNIQUE_NUMBER, SYS, SYNC) VALUES (9201, 'Oiseaux', 'Birds', 880001, 1, 0);
INSERT INTO VRL_KEYWORDS (ID, NAME, NAME_EN, UNIQUE_NUMBER, SYS, SYNC) VALUES (9202, 'Mine', NULL, NULL, 0, 0);
INSERT INTO VRL_KEYWORDS_LANGUAGE (ID, NAME, LANGUAGE, UNIQUE_NUMBER) VALUES (9201, 'Voegel', 'de', 880001);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, COLOR, SERIES, SYNC) VALUES (9001, 'A', 9101, 'Atlantis FR', 'red', 'S1', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, COLOR, SYNC) VALUES (9002, 'B', 9104, 'Old Land', 'RED', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, COLOR, SYNC) VALUES (9003, 'C', 9104, NULL, NULL, 0);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, COLOR, SYNC) VALUES (9004, 'D', 9104, 'My Land', '', 2);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, COLOR, SYNC) VALUES (9005, 'E', 9101, 'Atlantis FR', 'blue', 0);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID, SYNC) VALUES (9001, 9201, 9001, 0);
INSERT INTO VRL_PEOPLE (ID, NAME, ADDRESS, PHONE, EMAIL, NOTE) VALUES (9301, 'Seamus O''Brien', NULL, NULL, NULL, NULL);
INSERT INTO VRL_PEOPLE (ID, NAME, ADDRESS, PHONE, EMAIL, NOTE) VALUES (9302, 'Anna Buyer', 'Main Street 5', NULL, 'anna@example.org', NULL);
INSERT INTO VRL_PEOPLE (ID, NAME, ADDRESS, PHONE, EMAIL, NOTE) VALUES (9303, 'Nobody', NULL, '555 100%', NULL, 'met at the FAIR');
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9401, 'Held', 0, 91, 0);
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9402, 'Bought', 0, 92, 0);
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9403, 'Kind', 0, 93, 0);
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9404, 'Spare', 0, 94, 0);
INSERT INTO VRL_GUM_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9501, 'Gum held', 0, 91, 0);
INSERT INTO VRL_GUM_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9502, 'Gum kind', 0, 92, 0);
INSERT INTO VRL_GUM_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9503, 'Gum spare', 0, 93, 0);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION, POSTMARK, SYNC) VALUES (9601, 9001, 9401, 'Held old', 9501, 'Gum held', 'Paris', 0);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, POSTMARK, SYNC) VALUES (9602, 9002, NULL, NULL, 'PARIS', 0);
INSERT INTO VRL_QUANTITES (ID, POS, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION, SYNC) VALUES (9701, 91, 9403, 'Kind old', 9502, 'Gum kind old', 0);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PEO_ID, CON_ID, SYNC) VALUES (9801, 9001, 9302, 9402, 0);
INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, PEO_ID, SYNC) VALUES (9901, 9002, 9301, 0);
)SQL";

// Walks the cached rows in the list's own order, so callers can check sorting as well as contents.
// Values are compared as text, for example "9302", and the data set is left at its end.
QStringList columnValues(CachedDataSet &dataSet, const QString &field)
{
    QStringList values;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        values << dataSet.Value(field).toString();
    return values;
}

} // namespace

// Each test declares its TDMVorelon before its TDMVorelList. The list is built on a reference to
// it, and locals are destroyed in reverse order, so the list goes first.
class TestDataModuleVorelList : public QObject {
    Q_OBJECT

    QString FTemplate;
    // Counts on through the whole run, data rows included, so no two copies share a folder.
    int FCopies = 0;

    // The first call gives "Lists 1.fdb" in a folder named for db1, the second "Lists 2.fdb" for
    // db2. The blank in the name makes the tests open such paths too. A failed copy returns an
    // empty path.
    QString database()
    {
        const int copy = ++FCopies;
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db%1").arg(copy)))
                                 .filePath(QStringLiteral("Lists %1.fdb").arg(copy));
        if (!QFile::copy(FTemplate, path))
            return {};
        // QFile::copy takes over the permissions of the template, so write access for the owner is
        // set explicitly.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

    // Call this before reading the file with isqlRows: the check then sees what was committed, not
    // what a connection still holds.
    static void closeAll(TDMVorelon &dm)
    {
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
    }

private slots:
    void initTestCase()
    {
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        RecordingPrompt prompt;
        // A bare connection is enough to create the file; no TDMVorelon is needed here.
        TFDConnection creating(QStringLiteral("creating"));
        FTemplate = QDir(TestPaths::freshFolder(QStringLiteral("template"))).filePath(QStringLiteral("template.fdb"));
        QVERIFY2(CreateDatabaseFile(FTemplate, false, creating, nullptr), qPrintable(prompt.shown.join('\n')));
        // Closed before isql opens the same file to load the fixture rows.
        creating.Close();
        const IsqlResult fixture = runIsql(FTemplate, QString::fromUtf8(Fixture));
        // An error in the fixture SQL stops the run here, with isql's message, instead of showing
        // up later as wrong counts.
        QVERIFY2(fixture.ok(), qPrintable(fixture.Errors));
    }

    void init()
    {
        failOnAnyWarning();
        // The language tests leave this at 10, so it is set back before every test.
        Settings.ApplicationLanguage = 1;
    }

    void startListsNeedAConnection()
    {
        RecordingPrompt prompt;
        TDMVorelon dm;
        TDMVorelList list(dm);
        // With nothing connected the call has to return quietly, leaving the lists closed and
        // their Tag at 0.
        list.SetDataSetApplicationStart();
        QVERIFY(!list.tabCountry.Active());
        QVERIFY(!list.tabCondition.Active());
        QCOMPARE(list.tabCountry.Tag, 0);
    }

    void startListsOpenAndDataListsRefreshOnlyWhenOpen()
    {
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(database()));
        TDMVorelList list(dm);
        // Constructing the list also sets the global DMVorelList to it.
        QCOMPARE(DMVorelList, &list);
        list.SetDataSetApplicationStart();
        // These are the lists that the start call has to open and mark with OpenedTag.
        for (CachedDataSet *open : {&list.tabCountry, &list.tabKeywords, &list.tabPeople, &list.tabCountrySys,
                                    &list.tabKeywordsSys, &list.tabStatusSys, &list.tabCondition, &list.tabGumCondition}) {
            QVERIFY2(open->Active(), qPrintable(open->Name()));
            QCOMPARE(open->Tag, int(TDMVorelList::OpenedTag));
        }
        const auto dataLists = list.DataDependentLists();
        // A fixed count: adding a list to DataDependentLists or taking one out means changing this
        // number.
        QCOMPARE(dataLists.size(), 28);
        for (const auto &closed : dataLists)
            QVERIFY2(!closed.DataSet->Active(), qPrintable(closed.DataSet->Name()));
        // Country 9101 has SYS 1 and 9104 has SYS 0, so only the first belongs in the built-in
        // list.
        QVERIFY(list.tabCountrySys.Locate(QStringLiteral("ID"), {9101}));
        QVERIFY(!list.tabCountrySys.Locate(QStringLiteral("ID"), {9104}));

        // Only the series list is opened, with S1 from record 9001 as its one value so far.
        list.SetDataSetSeries(true);
        QCOMPARE(list.tabSeries.Tag, int(TDMVorelList::OpenedTag));
        // Written straight to the table, so the open series list does not know of S2 until it is
        // refreshed.
        dm.FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SERIES = ? WHERE ID = 9002"), {"S2"});
        dm.FDConnection1.ExecSQL(QStringLiteral("INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (9399, 'Late')"));
        list.SetDataSetTagsDoDefault();
        // S1 and S2 make 2 rows, so the open list was read again, while the lists that were closed
        // stay closed.
        QCOMPARE(list.tabSeries.RecordCount(), 2);
        QVERIFY(!list.tabColor.Active());
        QVERIFY(!list.tabPeopleInColl.Active());
        QVERIFY(!list.tabPeople.Locate(QStringLiteral("ID"), {9399})); // not touched
    }

    void openingADatabaseRunsTheStartListsAndTheDailyRefresh()
    {
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(database()));
        {
            // The inner block ends the life of the list before the last check. Its destructor has
            // to clear AfterDatabaseOpened, or the hook would call into a destroyed object.
            TDMVorelList list(dm);
            QList<bool> refreshes;
            list.VAPIUpdateLookupData = [&refreshes](bool forced) { refreshes << forced; };
            QVERIFY(AfterDatabaseOpened);
            // Called by hand, because the database was opened before the list existed to set the
            // hook.
            AfterDatabaseOpened();
            QVERIFY(list.tabCountry.Active());
            QVERIFY(list.tabGumCondition.Active());
            // Exactly one refresh, and not a forced one; a language switch passes true instead.
            QCOMPARE(refreshes, QList<bool>{false});
        }
        QVERIFY(!AfterDatabaseOpened);
    }

    void distinctListsDropEmptyAndMergeCase()
    {
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(database()));
        TDMVorelList list(dm);
        list.SetDataSetColor(true);
        // The fixture holds red, RED, NULL, an empty text and blue. NULL and the empty text drop
        // out and the two spellings of red merge, which leaves 2 values.
        QStringList colors = columnValues(list.tabColor, QStringLiteral("COLOR"));
        QCOMPARE(colors.size(), 2);
        // Either spelling may survive, so the search ignores case.
        QCOMPARE(colors.filter(QStringLiteral("red"), Qt::CaseInsensitive).size(), 1);
        QVERIFY(colors.contains(QStringLiteral("blue")));
        QCOMPARE(list.tabColor.FieldCount(), 1);

        list.SetDataSetPostmark(true);
        // Paris and PARIS merge into one row.
        QCOMPARE(list.tabPostmark.RecordCount(), 1);
        list.SetDataSetConditionInColl(true);
        // The list shows the text stored with the holding, "Held old", not the condition's present
        // name "Held"; the holding without a text adds no row.
        QCOMPARE(columnValues(list.tabConditionInColl, QStringLiteral("CONDITION")), QStringList{"Held old"});
        list.SetDataSetShape(true);
        // The fixture sets no shape, so the list opens without rows.
        QVERIFY(list.tabShape.IsEmpty());
    }

    void inUseLists()
    {
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(database()));
        TDMVorelList list(dm);
        list.SetDataSetPeopleInColl(true);
        list.SetDataSetPeoplePurchaseFromInColl(true);
        list.SetDataSetPeopleSoldToInColl(true);
        list.SetDataSetCountryInColl(true);
        list.SetDataSetKeywordsInColl(true);
        // Person 9302 comes from a purchase and 9301 from a sale. The order is by name, not by id:
        // Anna Buyer stands before Seamus O'Brien. Person 9303 is in neither and must be missing.
        QCOMPARE(columnValues(list.tabPeopleInColl, QStringLiteral("ID")), (QStringList{"9302", "9301"}));
        QCOMPARE(columnValues(list.tabPeoplePurchaseFromInColl, QStringLiteral("ID")), QStringList{"9302"});
        QCOMPARE(columnValues(list.tabPeopleSoldToInColl, QStringLiteral("ID")), QStringList{"9301"});
        // Several records share a country, yet each country appears once; 9105 has no record and
        // is left out.
        QCOMPARE(columnValues(list.tabCountryInColl, QStringLiteral("ID")), (QStringList{"9101", "9104"}));
        QCOMPARE(columnValues(list.tabKeywordsInColl, QStringLiteral("ID")), QStringList{"9201"});
    }

    void inUseChecks()
    {
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(database()));
        TDMVorelList list(dm);
        struct Case {
            const char *what;
            // A pointer to a member function, so one loop can run the different checks.
            bool (TDMVorelList::*check)(int);
            int id;
            bool used;
        };
        // Each id expected as used is held by just one kind of row. Condition 9402, for example,
        // is found only in purchase 9801 and 9403 only in quantity kind 9701, so a check that
        // forgets one table fails on its own case.
        const Case cases[] = {
            {"country of records", &TDMVorelList::IsCountryUsedInData, 9104, true},
            {"country without records", &TDMVorelList::IsCountryUsedInData, 9105, false},
            {"linked keyword", &TDMVorelList::IsKeywordUsedInData, 9201, true},
            {"unlinked keyword", &TDMVorelList::IsKeywordUsedInData, 9202, false},
            {"person of a purchase", &TDMVorelList::IsPeopleUsedInData, 9302, true},
            {"person only of a sale", &TDMVorelList::IsPeopleUsedInData, 9301, true},
            {"person of neither", &TDMVorelList::IsPeopleUsedInData, 9303, false},
            {"condition of a holding", &TDMVorelList::IsConditionUsedInData, 9401, true},
            {"condition only of a purchase", &TDMVorelList::IsConditionUsedInData, 9402, true},
            {"condition of a quantity kind", &TDMVorelList::IsConditionUsedInData, 9403, true},
            {"unused condition", &TDMVorelList::IsConditionUsedInData, 9404, false},
            {"gum condition of a holding", &TDMVorelList::IsGumConditionUsedInData, 9501, true},
            {"gum condition of a quantity kind", &TDMVorelList::IsGumConditionUsedInData, 9502, true},
            {"unused gum condition", &TDMVorelList::IsGumConditionUsedInData, 9503, false},
        };
        // Stops at the first wrong answer and prints the text of that case.
        for (const Case &c : cases)
            QVERIFY2((list.*c.check)(c.id) == c.used, c.what);
    }

    // Apart from the last two, the rows reach a person through a different field or spelling:
    // name, address, e-mail, phone or note.
    void peopleFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("apostrophe") << "O'B" << QStringList{"9301"};
        // Leading blanks are dropped and case is ignored, so this finds the same person as the row
        // above.
        QTest::newRow("other case, leading blanks") << "  o'b" << QStringList{"9301"};
        QTest::newRow("address") << "main street" << QStringList{"9302"};
        QTest::newRow("e-mail") << "@example" << QStringList{"9302"};
        QTest::newRow("phone keeps %") << "100%" << QStringList{"9303"};
        QTest::newRow("note") << "fair" << QStringList{"9303"};
        // The underscore keeps its LIKE meaning of any single character, so "N_body" finds
        // "Nobody".
        QTest::newRow("_ matches one letter") << "N_body" << QStringList{"9303"};
        // A filter without a match gives an empty list, not the full one.
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }

    void peopleFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, ids);
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(database()));
        TDMVorelList list(dm);
        list.SetDataSetPeople(true, filter);
        QStringList found = columnValues(list.tabPeople, QStringLiteral("ID"));
        // Sorted because the list itself is ordered by name; all ids have four digits, so text
        // order equals number order.
        found.sort();
        QCOMPARE(found, ids);
    }

    void blankPeopleFilterListsEveryone()
    {
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(database()));
        TDMVorelList list(dm);
        // Three blanks count as no filter, so all 3 people of the fixture are listed, in order of
        // name.
        list.SetDataSetPeople(true, QStringLiteral("   "));
        QCOMPARE(list.tabPeople.RecordCount(), 3);
        QCOMPARE(columnValues(list.tabPeople, QStringLiteral("NAME")).first(), QStringLiteral("Anna Buyer"));
    }

    void editableListsMarkRowsForSynchronisation()
    {
        const QString path = database();
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        TDMVorelList list(dm);
        list.SetDataSetApplicationStart();
        list.tabCountry.Append();
        // Read before Post: the new row gets its GUID when it is appended, not when it is saved.
        const QString guid = list.tabCountry.Value(QStringLiteral("UNIQUE_GUID")).toString();
        // A GUID has 32 hexadecimal digits and 4 hyphens; with the two braces that makes 38
        // characters.
        QCOMPARE(guid.size(), 38);
        QVERIFY(guid.startsWith('{') && guid.endsWith('}'));
        list.tabCountry.SetValue(QStringLiteral("NAME"), QStringLiteral("Newland"));
        list.tabCountry.Post();
        QVERIFY(list.tabPeople.Locate(QStringLiteral("ID"), {9303}));
        list.tabPeople.Edit();
        list.tabPeople.SetValue(QStringLiteral("PHONE"), QStringLiteral("1"));
        list.tabPeople.Post();
        // A built-in list has no row events.
        QVERIFY(list.tabCountrySys.Locate(QStringLiteral("ID"), {9102}));
        list.tabCountrySys.Edit();
        list.tabCountrySys.SetValue(QStringLiteral("NAME_EN"), QStringLiteral("Lemuria 2"));
        list.tabCountrySys.Post();
        // Post only changes the cached rows; this call writes the three lists to the database.
        QVERIFY(dm.ApplyUpdates(QStringLiteral("test"), {&list.tabCountry, &list.tabPeople, &list.tabCountrySys}));
        closeAll(dm);
        // SYNC is 1 without the test setting it, and the stored GUID is the one seen after Append.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT SYNC, UNIQUE_GUID FROM VRL_COUNTRY WHERE NAME = 'Newland';")),
                 QStringList{QStringLiteral("1|") + guid});
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT SYNC FROM VRL_PEOPLE WHERE ID = 9303;")), QStringList{"1"});
        // The edit of the built-in country was saved as well, but its SYNC stays at the fixture's
        // 0.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT SYNC FROM VRL_COUNTRY WHERE ID = 9102;")), QStringList{"0"});
    }

    void renamedCountryReachesEveryRecord()
    {
        const QString path = database();
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        TDMVorelList list(dm);
        // The name contains an apostrophe, which would break an update that pasted it into its SQL
        // text unescaped.
        dm.FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COUNTRY SET NAME = ? WHERE ID = 9104"), {"O'Neill Land"});
        QString error;
        QVERIFY2(list.UpdateCountryInCollection(&error), qPrintable(error));
        // A second run finds nothing to do.
        QVERIFY(list.UpdateCountryInCollection());
        closeAll(dm);
        // The three records start with a stale name, NULL and the former name, and all must end
        // with the new one. SYNC keeps its values 0, 0 and 2, so this update does not mark records
        // for synchronisation.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID, COU_NAME, SYNC FROM VRL_COLLECTION WHERE COU_ID = 9104 ORDER BY ID;")),
                 (QStringList{"9002|O'Neill Land|0", "9003|O'Neill Land|0", "9004|O'Neill Land|2"}));
        // A record of another country keeps its own name.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT COU_NAME FROM VRL_COLLECTION WHERE ID = 9001;")),
                 QStringList{"Atlantis FR"});
    }

    void renamedConditionsReachHoldingsAndQuantityKinds()
    {
        const QString path = database();
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        TDMVorelList list(dm);
        // In the fixture "Held old", "Kind old" and "Gum kind old" are outdated copies. The two
        // updates bring them in line with the condition tables, in holdings and quantity kinds
        // alike, and leave SYNC at 0.
        QVERIFY(list.UpdateConditionsInQuantities());
        QVERIFY(list.UpdateGumConditionsInQuantities());
        closeAll(dm);
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT CONDITION, GUM_CONDITION, SYNC FROM VRL_COLLECTION_QUANTITES WHERE ID = 9601;")),
                 QStringList{"Held|Gum held|0"});
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT CONDITION, GUM_CONDITION, SYNC FROM VRL_QUANTITES WHERE ID = 9701;")),
                 QStringList{"Kind|Gum kind|0"});
    }

    void failedPropagationRollsBackAndIsReported()
    {
        const QString path = database();
        // Two countries are renamed, and the constraint rejects only the name of 9104. The update
        // of 9101 is valid by itself, so it shows whether everything is undone together.
        QVERIFY(runIsql(path, QStringLiteral("ALTER TABLE VRL_COLLECTION ADD CONSTRAINT CHK_TEST_NAME CHECK (COU_NAME <> 'Forbidden');"
                                             "UPDATE VRL_COUNTRY SET NAME = 'Atlantis X' WHERE ID = 9101;"
                                             "UPDATE VRL_COUNTRY SET NAME = 'Forbidden' WHERE ID = 9104;")).ok());
        RecordingPrompt prompt;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        TDMVorelList list(dm);
        QString error;
        QVERIFY(!list.UpdateCountryInCollection(&error));
        // The engine's message, with the constraint's name, comes back through the parameter, and
        // no prompt is shown.
        QVERIFY2(error.contains(QLatin1String("CHK_TEST_NAME")), qPrintable(error));
        QVERIFY(prompt.shown.isEmpty());
        // The failed update must not leave its transaction open on the shared connection.
        QVERIFY(!dm.FDConnection1.InTransaction());
        closeAll(dm);
        // 0 rows, so the valid rename to "Atlantis X" did not stay behind without the other.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION WHERE COU_NAME = 'Atlantis X';")),
                 QStringList{"0"});

        // dm is closed by now; the update has to return false without a connection rather than
        // throw.
        TDMVorelList unconnected(dm);
        QVERIFY(!unconnected.UpdateConditionsInQuantities(&error));
        QVERIFY(!error.isEmpty());
    }

    void languageSwitchToGerman()
    {
        const QString path = database();
        RecordingPrompt prompt;
        SilTranslator translator;
        QString loadError;
        // The number 10 in the section head must match the one given to setActiveLanguage. Only
        // two texts are loaded, so other statuses have no German name here.
        QVERIFY2(translator.loadData("[10 German]\nIDS_RES_58639=Bestand\nIDS_RES_58637=Statusgruppe\n", &loadError),
                 qPrintable(loadError));
        translator.setActiveLanguage(10);
        Settings.ApplicationLanguage = 10;

        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        TDMVorelList list(dm);
        list.SetDataSetApplicationStart();
        // Opened on purpose, so that the later check can tell that the switch closed it.
        list.SetDataSetCountryInColl(true);
        QList<bool> refreshes;
        list.VAPIUpdateLookupData = [&refreshes](bool forced) { refreshes << forced; };
        list.UpdateLanguage();
        // A change of language asks for one refresh and forces it.
        QCOMPARE(refreshes, QList<bool>{true});
        QVERIFY(list.tabCountry.Locate(QStringLiteral("ID"), {9101}));
        // The open list already shows the German name, so the switch has reloaded it.
        QCOMPARE(list.tabCountry.Value(QStringLiteral("NAME")).toString(), QStringLiteral("Atlantis DE"));
        QVERIFY(!list.tabCountryInColl.Active());
        QCOMPARE(dm.tabDatabaseInfo.Value(QStringLiteral("COLNECT_LOOKUP_LANGUAGE")).toString().trimmed(), "de");
        QVERIFY(list.tabStatusSys.Locate(QStringLiteral("SYS_INDEX"), {1}));
        QCOMPARE(list.tabStatusSys.Value(QStringLiteral("NAME")).toString(), QStringLiteral("Bestand"));
        closeAll(dm);
        // init resets only the setting, so the translator is switched back here.
        translator.setActiveLanguage(1);

        // Each row is a case of its own. 9101 has a German name; 9102 has only a French one and
        // falls back to its English name; 9103 has neither and keeps its name, as the German row
        // without a number must not match it. 9104 and 9105 are the user's own and stay, even
        // though 9104 shares its number with 9101.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID, NAME FROM VRL_COUNTRY WHERE ID > 9100 ORDER BY ID;")),
                 (QStringList{"9101|Atlantis DE", "9102|Lemuria", "9103|Mu", "9104|My Land", "9105|Unused"}));
        // The same rule for keywords: the built-in one is translated, the user's own is kept.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID, NAME FROM VRL_KEYWORDS WHERE ID > 9200 ORDER BY ID;")),
                 (QStringList{"9201|Voegel", "9202|Mine"}));
        // Records 9001 and 9005 both belong to this country; a single distinct value shows that
        // both copies were renamed.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT DISTINCT COU_NAME FROM VRL_COLLECTION WHERE COU_ID = 9101;")),
                 QStringList{"Atlantis DE"});
        // Built-in statuses: the group and the four kinds; nothing else changes.
        const QStringList statuses = isqlRows(path, QStringLiteral("SELECT SYS_INDEX, NAME FROM VRL_STATUS WHERE SYS = 1 ORDER BY SYS_INDEX;"));
        QVERIFY2(statuses.contains(QStringLiteral("1|Bestand")), qPrintable(statuses.join(' ')));
        // No German text was loaded for this status, so it keeps "Wish".
        QVERIFY2(statuses.contains(QStringLiteral("2|Wish")), qPrintable(statuses.join(' ')));
        QVERIFY(statuses.filter(QStringLiteral("Statusgruppe")).size() >= 1);
        QVERIFY(prompt.shown.isEmpty());
    }

    // Each row makes a different step of the switch fail and names a query that shows whether
    // earlier work was undone.
    void failedLanguageStepRaisesAndRollsBack_data()
    {
        QTest::addColumn<QString>("constraint");
        QTest::addColumn<QString>("unchanged"); // a query whose answer stays as it was
        QTest::addColumn<QString>("before");
        // The constraint rejects "Statusgruppe" but allows "Bestand". A count of 0 shows that a
        // status which could be renamed was not kept.
        QTest::newRow("rejected status row")
            << "ALTER TABLE VRL_STATUS ADD CONSTRAINT CHK_TEST_STATUS CHECK (NAME <> 'Statusgruppe');"
            << "SELECT COUNT(*) FROM VRL_STATUS WHERE NAME = 'Bestand';" << "0";
        // Fails when "de" is stored as the lookup language. Record 9002 carries the outdated "Old
        // Land", which a completed switch would replace with "My Land", so finding it unchanged
        // shows the rollback.
        QTest::newRow("rejected lookup language")
            << "ALTER TABLE COM_DATABASE ADD CONSTRAINT CHK_TEST_LANGUAGE CHECK (COLNECT_LOOKUP_LANGUAGE <> 'de');"
            << "SELECT COU_NAME FROM VRL_COLLECTION WHERE ID = 9002;" << "Old Land";
    }

    void failedLanguageStepRaisesAndRollsBack()
    {
        QFETCH(QString, constraint);
        QFETCH(QString, unchanged);
        QFETCH(QString, before);
        const QString path = database();
        QVERIFY(runIsql(path, constraint).ok());
        RecordingPrompt prompt;
        SilTranslator translator;
        QString loadError;
        QVERIFY(translator.loadData("[10 German]\nIDS_RES_58639=Bestand\nIDS_RES_58637=Statusgruppe\n", &loadError));
        translator.setActiveLanguage(10);
        Settings.ApplicationLanguage = 10;
        TDMVorelon dm;
        QVERIFY(dm.SetConnection(path));
        TDMVorelList list(dm);
        list.SetDataSetApplicationStart();
        bool refreshed = false;
        list.VAPIUpdateLookupData = [&refreshed](bool) { refreshed = true; };
        // The failure has to reach the caller as an EError and not be swallowed.
        QVERIFY_THROWS_EXCEPTION(EError, list.UpdateLanguage());
        // The refresh belongs to a completed switch, so it must not run after a failed one.
        QVERIFY(!refreshed);
        QVERIFY(!dm.FDConnection1.InTransaction());
        // The lists are open after the failure, so the program can go on with the old language
        // data.
        QVERIFY(list.tabStatusSys.Active());
        QVERIFY(dm.tabDatabaseInfo.Active());
        translator.setActiveLanguage(1);
        closeAll(dm);
        QCOMPARE(isqlRows(path, unchanged), QStringList{before});
    }
};

// No window is needed, so the tests run with a QCoreApplication only.
QTEST_GUILESS_MAIN(TestDataModuleVorelList)
#include "tst_datamodulevorellist.moc"
