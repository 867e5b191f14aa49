// The developer's sample-data export, read back by the sample-data loader
// into a new collection file and compared with isql-fb.
#include "CollectionFixture.h"

#include "collection/SampleDataExport.h"
#include "database/FDConnection.h"
#include "database/SeedData.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Loaded into both the source and the target file, so that the exported country and keyword
// numbers can be found again. The unique numbers (40, 7, 9) differ from the IDs (1, 2), so an
// export that wrote IDs instead would be noticed.
const char *const Lists = R"(
INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER) VALUES (1, 'Austria', 40);
INSERT INTO VRL_KEYWORDS (ID, NAME, UNIQUE_NUMBER) VALUES (1, 'Birds', 7);
INSERT INTO VRL_KEYWORDS (ID, NAME, UNIQUE_NUMBER) VALUES (2, 'Aviation', 9);
)";

// Record 1 fills many fields and has two keywords and two statuses, record 2 has letters beyond
// ASCII and no country, and record 3 has little more than a name. Record 4 has a semicolon in its
// name, the character that ends a field in the exported file, and is expected to be left out.
const char *const Records = R"(
INSERT INTO VRL_COLLECTION (ID, NAME, NAME_SORT, COU_ID, COU_NAME, SERIES, SERIES_SORT, DENOMINATION, PRINT_RUN,
  MICHEL_NUMBER, ISSUED_YEAR, ISSUED_DATE, EXPIRY_DATE, UNIQUE_NUMBER, UNIQUE_GUID, COLNECT_IMAGE_URL)
  VALUES (1, 'Zeppelin', 'Zeppelin', 1, 'Austria', 'The Air', 'Air, The', '2 S', 50000, '12a', 1931, '1931-05-02',
  '1935-12-31', 4711, '{11111111-2222-3333-4444-555555555555}', 'http://example.com/z.jpg');
INSERT INTO VRL_COLLECTION (ID, NAME, SERIES) VALUES (2, 'Nowhere', 'Ünïcode');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (3, 'Plain');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (4, 'Split;here');
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (1, 1, 1);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (2, 2, 1);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (1, 1, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (2, 1, 5);
)";

// Sums up each record as one row that can be compared between the two files. Record IDs are not
// selected, and the order is by NAME, so the rows line up even if the IDs differ. NULLs become '-'
// or 0, the picture is compared by length and hash, and keywords by their unique numbers.
const char *const Compared =
    "SELECT NAME, COALESCE(NAME_SORT, '-'), COALESCE(COU_ID, 0), COALESCE(SERIES, '-'), COALESCE(SERIES_SORT, '-'), "
    "COALESCE(DENOMINATION, '-'), COALESCE(PRINT_RUN, 0), COALESCE(MICHEL_NUMBER, '-'), COALESCE(ISSUED_YEAR, 0), "
    "COALESCE(CAST(ISSUED_DATE AS VARCHAR(10)), '-'), COALESCE(CAST(EXPIRY_DATE AS VARCHAR(10)), '-'), "
    "COALESCE(UNIQUE_NUMBER, 0), COALESCE(UNIQUE_GUID, '-'), COALESCE(COLNECT_IMAGE_URL, '-'), "
    "COALESCE(OCTET_LENGTH(IMAGE), 0), COALESCE(HASH(IMAGE), 0), "
    "(SELECT CAST(LIST(K.UNIQUE_NUMBER) AS VARCHAR(100)) FROM VRL_COL_KEY_LINK L JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID WHERE L.COL_ID = C.ID), "
    "(SELECT CAST(LIST(STA_ID) AS VARCHAR(100)) FROM VRL_COL_STA_LINK S WHERE S.COL_ID = C.ID) "
    "FROM VRL_COLLECTION C ORDER BY NAME";

}

class TestSampleDataExport : public QObject {
    Q_OBJECT

private slots:
    // Set before each test because Qt clears these patterns when a test function ends.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void exportedRecordsLoadIntoANewFile()
    {
        // Records holds letters beyond ASCII and must be read as UTF-8; Lists is plain ASCII,
        // where Latin-1 gives the same text.
        const QString source = CreateCollectionFixture(QStringLiteral("sampleexport"),
                                                       QString::fromLatin1(Lists) + QString::fromUtf8(Records));
        const QString target = CreateCollectionFixture(QStringLiteral("sampleimport"), QString::fromLatin1(Lists));
        QVERIFY(!source.isEmpty() && !target.isEmpty());
        // The value i * 7 is cut to a byte. As 7 is odd, the first 256 steps reach each byte value
        // once, so zero bytes, line ends and high bytes are all in the picture.
        QByteArray picture;
        for (int i = 0; i < 300; ++i)
            picture += char(i * 7);
        const QString folder = TestPaths::freshFolder(QStringLiteral("export"));
        {
            // The block limits the life of the connection, so that it is gone before isql-fb reads
            // the source file below.
            TFDConnection connection(QStringLiteral("sampleexport"));
            connection.SetDatabase(source);
            connection.Open();
            connection.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET IMAGE = ? WHERE ID = 1"), {picture});
            const SampleDataExported exported = ExportSampleData(connection, {1, 2, 3, 4}, folder);
            QVERIFY(exported.created);
            QCOMPARE(exported.written, 3);
            QCOMPARE(exported.leftOut, QStringList{"Split;here"});
        }
        QFile file(folder + QStringLiteral("/SampleData.dat"));
        // Opened without the Text flag, which keeps the carriage returns that the next checks
        // count.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.endsWith("-----\r\n"));
        // Equal counts mean that no line feed stands without a carriage return before it.
        QCOMPARE(content.count("\n"), content.count("\r\n"));
        // Splitting at the line feed leaves the carriage return on each line, hence the "\r" in
        // the expected values and the length 77 for 76 characters.
        const QList<QByteArray> lines = content.split('\n');
        // Record 1: country number, both keyword numbers, Base64 lines of at most 76.
        QCOMPARE(lines.at(2), QByteArray("40;\r"));
        QCOMPARE(lines.at(29), QByteArray("7,9;\r"));
        // Statuses are written by their STA_ID, unlike the keywords on the line above.
        QCOMPARE(lines.at(30), QByteArray("2,5;\r"));
        // 300 bytes make 400 Base64 characters: five lines of 76 and one of 20. The first is
        // therefore full.
        QCOMPARE(lines.at(32).size(), 77);
        QByteArray base64;
        int line = 32;
        // Stops on the separator that ends record 1. The index is kept, because record 2 begins
        // one line later and is checked by offsets from there.
        for (; lines.at(line) != "-----\r"; ++line) {
            QVERIFY(lines.at(line).size() <= 77);
            base64 += lines.at(line).chopped(1);
        }
        QCOMPARE(QByteArray::fromBase64(base64), picture);
        // Record 2 has no country and no picture.
        QCOMPARE(lines.at(line + 1 + 2), QByteArray(";\r"));
        // Offset 32 is where the picture began in record 1; without a picture that line is empty.
        QCOMPARE(lines.at(line + 1 + 32), QByteArray("\r"));

        {
            TFDConnection connection(QStringLiteral("sampleimport"));
            connection.SetDatabase(target);
            connection.Open();
            QCOMPARE(InsertSampleData(connection, file.fileName()), 3);
        }
        const QStringList exported = FirebirdTestDb::isqlRows(source, QLatin1String(Compared));
        QCOMPARE(exported.size(), 4);
        // indexOf with a regular expression has to match the whole string, so the pattern needs
        // the trailing ".*" to cover the other columns.
        const qsizetype split = exported.indexOf(QRegularExpression(QStringLiteral("Split;here.*")));
        QVERIFY2(split >= 0, qPrintable(exported.join(QLatin1Char('\n'))));
        QStringList expected = exported;
        // Record 4 was never exported, so its row is taken out before the source is compared with
        // the target.
        expected.removeAt(split);
        QCOMPARE(FirebirdTestDb::isqlRows(target, QLatin1String(Compared)), expected);
    }

    // The folder "missing" is not created, so the file cannot be opened there. The connection has
    // no database either, and the result must still be a plain "not created".
    void aFolderThatCannotTakeTheFileCreatesNothing()
    {
        TFDConnection connection(QStringLiteral("none"));
        const SampleDataExported exported =
            ExportSampleData(connection, {1}, TestPaths::freshFolder(QStringLiteral("gone")) + QStringLiteral("/missing"));
        QVERIFY(!exported.created);
    }
};

QTEST_GUILESS_MAIN(TestSampleDataExport)
#include "tst_sampledataexport.moc"
