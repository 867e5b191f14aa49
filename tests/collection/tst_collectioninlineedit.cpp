// An in-place edit of a browser row on a real file: the country name follows
// the country, an edit that changes nothing leaves nothing to write.
#include "CollectionFixture.h"

#include "collection/CollectionInlineEdit.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "database/FDConnection.h"

#include <QtTest>

#include <memory>

namespace {

// One record with country 1. Country 2 exists so that there is another name to change to, and the
// year shows that a row with more than the edited columns loads.
const char *const kRows = R"(
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (1, 'Austria');
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (2, 'Belgium');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, ISSUED_YEAR) VALUES (1, 'Zeppelin', 1, 1931);
)";

}

// The file is shared by all tests. That works because the edits stay pending in the loaded rows
// and aren't applied, so each openRows() reads the seeded record again.
class TestCollectionInlineEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<TFDConnection> FConnection;
    // Points into the connection declared above it and must be released before it.
    std::unique_ptr<CollectionMainDataSet> FMain;

    // Builds a new dataset on each call, which drops the pending edits of the test before. The
    // returned reference is valid until the next call or the cleanup.
    CachedDataSet &openRows()
    {
        CollectionFilterState state;
        ResetQuickFilter(state.panel, 1000);
        FMain = std::make_unique<CollectionMainDataSet>(*FConnection);
        FMain->SetDataSetMain(state, SqlParameterLookup(*FConnection), 1000, true, -1);
        CachedDataSet &rows = FMain->tabCollectionList();
        // Edit() works on the row under the cursor, so the cursor is placed on the single record
        // first.
        rows.First();
        return rows;
    }

private slots:
    // The setting lasts for one test function, so it is made anew before each. The pattern lets
    // through warnings that start with "This plugin does not support" and fails the test on
    // others.
    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    void initTestCase()
    {
        const QString path = CreateCollectionFixture(QStringLiteral("collection_inline_edit"), QString::fromUtf8(kRows));
        QVERIFY(!path.isEmpty());
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
        FConnection->SetDatabase(path);
        FConnection->Open();
    }

    // Same order as destruction would give: first the dataset, then the connection it reads
    // through.
    void cleanupTestCase()
    {
        FMain.reset();
        FConnection.reset();
    }

    void countryNameFollowsTheCountry_data()
    {
        QTest::addColumn<QVariant>("country");
        QTest::addColumn<QVariant>("name");
        QTest::newRow("another country") << QVariant(2) << QVariant(QStringLiteral("Belgium"));
        // The country is a typed null, as a cleared integer column would hold it, and the expected
        // name is null rather than an empty string.
        QTest::newRow("no country") << QVariant(QMetaType(QMetaType::LongLong)) << QVariant();
    }

    void countryNameFollowsTheCountry()
    {
        QFETCH(QVariant, country);
        QFETCH(QVariant, name);
        CachedDataSet &rows = openRows();
        rows.Edit();
        rows.SetValue(QStringLiteral("COU_ID"), country);
        // The test sets COU_ID alone, so the name compared below can come from Post() and from
        // nowhere else.
        QVERIFY(CollectionInlineEdit(*FConnection).Post(rows));
        QCOMPARE(rows.Value(QStringLiteral("COU_NAME")).toString(), name.toString());
        // A null name and an empty one both turn into "" above. This check is the one that tells
        // them apart.
        QCOMPARE(rows.IsNull(QStringLiteral("COU_NAME")), name.isNull());
        QVERIFY(rows.UpdatesPending());
    }

    void unchangedRowWritesNothing()
    {
        CachedDataSet &rows = openRows();
        rows.Edit();
        // Writes the value the row already has. Post() has to compare values, since the fact that
        // a column was set would make this look like a change.
        rows.SetValue(QStringLiteral("NAME"), QStringLiteral("Zeppelin"));
        QVERIFY(!CollectionInlineEdit(*FConnection).Post(rows));
        QVERIFY(!rows.UpdatesPending());
    }

    void unknownCountryHasNoName()
    {
        // An ID without a country row gives null. The second check shows that the lookup does find
        // an existing country, so the null isn't just its answer to everything.
        QVERIFY(CollectionInlineEdit(*FConnection).CountryName(987654).isNull());
        QCOMPARE(CollectionInlineEdit(*FConnection).CountryName(1).toString(), QStringLiteral("Austria"));
    }
};

QTEST_MAIN(TestCollectionInlineEdit)
#include "tst_collectioninlineedit.moc"
