// Catalogue pictures of imported records fetched from the fake web API.
#include "SyncImportFixture.h"
#include "framework/TarnSettings.h"
#include "support/FakeWebApi.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"

#include <QJsonArray>
#include <QtTest>

namespace {
// A new catalogue record sent without its picture.
QString catalogLine(int number, int importType)
{
    // Only the listed positions are set, the other fields of the 63 stay unset. The number in
    // field 2 is the one the tests later look for in the picture requests, and field 62 decides
    // the page: records made with 0 are expected at the stamp page, those made with 1 at the
    // product page.
    QVariantList record = Fields(63, {{0, QStringLiteral("R-%1").arg(number)}, {1, "1"}, {2, number},
                                      {4, QStringLiteral("Item %1").arg(number)}, {50, 1},
                                      {51, QStringLiteral("https://pictures.example/%1.jpg").arg(number)},
                                      {62, importType}});
    return RecordLine(record, {{}, {}, {}, {}, {}});
}

// Returns one entry per request, each holding the whole comma-separated p10 value. The size of the
// list is therefore the number of requests, not of catalogue numbers.
QStringList numbersAsked(const FakeWebApi &fake, const QString &page)
{
    QStringList asked;
    for (const FakeRequest &request : fake.requestsTo(page))
        asked << request.param("p10");
    return asked;
}

const QString stampPage = QStringLiteral("/VAPI/VAPIStampReturnImage.php");
const QString productPage = QStringLiteral("/VAPI/VAPIPhilatelicProductReturnImage.php");
}

// Each test points the shared Settings.WebServiceBaseUrl at its own server address before it calls
// ImportInto, and none puts the old value back. A new test must set the address itself or it
// inherits the one left by the test before.
class TestSyncCatalogPictures : public QObject {
    Q_OBJECT

    QString FFolder;

    // Both pages read the same picture file but different lists in it, so the text stored in IMAGE
    // shows which page a record was served from.
    void routeCatalog(FakeWebApi &fake)
    {
        fake.setReply(stampPage, QJsonObject{{"picture_list", QJsonArray{"catalog_pictures.json", "stamps"}}});
        fake.setReply(productPage, QJsonObject{{"picture_list", QJsonArray{"catalog_pictures.json", "products"}}});
    }

private slots:
    // Qt Test forgets the pattern when a test function ends, so it is registered again before each
    // one.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void stampsAskedTenAtATime()
    {
        FakeWebApi fake(TestPaths::freshFolder("fake"));
        QVERIFY(fake.start());
        routeCatalog(fake);
        Settings.WebServiceBaseUrl = fake.baseUrl();
        QStringList lines;
        // Numbers 1001 to 1022 give 22 stamps, and 9999 makes 23, so the stamp page must be asked
        // three times, for 10, 10 and 3 numbers. 2001 goes to the product page and takes no place
        // in these groups.
        for (int n = 1001; n <= 1022; ++n)
            lines << catalogLine(n, 0);
        lines << catalogLine(2001, 1) << catalogLine(9999, 0); // a number the catalogue lacks
        const QString here = CreateSyncFixture(QStringLiteral("Pictures"));
        const QString file = WriteChangeFile(TestPaths::freshFolder("files"), "20240301000000 P.vr_sync_1", lines);
        RecordingPrompt prompt;
        const SyncImportCounts counts = ImportInto(here, FromPartner({file}));
        QVERIFY(prompt.shown.isEmpty());
        // 22 stamps, one product and the unknown 9999 make 24: a record without a picture is still
        // inserted.
        QCOMPARE(counts.Inserted, 24);

        QStringList tens;
        for (int n = 1001; n <= 1010; ++n)
            tens << QString::number(n);
        const QStringList asked = numbersAsked(fake, stampPage);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(0), tens.join(','));
        QCOMPARE(asked.at(1).split(',').size(), 10);
        QCOMPARE(asked.at(2), QString("1021,1022,9999"));
        QCOMPARE(numbersAsked(fake, productPage), QStringList{"2001"});

        // The cast makes isql print the picture's text, as it shows a blob column by its id. The
        // row of 9999 must keep null in both columns, so the flag is not set when no picture came.
        const QStringList rows = FirebirdTestDb::isqlRows(
            here, "SELECT UNIQUE_GUID, CAST(IMAGE AS VARCHAR(40)), COLNECT_IMAGE_EXISTS FROM VRL_COLLECTION "
                  "WHERE UNIQUE_GUID IN ('R-1001', 'R-1022', 'R-2001', 'R-9999') ORDER BY UNIQUE_GUID");
        QCOMPARE(rows, (QStringList{"R-1001|stamp picture 1001|1", "R-1022|stamp picture 1022|1",
                                    "R-2001|product picture 2001|1", "R-9999|<null>|<null>"}));
    }

    void productsAloneAskNoStampPage()
    {
        FakeWebApi fake(TestPaths::freshFolder("fake"));
        QVERIFY(fake.start());
        routeCatalog(fake);
        Settings.WebServiceBaseUrl = fake.baseUrl();
        const QString here = CreateSyncFixture(QStringLiteral("Products"));
        const QString file = WriteChangeFile(TestPaths::freshFolder("files"), "20240301000000 P.vr_sync_1",
                                             {catalogLine(2001, 1), catalogLine(2002, 1)});
        ImportInto(here, FromPartner({file}));
        // Without a record of type 0 there must be no stamp request at all, not even one with an
        // empty number list.
        QVERIFY(fake.requestsTo(stampPage).isEmpty());
        QCOMPARE(numbersAsked(fake, productPage), QStringList{"2001,2002"});
    }

    void unreachableApiStillAppliesTheBatch()
    {
        Settings.WebServiceBaseUrl = QStringLiteral("http://127.0.0.1:9"); // nothing listens there
        const QString here = CreateSyncFixture(QStringLiteral("Offline"));
        const QString file =
            WriteChangeFile(TestPaths::freshFolder("files"), "20240301000000 P.vr_sync_1", {catalogLine(1001, 0)});
        RecordingPrompt prompt;
        const SyncImportCounts counts = ImportInto(here, FromPartner({file}));
        // The failed picture request must stay silent: no message is shown and the record goes in
        // with its name but without a picture.
        QVERIFY(prompt.shown.isEmpty());
        QCOMPARE(counts.Inserted, 1);
        QCOMPARE(FirebirdTestDb::isqlRows(here, "SELECT NAME, IMAGE, COLNECT_IMAGE_EXISTS FROM VRL_COLLECTION"),
                 QStringList{"Item 1001|<null>|<null>"});
    }
};

QTEST_GUILESS_MAIN(TestSyncCatalogPictures)
#include "tst_synccatalogpictures.moc"
