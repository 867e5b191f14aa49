// The browser's purchase, sale and holdings row actions on a real collection
// file read back with isql-fb.
#include "CollectionFixture.h"

#include "collection/BrowserQuantitiesView.h"
#include "collection/TradeRowActions.h"
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Record 1 starts with a purchase of 2 * 5 = 10, and record 3 with a holding of 2 in condition
// Hinged. The ids are written out, which does not move the generators, so these are set to 10 to
// keep new rows clear of them. The check constraint gives the tests a way to make the database
// refuse a row, by the note 'refused'.
const char *const Rows = R"(
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CONDITION) VALUES (1, 1, 0, 'Mint');
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CONDITION) VALUES (2, 2, 0, 'Hinged');
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CONDITION) VALUES (3, 3, 0, 'Used');
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CONDITION) VALUES (4, 4, 0, 'Damaged');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (1, 'Zeppelin');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (2, 'Glider');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (3, 'Lonely');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CONDITION, QUANTITY_HAVE) VALUES (1, 3, 'Hinged', 2);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, UNIQUE_GUID, PURCHASE_QUANTITY, PURCHASE_VALUE, PURCHASE_SUM, NOTE)
  VALUES (1, 1, '{AAAAAAAA-0000-0000-0000-000000000001}', 2, 5, 10, 'fair');
SET GENERATOR VRL_COLLECTION_PURCHASES_ID_GEN TO 10;
ALTER TABLE VRL_COLLECTION_PURCHASES ADD CONSTRAINT CHK_TEST_NOTE CHECK (NOTE IS NULL OR NOTE <> 'refused');
SET GENERATOR VRL_COLLECTION_QUANTITES_ID_GEN TO 10;
)";

// Stores the cached changes of a set as one unit. CommitUpdates comes after the database commit,
// so that changes count as stored only once they are. On an error the transaction is rolled back
// and CommitUpdates is not called.
bool ApplyInTransaction(TFDConnection &connection, CachedDataSet &set)
{
    connection.StartTransaction();
    if (set.ApplyUpdates(0) != 0) {
        connection.Rollback();
        return false;
    }
    connection.Commit();
    set.CommitUpdates();
    return true;
}

}

class TestTradeRowActions : public QObject {
    Q_OBJECT

    QString FPath;
    std::unique_ptr<TFDConnection> FConnection;

    // The tests call this before they read the file with isql-fb, so that the second reader meets
    // no open connection. Calling it again in cleanup does nothing, as the pointer is already
    // empty.
    void closeFile() { FConnection.reset(); }

private slots:
    void initTestCase()
    {
        // The file is created once and shared. Rows stored by one test are still there in the
        // next, which is why the queries below filter by note, sum or record.
        FPath = CreateCollectionFixture(QStringLiteral("traderows"), QString::fromLatin1(Rows));
        QVERIFY(!FPath.isEmpty());
    }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // Each test gets a new connection, because the one before was closed to let isql-fb read.
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("traderows"));
        FConnection->SetDatabase(FPath);
        FConnection->Open();
    }
    void cleanup() { closeFile(); }

    void onePurchaseForSeveralRecords()
    {
        // A quantity of 0 is stored as 1, and the sum follows from that: 1 * 2.5 = 2.5. The
        // expected rows below show both.
        const QVariantMap typed{{QStringLiteral("PURCHASE_VALUE"), 2.5}, {QStringLiteral("PURCHASE_QUANTITY"), 0},
                                {QStringLiteral("NOTE"), QStringLiteral("fair")}};
        AddTradeToRecords(*FConnection, QStringLiteral("PURCHASE"), typed, {2, 3});
        // A row the database refuses: nothing of the batch is stored.
        QVariantMap refused = typed;
        refused.insert(QStringLiteral("NOTE"), QStringLiteral("refused"));
        // The refusal must surface as an exception and undo the whole batch. The query below would
        // otherwise show more than the two rows of the first call.
        QVERIFY_THROWS_EXCEPTION(EError, AddTradeToRecords(*FConnection, QStringLiteral("PURCHASE"), refused, {2, 3}));
        closeFile();
        // Leaving out record 1 hides the purchase that the fixture brought along.
        const auto [rows, guids] = FirebirdTestDb::isqlRowSets(
            FPath, {QStringLiteral("SELECT COL_ID, PURCHASE_QUANTITY, PURCHASE_SUM, SYNC, NOTE FROM VRL_COLLECTION_PURCHASES "
                                   "WHERE COL_ID <> 1 ORDER BY COL_ID"),
                    QStringLiteral("SELECT COUNT(DISTINCT UNIQUE_GUID) FROM VRL_COLLECTION_PURCHASES WHERE COL_ID <> 1")});
        QCOMPARE(rows, (QStringList{"2|1|2.5|1|fair", "3|1|2.5|1|fair"}));
        // One entry was typed for two records, but each stored row needs a unique id of its own.
        QCOMPARE(guids, QStringList{"2"});
    }

    void aPastedPurchaseBelongsToTheRecord()
    {
        // A set for the purchases of record 3, built by hand. Table, key and generator are what it
        // needs to write new rows back, and they are set along with the query and its parameter
        // before Open.
        CachedDataSet purchases(QStringLiteral("tabPurchases"));
        purchases.SetConnection(FConnection.get());
        purchases.SetUpdateTable(QStringLiteral("VRL_COLLECTION_PURCHASES"));
        purchases.SetKeyField(QStringLiteral("ID"));
        purchases.SetGenerator(QStringLiteral("VRL_COLLECTION_PURCHASES_ID_GEN"));
        purchases.SetSQL(QStringLiteral("SELECT * FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = ?"));
        purchases.SetParams({3});
        purchases.Open();
        // Copies purchase 1, which belongs to record 1, to record 3. The next call names a
        // purchase that does not exist and must report false.
        QVERIFY(PasteTradeRow(purchases, *FConnection, QStringLiteral("PURCHASE"), 3, 1));
        QVERIFY(!PasteTradeRow(purchases, *FConnection, QStringLiteral("PURCHASE"), 3, 555));
        // Pasting changes just the cached rows; this call brings the copy into the file.
        QVERIFY(ApplyInTransaction(*FConnection, purchases));
        closeFile();
        // The sum of 10 picks the original and its copy and skips the 2.5 that an earlier test
        // stored for record 3. The copy keeps quantity, sum and note but gets a unique id of its
        // own.
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, "SELECT COL_ID, PURCHASE_QUANTITY, PURCHASE_SUM, NOTE, "
                                                 "IIF(UNIQUE_GUID = '{AAAAAAAA-0000-0000-0000-000000000001}', 'same', 'own') "
                                                 "FROM VRL_COLLECTION_PURCHASES WHERE PURCHASE_SUM = 10 ORDER BY ID"),
                 (QStringList{"1|2|10|fair|same", "3|2|10|fair|own"}));
    }

    void holdingsCopyDeleteAndPaste()
    {
        BrowserQuantitiesView view(*FConnection);
        view.LoadQuantitiesView(3, false);
        // A reference into the view, so what DeleteHoldingsRow does to the view shows up here
        // without another load.
        CachedDataSet &rows = view.cdsQuantitesShow;
        // The view lists the four conditions of the fixture, although the record has a stored
        // holding for just one of them.
        QCOMPARE(rows.RecordCount(), 4);
        rows.First();
        // The first row, Mint, has no holding behind it, so there is nothing to copy.
        QVERIFY(!CopyHoldingsRow(rows));
        QVERIFY(rows.Locate(QStringLiteral("POS"), {2}));
        const std::optional<QVariantMap> copied = CopyHoldingsRow(rows);
        QVERIFY(copied);
        // The row at the cursor is deleted, here Hinged. The function leaves storing to the
        // caller's callback, which wraps it in a transaction.
        QVERIFY(DeleteHoldingsRow(view, [this](CachedDataSet &set) { return ApplyInTransaction(*FConnection, set); }));
        QStringList left;
        for (rows.First(); !rows.Eof(); rows.Next())
            left << rows.Value(QStringLiteral("POS")).toString() + QLatin1Char(' ') + rows.Value(QStringLiteral("CONDITION")).toString();
        // The rows after the deleted one move up: Used goes from 3 to 2 and Damaged from 4 to 3.
        QCOMPARE(left, (QStringList{"1 Mint", "2 Used", "3 Damaged"}));
        PasteHoldingsRow(rows, *copied);
        // The pasted row takes the next free position, 4, and an id of -1 because it is not stored
        // yet.
        QCOMPARE(rows.Value(QStringLiteral("ID")).toInt(), -1);
        QCOMPARE(rows.Value(QStringLiteral("POS")).toInt(), 4);
        QCOMPARE(rows.Value(QStringLiteral("QUANTITY_HAVE")).toInt(), 2);
        closeFile();
        // The deletion was stored, the paste was not: it lives in the cached rows alone, so the
        // file has no holding left for record 3.
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 3"),
                 QStringList{"0"});
    }

    // Last: its thousand rows take IDs the tests above expect to be free.
    void aThousandRecordsGetARowEachWithTheirSums()
    {
        // Record 1 plus the 999 new records 1000 to 1998 make 1000. The first one matters because
        // it already has a purchase.
        QList<qint64> ids{1};
        FConnection->StartTransaction();
        for (qint64 id = 1000; id < 1999; ++id) {
            FConnection->ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (?, 'Batch')"), {id});
            ids << id;
        }
        FConnection->Commit();
        // Two pieces at 2.5 add 5 to each record.
        const QVariantMap typed{{QStringLiteral("PURCHASE_VALUE"), 2.5}, {QStringLiteral("PURCHASE_QUANTITY"), 2},
                                {QStringLiteral("NOTE"), QStringLiteral("batch")}};
        const QHash<qint64, RecordSums> sums = AddTradeToRecords(*FConnection, QStringLiteral("PURCHASE"), typed, ids);
        QCOMPARE(sums.size(), 1000);
        // Record 1 had a purchase of 10 already.
        const RecordSums ownAndNew{{QStringLiteral("SUM_PURCHASE_SUM"), 15.0}};
        const RecordSums onlyNew{{QStringLiteral("SUM_PURCHASE_SUM"), 5.0}};
        QCOMPARE(sums.value(1), ownAndNew);
        QCOMPARE(sums.value(1000), onlyNew);
        QCOMPARE(sums.value(1998), onlyNew);
        closeFile();
        const auto [rows, sumsByRecord, generator] = FirebirdTestDb::isqlRowSets(
            FPath, {QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ID), COUNT(DISTINCT COL_ID), COUNT(DISTINCT UNIQUE_GUID), "
                                   "MIN(SYNC), MAX(SYNC), MIN(PURCHASE_QUANTITY), MIN(PURCHASE_SUM), MAX(PURCHASE_SUM) "
                                   "FROM VRL_COLLECTION_PURCHASES WHERE NOTE = 'batch'"),
                    QStringLiteral("SELECT COL_ID, CAST(SUM(PURCHASE_SUM) AS INTEGER) FROM VRL_COLLECTION_PURCHASES "
                                   "WHERE COL_ID IN (1, 1998) GROUP BY COL_ID ORDER BY COL_ID"),
                    // A later single insert takes the next free ID.
                    QStringLiteral("SELECT GEN_ID(VRL_COLLECTION_PURCHASES_ID_GEN, 0) - MAX(ID) FROM VRL_COLLECTION_PURCHASES")});
        // In order: 1000 rows, with as many different ids, records and unique ids; SYNC is 1
        // throughout; the lowest quantity is 2; the sums run from 5 to 5.
        QCOMPARE(rows, QStringList{"1000|1000|1000|1000|1|1|2|5|5"});
        QCOMPARE(sumsByRecord, (QStringList{"1|15", "1998|5"}));
        // GEN_ID with a step of 0 reads the generator without moving it. A difference of 0 means
        // it stands exactly at the highest id in use.
        QCOMPARE(generator, QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(TestTradeRowActions)
#include "tst_traderowactions.moc"
