// Chosen search results into the collection, read back with isql-fb.
#include "ImportFixture.h"
#include "online/VAPIResultsImport.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace {

// Gives the database one keyword and one country for the results to match: KEYWORDS_ID refers to
// the keyword's UNIQUE_NUMBER 7001, whereas the stored link holds its ID 9201.
const char *keywordRows = "INSERT INTO VRL_KEYWORDS (ID, NAME, UNIQUE_NUMBER, SYS, SYNC) VALUES (9201, 'Zeppelins', 7001, 1, 0);"
                          "INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER, SYS, SYNC) VALUES (9101, 'Atlantis', 8001, 1, 0);";

// Makes a small one-colour PNG in memory. The format has to be named because a buffer has no file
// name to take it from.
QByteArray picture(Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each row is ticked here, so a test that wants fewer rows imported has to set a filter.
void addResult(TMemTable &results, const QList<QPair<QString, QVariant>> &values)
{
    results.Append();
    for (const auto &[column, value] : values)
        results.SetValue(column, value);
    results.SetValue("CHECKED", true);
    results.Post();
}

// A stamp with every field, a product without pictures, a stamp whose
// country the database lacks.
void addResults(TMemTable &results)
{
    // Has values that must change on the way: the name is 250 characters long, the expiry date
    // lacks its day, and of the two keywords, separated by "|", the database knows just 7001.
    addResult(results, {{"ID", "{S1}"}, {"IMPORT_TYPE", 0}, {"UNIQUE_NUMBER", "501001"}, {"NAME", QString(250, 'n')},
                        {"NAME_YEAR", "long (2019)"}, {"COU_ID", 9101}, {"COU_NAME", "Atlantis"}, {"SERIES", "Airships"},
                        {"CATALOG_CODES", "Mi:AT 1001a, Sn:AT 850, Edi: 2345A"}, {"MICHEL_NUMBER", "1001a"},
                        {"MICHEL_NUMBER_K", 1001}, {"STAMP_NUMBER", "850"}, {"STAMP_NUMBER_K", 850},
                        {"ISSUED_YEAR", "2019"}, {"ISSUED_DATE", "2019-05-17"}, {"EXPIRY_DATE_SHOW", "2020-12"},
                        {"PRINT_RUN", 500000}, {"FACE_VALUE", "0.80"}, {"KEYWORDS_ID", "7001|999"},
                        {"IMAGE_EXISTS", true}, {"IMAGE_URL", "https://pictures.example/1.jpg"},
                        {"IMAGE", picture(Qt::red)}, {"IMAGE_ADD_EXISTS", true},
                        {"IMAGE_ADD_URL", "https://pictures.example/1-2.jpg"}, {"IMAGE_ADD", picture(Qt::blue)},
                        {"IN_COLLECTION", -1}});
    addResult(results, {{"ID", "{P1}"}, {"IMPORT_TYPE", 1}, {"UNIQUE_NUMBER", "602001"}, {"NAME", "Year book"},
                        {"SUBFORMAT", "Hardcover"}, {"IMAGE_EXISTS", false}, {"IMAGE_ADD_EXISTS", false},
                        {"IN_COLLECTION", -1}});
    // COU_ID -1 stands for a country that was not found and must be stored as null. This row has
    // to stay last, since aBadValueNamesTheResultAndItsField() reaches it with Last().
    addResult(results, {{"ID", "{S2}"}, {"IMPORT_TYPE", 0}, {"UNIQUE_NUMBER", "501003"}, {"NAME", "Far away"},
                        {"COU_ID", -1}, {"CATALOG_CODES", "Mi:XX 5"}, {"IMAGE_EXISTS", false},
                        {"IN_COLLECTION", -1}});
}

// Replaces values that cannot be written into an expected text: pictures become 'bytes' or 'none',
// and a GUID becomes 'braced' if it has 38 characters, 36 and the two braces. The length of the
// name stands for the name itself. clearedFlagsKeepTheAlwaysFields() picks columns by position, so
// their order matters.
const QString newRecords = QStringLiteral(
    "SELECT UNIQUE_NUMBER, CHAR_LENGTH(NAME), STAMP_IMPORT_TYPE, COU_ID, CATALOG_NUMBER, CATALOG_NUMBER_K, SCOTT_NUMBER, "
    "SCOTT_NUMBER_K, COLNECT_CATALOG_NUMBER, ISSUED_DATE, EXPIRY_DATE, PRINT_RUN, DENOMINATION, SUBFORMAT, "
    "COLNECT_IMAGE_EXISTS, COLNECT_IMAGE_URL, IIF(OCTET_LENGTH(IMAGE) > 0, 'bytes', 'none'), SYNC, "
    "IIF(UNIQUE_GUID LIKE '{%}' AND CHAR_LENGTH(UNIQUE_GUID) = 38, 'braced', UNIQUE_GUID) "
    "FROM VRL_COLLECTION WHERE UNIQUE_NUMBER IS NOT NULL ORDER BY UNIQUE_NUMBER");
// Has no ORDER BY, which is enough as long as a test expects one row at most; the same holds for
// the pictures query.
const QString links = QStringLiteral(
    "SELECT C.UNIQUE_NUMBER, L.KEY_ID, L.SYNC, IIF(L.UNIQUE_GUID LIKE '{%}', 'braced', L.UNIQUE_GUID) "
    "FROM VRL_COL_KEY_LINK L JOIN VRL_COLLECTION C ON C.ID = L.COL_ID");
const QString pictures = QStringLiteral(
    "SELECT C.UNIQUE_NUMBER, I.POS, I.PRIMAR, I.COLNECT_ADD, I.COLNECT_ADD_URL, I.SYNC, "
    "IIF(OCTET_LENGTH(I.IMAGE) > 0, 'bytes', 'none'), IIF(I.UNIQUE_GUID LIKE '{%}', 'braced', I.UNIQUE_GUID) "
    "FROM VRL_IMAGE I JOIN VRL_COLLECTION C ON C.ID = I.COL_ID");

}

class TestResultsImport : public QObject {
    Q_OBJECT

    ImportFixture FFixture;
    // With this mapping the first stamp's CATALOG_NUMBER comes from the "Edi: 2345A" entry of its
    // CATALOG_CODES and not from MICHEL_NUMBER, which is 1001a.
    TCatalogCodeMapping FMapping{9, 0, 1, 0};

    // Runs a new importer over the rows the results table shows at that moment, so a filter set
    // before the call limits what is imported. With keep set, the rows remain in the table
    // afterwards.
    VAPIResultsImport::Outcome import(const TVAPIImportFlags &flags, bool keep)
    {
        VAPIResultsImport importer(*FFixture.Vorelon, *FFixture.Lists, FFixture.Temp->cdsImportStampData,
                                   FFixture.Records());
        return importer.Import(flags, FMapping, keep);
    }

private slots:
    void initTestCase() { QVERIFY(FFixture.CreateTemplate()); }
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }
    void cleanup() { FFixture.Close(); }

    void everyChosenResultBecomesARecord()
    {
        QVERIFY(FFixture.Open(keywordRows));
        addResults(FFixture.Temp->cdsImportStampData);
        // The checks are relative to this count, so they hold whether or not the template already
        // has records.
        const int before = FFixture.Records().RecordCount();
        const auto outcome = import({}, true);
        QVERIFY2(outcome.Committed, qPrintable(outcome.ErrorText));
        QCOMPARE(outcome.Inserted, 3);
        QCOMPARE(FFixture.Records().RecordCount(), before + 3);
        // After the import the record table stands on the first new record.
        QCOMPARE(FFixture.Records().Value("ID"), outcome.FirstId);
        TMemTable &results = FFixture.Temp->cdsImportStampData;
        for (results.First(); !results.Eof(); results.Next())
            QCOMPARE(results.Value("IN_COLLECTION").toInt(), 1);
        // The database is closed before isql reads it, so the checks below see what was stored and
        // not what the program's own tables hold.
        FFixture.Close();

        const auto [records, keywordLinks, images] = FirebirdTestDb::isqlRowSets(FFixture.FPath, {newRecords, links, pictures});
        // In the first row 250 characters became 200, 2345A also gave the number 2345, and the
        // expiry date "2020-12" became null. The third result's country -1 became null as well,
        // while its catalogue codes were kept.
        QCOMPARE(records, (QStringList{
            "501001|200|0|9101|2345A|2345|850|850|Mi:AT 1001a, Sn:AT 850, Edi: 2345A|2019-05-17|<null>|500000|0.80|<null>|1|https://pictures.example/1.jpg|bytes|1|braced",
            "501003|8|0|<null>|<null>|<null>|<null>|<null>|Mi:XX 5|<null>|<null>|<null>|<null>|<null>|0|<null>|none|1|braced",
            "602001|9|1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|Hardcover|0|<null>|none|1|braced"}));
        // Only the known keyword is linked.
        QCOMPARE(keywordLinks, QStringList{"501001|9201|1|braced"});
        // The main picture goes into the record itself, so the one row here is the additional
        // picture, at position 1 and not marked as primary.
        QCOMPARE(images, QStringList{"501001|1|0|1|https://pictures.example/1-2.jpg|1|bytes|braced"});
    }

    void clearedFlagsKeepTheAlwaysFields()
    {
        QVERIFY(FFixture.Open(keywordRows));
        addResults(FFixture.Temp->cdsImportStampData);
        // All three rows are ticked, so it is this filter that limits the import to the first
        // stamp.
        FFixture.Temp->cdsImportStampData.SetFilter("UNIQUE_NUMBER = '501001'");
        FFixture.Temp->cdsImportStampData.SetFiltered(true);
        TVAPIImportFlags flags;
        // Codes are two digits with a leading zero, such as "07". ByCode() gives null for a number
        // without a flag, and such a number is skipped.
        for (int code = 1; code <= 29; ++code)
            if (bool *flag = flags.ByCode(QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'))))
                *flag = false;
        const auto outcome = import(flags, false);
        QVERIFY2(outcome.Committed, qPrintable(outcome.ErrorText));
        QCOMPARE(outcome.Inserted, 1);
        FFixture.Close();
        const auto [records, keywordLinks, images] = FirebirdTestDb::isqlRowSets(FFixture.FPath, {newRecords, links, pictures});
        QCOMPARE(records.size(), 1);
        const QStringList fields = records.value(0).split('|');
        // The name, the country and both Scott columns are null with their flags off. The unique
        // number, the type, the mapped catalogue number and the catalogue codes do not depend on a
        // flag.
        QCOMPARE(fields.mid(0, 9), (QStringList{"501001", "<null>", "0", "<null>", "2345A", "2345", "<null>", "<null>",
                                                "Mi:AT 1001a, Sn:AT 850, Edi: 2345A"}));
        // Positions 14 and 15 are COLNECT_IMAGE_EXISTS and COLNECT_IMAGE_URL. value() returns an
        // empty text when a field is missing, so a short row fails the comparison instead of
        // stopping the program.
        QCOMPARE(fields.value(14), "1");
        QCOMPARE(fields.value(15), "https://pictures.example/1.jpg");
        QVERIFY(keywordLinks.isEmpty());
        QVERIFY(images.isEmpty());
    }

    void aFailingLinkInsertStoresNothing()
    {
        // The trigger refuses each keyword link, and the first stamp's known keyword is what sets
        // it off. SET TERM changes the statement end to "^", because the trigger's body contains
        // semicolons of its own.
        QVERIFY(FFixture.Open(QString::fromLatin1(keywordRows) +
                              "CREATE EXCEPTION E_NO_LINK 'links refused';"
                              "SET TERM ^ ;"
                              "CREATE TRIGGER T_NO_LINK FOR VRL_COL_KEY_LINK BEFORE INSERT AS BEGIN EXCEPTION E_NO_LINK; END^"
                              "SET TERM ; ^"));
        addResults(FFixture.Temp->cdsImportStampData);
        const int before = FFixture.Records().RecordCount();
        const auto outcome = import({}, true);
        QVERIFY(!outcome.Committed);
        // The message names the table whose insert failed, after the general opening checked next.
        QVERIFY2(outcome.ErrorText.contains("tabInsertKeywords"), qPrintable(outcome.ErrorText));
        QVERIFY(outcome.ErrorText.startsWith("Error at Applying Data."));
        // The record table must drop the new rows as well and keep no pending updates, or a later
        // save could still write them.
        QCOMPARE(FFixture.Records().RecordCount(), before);
        QVERIFY(!FFixture.Records().UpdatesPending());
        TMemTable &results = FFixture.Temp->cdsImportStampData;
        QCOMPARE(results.RecordCount(), 3);
        for (results.First(); !results.Eof(); results.Next()) {
            // Although the call asked to keep the rows, a failed import must not mark them as in
            // the collection; they stay ticked and can be imported again.
            QCOMPARE(results.Value("IN_COLLECTION").toInt(), -1);
            QVERIFY(results.Value("CHECKED").toBool());
        }
        FFixture.Close();
        const auto [records, keywordLinks, images] = FirebirdTestDb::isqlRowSets(FFixture.FPath, {newRecords, links, pictures});
        QVERIFY(records.isEmpty());
        QVERIFY(keywordLinks.isEmpty());
        QVERIFY(images.isEmpty());
    }

    void aBadValueNamesTheResultAndItsField_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // Month 13 does not exist. Such a date is an error, unlike the incomplete expiry date of
        // the first stamp, which just becomes null.
        QTest::newRow("date") << "ISSUED_DATE" << "2019-13-45";
        QTest::newRow("year") << "ISSUED_YEAR" << "19x9";
    }

    void aBadValueNamesTheResultAndItsField()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QVERIFY(FFixture.Open(keywordRows));
        TMemTable &results = FFixture.Temp->cdsImportStampData;
        addResults(results);
        // Spoils the last result, 501003, so two good ones stand before it and the final check
        // shows that these are not stored either.
        results.Last();
        results.Edit();
        results.SetValue(column, value);
        results.Post();
        const auto outcome = import({}, false);
        QVERIFY(!outcome.Committed);
        // The message must hold the result's unique number and the column, so that the user can
        // find the bad value among many results.
        QVERIFY2(outcome.ErrorText.contains("501003") && outcome.ErrorText.contains(column), qPrintable(outcome.ErrorText));
        FFixture.Close();
        QVERIFY(FirebirdTestDb::isqlRows(FFixture.FPath, newRecords).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestResultsImport)
#include "tst_resultsimport.moc"
