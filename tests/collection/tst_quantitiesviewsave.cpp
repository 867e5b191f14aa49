// Writing a row of the browser's quantities view back to the record's
// holdings, on a real collection file read back with isql-fb.
#include "CollectionFixture.h"

#include "collection/BrowserQuantitiesView.h"
#include "collection/QuantitiesViewSave.h"
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Kinds: Mint/MNH (1), Used without gum (2), a gum condition alone (3).
const char *const Rows = R"(
INSERT INTO VRL_CONDITIONS (ID, NAME, POS) VALUES (1, 'Mint', 1);
INSERT INTO VRL_CONDITIONS (ID, NAME, POS) VALUES (2, 'Used', 2);
INSERT INTO VRL_GUM_CONDITIONS (ID, NAME, POS) VALUES (1, 'MNH', 1);
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION) VALUES (1, 1, 0, 1, 'Mint', 1, 'MNH');
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CON_ID, CONDITION) VALUES (2, 2, 1, 2, 'Used');
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, GUM_CON_ID, GUM_CONDITION) VALUES (3, 3, 0, 1, 'MNH');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (1, 'Zeppelin');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (2, 'Glider');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION, QUANTITY_HAVE, POSTMARK_DATE)
  VALUES (10, 1, 1, 'Mint', 1, 'MNH', 2, '2020-05-01');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, QUANTITY_HAVE) VALUES (11, 1, 2, 'Used', 3);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION, QUANTITY_HAVE, POSTMARK_DATE)
  VALUES (20, 2, 1, 'Mint', 1, 'MNH', 2, '2020-05-01');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, QUANTITY_HAVE) VALUES (21, 2, 2, 'Used', 3);
SET GENERATOR VRL_COLLECTION_QUANTITES_ID_GEN TO 100;
)";

// Zero errors is the only accepted result. On a rejected change the database part is rolled back
// first and the set's edits are then dropped, so neither side keeps half of the save. On success
// CommitUpdates comes after Commit, because the set may give up its pending changes only once the
// database holds them.
bool ApplyInTransaction(TFDConnection &connection, CachedDataSet &set)
{
    connection.StartTransaction();
    if (set.ApplyUpdates(0) != 0) {
        connection.Rollback();
        set.CancelUpdates();
        return false;
    }
    connection.Commit();
    set.CommitUpdates();
    return true;
}

}

// The tests share one file but work on different records. Records 1 and 2 start with the same pair
// of holdings, so a change to one can be checked against the other.
class TestQuantitiesViewSave : public QObject {
    Q_OBJECT

    QString FPath;
    // Declared before the view that is built on it, so that on destruction the view goes first.
    std::unique_ptr<TFDConnection> FConnection;
    std::unique_ptr<BrowserQuantitiesView> FView;

    void openFile()
    {
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("quantitiessave"));
        FConnection->SetDatabase(FPath);
        FConnection->Open();
        FView = std::make_unique<BrowserQuantitiesView>(*FConnection);
    }
    // Called in the middle of a test as well as from cleanup. The second call finds both pointers
    // empty and does nothing. The view has to go before the connection it refers to.
    void closeFile()
    {
        FView.reset();
        FConnection.reset();
    }
    // The row must be posted before this is called. The callback leaves the transaction to the
    // test, and its result tells the saving code whether the change was stored.
    QuantitiesRowSaved save(qint64 record)
    {
        return SaveQuantitiesViewRow(*FView, record, *FConnection,
                                     [this](CachedDataSet &set) { return ApplyInTransaction(*FConnection, set); });
    }
    // Goes to the view row of kind position `pos` and edits it.
    void editKind(int pos)
    {
        // Locate makes the found row the current one, so the SetValue calls in the test go to this
        // kind. The row stays in edit state until the test posts it.
        CachedDataSet &rows = FView->cdsQuantitesShow;
        QVERIFY(rows.Locate(QStringLiteral("POS"), {pos}));
        rows.Edit();
    }

private slots:
    void initTestCase()
    {
        FPath = CreateCollectionFixture(QStringLiteral("quantitiessave"), QString::fromLatin1(Rows));
        QVERIFY(!FPath.isEmpty());
    }
    void init()
    {
        // The pattern matches every message, so any warning fails the test. Qt forgets such
        // patterns after each test function, hence the call in init and not in initTestCase.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        openFile();
    }
    void cleanup() { closeFile(); }

    // Holding 10 has a quantity of 2 and a postmark date. With both emptied only the conditions of
    // its kind remain, and saving removes the holding instead of storing an empty one. This test
    // has to run before the next one, which adds holdings to record 2 and would break the count of
    // 2 below.
    void kindWithOnlyItsConditionsDeletesTheHolding()
    {
        FView->LoadQuantitiesView(1, false);
        editKind(1);
        CachedDataSet &rows = FView->cdsQuantitesShow;
        rows.SetValue(QStringLiteral("QUANTITY_HAVE"), 0);
        rows.SetValue(QStringLiteral("POSTMARK_DATE"), QVariant());
        rows.Post();
        const QuantitiesRowSaved saved = save(1);
        QVERIFY(saved.posted && saved.applied);
        // The current view row no longer refers to a stored holding.
        QVERIFY(rows.Value(QStringLiteral("ID")).isNull());
        // isql-fb opens the file by itself, so the view and the connection are released before it
        // reads.
        closeFile();
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, "SELECT ID FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 1 ORDER BY ID"),
                 QStringList{"11"});
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 2"),
                 QStringList{"2"});
    }

    // Four saves on record 2 one after another: an update, an insert beside an equal kind, an
    // update that empties a field, and an insert for a kind without a holding. The IDs expected at
    // the end depend on this order.
    void rowsReachTheirHoldings()
    {
        FView->LoadQuantitiesView(2, false);
        CachedDataSet &rows = FView->cdsQuantitesShow;
        // The stored Used holding, its postmark date emptied and a type set.
        editKind(2);
        rows.SetValue(QStringLiteral("STAMP_TYPE"), QStringLiteral("Block"));
        rows.Post();
        QuantitiesRowSaved saved = save(2);
        // Only the field given a new value is reported, and the ID stays 21, so the stored holding
        // was updated and not replaced.
        QCOMPARE(saved.changedLists, QSet<QString>{QStringLiteral("STAMP_TYPE")});
        QCOMPARE(rows.Value(QStringLiteral("ID")).toInt(), 21);
        // A dialog's row of the stored Mint/MNH kind: a holding of its own.
        rows.Append();
        for (const char *field : {"CON_ID", "GUM_CON_ID"})
            rows.SetValue(QLatin1String(field), 1);
        rows.SetValue(QStringLiteral("ID"), -666);
        rows.SetValue(QStringLiteral("POS"), 4);
        rows.SetValue(QStringLiteral("QUANTITY_SELL"), 5);
        rows.Post();
        saved = save(2);
        QVERIFY(saved.applied);
        // The fixture left the generator at 100, so the new holding takes 101 in place of the -666
        // set above. Holding 20 with the same conditions is left alone.
        QCOMPARE(rows.Value(QStringLiteral("ID")).toInt(), 101);
        // The stored Mint/MNH holding loses its postmark date.
        editKind(1);
        // The quantity of 2 remains, so this holding is kept, unlike holding 10 in the test
        // before.
        rows.SetValue(QStringLiteral("POSTMARK_DATE"), QVariant());
        rows.Post();
        QVERIFY(save(2).applied);
        // The gum condition alone stays; a condition gone from its list is dropped.
        editKind(3);
        // The fixture knows conditions 1 and 2 only. The save therefore stores no condition for 99
        // but keeps MNH, which is row 102 in the result.
        rows.SetValue(QStringLiteral("CON_ID"), 99);
        rows.SetValue(QStringLiteral("QUANTITY_WISH"), 1);
        rows.Post();
        QVERIFY(save(2).applied);
        closeFile();
        // COALESCE turns nulls into 0 or a dash so that each column has a fixed text to compare.
        // Holdings 20 and 21 were inserted by plain SQL and have no guid, while the two created by
        // saving have one.
        QCOMPARE(FirebirdTestDb::isqlRows(
                     FPath, "SELECT ID, COALESCE(CON_ID, 0), COALESCE(CONDITION, '-'), COALESCE(GUM_CONDITION, '-'), "
                            "COALESCE(QUANTITY_HAVE, 0), COALESCE(QUANTITY_WISH, 0), COALESCE(QUANTITY_SELL, 0), COALESCE(STAMP_TYPE, '-'), "
                            "COALESCE(CAST(POSTMARK_DATE AS VARCHAR(10)), '-'), SYNC, "
                            "IIF(UNIQUE_GUID IS NULL, 'no guid', 'guid') FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 2 ORDER BY ID"),
                 (QStringList{"20|1|Mint|MNH|2|0|0|-|-|1|no guid",
                              "21|2|Used|-|3|0|0|Block|-|1|no guid",
                              "101|1|Mint|MNH|0|0|5|-|-|1|guid",
                              "102|0|-|MNH|0|1|0|-|-|1|guid"}));
    }

    void viewByRefreshFollowsItsDimension_data()
    {
        QTest::addColumn<int>("dimension");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<bool>("refresh");
        // Dimensions 22 and 23 refresh even with an empty set of changes. The others depend on the
        // changed field: 19 reacts to STAMP_TYPE but not to POSTMARK, and 25 does not refresh even
        // for POSTMARK.
        QTest::newRow("condition, nothing changed") << 22 << QStringList() << true;
        QTest::newRow("gum condition, nothing changed") << 23 << QStringList() << true;
        QTest::newRow("type, type changed") << 19 << QStringList{"STAMP_TYPE"} << true;
        QTest::newRow("type, postmark changed") << 19 << QStringList{"POSTMARK"} << false;
        QTest::newRow("album") << 20 << QStringList{"LOCATION_ALBUM"} << true;
        QTest::newRow("location") << 21 << QStringList{"LOCATION1"} << true;
        QTest::newRow("postmark city") << 25 << QStringList{"POSTMARK"} << false;
        QTest::newRow("country") << 0 << QStringList{"STAMP_TYPE"} << false;
    }
    void viewByRefreshFollowsItsDimension()
    {
        QFETCH(int, dimension);
        QFETCH(QStringList, changed);
        QFETCH(bool, refresh);
        QCOMPARE(ViewByNeedsRefresh(dimension, QSet<QString>(changed.begin(), changed.end())), refresh);
    }
};

QTEST_GUILESS_MAIN(TestQuantitiesViewSave)
#include "tst_quantitiesviewsave.moc"
