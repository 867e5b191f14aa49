// A record's sums written into its row of the main query after its
// holdings, purchases or sales changed.
#include "CollectionFixture.h"

#include "collection/CollectionRecordSums.h"
#include "database/CachedDataSet.h"
#include "database/FDConnection.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

const char *const Rows = R"(
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (1, 'Zeppelin');
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (2, 'Empty');
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_PRICE, QUANTITY_SELL, VALUE_SELL) VALUES (1, 1, 2, 1.5, 0, 9);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_HAVE, VALUE_PRICE, QUANTITY_SELL, VALUE_SELL) VALUES (2, 1, 1, 4, 4, 2.5);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, QUANTITY_WISH) VALUES (3, 1, 3);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_SUM) VALUES (1, 1, 10.25);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_SUM) VALUES (2, 1, NULL);
)";

}

class TestCollectionRecordSums : public QObject {
    Q_OBJECT

    QString FPath;
    std::unique_ptr<TFDConnection> FConnection;

    // A main query with stale sums, as a page loaded before the holdings changed.
    std::unique_ptr<CachedDataSet> mainQuery()
    {
        auto data = std::make_unique<CachedDataSet>(QStringLiteral("tabCollectionList"));
        data->SetConnection(FConnection.get());
        data->SetSQL(QStringLiteral(
            "SELECT ID, NAME, CAST(0 AS BIGINT) AS SUM_QUANTITY_HAVE, CAST(0 AS BIGINT) AS SUM_QUANTITY_SELL, "
            "CAST(0 AS DOUBLE PRECISION) AS SUM_VALUE_PRICE, CAST(0 AS DOUBLE PRECISION) AS SUM_VALUE_SELL, "
            "CAST(0 AS DOUBLE PRECISION) AS SUM_PURCHASE_SUM FROM VRL_COLLECTION ORDER BY ID"));
        data->SetUpdateTable(QStringLiteral("VRL_COLLECTION"));
        data->SetKeyField(QStringLiteral("ID"));
        data->SetReadOnlyFields({QStringLiteral("SUM_QUANTITY_HAVE"), QStringLiteral("SUM_QUANTITY_SELL"),
                                 QStringLiteral("SUM_VALUE_PRICE"), QStringLiteral("SUM_VALUE_SELL"),
                                 QStringLiteral("SUM_PURCHASE_SUM")});
        data->Open();
        return data;
    }

private slots:
    void initTestCase()
    {
        FPath = CreateCollectionFixture(QStringLiteral("recordsums"), QString::fromLatin1(Rows));
        QVERIFY(!FPath.isEmpty());
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("recordsums"));
        FConnection->SetDatabase(FPath);
        FConnection->Open();
    }
    void cleanupTestCase() { FConnection.reset(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void sumsOfEachGroup()
    {
        const RecordSums holdings = ReadRecordSums(*FConnection, 1, RecordSumGroup::Holdings);
        const QHash<QString, QVariant> byName(holdings.begin(), holdings.end());
        QCOMPARE(byName.value("SUM_VALUE_PRICE").toDouble(), 7.0);
        // A holding to sell 0 adds nothing, whatever its sell value.
        QCOMPARE(byName.value("SUM_VALUE_SELL").toDouble(), 10.0);
        QCOMPARE(byName.value("SUM_QUANTITY_HAVE").toLongLong(), 3);
        QCOMPARE(byName.value("SUM_QUANTITY_WISH").toLongLong(), 3);
        QCOMPARE(byName.value("SUM_QUANTITY_SELL").toLongLong(), 4);
        QCOMPARE(byName.value("SUM_VALUE_CATALOG").toDouble(), 0.0);
        QCOMPARE(holdings.size(), 9);
        QCOMPARE(ReadRecordSums(*FConnection, 1, RecordSumGroup::Purchases).value(0).second.toDouble(), 10.25);
        QCOMPARE(ReadRecordSums(*FConnection, 1, RecordSumGroup::Sales).value(0).second.toDouble(), 0.0);
        QCOMPARE(ReadRecordSums(*FConnection, 2, RecordSumGroup::Holdings).value(0).second.toLongLong(), 0);

        QCOMPARE(RecordSumGroupOf("tabQuantites"), RecordSumGroup::Holdings);
        QCOMPARE(RecordSumGroupOf("tabSales"), RecordSumGroup::Sales);
        QVERIFY(!RecordSumGroupOf("tabImages"));
    }

    void sumsAreReadValuesNotEdits()
    {
        auto data = mainQuery();
        data->SetRecNo(1);
        QVERIFY(StoreRecordSums(*data, ReadRecordSums(*FConnection, 1, RecordSumGroup::Holdings)));
        QCOMPARE(data->Value(QStringLiteral("SUM_VALUE_PRICE")).toDouble(), 7.0);
        QCOMPARE(data->State(), dsBrowse);
        QVERIFY(!data->UpdatesPending());
        // Unchanged sums leave the row alone.
        QVERIFY(!StoreRecordSums(*data, ReadRecordSums(*FConnection, 1, RecordSumGroup::Holdings)));
        // A later cancel does not bring back the old sums.
        data->CancelUpdates();
        QCOMPARE(data->Value(QStringLiteral("SUM_VALUE_PRICE")).toDouble(), 7.0);
    }

    void aPendingEditKeepsItsChanges()
    {
        auto data = mainQuery();
        data->SetRecNo(1);
        data->Edit();
        data->SetValue(QStringLiteral("NAME"), QStringLiteral("Graf Zeppelin"));
        QVERIFY(StoreRecordSums(*data, ReadRecordSums(*FConnection, 1, RecordSumGroup::Purchases)));
        QCOMPARE(data->State(), dsEdit);
        QCOMPARE(data->Value(QStringLiteral("NAME")).toString(), QStringLiteral("Graf Zeppelin"));
        data->Post();
        QCOMPARE(data->Value(QStringLiteral("SUM_PURCHASE_SUM")).toDouble(), 10.25);
        QCOMPARE(data->ApplyUpdates(), 0);
        data->CommitUpdates();
        QCOMPARE(FConnection->ExecSQLScalar(QStringLiteral("SELECT NAME FROM VRL_COLLECTION WHERE ID = 1")).toString(),
                 QStringLiteral("Graf Zeppelin"));
    }
};

QTEST_GUILESS_MAIN(TestCollectionRecordSums)
#include "tst_collectionrecordsums.moc"
