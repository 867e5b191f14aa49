/*
 * Checks, on real Firebird files, how two data files become rows: the encoded DatabaseInfo.dat
 * with countries and keywords, and SampleData.dat with sample records. Small parsing functions are
 * tested on text alone, whole loads through one shared connection that is pointed at a new file,
 * opened, and closed again before isqlRows reads the result by path. Tests of seed rows start from
 * a bare schema, while the two that insert sample records from a written file copy a base made
 * once in initTestCase, whose country and keyword rows the links need. A load that fails must
 * throw, end its transaction and leave no rows.
 */
#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"
#include "database/SeedData.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/SixBitCodec.h"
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

// A DatabaseInfo.dat of the given decoded lines.
QString writeDatabaseInfo(const QString &folder, const QStringList &lines)
{
    QByteArray content;
    for (const QString &line : lines)
        content += EncodeSixBit(line.toLatin1()).toLatin1() + "\r\n";
    return writeTempFile(folder, QStringLiteral("DatabaseInfo.dat"), content);
}

// A sample record: values 0.. as given, each ended by ";", closed by "-----".
QByteArray sampleBlock(const QStringList &values)
{
    // The closing "-----" counts as an item of its own when blocks are measured, so 28 values make
    // a block of 29 items.
    QByteArray block;
    for (const QString &value : values)
        block += value.toUtf8() + ";\n";
    return block + "-----\n";
}

// Builds a list of exactly count values. A position absent from set becomes an empty string, so
// the given ones keep their index and a test names only what it needs.
QStringList sampleValues(int count, const QMap<int, QString> &set)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << set.value(i);
    return values;
}

// The schema without rows, in one transaction (a commit per statement is slow).
QString schemaScript()
{
    return QStringLiteral("SET AUTODDL OFF;\n") + DatabaseSchema::ScriptText(DatabaseSchema::SchemaStatements());
}

} // namespace

class TestSeedData : public QObject {
    Q_OBJECT

    TFDConnection connection{QStringLiteral("FDConnection2")};
    // Tests copy this file and change the copy, so none of them sees rows left by another.
    QString base; // a new database without sample records

private slots:
    void init() { failOnAnyWarning(); }
    void initTestCase()
    {
        Settings.IniDatabaseUserSettings.clear();
        // Must exist before the file is created, so that whatever is shown during a failed
        // creation can serve as the failure text.
        RecordingPrompt prompt;
        base = QDir(TestPaths::freshFolder(QStringLiteral("base"))).filePath(QStringLiteral("base.fdb"));
        // The false leaves out the sample records; shippedSampleFileLoadsEveryRecord passes true
        // to get them.
        QVERIFY2(CreateDatabaseFile(base, false, connection, nullptr), qPrintable(prompt.shown.join("\n")));
    }

    // Runs after a failed test as well. A failing QCOMPARE returns before the test's own Close,
    // and the next test would otherwise call SetDatabase on an open connection.
    void cleanup() { connection.Close(); }

    // The expected numbers are the ones LoadDatabaseInfo takes as its choice of sections, and -1
    // means that the line is no marker. Blanks around a marker are ignored, letter case is not.
    void sectionMarkers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("section");
        QTest::newRow("country") << "COUNTRY" << 1;
        QTest::newRow("keywords with blanks") << "  KEYWORDS " << 2;
        QTest::newRow("country language") << "COUNTRY_LANGUAGE" << 3;
        QTest::newRow("keywords language") << "KEYWORDS_LANGUAGE" << 4;
        // Because this is no marker, the loader treats such a line as a data row, which
        // malformedRowWritesNothing then expects to be refused.
        QTest::newRow("other letter case") << "Keywords" << -1;
        QTest::newRow("data row") << "12|Slovenia" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void sectionMarkers()
    {
        QFETCH(QString, line);
        QFETCH(int, section);
        QCOMPARE(GetDatabaseInfoSection(line), section);
    }

    // Ten lines go in and five rows come out: four lines are markers, and the row ahead of the
    // first marker belongs to no section and is passed over without an error.
    void loadsSeedRowsBoundAndDecoded()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("seed"));
        const QString path = createTempDatabase(QStringLiteral("seed"),
                                                schemaScript());
        QVERIFY(!path.isEmpty());
        const QString seed = writeDatabaseInfo(folder, {
            "7|Before any marker",
            "COUNTRY",
            "531| Cura\\u00e7ao |ignored",
            "9|O'Brien Land",
            " KEYWORDS ",
            "12|Birds",
            "COUNTRY_LANGUAGE",
            "de|531|Cura\\u00e7ao",
            "KEYWORDS_LANGUAGE",
            "zt| 12 |\\u9ce5\\u985e"});
        connection.SetDatabase(path);
        connection.Open();
        QCOMPARE(LoadDatabaseInfo(connection, seed), 5);
        connection.Close();

        // The one name in the file fills both "NAME" and NAME_EN. A length of 38 is a GUID in
        // braces: 32 digits, 4 hyphens and 2 braces. ORDER BY ID also shows that rows are inserted
        // in file order.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT UNIQUE_NUMBER, \"NAME\", NAME_EN, SYS, SYNC, "
                                               "CHAR_LENGTH(UNIQUE_GUID) FROM VRL_COUNTRY ORDER BY ID;")),
                 (QStringList{"531|Curaçao|Curaçao|1|<null>|38", "9|O'Brien Land|O'Brien Land|1|<null>|38"}));
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT UNIQUE_NUMBER, \"NAME\" FROM VRL_KEYWORDS;")),
                 QStringList{"12|Birds"});
        // The blanks around 12 are gone and the two escapes have become two characters.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT LANGUAGE, UNIQUE_NUMBER, \"NAME\" FROM VRL_KEYWORDS_LANGUAGE;")),
                 QStringList{"zt|12|鳥類"});
    }

    // Loading sections 3 and 4 alone must skip the rows of 1 and 2, although they stand between
    // the wanted ones. The language rows go in even though the country and keyword they refer to
    // are absent.
    void chosenSectionsOnly()
    {
        const QString path = createTempDatabase(QStringLiteral("languages"), schemaScript());
        QVERIFY(!path.isEmpty());
        const QString seed = writeDatabaseInfo(TestPaths::freshFolder(QStringLiteral("languageseed")),
                                               {"COUNTRY", "531|Curacao", "COUNTRY_LANGUAGE", "de|531|Curacao",
                                                "KEYWORDS", "12|Birds", "KEYWORDS_LANGUAGE", "nl|12|Vogels"});
        connection.SetDatabase(path);
        connection.Open();
        QCOMPARE(LoadDatabaseInfo(connection, seed, {3, 4}), 2);
        connection.Close();
        // A sub-select used as a value fails if it finds more than one row, so the last two also
        // prove that each language table holds a single row.
        QCOMPARE(isqlRows(path, QStringLiteral(
                     "SELECT (SELECT COUNT(*) FROM VRL_COUNTRY), (SELECT COUNT(*) FROM VRL_KEYWORDS), "
                     "(SELECT LANGUAGE FROM VRL_COUNTRY_LANGUAGE), (SELECT \"NAME\" FROM VRL_KEYWORDS_LANGUAGE) "
                     "FROM RDB$DATABASE;")),
                 QStringList{"0|0|de|Vogels"});
    }

    // "Keywords" fails for want of a "|" and so of a name, "12a" because the number must be an
    // integer as a whole, not just begin with one.
    void malformedRowWritesNothing_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("marker in other letter case is a row without name") << "Keywords";
        QTest::newRow("number that is not an integer") << "12a|Birds";
    }

    void malformedRowWritesNothing()
    {
        QFETCH(QString, row);
        const QString path = createTempDatabase(QStringLiteral("malformed"),
                                                schemaScript());
        QVERIFY(!path.isEmpty());
        const QString seed = writeDatabaseInfo(TestPaths::freshFolder(QStringLiteral("malformedseed")),
                                               {"KEYWORDS", "11|Ships", row, "13|Trains"});
        connection.SetDatabase(path);
        connection.Open();
        try {
            LoadDatabaseInfo(connection, seed);
            QFAIL("a malformed row was accepted");
        } catch (const EError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("line 3")), qPrintable(error.message()));
        }
        // The error must not leave the load's transaction open, or a later commit on this
        // connection could still write part of the file.
        QVERIFY(!connection.InTransaction());
        connection.Close();
        // Zero rather than 1: the valid row 11 ahead of the bad line must not stay either.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT COUNT(*) FROM VRL_KEYWORDS;")), QStringList{"0"});
    }

    // A block counts from 30 items, its closing marker included, and shorter ones are skipped
    // without an error. Accepted records are filled up with empty strings to 33 values, so that
    // readers can use every index up to 32.
    void readsBlocksOfThirtyItemsOrMore()
    {
        QByteArray file = sampleBlock(sampleValues(28, {{0, "Too short"}}));            // 29 items: skipped
        file += sampleBlock(sampleValues(29, {{0, " Just enough "}, {28, "{G}"}}));     // 30 items: loaded
        // If the carriage return kept "-----" from being recognised, these lines would run into
        // the next block and push "Full" away from index 0.
        file += "first;\r\nsecond;\r\n-----\r\n";                                       // CRLF block of 3 items
        file += sampleBlock(sampleValues(33, {{0, "Full"}, {32, "QUJD"}}));
        file += "Trailing;\nwithout end;\n";

        const QList<QStringList> records = ReadSampleRecords(file);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).size(), 33);
        QCOMPARE(records.at(0).at(0), QStringLiteral("Just enough"));
        QCOMPARE(records.at(0).at(28), QStringLiteral("{G}"));
        // Index 29 is where the marker stood in this 30-item block, so it must read as empty and
        // not as "-----".
        QCOMPARE(records.at(0).at(29), QString());
        QCOMPARE(records.at(1).at(0), QStringLiteral("Full"));
        QCOMPARE(records.at(1).at(32), QStringLiteral("QUJD"));
    }

    // The twin is the number used for sorting: the first run of digits, so "A123b45" gives 123 and
    // the 45 is ignored. An invalid QVariant stands for no twin and ends up as NULL in the column.
    void catalogSortTwin_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QVariant>("twin");
        QTest::newRow("first run of digits") << "A123b45" << QVariant(123);
        QTest::newRow("nine digits") << "123456789" << QVariant(123456789);
        // The limit is on the count of digits, not on the value: 1234567890 would still fit a
        // 32-bit integer, yet gets no twin.
        QTest::newRow("ten digits") << "1234567890" << QVariant();
        QTest::newRow("letter first") << "C3a" << QVariant(3);
        QTest::newRow("letters only") << "abc" << QVariant();
        QTest::newRow("empty") << "" << QVariant();
    }

    void catalogSortTwin()
    {
        QFETCH(QString, number);
        QFETCH(QVariant, twin);
        QCOMPARE(CatalogSortValue(number), twin);
    }

    void loadsSampleRecordsWithLinksAndPicture()
    {
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("samples"))).filePath("samples.fdb");
        // QFile::copy refuses to overwrite, which is why the target lies in a fresh folder.
        QVERIFY(QFile::copy(base, path));
        // Four JPEG header bytes and 60 of filling make 64 bytes. The column length checked below
        // is 64 too, not the 88 characters of the Base64 text, so the picture was decoded.
        const QByteArray jpeg = QByteArray::fromHex("FFD8FFE0") + QByteArray(60, 'x');
        // Several values are there to be refused in part: 11 has ten digits and so no sort twin,
        // 19 is a day that does not exist and becomes NULL, and 999 in 29 is an unknown keyword
        // that gives no link.
        QByteArray file = sampleBlock(sampleValues(33, {{0, "Penny Black"}, {2, "2100000826"}, {6, "68808000"},
                                                         {10, "A123b45"}, {11, "1234567890"}, {16, "1840"},
                                                         {17, "1840-05-01"}, {19, "2023-02-30"}, {23, "19 x 23 mm"},
                                                         {28, "{00000000-0000-0000-0000-000000000001}"},
                                                         {29, "2100100031, 999"}, {30, "2,7"},
                                                         {32, QString::fromLatin1(jpeg.toBase64())}}));
        file += sampleBlock(sampleValues(28, {{0, "Skipped"}}));
        // The shortest block that loads: its record has a name and a country, and the absent
        // values must become NULL, not empty text.
        file += sampleBlock(sampleValues(29, {{0, "Two Penny Blue"}, {2, "2100000826"}}));
        const QString sample = writeTempFile(TestPaths::freshFolder("samplefile"), "SampleData.dat", file);

        connection.SetDatabase(path);
        connection.Open();
        QCOMPARE(InsertSampleData(connection, sample), 2);
        connection.Close();

        // The file gives only the country's number, so COU_NAME shows that the name was looked up.
        // COU_ID is compared through a sub-select because the internal ID is not fixed.
        // RECORD_ADDED must equal midnight of today, which rules out a time of day.
        QCOMPARE(isqlRows(path, QStringLiteral(
                     "SELECT ID, \"NAME\", IIF(COU_ID = (SELECT ID FROM VRL_COUNTRY WHERE UNIQUE_NUMBER = 2100000826), "
                     "'uk', 'other'), COU_NAME, PRINT_RUN, MICHEL_NUMBER, MICHEL_NUMBER_K, "
                     "STANLEY_GIBBONS_NUMBER, STANLEY_GIBBONS_NUMBER_K, SCOTT_NUMBER, SCOTT_NUMBER_K, ISSUED_YEAR, "
                     "ISSUED_DATE, EXPIRY_DATE, \"SIZE\", UNIQUE_GUID, OCTET_LENGTH(IMAGE), COLNECT_IMAGE_EXISTS, SYNC, "
                     "IIF(RECORD_ADDED = CAST(CURRENT_DATE AS TIMESTAMP), 'today', 'other') "
                     "FROM VRL_COLLECTION ORDER BY ID;")),
                 (QStringList{"1|Penny Black|uk|United Kingdom|68808000|A123b45|123|1234567890|<null>|<null>|<null>|"
                              "1840|1840-05-01|<null>|19 x 23 mm|{00000000-0000-0000-0000-000000000001}|64|1|1|today",
                              "2|Two Penny Blue|uk|United Kingdom|<null>|<null>|<null>|<null>|<null>|<null>|<null>|"
                              "<null>|<null>|<null>|<null>|<null>|<null>|<null>|1|today"}));
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT K.UNIQUE_NUMBER, L.COL_ID, CHAR_LENGTH(L.UNIQUE_GUID), L.SYNC "
                                               "FROM VRL_COL_KEY_LINK L JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID;")),
                 QStringList{"2100100031|1|38|<null>"});
        // Unlike keywords, which are found by UNIQUE_NUMBER, the statuses "2,7" appear here
        // directly as STA_ID.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT COL_ID, STA_ID FROM VRL_COL_STA_LINK ORDER BY STA_ID;")),
                 (QStringList{"1|2", "1|7"}));
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT REC_COUNT, COUNTRY_COUNT FROM VRL_STATISTICS;")),
                 QStringList{"2|8"});
    }

    // The bad record comes second, so the test shows that a good record before it is undone as
    // well.
    void statusThatIsNotANumberWritesNothing()
    {
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("badstatus"))).filePath("bad.fdb");
        QVERIFY(QFile::copy(base, path));
        QByteArray file = sampleBlock(sampleValues(33, {{0, "Good"}, {30, "2"}}));
        file += sampleBlock(sampleValues(33, {{0, "Bad"}, {30, "Have"}}));
        const QString sample = writeTempFile(TestPaths::freshFolder("badfile"), "SampleData.dat", file);

        connection.SetDatabase(path);
        connection.Open();
        QVERIFY_THROWS_EXCEPTION(EError, InsertSampleData(connection, sample));
        QVERIFY(!connection.InTransaction());
        // A missing file is no error but a load of nothing. The call also shows that the
        // connection can still be used after the exception.
        QCOMPARE(InsertSampleData(connection, sample + QStringLiteral(".missing")), 0);
        connection.Close();
        // On a closed connection the load returns 0 and does not open it.
        QCOMPARE(InsertSampleData(connection, sample), 0);
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT (SELECT COUNT(*) FROM VRL_COLLECTION), REC_COUNT, "
                                               "COUNTRY_COUNT FROM VRL_STATISTICS;")),
                 QStringList{"0|0|0"});
    }

    void shippedSampleFileLoadsEveryRecord()
    {
        QFile shipped(SampleDataFilePath());
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // The expected number comes from the parser, so the shipped file can grow without a change
        // here; the floor of 12 keeps a parser that finds nothing from passing as 0 equal to 0.
        const qsizetype expected = ReadSampleRecords(shipped.readAll()).size();
        QVERIFY(expected >= 12);

        RecordingPrompt prompt;
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("shipped"))).filePath("shipped.fdb");
        QVERIFY2(CreateDatabaseFile(path, true, connection, nullptr), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        // One arg call replaces all three %1, so the stored statistic, the row count and the count
        // of records with both a country and a picture over 43 bytes must agree.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT REC_COUNT, (SELECT COUNT(*) FROM VRL_COLLECTION), "
                                               "(SELECT COUNT(*) FROM VRL_COLLECTION WHERE COU_ID IS NOT NULL "
                                               "AND OCTET_LENGTH(IMAGE) > 43) FROM VRL_STATISTICS;")),
                 QStringList{QStringLiteral("%1|%1|%1").arg(expected)});
    }
};

QTEST_GUILESS_MAIN(TestSeedData)
#include "tst_seeddata.moc"
