// The kept per-record sums against the sums the browser shows, through every
// kind of write to records, holdings, purchases and sales, on a new file.
#include "database/FDConnection.h"
#include "database/KeptRecordSums.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QTest>

using namespace FirebirdTestDb;

namespace {

// Rows whose kept sums differ from the sums read, records without kept sums,
// kept sums without a record, and records 1 and 2's kept Have and sale sums.
QString checks()
{
    // The left join gives NULL here for a record that has no row of kept sums, so such a record
    // counts as differing even where its sums are NULL as well.
    QStringList differ{QStringLiteral("K.COL_ID IS NULL")};
    // IS DISTINCT FROM treats two NULLs as equal and NULL against a number as different. With <>
    // the second case would be unknown, and the mismatch would go uncounted.
    for (const KeptRecordSums::Sum &sum : KeptRecordSums::Sums())
        differ << QStringLiteral("K.%1 IS DISTINCT FROM %2").arg(sum.column, KeptRecordSums::SubSelect(sum, QStringLiteral("COL.ID")));
    // Each result line starts with a word that resultLines() looks for. A NULL sum prints as "-",
    // which keeps it apart from a sum of 0, and the cast gives sale sums two decimals so they can
    // be compared as text. Record 3, used by later rows, is not printed and is covered by the two
    // counts alone.
    return QStringLiteral(
               "SELECT 'differ ' || COUNT(*) FROM VRL_COLLECTION COL LEFT JOIN VRL_COLLECTION_SUMS K ON K.COL_ID = COL.ID "
               "WHERE %1;\n"
               "SELECT 'orphans ' || COUNT(*) FROM VRL_COLLECTION_SUMS K WHERE NOT EXISTS "
               "(SELECT 1 FROM VRL_COLLECTION COL WHERE COL.ID = K.COL_ID);\n"
               "SELECT 'kept ' || COL_ID || ' ' || COALESCE(SUM_QUANTITY_HAVE, '-') || ' ' || "
               "COALESCE(CAST(SUM_SALE_SUM AS NUMERIC(18, 2)), '-') FROM VRL_COLLECTION_SUMS WHERE COL_ID IN (1, 2) "
               "ORDER BY COL_ID;\n")
        .arg(differ.join(QStringLiteral(" OR ")));
}

// Picks the result lines out of the isql output, dropping headings, blank lines and padding but
// keeping the order. A query added to checks() under a new first word needs that word here too, or
// its line is silently lost.
QStringList resultLines(const QString &output)
{
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("differ ")) || trimmed.startsWith(QLatin1String("orphans "))
            || trimmed.startsWith(QLatin1String("kept ")))
            lines << trimmed;
    }
    return lines;
}

}

// The data rows form a chain on the one file at FPath. Leaving out, reordering or changing a row
// alters the sums expected in the rows after it, and a later row cannot be run by itself.
class TestKeptRecordSums : public QObject {
    Q_OBJECT

    QString FPath;

private slots:
    void init() { failOnAnyWarning(); }

    void initTestCase()
    {
        // Set before the database is made, so that anything written to this ini stays in a test
        // folder.
        Settings.IniDatabaseUserSettings = QDir(TestPaths::freshFolder(QStringLiteral("ini")))
                                               .filePath(QStringLiteral("Database.ini"));
        FPath = QDir(TestPaths::freshFolder(QStringLiteral("kept"))).filePath(QStringLiteral("Kept.fdb"));
        RecordingPrompt prompt;
        // This connection is local, so it is gone before isql starts writing to the file.
        TFDConnection creating(QStringLiteral("creating"));
        QVERIFY(CreateDatabaseFile(FPath, false, creating, nullptr));
    }

    // Each row writes on the file as the rows before it left it.
    void keptSumsFollowEveryWrite_data()
    {
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QStringList>("kept");
        // A record gets its row of sums at once, with NULL sums while it has no holdings or sales.
        QTest::newRow("records without rows") << QStringLiteral(
            "INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (1, 'Eagle');\n"
            "INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (2, 'Tulip');\n")
                                              << QStringList{"kept 1 - -", "kept 2 - -"};
        // Record 1 has 3 + 2 = 5. Record 2's only holding names no QUANTITY_HAVE, yet its sum is
        // now 0 and no longer "-".
        QTest::newRow("holdings added") << QStringLiteral(
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_CATALOG, VALUE_SELL, QUANTITY_SELL) "
            "VALUES (1, 1, 3, 1234.56, 2.5, 1);\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, QUANTITY_WISH, VALUE_CATALOG_2) "
            "VALUES (2, 1, 2, 4, 0.1);\n"
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_TRADE, VALUE_PRICE) VALUES (3, 2, 7, 9.99);\n")
                                        << QStringList{"kept 1 5 -", "kept 2 0 -"};
        // Holding 1 goes from 3 to 10, giving 10 + 2 = 12. The changed values are not printed and
        // could only show up in the differ count.
        QTest::newRow("quantity and value changed") << QStringLiteral(
            "UPDATE VRL_COLLECTION_QUANTITES SET QUANTITY_HAVE = 10, VALUE_ESTIMATE_VALUE = 7.25 WHERE ID = 1;\n"
            "UPDATE VRL_COLLECTION_QUANTITES SET VALUE_CATALOG = 0.3 WHERE ID = 2;\n")
                                                    << QStringList{"kept 1 12 -", "kept 2 0 -"};
        QTest::newRow("the other record's holding changed") << QStringLiteral(
            "UPDATE VRL_COLLECTION_QUANTITES SET QUANTITY_HAVE = 4 WHERE ID = 3;\n")
                                               << QStringList{"kept 1 12 -", "kept 2 4 -"};
        // A move has to correct both records: the 2 pieces leave record 1 (12 to 10) and join
        // record 2 (4 to 6).
        QTest::newRow("holding moved to another record") << QStringLiteral(
            "UPDATE VRL_COLLECTION_QUANTITES SET COL_ID = 2 WHERE ID = 2;\n")
                                                         << QStringList{"kept 1 10 -", "kept 2 6 -"};
        // Record 2's sales add up to 4.5 + 0.25 = 4.75. Purchases are not among the printed sums.
        QTest::newRow("purchases and sales") << QStringLiteral(
            "INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_QUANTITY, PURCHASE_SUM) VALUES (1, 1, 2, 10);\n"
            "INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, SALE_QUANTITY, SALE_SUM) VALUES (1, 2, 1, 4.5);\n"
            "INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, SALE_QUANTITY, SALE_SUM) VALUES (2, 2, 1, 0.25);\n"
            "UPDATE VRL_COLLECTION_PURCHASES SET PURCHASE_SUM = 12.5 WHERE ID = 1;\n")
                                             << QStringList{"kept 1 10 -", "kept 2 6 4.75"};
        // Holding 1 was the last one of record 1, so its sum goes back to NULL, not to 0. Record 2
        // keeps the sale of 0.25.
        QTest::newRow("rows deleted") << QStringLiteral(
            "DELETE FROM VRL_COLLECTION_QUANTITES WHERE ID = 1;\n"
            "DELETE FROM VRL_COLLECTION_SALES WHERE ID = 1;\n")
                                      << QStringList{"kept 1 - -", "kept 2 6 0.25"};
        // A synchronisation may bring a record's rows before the record.
        QTest::newRow("rows before their record") << QStringLiteral(
            "INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE) VALUES (4, 3, 8);\n"
            "INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_SUM) VALUES (2, 3, 1.5);\n"
            "INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (3, 'Comet');\n")
                                                  << QStringList{"kept 1 - -", "kept 2 6 0.25"};
        // The row of sums has to go with its record; otherwise "kept 2" would still be printed and
        // the orphans count would be 1.
        QTest::newRow("record deleted") << QStringLiteral(
            "DELETE FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 2;\n"
            "DELETE FROM VRL_COLLECTION_SALES WHERE COL_ID = 2;\n"
            "DELETE FROM VRL_COLLECTION WHERE ID = 2;\n")
                                        << QStringList{"kept 1 - -"};
        // Deleting holdings and purchases after their record must not bring back a row of sums for
        // record 3, which would count as an orphan.
        QTest::newRow("record deleted before its rows") << QStringLiteral(
            "DELETE FROM VRL_COLLECTION WHERE ID = 3;\n"
            "DELETE FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 3;\n"
            "DELETE FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = 3;\n")
                                                        << QStringList{"kept 1 - -"};
    }

    void keptSumsFollowEveryWrite()
    {
        QFETCH(QString, writes);
        QFETCH(QStringList, kept);
        // The commit ends the writing transaction before the checks read, and leaves the writes in
        // the file for the next data row.
        const IsqlResult result = runIsql(FPath, writes + QStringLiteral("COMMIT;\n") + checks());
        QVERIFY2(result.ok(), qPrintable(result.Errors));
        // Compares the whole list, so a missing or surplus line fails as well as a wrong number.
        QCOMPARE(resultLines(result.Output), QStringList({"differ 0", "orphans 0"}) + kept);
    }
};

QTEST_GUILESS_MAIN(TestKeptRecordSums)
#include "tst_keptrecordsums.moc"
