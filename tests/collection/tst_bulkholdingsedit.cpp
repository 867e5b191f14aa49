// The bulk holdings edit on a real collection file, read back with isql-fb
// after the program closed it.
#include "CollectionFixture.h"

#include "collection/BulkHoldingsEdit.h"
#include "database/FDConnection.h"
#include "framework/BusyIndicator.h"

#include <QtTest>

namespace {

// Record 1 holds 2 "Mint" stamps with Letter and FDC set and one "Used";
// record 2 holds one "Used"; record 3 holds nothing.
const char *const kRows = R"(
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (1, 'one', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (2, 'two', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (3, 'three', 0);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION, LETTER, FDC,
  QUANTITY_HAVE, QUANTITY_WISH, QUANTITY_TRADE, QUANTITY_SELL, SYNC, UNIQUE_GUID)
  VALUES (1, 1, 5, 'Mint', -1, NULL, 1, 1, 2, 0, 0, 0, 0, '{g1}');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION, LETTER, FDC,
  QUANTITY_HAVE, QUANTITY_WISH, QUANTITY_TRADE, QUANTITY_SELL, SYNC, UNIQUE_GUID)
  VALUES (2, 1, 6, 'Used', -1, NULL, 0, 0, 1, 0, 0, 0, 0, '{g2}');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION, LETTER, FDC,
  QUANTITY_HAVE, QUANTITY_WISH, QUANTITY_TRADE, QUANTITY_SELL, SYNC, UNIQUE_GUID)
  VALUES (3, 2, 6, 'Used', -1, NULL, 0, 0, 1, 0, 0, 0, 0, '{g3}');
ALTER SEQUENCE VRL_COLLECTION_QUANTITES_ID_GEN RESTART WITH 100;
)";

// Leaves the Letter, FDC, editExisting and changeStatuses members at the defaults of
// BulkHoldingsChoice, so a test assigns just the ones whose effect it checks.
BulkHoldingsChoice mint(const BulkEditFields &fields)
{
    BulkHoldingsChoice choice;
    choice.fields = fields;
    // 5 is the CON_ID of record 1's "Mint" row. The "Used" rows have 6, so they don't match this
    // choice and must come through an edit unchanged.
    choice.conditionId = 5;
    choice.conditionText = QStringLiteral("Mint");
    return choice;
}

// New rows take their IDs from the sequence restarted at 100, so ordering by ID within a record
// lists them after the seeded rows. The cast fixes the price at two decimals: "2.5" reads back as
// 2.50.
const QString kHoldings = QStringLiteral(
    "SELECT COL_ID, CONDITION, LETTER, FDC, QUANTITY_HAVE, QUANTITY_WISH, CAST(VALUE_SELL AS NUMERIC(9, 2)), SYNC "
    "FROM VRL_COLLECTION_QUANTITES ORDER BY COL_ID, ID");

}

// Each test gets a new file from init(), changes it through apply() and compares the rows isql
// reads back, so no test depends on what another one wrote.
class TestBulkHoldingsEdit : public QObject {
    Q_OBJECT

    QString FPath;

    // The connection is local, so it is gone by the time the caller has the outcome. The isql read
    // that follows therefore sees what was committed to the file, not the state of an open
    // transaction.
    BulkHoldingsEdit::Outcome apply(const QList<qint64> &ids, const BulkHoldingsChoice &choice)
    {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        connection.SetDatabase(FPath);
        connection.Open();
        NullBusyIndicator busy;
        return BulkHoldingsEdit(connection).Apply(ids, choice, busy, QStringLiteral("frmVorelCollection"));
    }

private slots:
    // Qt Test runs this before each test function, and a failed check here skips that test instead
    // of running it without a file.
    void init()
    {
        FPath = CreateCollectionFixture(QStringLiteral("bulkholdings"), QLatin1String(kRows));
        QVERIFY(!FPath.isEmpty());
    }

    // The matching holding is edited with its Letter and FDC kept; a record
    // without one gets a new holding with 0 for both.
    void editModeUpdatesTheMatchingHoldingAndAddsMissingOnes()
    {
        // Record 1 has a "Mint" row, so its Have goes from 2 to 5. Record 2 has just a "Used" row
        // and record 3 nothing, so both gain a "Mint" row with Have 5.
        const auto outcome = apply({1, 2, 3}, mint({{1, QStringLiteral("QUANTITY_HAVE"), QStringLiteral("5")},
                                                    {5, QStringLiteral("VALUE_SELL"), QStringLiteral("2.5")}}));
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        // The last column is SYNC: 1 on the three rows written, 0 on the two "Used" rows, which
        // shows that the edit didn't touch them.
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, kHoldings),
                 (QStringList{"1|Mint|1|1|5|0|2.50|1", "1|Used|0|0|1|0|<null>|0", "2|Used|0|0|1|0|<null>|0",
                              "2|Mint|0|0|5|0|2.50|1", "3|Mint|0|0|5|0|2.50|1"}));
    }

    void boxesSetByTheUserAreWritten()
    {
        BulkHoldingsChoice choice = mint({{2, QStringLiteral("QUANTITY_WISH"), QStringLiteral("1")}});
        // An assigned false differs from an unassigned box: it is a value to write, where an unset
        // box keeps what the holding has.
        choice.letter = false;
        choice.fdc = true;
        // Without editing, record 1 gets a second "Mint" row beside its old one, which keeps Have
        // 2 and both flags.
        choice.editExisting = false;
        const auto outcome = apply({1}, choice);
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        // A ticked FDC is stored as -1 while the seeded row has 1, so the two "Mint" rows of
        // record 1 differ in that column even though both mean set.
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, kHoldings),
                 (QStringList{"1|Mint|1|1|2|0|<null>|0", "1|Used|0|0|1|0|<null>|0", "1|Mint|0|-1|0|1|<null>|1",
                              "2|Used|0|0|1|0|<null>|0"}));
    }

    // Record 1's "Mint" row drops from Have 2 to 0 with its other quantities already 0, so the row
    // goes. Record 3 has no match, and the empty holding it would get isn't kept either.
    void aHoldingLeftEmptyIsDeleted()
    {
        BulkHoldingsChoice choice = mint({{1, QStringLiteral("QUANTITY_HAVE"), QStringLiteral("0")}});
        choice.fdc = false;
        const auto outcome = apply({1, 3}, choice);
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, kHoldings),
                 (QStringList{"1|Used|0|0|1|0|<null>|0", "2|Used|0|0|1|0|<null>|0"}));
    }

    // With no field to fill in, a ticked box isn't enough to create or change a holding. The sum
    // of LETTER stays 1, from the seeded "Mint" row, and the count stays 3, so record 2 gained no
    // row.
    void onlyLetterTickedWritesNothing()
    {
        BulkHoldingsChoice choice = mint({});
        choice.letter = true;
        const auto outcome = apply({1, 2}, choice);
        QVERIFY(!outcome.written);
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, QStringLiteral("SELECT COUNT(*), SUM(LETTER) FROM VRL_COLLECTION_QUANTITES")),
                 QStringList{"3|1"});
    }

    // "1.2." is no complete date. The error must name the column so that the user knows which
    // entry to correct, and the count of 3 shows that no holding was added or deleted.
    void aValueThatDoesNotConvertIsNamed()
    {
        const auto outcome = apply({1}, mint({{10, QStringLiteral("POSTMARK_DATE"), QStringLiteral("1.2.")}}));
        QVERIFY(!outcome.saved);
        QVERIFY(outcome.error.contains(QLatin1String("POSTMARK_DATE")));
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES")),
                 QStringList{"3"});
    }

    // Have, Wish, Trade and Sell follow each record's holdings afterwards.
    void statusesFollowTheQuantities()
    {
        // Record 1 still has Have 2 and 1 beside the new Trade 4, so it ends with two statuses.
        // Record 3 gets a holding with Trade 4 alone and so one status.
        BulkHoldingsChoice choice = mint({{3, QStringLiteral("QUANTITY_TRADE"), QStringLiteral("4")}});
        choice.changeStatuses = true;
        const auto outcome = apply({1, 3}, choice);
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        // Record 2 owns a "Used" stamp but isn't among the chosen IDs, so it must not appear with
        // Have. Sorting by POS gives the statuses of one record a fixed order.
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, QStringLiteral("SELECT L.COL_ID, S.NAME, L.SYNC FROM VRL_COL_STA_LINK L "
                                                                "JOIN VRL_STATUS S ON S.ID = L.STA_ID ORDER BY L.COL_ID, S.POS")),
                 (QStringList{"1|Have|1", "1|Trade|1", "3|Trade|1"}));
    }
};

QTEST_MAIN(TestBulkHoldingsEdit)
#include "tst_bulkholdingsedit.moc"
