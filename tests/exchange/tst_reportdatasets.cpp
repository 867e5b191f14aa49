// The report datasets read from a real collection file.
#include "ReportFixture.h"

#include "collection/CollectionOrderBy.h"
#include "database/FDConnection.h"
#include "exchange/ReportDataSets.h"

#include <QtTest>

#include <memory>

// Checks the tables that reports read, using a fixture collection whose expected values were
// worked out by hand. One connection and one set of tables are opened in initTestCase and shared
// by the tests, which look up cells by table alias, row and field name. Tests of filters and sort
// orders load a set of their own on the same connection. The filter test also closes and rebuilds
// the shared objects, so a table pointer must not be kept from one test to the next.
class TestReportDataSets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void recordWithoutDetailsHasNullsAndNoRows();
    void detailsFollowTheirConditions();
    void balanceOnlyForRecordsWithPurchasesAndSales();
    void filterLimitsEveryDataset();
    void browserOrdersRun_data();
    void browserOrdersRun();
    void customCaptionsRow();
    void pictureReadOnDemand();

private:
    QVariant value(const QString &alias, int row, const QString &field) const;
    QList<qint64> column(const QString &alias, const QString &field) const;
    QString FPath;
    // The datasets are built on this connection. Members are destroyed in reverse order, so
    // FDataSets has to stay declared after it to go first.
    std::unique_ptr<TFDConnection> FConnection;
    std::unique_ptr<TReportDataSets> FDataSets;
};

void TestReportDataSets::initTestCase()
{
    // Only record 2 gets picture bytes from this update, and pictureReadOnDemand relies on them.
    FPath = CreateCollectionFixture(QStringLiteral("report_datasets"),
                                    QString::fromUtf8(ReportFixtureRows())
                                        + QStringLiteral("UPDATE VRL_COLLECTION SET IMAGE = x'89504E47' WHERE ID = 2;\n"));
    QVERIFY(!FPath.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(FPath);
    FConnection->Open();
    FDataSets = std::make_unique<TReportDataSets>(*FConnection);
    // No filter, order by ID, a display format and five captions. The blanks around Own 1 are
    // deliberate, as customCaptionsRow expects them trimmed. filterLimitsEveryDataset repeats this
    // call, so change both together.
    FDataSets->Open(QString(), QStringLiteral(" ORDER BY COL.ID"), QStringLiteral(",0.00 'EUR'"),
                    {QStringLiteral(" Own 1 "), QString(), QStringLiteral("Own 3"), QStringLiteral("Cat A"), QString()});
}

void TestReportDataSets::init()
{
    // Runs before each test and each data row, and the pattern matches any message. initTestCase
    // comes earlier and is not covered.
    QTest::failOnWarning(QRegularExpression(".*"));
}

QVariant TestReportDataSets::value(const QString &alias, int row, const QString &field) const
{
    // An unknown alias gives a null QVariant, the same as an empty cell. A test for null should
    // therefore first make sure that the table exists.
    const TReportTable *table = FDataSets->Table(alias);
    return table ? table->Value(row, table->FieldIndex(field)) : QVariant();
}

QList<qint64> TestReportDataSets::column(const QString &alias, const QString &field) const
{
    QList<qint64> values;
    const TReportTable *table = FDataSets->Table(alias);
    // An unknown alias ends the loop at once and gives an empty list. A NULL cell would appear as
    // 0.
    for (int row = 0; table && row < table->RowCount(); ++row)
        values << table->Value(row, table->FieldIndex(field)).toLongLong();
    return values;
}

void TestReportDataSets::recordWithoutDetailsHasNullsAndNoRows()
{
    const TReportTable *main = FDataSets->Table(QStringLiteral("frDBDataset"));
    QVERIFY(main);
    // Sorted by ID, the four records stand in rows 0 to 3, so a row index is the ID less one.
    QCOMPARE(main->RowCount(), 4);
    // Record 4 (row 3) has no detail of any kind.
    for (const char *field : {"STATUS_ID", "STATUS", "KEYWORDS", "SUM_QUANTITY_HAVE", "SUM_VALUE_SELL", "SUM_PURCHASE_SUM",
                              "SUM_SALE_SUM"})
        QVERIFY2(value(QStringLiteral("frDBDataset"), 3, QLatin1String(field)).isNull(), field);
    for (const QString &alias : {QStringLiteral("frDBDatasetQunatitiesAll"), QStringLiteral("frDBDatasetPurchases"),
                                 QStringLiteral("frDBDatasetSales"), QStringLiteral("frDBDatasetSum")})
        QVERIFY(!column(alias, QStringLiteral("COL_ID")).contains(4));

    // Record 1 as computed by hand; the picture column is in the list.
    QCOMPARE(value(QStringLiteral("frDBDataset"), 0, QStringLiteral("NAME_YEAR")).toString(), QStringLiteral("Blue Bird  (1900)"));
    QCOMPARE(value(QStringLiteral("frDBDataset"), 0, QStringLiteral("INDEX_AUTO_SHOW")).toString(), QStringLiteral("0000001"));
    // Status and keyword texts are fetched as bytes and decoded as UTF-8 here.
    QCOMPARE(QString::fromUtf8(value(QStringLiteral("frDBDataset"), 0, QStringLiteral("STATUS")).toByteArray()), QStringLiteral("Have"));
    QCOMPARE(QString::fromUtf8(value(QStringLiteral("frDBDataset"), 0, QStringLiteral("STATUS_CUSTOM_NAME")).toByteArray()),
             QStringLiteral("Red mark"));
    const QStringList keywords = QString::fromUtf8(value(QStringLiteral("frDBDataset"), 0, QStringLiteral("KEYWORDS")).toByteArray()).split(u',');
    // Compared as a set, so the order in which the keywords were joined does not matter.
    QCOMPARE(QSet<QString>(keywords.begin(), keywords.end()), (QSet<QString>{QStringLiteral("Birds"), QStringLiteral("Ships")}));
    QCOMPARE(value(QStringLiteral("frDBDataset"), 0, QStringLiteral("SUM_QUANTITY_HAVE")).toInt(), 2);
    QCOMPARE(value(QStringLiteral("frDBDataset"), 0, QStringLiteral("SUM_VALUE_SELL")).toDouble(), 4.5);
    QCOMPARE(value(QStringLiteral("frDBDataset"), 0, QStringLiteral("SUM_VALUE_PRICE")).toDouble(), 2.5);
    QCOMPARE(value(QStringLiteral("frDBDataset"), 0, QStringLiteral("SUM_PURCHASE_SUM")).toDouble(), 3.5);
    // Row 1 is record 2: the format given to Open is repeated on the records as a field.
    QCOMPARE(value(QStringLiteral("frDBDataset"), 1, QStringLiteral("DISPLAY_FORMAT_SHOW")).toString(), QStringLiteral(",0.00 'EUR'"));
    // The picture column must keep its place between these two fields, even though its cells stay
    // empty.
    QVERIFY(main->FieldIndex(QStringLiteral("IMAGE")) > main->FieldIndex(QStringLiteral("IMAGE_ID")));
    QVERIFY(main->FieldIndex(QStringLiteral("IMAGE")) < main->FieldIndex(QStringLiteral("DISPLAY_FORMAT_SHOW")));
}

void TestReportDataSets::detailsFollowTheirConditions()
{
    struct Case {
        // Serves both as the alias to look up and as the text shown on failure.
        const char *alias;
        QList<qint64> holdingIds;
    };
    const Case cases[] = {
        {"frDBDatasetQunatities", {2, 1}},         // ordered by COL_ID, CONDITION
        {"frDBDatasetQunatitiesAll", {3, 2, 1, 4}},
        {"frDBDatasetQunatitiesSell", {1}},
        {"frDBDatasetQunatitiesPersonal", {1}},
        {"frDBDatasetQunatitiesAlbum", {3, 2, 1}},
    };
    // QVERIFY2 prints the alias, which tells the cases of this loop apart; QCOMPARE would show
    // only the values.
    for (const Case &c : cases)
        QVERIFY2(column(QLatin1String(c.alias), QStringLiteral("ID")) == c.holdingIds, c.alias);
    QCOMPARE(column(QStringLiteral("frDBDatasetPurchases"), QStringLiteral("ID")), (QList<qint64>{2, 1, 3}));
    QCOMPARE(value(QStringLiteral("frDBDatasetPurchases"), 1, QStringLiteral("PEO_NAME")).toString(), QStringLiteral("Anna"));
    // A purchase without a person stays in the list with an empty name. Null and empty strings
    // compare equal here.
    QCOMPARE(value(QStringLiteral("frDBDatasetPurchases"), 0, QStringLiteral("PEO_NAME")).toString(), QString());
    QCOMPARE(column(QStringLiteral("frDBDatasetSales"), QStringLiteral("ID")), (QList<qint64>{1, 2}));

    const TReportTable *holdings = FDataSets->Table(QStringLiteral("frDBDatasetQunatitiesAll"));
    // The pair is a first row and the row after the last. Record 1 owns rows 0 to 2, which are
    // holdings 3, 2 and 1; record 2 owns row 3, holding 4. A record without holdings gets the
    // empty range 0 to 0.
    QCOMPARE(holdings->RowsOfRecord(1), (std::pair<int, int>{0, 3}));
    QCOMPARE(holdings->RowsOfRecord(2), (std::pair<int, int>{3, 4}));
    QCOMPARE(holdings->RowsOfRecord(4), (std::pair<int, int>{0, 0}));
}

void TestReportDataSets::balanceOnlyForRecordsWithPurchasesAndSales()
{
    // Record 2 has only purchases, record 3 only a sale: neither has a row.
    QCOMPARE(column(QStringLiteral("frDBDatasetSum"), QStringLiteral("COL_ID")), (QList<qint64>{1}));
    // Quantity is bought less sold: 3 + 2 - 4 = 1.
    QCOMPARE(value(QStringLiteral("frDBDatasetSum"), 0, QStringLiteral("QUANTITY_SUM")).toDouble(), 3 + 2 - 4.0);
    // Money runs the other way, received less paid: 10.25 - 3.5 = 6.75, where 3.5 is the purchase
    // sum checked for record 1 above.
    QCOMPARE(value(QStringLiteral("frDBDatasetSum"), 0, QStringLiteral("SUM_SUM")).toDouble(), 10.25 - 3.5);
}

void TestReportDataSets::filterLimitsEveryDataset()
{
    TReportDataSets filtered(*FConnection);
    // The leading blank matters, because the clause is appended directly to a SELECT further down.
    // The COL prefix must match the alias used there.
    const QString where = QStringLiteral(" WHERE (COL.COU_NAME IN ('Austria', 'Chile'))");
    filtered.Open(where, QString(), QString(), {});
    // A set folds repeated IDs, as one record can own several detail rows.
    auto ids = [&](const QString &alias, const QString &field) {
        QSet<qint64> set;
        const TReportTable *table = filtered.Table(alias);
        for (int row = 0; row < table->RowCount(); ++row)
            set.insert(table->Value(row, table->FieldIndex(field)).toLongLong());
        return set;
    };
    const QSet<qint64> master = ids(QStringLiteral("frDBDataset"), QStringLiteral("ID"));
    QSet<qint64> details;
    for (const QString &alias : {QStringLiteral("frDBDatasetQunatitiesAll"), QStringLiteral("frDBDatasetPurchases"),
                                 QStringLiteral("frDBDatasetSales")})
        details.unite(ids(alias, QStringLiteral("COL_ID")));

    // The datasets go before the connection they use, and the connection closes before isql opens
    // the file. The filtered IDs are already held in local sets by now.
    FDataSets.reset();
    FConnection->Close();
    // The engine applies the same filter to the records, but returns the owners of all details
    // unfiltered; they are narrowed down below.
    const auto [engineMaster, engineDetails] = FirebirdTestDb::isqlRowSets(
        FPath, {QStringLiteral("SELECT COL.ID FROM VRL_COLLECTION COL") + where,
                QStringLiteral("SELECT COL_ID FROM VRL_COLLECTION_QUANTITES UNION SELECT COL_ID FROM VRL_COLLECTION_PURCHASES "
                               "UNION SELECT COL_ID FROM VRL_COLLECTION_SALES")});
    // The shared objects are restored before any comparison, because a failing QCOMPARE returns at
    // once and would leave the later tests without them.
    FConnection->Open();
    FDataSets = std::make_unique<TReportDataSets>(*FConnection);
    FDataSets->Open(QString(), QStringLiteral(" ORDER BY COL.ID"), QStringLiteral(",0.00 'EUR'"),
                    {QStringLiteral(" Own 1 "), QString(), QStringLiteral("Own 3"), QStringLiteral("Cat A"), QString()});

    QSet<qint64> expectedMaster, expectedDetails;
    for (const QString &id : engineMaster)
        expectedMaster.insert(id.trimmed().toLongLong());
    for (const QString &id : engineDetails) {
        // Keeps the owners that passed the filter. Record 2 has a holding, for example, but is not
        // among records 1 and 3, so it drops out.
        if (expectedMaster.contains(id.trimmed().toLongLong()))
            expectedDetails.insert(id.trimmed().toLongLong());
    }
    // The fixed IDs guard against two empty results agreeing with each other.
    QCOMPARE(master, (QSet<qint64>{1, 3}));
    QCOMPARE(master, expectedMaster);
    QCOMPARE(details, expectedDetails);
}

void TestReportDataSets::browserOrdersRun_data()
{
    QTest::addColumn<QStringList>("sortFields");
    QTest::addColumn<QStringList>("descFields");
    // Record IDs in the expected row order. In the holdings case records 3 and 4 both have no sum,
    // so the descending ID decides and 4 comes before 3.
    QTest::addColumn<QList<qint64>>("order");
    QTest::newRow("custom status names") << QStringList{QStringLiteral("STATUS_CUSTOM_NAME")} << QStringList{}
                                         << QList<qint64>{2, 3, 4, 1};
    // The engine puts NULL last in a descending order; ties run by ID the same way.
    QTest::newRow("holdings sum descending") << QStringList{QStringLiteral("SUM_QUANTITY_HAVE")}
                                             << QStringList{QStringLiteral("SUM_QUANTITY_HAVE")} << QList<qint64>{1, 2, 4, 3};
    QTest::newRow("country descending") << QStringList{QStringLiteral("COU_NAME")} << QStringList{QStringLiteral("COU_NAME")}
                                        << QList<qint64>{3, 2, 1, 4};
}

void TestReportDataSets::browserOrdersRun()
{
    QFETCH(QStringList, sortFields);
    QFETCH(QStringList, descFields);
    QFETCH(QList<qint64>, order);
    TReportDataSets sorted(*FConnection);
    // The generated clause goes to the real engine, so a field name it cannot sort by fails here,
    // not just a wrong order.
    sorted.Open(QString(), BuildCollectionOrderBy(sortFields, descFields), QString(), {});
    QList<qint64> ids;
    const TReportTable *main = sorted.Table(QStringLiteral("frDBDataset"));
    for (int row = 0; row < main->RowCount(); ++row)
        ids << main->Value(row, main->FieldIndex(QStringLiteral("ID"))).toLongLong();
    QCOMPARE(ids, order);
}

void TestReportDataSets::customCaptionsRow()
{
    const TReportTable *names = FDataSets->Table(QStringLiteral("frDBCustomFieldsNames"));
    QCOMPARE(names->RowCount(), 1);
    // The five fields follow the order of the captions passed to Open, and an empty caption keeps
    // its column.
    QCOMPARE(names->Fields(), (QStringList{QStringLiteral("CUSTOM1"), QStringLiteral("CUSTOM2"), QStringLiteral("CUSTOM3"),
                                           QStringLiteral("CATALOG"), QStringLiteral("CATALOG2")}));
    // The blanks around the caption given to Open are gone.
    QCOMPARE(names->Value(0, 0).toString(), QStringLiteral("Own 1"));
    QCOMPARE(names->Value(0, 1).toString(), QString());
    QCOMPARE(names->Value(0, 3).toString(), QStringLiteral("Cat A"));
}

void TestReportDataSets::pictureReadOnDemand()
{
    // Row 1 is record 2, which has a picture, yet the cell is null: loading the table does not
    // bring the bytes along.
    QVERIFY(value(QStringLiteral("frDBDataset"), 1, QStringLiteral("IMAGE")).isNull());
    // Takes the record ID, not the row, and returns the four bytes stored by initTestCase. A
    // record without a picture gives an empty array.
    QCOMPARE(FDataSets->RecordPicture(2), QByteArray::fromHex("89504E47"));
    QVERIFY(FDataSets->RecordPicture(1).isEmpty());
}

QTEST_MAIN(TestReportDataSets)
#include "tst_reportdatasets.moc"
