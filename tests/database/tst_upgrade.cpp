/*
 * Tests what opening an older or incomplete database file does to it. A test builds a file of a
 * given version, opens it through a Session inside a block of its own, and after that block reads
 * the file by path with SQL. The Session reports the version steps, the busy indicator and the
 * messages shown. Besides the full upgrade from version 100, the tests check that a current file
 * is left alone, that missing indexes, tables and triggers are restored at one open and need
 * nothing at the next, and that an upgraded file has the same schema as a new one.
 */
#include "tst_upgrade_support.h"

#include "database/DatabaseSchema.h"
#include "database/KeptRecordSums.h"
#include "database/SharedGuidLog.h"

#include <QRegularExpression>

namespace {

// A new identity as the program writes it: upper-case hexadecimal 8-4-4-4-12 in braces.
bool isRecordGuid(const QString &text)
{
    // The repeated group stands for the three middle parts of four digits. Lower-case digits or
    // missing braces do not match. Being static, the expression is compiled once.
    static const QRegularExpression form(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"));
    return form.match(text).hasMatch();
}

}

class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }
    // The version that the steps lead up to, and the one the tests expect in the stamp afterwards.
    void initTestCase() { Settings.DatabaseVersion = 110; }

    void upgradesVersion100File();
    void upgradedSchemaEqualsNewSchema();
    void currentFileRunsNoStep();
    void currentFileGetsMissingLaterIndexesOnce();
    void fileWithoutKeptSumsGetsThemFilledOnce();
    void fileWithoutSharedGuidNotesGetsThemOnce();
    void infiniteValueLeavesTheKeptSumsComplete();
    void fileWithoutKeptSearchTextsGetsThemFilledOnce();
    void textColumnsEndInUnicodeCollation_data();
    void textColumnsEndInUnicodeCollation();
    void stampWritesOnlyWhenVersionDiffers();

private:
    // A failed check inside this helper returns from the helper only, so each caller has to ask
    // currentTestFailed before it goes on. The path comes back through a parameter because QVERIFY
    // and QCOMPARE need a function that returns void.
    void completesOnceAfter(const QString &name, const QString &damage, QString &path);
};

// Opens a version 100 file once and then compares the whole outcome: moved columns, lists,
// identities, links, names and stamp. The rows are read in one go after the session has ended.
void TestUpgrade::upgradesVersion100File()
{
    const QString path = buildFile(QStringLiteral("v100"), 100);
    QVERIFY(!path.isEmpty());
    // Plants an old grid layout file, which the upgrade is expected to delete; the check follows
    // the session.
    const QString layout = QDir::homePath() + QStringLiteral("/Documents/Vorelia/GridCustom_2015.ini");
    QDir().mkpath(QFileInfo(layout).path());
    // Opening for writing is enough to create the file, and the temporary QFile closes it at the
    // end of the statement.
    QFile(layout).open(QIODevice::WriteOnly);
    QString databaseId;
    {
        Session session(path, writeSeedFile(QStringLiteral("seed100")));
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
        // Every step from 101 to 110 must be reported, in rising order and without a gap. The busy
        // indicator is begun once around all ten, not once per step.
        QCOMPARE(distinctInOrder(session.Versions), (QList<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
        QCOMPARE(session.Busy.Begun, 1);
        // Copied out because the session is gone when the identity stored in the file is read.
        databaseId = session.DatabaseID;
    }
    QVERIFY(!QFile::exists(layout));
    // The 17 names take the results by position, so a query that is added, removed or moved needs
    // the same change among the names.
    const auto [stamp, oldColumns, quantities, purchases, people, records, statuses, userStatusGuids, kinds, conditions,
                gumConditions, countries, missingRecordGuids, databaseGuid, countryNames, keywordNames, syncTriggers] =
        isqlRowSets(path, {
            "SELECT DATABASE_VERSION, DATABASE_LAST_RUN_VERSION, DATABASE_LAST_RUN FROM COM_DATABASE",
            "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'VRL_COLLECTION' "
            "AND RDB$FIELD_NAME IN ('CONDITION', 'HINGED', 'UNUSED', 'QUANTITY', 'PURCHASE_FROM', 'SELL_VALUE3')",
            "SELECT COL_ID, CONDITION, GUM_CONDITION, CON_ID, GUM_CON_ID, POSTMARK, POSTMARK_CITY, "
            "POSTMARK_DATE, LOCATION_ALBUM, LOCATION_ALBUM_PAGE, LOCATION1, QUANTITY_HAVE, VALUE_SELL, LETTER "
            "FROM VRL_COLLECTION_QUANTITES ORDER BY ID",
            "SELECT PU.COL_ID, PU.PURCHASE_DATE, PU.PURCHASE_VALUE, PU.PURCHASE_QUANTITY, PU.PURCHASE_SUM, P.NAME "
            "FROM VRL_COLLECTION_PURCHASES PU LEFT JOIN VRL_PEOPLE P ON P.ID = PU.PEO_ID ORDER BY PU.ID",
            "SELECT COUNT(*) FROM VRL_PEOPLE",
            "SELECT ID, SHAPE_ID, MATERIAL_ID, PERFORATION, CATALOG_NUMBER_K, STAMP_IMPORT_TYPE, SYNC "
            "FROM VRL_COLLECTION WHERE ID IN (1, 2, 3, 5, 6) ORDER BY ID",
            "SELECT ID, NAME, GROUP_ID, POS, SYS_INDEX, UNIQUE_GUID, COLOR_INDEX, SYNC FROM VRL_STATUS ORDER BY ID",
            "SELECT UNIQUE_GUID FROM VRL_STATUS WHERE ID IN (5, 6) ORDER BY ID",
            "SELECT POS, CONDITION, CON_ID, UNIQUE_GUID, SYNC FROM VRL_QUANTITES ORDER BY POS",
            "SELECT ID, NAME, UNIQUE_GUID, SYS, SYS_INDEX, POS, SYNC FROM VRL_CONDITIONS ORDER BY ID",
            "SELECT COUNT(*) FROM VRL_GUM_CONDITIONS",
            "SELECT NAME, SYNC, CHAR_LENGTH(UNIQUE_GUID) FROM VRL_COUNTRY ORDER BY ID",
            "SELECT COUNT(*) FROM VRL_COLLECTION WHERE UNIQUE_GUID IS NOT NULL",
            "SELECT DATABASE_GUID FROM COM_DATABASE",
            "SELECT NAME, LANGUAGE, UNIQUE_NUMBER FROM VRL_COUNTRY_LANGUAGE",
            "SELECT NAME, LANGUAGE, UNIQUE_NUMBER FROM VRL_KEYWORDS_LANGUAGE",
            "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'SYNC_'",
        });
    // Both version columns and the date of the last run are written by the same open.
    QCOMPARE(stamp, QStringList{QStringLiteral("110|110|") + QDate::currentDate().toString(Qt::ISODate)});

    // Old per-record columns moved and gone.
    QCOMPARE(oldColumns, QStringList{"0"});
    // One old record can become several rows. Record 1 ends in three, with the selling values 1.5,
    // 2.5 and 3.5. All three repeat its condition, but only the first carries postmark, album,
    // shelf and the quantity 3, so nothing is counted twice. CON_ID and GUM_CON_ID are the IDs of
    // the texts beside them, for instance 2 for Extra Fine (EF). Records 9 and 10 have a condition
    // without a gum condition, which stays NULL.
    QCOMPARE(quantities,
             (QStringList{
                 "1|Extra Fine (EF)|Mint Never Hinged (MNH)|2|1|Berlin|Bonn|2001-02-03|Album A|12|Shelf 2|3|1.5|0",
                 "1|Extra Fine (EF)|Mint Never Hinged (MNH)|2|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|2.5|0",
                 "1|Extra Fine (EF)|Mint Never Hinged (MNH)|2|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|3.5|0",
                 "2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0",
                 "3|Fine (F)|Hinge Remaining (HR)|4|4|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0",
                 "4|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0",
                 "4|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|4.25|0",
                 "7|Very Fine (VF)|Heavily Hinged (HH)|3|3|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
                 "8|Average (AVG)|Lightly Hinged (LH)|5|2|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
                 "9|Mint|<null>|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
                 "10|Poor|<null>|6|<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
                 "11|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|<null>|0",
             }));
    // Value 10 with quantity 0 sums to 10 (and the quantity becomes 1), 10 x 3 to 30, value 0 to nothing;
    // sellers differing in letter case are two people, blanks around a name are not.
    QCOMPARE(purchases, (QStringList{"1|2010-05-06|10|1|10|Anna", "2|<null>|10|3|30|anna", "3|<null>|0|3|<null>|Anna"}));
    // The three purchases name two sellers, so a person is reused and not added per purchase.
    QCOMPARE(people, QStringList{"2"});

    // SYNC is 1 and STAMP_IMPORT_TYPE is 0 on all five, whether the other columns were filled or
    // not.
    QCOMPARE(records,
             (QStringList{"1|2|4|13 x 14|12|0|1", "2|2|<null>|11|-1|0|1", "3|7|8|<null>|-1|0|1",
                          "5|<null>|<null>|<null>|<null>|0|1", "6|<null>|7|<null>|<null>|0|1"}));

    // Built-in rows once each, with their fixed identities; the user's own rows get new ones;
    // appended statuses without colour mark.
    QCOMPARE(userStatusGuids.size(), 2);
    // New identities differ from run to run, so only their form and their difference can be
    // tested. They are then built into the expected status rows.
    QVERIFY2(isRecordGuid(userStatusGuids[0]) && isRecordGuid(userStatusGuids[1]), qPrintable(userStatusGuids.join(' ')));
    QVERIFY(userStatusGuids[0] != userStatusGuids[1]);
    // "For replace" has GROUP_ID 8, the ID of the "Custom Tags" row added with it, so the group
    // has to go in before its member. The rows of the user keep their IDs 5 and 6, and the added
    // ones take the numbers after 7.
    QCOMPARE(statuses,
             (QStringList{"1|Status|<null>|1|0|{A90658EE-C568-405F-AEEC-A26F04C18B2F}|-1|<null>",
                          "2|Have|1|1|1|{61E4EEA1-64E1-4018-A285-DD1D645E8FB7}|-1|<null>",
                          "3|Wish|1|2|2|{B247A6C2-F4BD-449C-86BA-3BC764FF512B}|-1|<null>",
                          "4|Trade|1|3|3|{F6DFCF6F-EAB3-4CC4-8292-0C58B65DE105}|-1|<null>",
                          "5|My group|<null>|2|<null>|" + userStatusGuids[0] + "|-1|1",
                          "6|Duplicates|5|1|<null>|" + userStatusGuids[1] + "|-1|<null>",
                          "7|Sell|1|4|4|{DF063F02-F2A5-4519-81CA-32813DB1C2E3}|-1|<null>",
                          "8|Custom Tags|<null>|4|<null>|{DB1014A6-F749-4F3D-ADBA-B5B31BF28CF7}|<null>|<null>",
                          "9|For replace|8|1|<null>|{27DE172F-6A4B-436B-9E42-7D532D905F51}|<null>|<null>"}));
    // CON_ID is the ID of the condition with the same text, so Very Fine (VF) gets 3 and Average
    // (AVG) gets 5. The row without a condition keeps NULL.
    QCOMPARE(kinds,
             (QStringList{"1|<null>|<null>|{7E2441FC-78C3-4826-A00A-963849DACA11}|1",
                          "2|Mint|1|{87126FFE-3CC8-49BB-B2E4-0D0F262B72C9}|1",
                          "3|Very Fine (VF)|3|{247F7FD7-6407-4485-B9E2-C4E040D2AED9}|1",
                          "4|Average (AVG)|5|{660008B5-68CF-42CF-9174-8D494433D890}|1"}));
    // These IDs are what CON_ID means in the two lists above, so a change in the order of the
    // conditions would change those expectations as well.
    QCOMPARE(conditions,
             (QStringList{"1|Mint|{4D64B1F6-51D7-4B71-8285-2723597AAC56}|1|1|1|1",
                          "2|Extra Fine (EF)|{6AC51A19-8A33-410A-A7FC-8F2F025D1678}|1|2|2|1",
                          "3|Very Fine (VF)|{B4B1DE3F-0FFE-489F-9BA5-7177154C3315}|1|3|3|1",
                          "4|Fine (F)|{B36756BC-1642-4D6B-B896-177EF30BDCE3}|1|4|4|1",
                          "5|Average (AVG)|{E7E7DC44-5A6E-4FDF-A6B5-F4F97A2B4483}|1|5|5|1",
                          "6|Poor|{908FADF9-1850-4D4E-8060-CAFF9691F5F3}|1|6|6|1"}));
    QCOMPARE(gumConditions, QStringList{"7"});

    // Synchronised rows carry identities (records excepted), the lists SYNC as listed.
    QCOMPARE(countries, (QStringList{"Slovenia|<null>|38", "My land|1|38", "Nowhere|<null>|38"}));
    // VRL_COLLECTION is not listed, as its records must stay without an identity;
    // missingRecordGuids tests that.
    const QStringList identified{"VRL_COLLECTION_QUANTITES", "VRL_COLLECTION_PURCHASES", "VRL_PEOPLE", "VRL_COL_KEY_LINK",
                                 "VRL_COL_STA_LINK", "VRL_IMAGE", "VRL_KEYWORDS"};
    // One count per table of rows without a proper identity. The test for NULL is needed beside
    // the length, because the length of NULL is NULL and "<> 38" would not count such a row.
    QStringList unidentified;
    for (const QString &table : identified)
        unidentified << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUE_GUID IS NULL OR CHAR_LENGTH(UNIQUE_GUID) <> 38")
                            .arg(table);
    QCOMPARE(isqlRowSetList(path, unidentified), QList<QStringList>(identified.size(), QStringList{"0"}));
    // Despite its name this counts the records that do have a GUID, so 0 means that the upgrade
    // gave none to any record.
    QCOMPARE(missingRecordGuids, QStringList{"0"});
    QCOMPARE(databaseGuid.size(), 1);
    // The database's own GUID is stored without braces. They are added here only so that
    // isRecordGuid can test its form.
    QVERIFY2(isRecordGuid(QLatin1Char('{') + databaseGuid[0] + QLatin1Char('}')), qPrintable(databaseGuid[0]));
    // The session must hold the identity that was written to the file, not one of its own.
    QCOMPARE(databaseId, databaseGuid[0]);
    // One row in each language table shows that the seed's names were loaded, and loaded once
    // although several steps ran.
    QCOMPARE(countryNames, QStringList{"Slowenien|de|164"});
    QCOMPARE(keywordNames, QStringList{"Vögel|de|7"});
    QCOMPARE(syncTriggers, QStringList{"14"});
}

// Reaches the current schema in two ways, by upgrading a version 100 file and by creating a new
// one, and compares the two. A schema change made in only one of these places fails here.
void TestUpgrade::upgradedSchemaEqualsNewSchema()
{
    const QString path = buildFile(QStringLiteral("schema100"), 100);
    QVERIFY(!path.isEmpty());
    {
        Session session(path, writeSeedFile(QStringLiteral("seedschema")));
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    // The new file gets an empty user folder, so nothing that the upgraded file's session left
    // there can play a part.
    Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("freshuser")) + QLatin1Char('/');
    const QString fresh = TestPaths::freshFolder(QStringLiteral("fresh")) + QStringLiteral("/Fresh.fdb");
    {
        // Prompt and connection live in this block so that both are gone before the session below
        // opens the same file.
        RecordingPrompt prompt;
        TFDConnection creating(QStringLiteral("creating"));
        QVERIFY(CreateDatabaseFile(fresh, false, creating, nullptr, {writeSeedFile(QStringLiteral("seedfresh")), {}}));
        QCOMPARE(prompt.shown, QStringList());
    }
    {
        // A new file is current: no step, no transfer, no progress.
        Session session(fresh);
        session.connect();
        QCOMPARE(session.Busy.Begun, 0);
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    const QStringList upgraded = schemaOf(path);
    const QStringList created = schemaOf(fresh);
    // Without this floor, two empty lists from a schema query that found nothing would compare as
    // equal.
    QVERIFY(created.size() > 300);
    QVERIFY2(upgraded == created, qPrintable(difference(upgraded, created)));
}

// Opens the same file twice. The first open brings it from 104 to the current version, and only
// the second is under test.
void TestUpgrade::currentFileRunsNoStep()
{
    const QString path = buildFile(QStringLiteral("current"), 104);
    QVERIFY(!path.isEmpty());
    const QString seed = writeSeedFile(QStringLiteral("seedcurrent"));
    {
        Session session(path, seed);
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    // Taken after the first open, so the comparison shows what the second one changed.
    const QStringList before = isqlRows(path, "SELECT * FROM VRL_STATUS ORDER BY ID");
    {
        Session session(path, seed);
        session.connect();
        QCOMPARE(session.Busy.Begun, 0);
        QCOMPARE(distinctInOrder(session.Versions), QList<int>{});
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    // A second load of the seed would show in the country names, whose count must still be 1, and
    // a repeated status step in the rows of VRL_STATUS.
    const auto [after, countryNames] =
        isqlRowSets(path, {"SELECT * FROM VRL_STATUS ORDER BY ID", "SELECT COUNT(*) FROM VRL_COUNTRY_LANGUAGE"});
    QCOMPARE(after, before);
    QCOMPARE(countryNames, QStringList{"1"});
}

// A current file that lost what its next open makes: that open makes it,
// behind the busy indicator, and the one after finds nothing to do.
void TestUpgrade::completesOnceAfter(const QString &name, const QString &damage, QString &path)
{
    // Builds a 104 file, lets one open complete it, notes its schema, runs the damage script and
    // then opens it twice more. The seed path is the same throughout, so only the damage can cause
    // work.
    path = buildFile(name, 104);
    QVERIFY(!path.isEmpty());
    const QString seed = writeSeedFile(QStringLiteral("seed") + name);
    {
        Session session(path, seed);
        session.connect();
    }
    // Noted before the damage: this is the state that the repair has to reach again.
    const QStringList complete = schemaOf(path);
    // The script may also insert rows. They then exist before the repair, which has to cover them.
    const FirebirdTestDb::IsqlResult damaged = FirebirdTestDb::runIsql(path, damage);
    QVERIFY2(damaged.ok(), qPrintable(damaged.Errors));
    // The first open after the damage must begin the busy indicator once, the second not at all. A
    // repair that never counted as finished would run at every open and fail on the 0.
    for (const int begun : {1, 0}) {
        Session session(path, seed);
        session.connect();
        QCOMPARE(session.Busy.Begun, begun);
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    // Compared after both opens, so neither a part left out nor anything made in addition goes
    // unnoticed.
    QCOMPARE(schemaOf(path), complete);
}

void TestUpgrade::currentFileGetsMissingLaterIndexesOnce()
{
    QString path;
    // Only some of the indexes are dropped, among them 14 and 16 but not 15, so the repair must
    // add what is missing beside indexes that still exist.
    completesOnceAfter(QStringLiteral("laterindexes"), QStringLiteral("DROP INDEX IDX_VRL_COLLECTION14;\n"
                                                                      "DROP INDEX IDX_VRL_COLLECTION16;\n"
                                                                      "DROP INDEX IDX_VRL_COLLECTION23;\n"
                                                                      "DROP INDEX IDX_VRL_COLLECTION52;\nCOMMIT;\n"),
                       path);
    // The checks in completesOnceAfter end only that helper. Without this return the query would
    // run on a file in an unknown state.
    if (QTest::currentTestFailed())
        return;
    // In RDB$INDICES a type of 1 marks a descending index, so the restored ones must have their
    // direction as well as their name.
    QCOMPARE(isqlRows(path, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                            "('IDX_VRL_COLLECTION14', 'IDX_VRL_COLLECTION15', 'IDX_VRL_COLLECTION16') "
                            "AND RDB$INDEX_TYPE = 1"),
             QStringList{"3"});
}

void TestUpgrade::fileWithoutKeptSumsGetsThemFilledOnce()
{
    // A file of the version before the kept sums, with holdings.
    QString path;
    // The triggers go before the table because Firebird refuses to drop a table that others depend
    // on. The rows of record 900 are inserted when no trigger is left to add them up, so their
    // sums can only come from the fill at the next open.
    completesOnceAfter(QStringLiteral("keptsums"),
                       QStringLiteral("DROP TRIGGER VRL_COLLECTION_SUMS_ADD;\n"
                                      "DROP TRIGGER VRL_COLLECTION_SUMS_REMOVE;\n"
                                      "DROP TRIGGER VRL_COLLECTION_QUANTITES_SUMS;\n"
                                      "DROP TRIGGER VRL_COLLECTION_PURCHASES_SUMS;\n"
                                      "DROP TRIGGER VRL_COLLECTION_SALES_SUMS;\n"
                                      "DROP TABLE VRL_COLLECTION_SUMS;\nCOMMIT;\n"
                                      "INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (900, 'Kept');\n"
                                      "INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_CATALOG) "
                                      "VALUES (900, 900, 4, 2.5);\n"
                                      "INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, SALE_SUM) VALUES (900, 900, 3);\nCOMMIT;\n"),
                       path);
    if (QTest::currentTestFailed())
        return;
    // Every record's kept sums are the sums the browser reads.
    QStringList differ{QStringLiteral("K.COL_ID IS NULL")};
    // IS DISTINCT FROM takes two NULLs as equal and NULL against a number as different. With "<>"
    // either case would be unknown, and a sum that is missing would go uncounted.
    for (const KeptRecordSums::Sum &sum : KeptRecordSums::Sums())
        differ << QStringLiteral("K.%1 IS DISTINCT FROM %2").arg(sum.column, KeptRecordSums::SubSelect(sum, QStringLiteral("COL.ID")));
    const auto [differing, kept] = FirebirdTestDb::isqlRowSets(path, {
        "SELECT COUNT(*) FROM VRL_COLLECTION COL LEFT JOIN VRL_COLLECTION_SUMS K ON K.COL_ID = COL.ID WHERE "
            + differ.join(QStringLiteral(" OR ")),
        "SELECT K.COL_ID || ' ' || K.SUM_QUANTITY_HAVE || ' ' || CAST(K.SUM_VALUE_CATALOG AS NUMERIC(18, 2)) || ' ' "
        "|| COALESCE(CAST(K.SUM_SALE_SUM AS NUMERIC(18, 2)), '-') FROM VRL_COLLECTION_SUMS K WHERE K.COL_ID IN (1, 900) ORDER BY 1"});
    QCOMPARE(differing, QStringList{"0"});
    // For record 900, 4 pieces at 2.5 make 10.00 and the sale gives 3.00. Record 1 has no sales,
    // and its NULL is shown as "-", since a NULL would otherwise make the whole joined text NULL.
    QCOMPARE(kept, QStringList({"1 2 0.00 -", "900 4 10.00 3.00"}));
}

// A file made before the shared-GUID notes may hold shared GUIDs already:
// its open makes the notes and notes every synchronised table for one whole
// check; the open after adds nothing.
void TestUpgrade::fileWithoutSharedGuidNotesGetsThemOnce()
{
    // One trigger per synchronised table is dropped, all of them before the table of notes that
    // they depend on.
    QString damage;
    for (const QString &table : DatabaseSchema::SynchronisedTables())
        damage += QStringLiteral("DROP TRIGGER %1;\n").arg(SharedGuidLog::TriggerName(table));
    damage += QStringLiteral("DROP TABLE %1;\nCOMMIT;\n").arg(SharedGuidLog::TableName());
    QString path;
    completesOnceAfter(QStringLiteral("sharedguids"), damage, path);
    if (QTest::currentTestFailed())
        return;
    // A row with a table's name and no GUID asks for a check of that whole table, so one such row
    // is expected for each synchronised table and no other.
    QStringList whole;
    for (const QString &table : DatabaseSchema::SynchronisedTables())
        whole << table + QStringLiteral("|<null>");
    QStringList notes = isqlRows(path, "SELECT TABLE_NAME, UNIQUE_GUID FROM VRL_SYNC_SHARED_GUIDS");
    // Both lists are sorted here by the same rule, so neither the order of the rows nor a
    // collation in the database matters.
    notes.sort();
    whole.sort();
    QCOMPARE(notes, whole);
}

// A value no single can hold (an infinity another tool wrote through its
// driver) neither empties the kept sums nor fails their fill at every open:
// it sums as nothing, and "Check Database" names its record.
void TestUpgrade::infiniteValueLeavesTheKeptSumsComplete()
{
    const QString path = buildFile(QStringLiteral("infinite"), 104);
    QVERIFY(!path.isEmpty());
    const QString seed = writeSeedFile(QStringLiteral("seedinfinite"));
    {
        Session session(path, seed);
        session.connect();
        TFDConnection &db = session.main();
        // A file whose holdings trigger is missing refills the kept sums at its next open.
        db.ExecSQLCommitted(QStringLiteral("DROP TRIGGER VRL_COLLECTION_QUANTITES_SUMS"));
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (900, 'Endless')"));
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (901, 'Plain')"));
        // The largest single is about 3.4e38, so 3.4e41 cannot be held by the column as a finite
        // number. Record 901 gets an ordinary value, to show that its sum is not lost along with
        // the other.
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_CATALOG) "
                                  "VALUES (900, 900, 2, ?)"),
                   {3.4e41});
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_CATALOG) "
                                  "VALUES (901, 901, 3, 2.5)"));
    }
    // Makes sure that the value really reached the file; otherwise the rest of the test would pass
    // without testing anything.
    QCOMPARE(one(path, "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES WHERE VALUE_CATALOG > 1e38"), QStringLiteral("1"));
    // The first open has to refill the sums without a message, and the second must not stumble
    // over the same value again.
    for (int open = 0; open < 2; ++open) {
        Session session(path, seed);
        session.connect();
        QCOMPARE(session.Prompt.shown, QStringList());
    }
    const auto [kept, counts] = isqlRowSets(
        path, {"SELECT K.COL_ID || ' ' || K.SUM_QUANTITY_HAVE || ' ' || CAST(K.SUM_VALUE_CATALOG AS NUMERIC(18, 2)) "
               "FROM VRL_COLLECTION_SUMS K WHERE K.COL_ID IN (900, 901) ORDER BY 1",
               "SELECT (SELECT COUNT(*) FROM VRL_COLLECTION), (SELECT COUNT(*) FROM VRL_COLLECTION_SUMS), "
               "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'VRL_COLLECTION_QUANTITES_SUMS') "
               "FROM RDB$DATABASE"});
    // The quantity 2 of record 900 is kept and only its value counts as nothing. Record 901 has 3
    // times 2.5, which is 7.50.
    QCOMPARE(kept, QStringList({"900 2 0.00", "901 3 7.50"}));
    // The first two fields are the number of records and the number of kept rows; equal counts
    // mean that the fill did not stop halfway. The third shows that the dropped trigger is back.
    QCOMPARE(counts.value(0).section('|', 0, 0), counts.value(0).section('|', 1, 1));
    QCOMPARE(counts.value(0).section('|', 2), QStringLiteral("1"));

    Session session(path, seed);
    session.connect();
    CheckDatabaseFinishDelayMs = 0;
    CheckDatabaseFile(session.main());
    // One message for the whole check. Its size is tested first because the lines below read the
    // first entry.
    QCOMPARE(session.Prompt.shown.size(), 1);
    QVERIFY2(session.Prompt.shown.first().startsWith("information: 1 record(s)")
                 && session.Prompt.shown.first().contains("\"Endless\"")
                 && !session.Prompt.shown.first().contains("Plain"),
             qPrintable(session.Prompt.shown.first()));
}

void TestUpgrade::fileWithoutKeptSearchTextsGetsThemFilledOnce()
{
    QString path;
    // Record 900 is inserted after the trigger is gone, so its search text can only come from the
    // fill at the next open.
    completesOnceAfter(QStringLiteral("keptsearch"),
                       QStringLiteral("DROP TRIGGER VRL_COLLECTION_SEARCH_KEEP;\n"
                                      "DROP TABLE VRL_COLLECTION_SEARCH;\nCOMMIT;\n"
                                      "INSERT INTO VRL_COLLECTION (ID, NAME, MICHEL_NUMBER, UNIQUE_NUMBER) "
                                      "VALUES (900, 'Kept', 'Bl. 9', 4711);\nCOMMIT;\n"),
                       path);
    if (QTest::currentTestFailed())
        return;
    // One kept row per record, with the record's texts in capitals.
    const auto [missing, kept] = FirebirdTestDb::isqlRowSets(path, {
        "SELECT COUNT(*) FROM VRL_COLLECTION COL LEFT JOIN VRL_COLLECTION_SEARCH S ON S.COL_ID = COL.ID "
        "WHERE S.COL_ID IS NULL",
        "SELECT S.COL_ID || ' ' || S.NAME FROM VRL_COLLECTION_SEARCH S WHERE S.FROM_START CONTAINING 'KEPT' "
        "AND S.ANYWHERE CONTAINING 'BL. 9' AND S.ANYWHERE CONTAINING '4711'"});
    // The join keeps records without a search row, so this zero covers all records and not just
    // number 900.
    QCOMPARE(missing, QStringList{"0"});
    // The row is found through its name, a catalogue number and the numeric UNIQUE_NUMBER, so all
    // three are part of the search texts. The NAME column itself keeps its letter case.
    QCOMPARE(kept, QStringList{"900 Kept"});
}

// The value is an SQL literal, quotes included, because it is put into the INSERT as it stands;
// the third column is the same value as read back.
void TestUpgrade::textColumnsEndInUnicodeCollation_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("unicode text widened") << "VARCHAR(30) CHARACTER SET UTF8 COLLATE UNICODE_CI" << "'Käfer'" << "Käfer";
    QTest::newRow("binary text") << "VARCHAR(30) CHARACTER SET UTF8" << "'Käfer'" << "Käfer";
    QTest::newRow("other character set") << "VARCHAR(30) CHARACTER SET ISO8859_1" << "'Kafer'" << "Kafer";
    QTest::newRow("number") << "INTEGER" << "12" << "12";
    // Wider than the 50 asked for, so the column has to keep its 80 characters and is not
    // shortened.
    QTest::newRow("already wider") << "VARCHAR(80) CHARACTER SET UTF8 COLLATE UNICODE_CI" << "'x'" << "x";
}

// Turns the middle column of a small table into Unicode text of 50 characters and checks its
// shape, place and content.
void TestUpgrade::textColumnsEndInUnicodeCollation()
{
    QFETCH(QString, declaration);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    const QString path = FirebirdTestDb::createTempDatabase(
        QStringLiteral("textcolumn"),
        QStringLiteral("CREATE TABLE T (ID INTEGER, C %1, Z INTEGER); INSERT INTO T VALUES (1, %2, 5);").arg(declaration, value));
    QVERIFY(!path.isEmpty());
    // The second run meets a column that is already converted and must neither fail nor change it.
    for (int run = 0; run < 2; ++run) {
        TFDConnection connection(QStringLiteral("textcolumn"));
        connection.SetDatabase(path);
        connection.Open();
        QList<TScriptFailure> failures;
        DatabaseUpgradeCatalog::ChangeColumnToText(connection, QStringLiteral("T"), QStringLiteral("C"), 50, failures);
        // Failures are collected in a list and not thrown. The message tests for an empty list
        // itself, because it may be evaluated even when the check passes, and first() needs an
        // entry.
        QVERIFY2(failures.isEmpty(), failures.isEmpty() ? "" : qPrintable(failures.first().Message));
        connection.Close();
    }
    const bool wider = declaration.startsWith(QLatin1String("VARCHAR(80)"));
    // The collation is looked up at the column first, then at its field definition, and 0 stands
    // for the character set's default. The last query compares the text with its own capitals,
    // which for "Käfer" matches only if the collation ignores case.
    const auto [shape, row, caseless] = isqlRowSets(path, {
        "SELECT RF.RDB$FIELD_POSITION, F.RDB$CHARACTER_LENGTH, TRIM(CS.RDB$CHARACTER_SET_NAME), TRIM(CO.RDB$COLLATION_NAME) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
        "WHERE RF.RDB$RELATION_NAME = 'T' AND RF.RDB$FIELD_NAME = 'C'",
        "SELECT ID, C, Z FROM T",
        "SELECT COUNT(*) FROM T WHERE C = UPPER(C) || ''",
    });
    // Positions count from 0, so 1 means that C still stands between ID and Z and was not moved to
    // the end by the conversion.
    QCOMPARE(shape, QStringList{QStringLiteral("1|%1|UTF8|UNICODE_CI").arg(wider ? 80 : 50)});
    QCOMPARE(row, QStringList{QStringLiteral("1|%1|5").arg(stored)});
    QCOMPARE(caseless, QStringList{"1"});
}

// Opens one file three times: to upgrade it, with a matching version in the stamp, and with a
// differing one. Only the first and the last may write the date.
void TestUpgrade::stampWritesOnlyWhenVersionDiffers()
{
    const QString path = buildFile(QStringLiteral("stamp"), 105);
    QVERIFY(!path.isEmpty());
    {
        Session session(path);
        session.connect();
    }
    // An old date makes a write visible: if the next open stamped the file, today's date would
    // replace it.
    QVERIFY(FirebirdTestDb::runIsql(path, "UPDATE COM_DATABASE SET DATABASE_LAST_RUN = '2001-01-01'; COMMIT;").ok());
    {
        Session session(path);
        session.connect();
    }
    QCOMPARE(one(path, "SELECT DATABASE_LAST_RUN, DATABASE_LAST_RUN_VERSION FROM COM_DATABASE"), QStringLiteral("2001-01-01|110"));
    // Only the version of the last run is set back and DATABASE_VERSION stays as it is, so this
    // open has a stamp to renew but no upgrade step to run.
    QVERIFY(FirebirdTestDb::runIsql(path, "UPDATE COM_DATABASE SET DATABASE_LAST_RUN_VERSION = 109; COMMIT;").ok());
    {
        Session session(path);
        session.connect();
    }
    QCOMPARE(one(path, "SELECT DATABASE_LAST_RUN, DATABASE_LAST_RUN_VERSION FROM COM_DATABASE"),
             QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("|110"));
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
