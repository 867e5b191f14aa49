// The field-by-field update of local records from the fake web API, read
// back from the database file with isql-fb.
#include "UpdateFixture.h"

#include <QtTest>

namespace {

// Each phase puts this text at the start of its log, so its wording and CRLF line ends are part of
// what the golden file compares.
const QString Header = QStringLiteral("Update Parameters\r\nRecords to Update: All Records (9)\r\n"
                                      "Fields to Update: All Fields\r\nEdit fields: Edit fields - change existing values\r\n"
                                      "Check for updates: In Last: 30 days\r\n\r\n");

// Wraps the items in the shape SetCatalog() expects; without products that list is empty but
// present.
QJsonObject stamps(const QJsonArray &items, const QJsonArray &products = {})
{
    return {{"stamps", items}, {"products", products}};
}

// Options for the default case, which changes existing values; true limits the update to empty
// columns, apart from the catalogue codes.
TUpdateOptions options(bool onlyEmpty = false)
{
    TUpdateOptions o;
    o.OnlyEmpty = onlyEmpty;
    o.LogHeader = Header;
    o.Mapping = {9, 0, 1, 0};
    return o;
}

// The ISO form matches the way isql-fb prints a DATE, so it can be joined into expected rows.
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

}

// Every test runs the update on its own database copy and judges it by what is stored in the file,
// not by the objects in memory. Counts and stop flags come from F.Run.
class TestCatalogUpdate : public QObject {
    Q_OBJECT

    UpdateFixture F;

    // Closes the database so that isql-fb can read the file. No further update is possible in the
    // test until Open() is called again, but F.Run stays readable.
    QStringList rows(const QString &select)
    {
        F.Close();
        return FirebirdTestDb::isqlRows(F.Path(), select);
    }

private slots:
    void initTestCase()
    {
        // Fixes the locale so that the texts do not depend on the machine's settings.
        QLocale::setDefault(QLocale::c());
        QVERIFY(F.Start());
    }
    void init()
    {
        // Applies to the current test function only, so it is set before each one; any warning
        // then fails the test.
        QTest::failOnWarning(QRegularExpression(".*"));
        // The fixture is shared, and the counts would otherwise go on from the test before.
        F.Run = {};
    }
    // Also runs after a failed check, which leaves a test function early with the database still
    // open.
    void cleanup() { F.Close(); }

    void onlyEmptyModeFillsEmptyColumnsAndReplacesCodes()
    {
        F.SetCatalog(stamps({QJsonObject{{"unique_number", "800001"}, {"name", "zeppelin over the alps"},
                                         {"series", "the airships"}, {"michel", "1001a"},
                                         {"catalog_codes", "Mi:AT 1001a, Edi: 2345A, ANK: 77"}}}));
        QVERIFY(F.Open(UpdateFixture::record(1, "800001", 0, "NAME, MICHEL_NUMBER, COLNECT_CATALOG_NUMBER",
                                             "'Old name', 'OLD1', 'old codes'")
                       + UpdateFixture::record(2, "800099", 0, "NAME", "'Not in the catalogue'")));
        // 800099 is asked for but has no catalogue entry: its row stays as it was, with SYNC 0 and
        // no edit date, and is not counted.
        F.Update(options(true), {"800001", "800099"});
        QCOMPARE(F.Run.FiRecUpdatedCount, 1);
        // NAME and MICHEL_NUMBER were filled and stay; SERIES was empty and gets the text with a
        // capital first letter, as does SERIES_SORT. The codes are replaced although 'old codes'
        // was there, and two of them also go to columns of their own: 2345A to CATALOG_NUMBER and
        // 77 to CUSTOM1.
        QCOMPARE(rows("SELECT ID, NAME, MICHEL_NUMBER, SERIES, SERIES_SORT, COLNECT_CATALOG_NUMBER, CATALOG_NUMBER, "
                      "CUSTOM1, SYNC, CAST(RECORD_LAST_EDIT AS DATE) FROM VRL_COLLECTION ORDER BY ID"),
                 (QStringList{"1|Old name|OLD1|The airships|The airships|Mi:AT 1001a, Edi: 2345A, ANK: 77|2345A|77|1|" + today(),
                              "2|Not in the catalogue|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>"}));
    }

    // Case, cut, keywords, country and additional pictures in the change mode.
    void changeModeDetails()
    {
        // Country 9999 and keyword 999 have no lookup row, and 7002 is listed twice, so unknown
        // and repeated numbers are covered in one record.
        F.SetCatalog(stamps({QJsonObject{{"unique_number", "800002"}, {"name", "zeppelin over the alps"},
                                         {"michel", "1001a"}, {"country", "9999"}, {"keywords", "7001|7002|999|7002"},
                                         {"image_add", "blue"}, {"image_add_url", "https://pictures.example/2-2.jpg"}},
                             QJsonObject{{"unique_number", "800003"}, {"name", QString(250, 'n')}, {"country", "8002"}}}));
        // The record starts with keywords 7001 and 7003, by their IDs 9201 and 9203, and with two
        // pictures at positions 1 and 2.
        QVERIFY(F.Open(UpdateFixture::record(1, "800002", 0, "NAME, MICHEL_NUMBER", "'ZEPPELIN OVER THE ALPS', '1001A'")
                       + UpdateFixture::record(2, "800003", 0, "NAME", "'short'")
                       + "INSERT INTO VRL_COL_KEY_LINK (KEY_ID, COL_ID, SYNC) VALUES (9201, 1, 0);"
                         "INSERT INTO VRL_COL_KEY_LINK (KEY_ID, COL_ID, SYNC) VALUES (9203, 1, 0);"
                         "INSERT INTO VRL_IMAGE (ID, COL_ID, POS, PRIMAR, COLNECT_ADD, SYNC) VALUES (71, 1, 1, 0, 0, 0);"
                         "INSERT INTO VRL_IMAGE (ID, COL_ID, POS, PRIMAR, COLNECT_ADD, SYNC) VALUES (72, 1, 2, 0, 0, 0);"));
        F.Update(options(), {"800002", "800003"});
        QCOMPARE(F.Run.FiRecUpdatedCount, 2);
        F.Close();
        // The three queries read one state of the file after the database is closed, each giving a
        // row list of its own.
        const auto [records, links, images] = FirebirdTestDb::isqlRowSets(F.Path(), {
            "SELECT ID, NAME, CHAR_LENGTH(NAME), MICHEL_NUMBER, MICHEL_NUMBER_K, COU_ID, COU_NAME FROM VRL_COLLECTION ORDER BY ID",
            "SELECT KEY_ID, SYNC, IIF(UNIQUE_GUID LIKE '{%}', 'braced', UNIQUE_GUID) FROM VRL_COL_KEY_LINK WHERE COL_ID = 1 ORDER BY KEY_ID",
            "SELECT IIF(COLNECT_ADD = 1, 'new', ID), POS, COLNECT_ADD, COLNECT_ADD_URL, SYNC, IIF(OCTET_LENGTH(IMAGE) > 0, 'bytes', 'none') "
            "FROM VRL_IMAGE ORDER BY POS"});
        // A name that differs only in case is kept, whereas '1001A' does become '1001a', with 1001
        // in the K column. The unknown country leaves COU_ID null. The name of 250 letters is cut
        // to 200, its first letter made a capital.
        QCOMPARE(records, (QStringList{"1|ZEPPELIN OVER THE ALPS|22|1001a|1001|<null>|<null>",
                                       "2|" + QString(200, 'N').left(1) + QString(199, 'n') + "|200|<null>|<null>|9102|Lemuria"}));
        // 7002 adds one link despite being listed twice, with SYNC 1 and a GUID in braces. Link
        // 9203 stays although the catalogue does not name 7003: keywords are added, not removed.
        QCOMPARE(links, (QStringList{"9201|0|<null>", "9202|1|braced", "9203|0|<null>"}));
        // The catalogue's picture takes position 1 and moves 71 and 72 to 2 and 3 without marking
        // them as changed. Its own ID is not predictable, so the query prints 'new'.
        QCOMPARE(images, (QStringList{"new|1|1|https://pictures.example/2-2.jpg|1|bytes", "71|2|0|<null>|0|none",
                                      "72|3|0|<null>|0|none"}));
    }

    void aPictureTheUserSetIsKept_data()
    {
        QTest::addColumn<bool>("onlyEmpty");
        QTest::newRow("change mode") << false;
        QTest::newRow("only-empty mode") << true;
    }
    void aPictureTheUserSetIsKept()
    {
        QFETCH(bool, onlyEmpty);
        // Both records get the same series and picture, so only the local picture can make their
        // results differ.
        const QJsonObject item{{"series", "new series"}, {"image", "red"}, {"image_url", "https://pictures.example/c.jpg"}};
        QJsonObject own = item, none = item;
        own.insert("unique_number", "800004");
        none.insert("unique_number", "800005");
        F.SetCatalog(stamps({own, none}));
        // Five bytes that are no real picture are enough: the query later knows the user's picture
        // by that length.
        QVERIFY(F.Open(UpdateFixture::record(1, "800004", 0, "NAME, IMAGE", "'Mine', x'0102030405'")
                       + UpdateFixture::record(2, "800005", 0, "NAME", "'Bare'")));
        F.Update(options(onlyEmpty), {"800004", "800005"});
        // The new series in both rows proves that both were updated. The record with its own
        // picture also gets no picture flag or address, as these would describe the catalogue's
        // picture.
        QCOMPARE(rows("SELECT ID, SERIES, IIF(OCTET_LENGTH(IMAGE) = 5, 'mine', IIF(IMAGE IS NULL, 'none', 'catalogue')), "
                      "COLNECT_IMAGE_EXISTS, COLNECT_IMAGE_URL FROM VRL_COLLECTION ORDER BY ID"),
                 (QStringList{"1|New series|mine|0|<null>", "2|New series|catalogue|1|https://pictures.example/c.jpg"}));
    }

    void aBatchWithoutDifferencesSavesNothing()
    {
        // "plain" becomes "Plain" before it is compared, so it equals the stored name and leaves
        // nothing to save.
        F.SetCatalog(stamps({QJsonObject{{"unique_number", "800020"}, {"name", "plain"}}}));
        QVERIFY(F.Open(UpdateFixture::record(1, "800020", 0, "NAME", "'Plain'")));
        F.Update(options(), {"800020"});
        QCOMPARE(F.Run.FiRecUpdatedCount, 0);
        // The catalogue was asked once, so the zero count means that no difference was found, not
        // that the record was skipped.
        QCOMPARE(F.FWeb->requestsTo(CatalogRecordsPath(VAPIImportTypeStamps)).size(), 1);
        F.Close();
        // Neither the record's SYNC and edit date nor the log table may change when nothing was
        // updated.
        const auto [records, logs] = FirebirdTestDb::isqlRowSets(F.Path(), {
            "SELECT NAME, SYNC, RECORD_LAST_EDIT FROM VRL_COLLECTION", "SELECT COUNT(*) FROM VRL_UPDATE_RECORDS_LOG"});
        QCOMPARE(records, QStringList{"Plain|0|<null>"});
        QCOMPARE(logs, QStringList{"0"});
    }

    // Empty number columns are empty, not 0: the only-empty mode fills them
    // and the log shows their old value as two single quotes.
    void emptyNumberColumnsAreFilled()
    {
        F.SetCatalog(stamps({QJsonObject{{"unique_number", "800030"}, {"print_run", "5000"}, {"issued_year", "2001"}}}));
        // No columns are given, so both number columns are null in the database.
        QVERIFY(F.Open(UpdateFixture::record(1, "800030", 0)));
        const QString log = F.Update(options(true), {"800030"});
        // The line order and the line ends are checked as well as the values.
        QVERIFY2(log.contains("  YEAR OF ISSUE: '' --> '2001'\r\n  PRINT RUN: '' --> '5000'\r\n"), qPrintable(log));
        QCOMPARE(rows("SELECT ISSUED_YEAR, PRINT_RUN FROM VRL_COLLECTION"), QStringList{"2001|5000"});
    }

    void twoPhasesLeaveTwoLogRowsAndTheGoldenText()
    {
        QJsonArray stampItems, productItems;
        QString sql;
        for (int i = 1; i <= 3; ++i) {
            // The second record has words where a number is expected and every series has an
            // apostrophe; the golden file fixes what becomes of them.
            stampItems << QJsonObject{{"unique_number", QString::number(810000 + i)}, {"name", QStringLiteral("stamp %1").arg(i)},
                                      {"issued_date", "2001-05-07"}, {"print_run", i == 2 ? "about 1 million" : "5000"},
                                      {"series", "o'clock"}};
            // Number columns are filled too, so the change mode has an old print run of 4000 to
            // compare with.
            sql += UpdateFixture::record(i, QString::number(810000 + i), 0, "NAME, PRINT_RUN", QStringLiteral("'Old %1', 4000").arg(i));
        }
        for (int i = 1; i <= 2; ++i) {
            productItems << QJsonObject{{"unique_number", QString::number(820000 + i)}, {"name", QStringLiteral("book %1").arg(i)},
                                        {"issued_by", "Post"}, {"subformat", "Hardcover"}, {"face_value", "45.00"}};
            // IDs 11 and 12 keep clear of the stamps' 1 to 3. The name already matches the
            // catalogue's "book 1" with its capital, so the update must come from other fields.
            sql += UpdateFixture::record(10 + i, QString::number(820000 + i), 1, "NAME", QStringLiteral("'Book %1'").arg(i));
        }
        F.SetCatalog(stamps(stampItems, productItems));
        QVERIFY(F.Open(sql));
        const QString log = F.Update(options(), {"810001", "810002", "810003"}, {"820001", "820002"});
        // Three stamps and two products, counted on through both phases.
        QCOMPARE(F.Run.FiRecUpdatedCount, 5);
        QFile golden(TestPaths::sourceDir() + "/tests/online/data/update_log.txt");
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // Compared as bytes and read without text mode, so that CRLF line ends must match too.
        QCOMPARE(log.toUtf8(), golden.readAll());
        // The header opens both phase texts; searching from 10 skips the first one, so the
        // position found is the length of the first text. The rest belongs to the second log row.
        // Counts are running totals, 3 and then 5. The lengths in characters equal those in bytes
        // only while the log is plain ASCII.
        QCOMPARE(rows("SELECT RECORDS_UPDATED_COUNT, UPDATE_DATE, OCTET_LENGTH(LOG) FROM VRL_UPDATE_RECORDS_LOG ORDER BY ID"),
                 (QStringList{"3|" + today() + "|" + QString::number(log.indexOf("Update Parameters", 10)),
                              "5|" + today() + "|" + QString::number(log.size() - log.indexOf("Update Parameters", 10))}));
    }

    void aFailingBatchIsRolledBackAndTheRunGoesOn()
    {
        QJsonArray items;
        // SET TERM moves the statement end to ^ so that the semicolons inside the trigger do not
        // end it early. The trigger compares with 'Fail me' because the update makes the first
        // letter a capital before it saves.
        QString sql = "CREATE EXCEPTION E_REFUSED 'record refused';"
                      "SET TERM ^ ;"
                      "CREATE TRIGGER T_REFUSE FOR VRL_COLLECTION BEFORE UPDATE AS BEGIN "
                      "IF (NEW.NAME = 'Fail me') THEN EXCEPTION E_REFUSED; END^"
                      "SET TERM ; ^";
        QStringList numbers;
        // Twelve records make a batch of ten and one of two; the third record makes the first
        // batch fail.
        for (int i = 1; i <= 12; ++i) {
            numbers << QString::number(830000 + i);
            items << QJsonObject{{"unique_number", numbers.last()}, {"name", i == 3 ? "fail me" : QStringLiteral("new %1").arg(i)}};
            sql += UpdateFixture::record(i, numbers.last(), 0, "NAME", QStringLiteral("'Old %1'").arg(i));
        }
        F.SetCatalog(stamps(items));
        QVERIFY(F.Open(sql));
        // Must exist before the update, since it records the error message that is shown during
        // it.
        RecordingPrompt prompt;
        F.Update(options(), numbers);
        // The ten records of the failed batch do not count, although nine of them had no error.
        QCOMPARE(F.Run.FiRecUpdatedCount, 2);
        QVERIFY(F.Run.FSaveFailed);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.first().startsWith("error: ") && prompt.shown.first().contains("record refused"),
                 qPrintable(prompt.shown.first()));
        F.Close();
        const auto [names, logs] = FirebirdTestDb::isqlRowSets(F.Path(), {
            "SELECT NAME, SYNC FROM VRL_COLLECTION WHERE ID IN (1, 3, 10, 11, 12) ORDER BY ID",
            "SELECT RECORDS_UPDATED_COUNT FROM VRL_UPDATE_RECORDS_LOG"});
        // Records 1 and 10 keep their old names along with 3, as a batch is saved whole or not at
        // all; 11 and 12 come from the next batch, which still runs.
        QCOMPARE(names, (QStringList{"Old 1|0", "Old 3|0", "Old 10|0", "New 11|1", "New 12|1"}));
        // The log row, too, counts only the two saved records.
        QCOMPARE(logs, QStringList{"2"});
    }

    void twoRecordsWithOneNumberAreBothUpdated()
    {
        F.SetCatalog(stamps({QJsonObject{{"unique_number", "860001"}, {"name", "shared"}}}));
        // Nothing in the table makes a catalogue number unique, so one catalogue entry may belong
        // to several local records.
        QVERIFY(F.Open(UpdateFixture::record(1, "860001", 0, "NAME", "'First'")
                       + UpdateFixture::record(2, "860001", 0, "NAME", "'Second'")));
        const QString log = F.Update(options(), {"860001"});
        QCOMPARE(F.Run.FiRecUpdatedCount, 2);
        // Each record has its own heading with its name from before the update, by which two equal
        // numbers can be told apart.
        QVERIFY(log.endsWith("860001  First\r\n  NAME: 'First' --> 'Shared'\r\n"
                             "860001  Second\r\n  NAME: 'Second' --> 'Shared'\r\n"));
        QCOMPARE(rows("SELECT NAME, SYNC FROM VRL_COLLECTION ORDER BY ID"), (QStringList{"Shared|1", "Shared|1"}));
    }

    void aCancelledTransportFailureEndsThePhase()
    {
        F.SetCatalog(stamps({QJsonObject{{"unique_number", "870001"}, {"name", "new"}}}));
        // Has to follow SetCatalog(), which would set the normal reply for this endpoint again.
        F.FWeb->setReply(CatalogRecordsPath(VAPIImportTypeStamps), {{"action", "drop"}});
        QVERIFY(F.Open(UpdateFixture::record(1, "870001", 0, "NAME", "'Old'")
                       + UpdateFixture::record(2, "870002", 1, "NAME", "'Product'")));
        RecordingPrompt prompt;
        F.Update(options(), {"870001"}, {"870002"});
        // One prompt means that the cancel answer is taken at once, without another attempt.
        QCOMPARE(prompt.shown, QStringList{"cancelretry: Server unavailable. Please check your internet connection."});
        QVERIFY(F.Run.FForcedStop);
        // The products were passed in, yet their phase never reached the server, because the stop
        // holds for the whole run.
        QVERIFY(F.FWeb->requestsTo(UpdateLogPath(VAPIImportTypeProducts)).isEmpty());
        QCOMPARE(rows("SELECT NAME, SYNC FROM VRL_COLLECTION WHERE ID = 1"), QStringList{"Old|0"});
    }

    void theFieldChoiceAppliesOnlyToCustomFields_data()
    {
        QTest::addColumn<bool>("allFields");
        QTest::addColumn<QString>("name");
        // The name's flag is off in both rows; only the choice of all fields decides whether the
        // flag is looked at.
        QTest::newRow("custom fields") << false << "Old";
        QTest::newRow("all fields") << true << "New";
    }
    void theFieldChoiceAppliesOnlyToCustomFields()
    {
        QFETCH(bool, allFields);
        QFETCH(QString, name);
        F.SetCatalog(stamps({QJsonObject{{"unique_number", "840001"}, {"name", "new"}, {"series", "s"}}}));
        QVERIFY(F.Open(UpdateFixture::record(1, "840001", 0, "NAME", "'Old'")));
        TUpdateOptions o = options();
        // With true the cleared flag below has no effect and the name is updated; with false the
        // name stays "Old".
        o.AllFields = allFields;
        o.Flags.Import.FbName = false;
        F.Update(o, {"840001"});
        // SERIES becomes "S" in both cases, which shows that leaving out the name does not stop
        // the other fields.
        QCOMPARE(rows("SELECT NAME, SERIES FROM VRL_COLLECTION"), QStringList{name + "|S"});
    }
};

// A core application without windows is enough, as messages go to the recording prompt.
QTEST_GUILESS_MAIN(TestCatalogUpdate)
#include "tst_catalogupdate.moc"
