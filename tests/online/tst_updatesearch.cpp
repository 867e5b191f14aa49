// The search for changed catalogue records against the fake web API, on a
// real database file.
#include "UpdateFixture.h"
#include "online/RecordsForUpdateSearch.h"

#include <QtTest>

// Checks which numbers the update search sends to the server and which it returns. Each test first
// sets the fake catalogue, then opens a database filled by its own SQL, runs the search and looks
// at the requests, the prompts and the lists. The stop flag in F.Run is shared by the search, the
// progress callback and the tests, which is how a cancel shows up on every side.
class TestUpdateSearch : public QObject {
    Q_OBJECT

    UpdateFixture F;

    // Built anew for each use, because the connection it takes belongs to the database that the
    // test has just opened. The search writes its stop flag to F.Run, where the tests read it.
    RecordsForUpdateSearch search() { return {F.FDatabase.Vorelon->FDConnection2, F.Run, HttpGetTextWithRetry}; }

private slots:
    void initTestCase() { QVERIFY(F.Start()); }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*"));
        // Clears the stop flag that a cancelling test leaves set, which would otherwise stop the
        // next test's search.
        F.Run = {};
    }
    void cleanup() { F.Close(); }

    void selectedRecordsGoOutInBatchesOfAThousand()
    {
        // The second argument lists the numbers the server reports as changed. 100002 belongs to
        // the first batch and 101500 to the second, so finding both shows that the replies are put
        // together.
        F.SetCatalog({{"stamps", QJsonArray{}}}, QJsonArray{"100002", "101500"});
        // The block contains semicolons of its own, so the statement terminator is changed to ^
        // around it. It makes 2600 stamps numbered from 100001, 100 more than are selected below,
        // and those must not be asked about.
        QVERIFY(F.Open("SET TERM ^ ;"
                       "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2600) DO BEGIN "
                       "INSERT INTO VRL_COLLECTION (ID, UNIQUE_NUMBER, STAMP_IMPORT_TYPE) VALUES (:I, 100000 + :I, 0); "
                       "I = I + 1; END END^"
                       "SET TERM ; ^"));
        QStringList selected, numbers;
        for (int id = 1; id <= 2500; ++id) {
            selected << QString::number(id);
            numbers << QString::number(100000 + id);
        }
        QStringList stamps, products;
        search().SearchStampsAndProducts(TUpdateScope::SelectedRecords, {}, selected, 30, stamps, products, {});
        QCOMPARE(stamps, (QStringList{"100002", "101500"}));
        QVERIFY(products.isEmpty());
        const QList<FakeRequest> calls = F.FWeb->requestsTo(RecordsForUpdatePath(VAPIImportTypeStamps));
        QCOMPARE(calls.size(), 3);
        const QString identity = BuildIdentityQuery(CurrentApiIdentity());
        // The 2500 selected numbers go out as 1000, 1000 and 500, in the order of their ids. The
        // days, 30, are repeated in each request as p6.
        QCOMPARE(calls.at(0).query, identity + "&p5=" + numbers.mid(0, 1000).join(',') + "&p6=30");
        QCOMPARE(calls.at(1).query, identity + "&p5=" + numbers.mid(1000, 1000).join(',') + "&p6=30");
        QCOMPARE(calls.at(2).query, identity + "&p5=" + numbers.mid(2000).join(',') + "&p6=30");
        QVERIFY(F.FWeb->requestsTo(RecordsForUpdatePath(VAPIImportTypeProducts)).isEmpty());
    }

    // Records without a number or of another kind never take part; "All
    // records" asks nothing and reports -1 days afterwards.
    void allRecordsTakesTheKindWithoutAsking()
    {
        F.SetCatalog({{"stamps", QJsonArray{}}});
        // Only records 1 and 5 are stamps with a number and only record 4 is a product; record 2
        // has no number and record 3 is of kind 2. The period for all records makes the search
        // take the numbers straight from the database.
        QVERIFY(F.Open(UpdateFixture::record(1, "700001", 0) + UpdateFixture::record(2, "NULL", 0)
                       + UpdateFixture::record(3, "700002", 2) + UpdateFixture::record(4, "700003", 1)
                       + UpdateFixture::record(5, "700004", 0)));
        QStringList stamps, products;
        search().SearchStampsAndProducts(TUpdateScope::AllRecords, {}, {}, UpdatePeriodDays(UpdatePeriodAllRecords),
                                         stamps, products, {});
        QCOMPARE(stamps, (QStringList{"700001", "700004"}));
        QCOMPARE(products, QStringList{"700003"});
        QVERIFY(F.FWeb->requests().isEmpty());

        TUpdateOptions options;
        options.Days = -1;
        F.Update(options, stamps, products);
        const QList<FakeRequest> logs = F.FWeb->requestsTo(UpdateLogPath(VAPIImportTypeStamps));
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs.first().param("p5"), "-1");
        QCOMPARE(logs.first().param("p6"), "2");
        QCOMPARE(F.FWeb->requestsTo(UpdateLogPath(VAPIImportTypeProducts)).size(), 1);
    }

    void theMainFormFilterAndTheDaysSince()
    {
        F.SetCatalog({{"stamps", QJsonArray{}}});
        QVERIFY(F.Open(UpdateFixture::record(1, "700001", 0, "NAME", "'a'") + UpdateFixture::record(2, "700002", 0, "NAME", "'b'")));
        QStringList found;
        search().Search(VAPIImportTypeStamps,
                        UpdateSearchCondition(TUpdateScope::MainFormRecords, " WHERE (COL.NAME = 'b')", {}, VAPIImportTypeStamps),
                        UpdateDaysSince(QDate::currentDate(), QDate::currentDate()), found, {});
        const QList<FakeRequest> calls = F.FWeb->requestsTo(RecordsForUpdatePath(VAPIImportTypeStamps));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().param("p5"), "700002");
        QCOMPARE(calls.first().param("p6"), "0");
        // The number of days is the same whichever date comes first, so a start date in the future
        // gives 30 and not -30.
        QCOMPARE(UpdateDaysSince(QDate(2013, 1, 1), QDate(2013, 1, 31)), 30);
        QCOMPARE(UpdateDaysSince(QDate(2013, 1, 31), QDate(2013, 1, 1)), 30);
    }

    void aStopAnsweredYesSkipsTheProducts()
    {
        F.SetCatalog({{"stamps", QJsonArray{}}});
        QVERIFY(F.Open(UpdateFixture::record(1, "700001", 0) + UpdateFixture::record(2, "700002", 0)
                       + UpdateFixture::record(3, "700003", 1)));
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        QStringList stamps, products;
        TUpdateProgress progress;
        // Sets the stop flag from the progress callback, as a user pressing Stop would. The search
        // then asks, and Yes leaves the flag set: even the stamp request is not sent, and the
        // products are not begun.
        progress.Advance = [this] { F.Run.FForcedStop = true; };
        search().SearchStampsAndProducts(TUpdateScope::AllRecords, {}, {}, 30, stamps, products, progress);
        QCOMPARE(prompt.shown, QStringList{"yesno: Are you sure that you want to cancel the update?"});
        QVERIFY(F.Run.FForcedStop);
        QCOMPARE(F.FWeb->requestsTo(RecordsForUpdatePath(VAPIImportTypeStamps)).size(), 0);
        QVERIFY(F.FWeb->requestsTo(RecordsForUpdatePath(VAPIImportTypeProducts)).isEmpty());
    }

    void aStopAnsweredNoGoesOn()
    {
        F.SetCatalog({{"stamps", QJsonArray{}}}, QJsonArray{"700002"});
        QVERIFY(F.Open(UpdateFixture::record(1, "700001", 0) + UpdateFixture::record(2, "700002", 0)));
        RecordingPrompt prompt;
        QStringList found;
        TUpdateProgress progress;
        // The same stop, but the prompt's default answer is No. The search goes on as if nothing
        // had happened, and both numbers still go out together in one request.
        progress.Advance = [this] { F.Run.FForcedStop = true; };
        search().Search(VAPIImportTypeStamps, UpdateSearchCondition(TUpdateScope::AllRecords, {}, {}, 0), 30, found, progress);
        QCOMPARE(found, QStringList{"700002"});
        QCOMPARE(F.FWeb->requestsTo(RecordsForUpdatePath(VAPIImportTypeStamps)).first().param("p5"), "700001,700002");
    }

    void aTransportFailureCancelledStops()
    {
        F.SetCatalog({{"stamps", QJsonArray{}}});
        // The connection is dropped without a reply. The prompt cancels by default, and that sets
        // the same stop flag as a user's stop, so the product 700003 is never asked about.
        F.FWeb->setReply(RecordsForUpdatePath(VAPIImportTypeStamps), {{"action", "drop"}});
        QVERIFY(F.Open(UpdateFixture::record(1, "700001", 0) + UpdateFixture::record(2, "700003", 1)));
        RecordingPrompt prompt;
        QStringList stamps, products;
        search().SearchStampsAndProducts(TUpdateScope::AllRecords, {}, {}, 30, stamps, products, {});
        QCOMPARE(prompt.shown, QStringList{"cancelretry: Server unavailable. Please check your internet connection."});
        QVERIFY(F.Run.FForcedStop);
        QVERIFY(F.FWeb->requestsTo(RecordsForUpdatePath(VAPIImportTypeProducts)).isEmpty());
    }

    // A reply that is not the Base64 list is asked about as a failed call:
    // Retry sends the batch again, and the junk is never counted.
    void errorPagesAreRetried_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::newRow("404 page") << 404 << "<html><body><h1>Not Found</h1></body></html>";
        QTest::newRow("403 page") << 403 << "<html><body><h1>Forbidden</h1></body></html>";
        QTest::newRow("200 error text") << 200 << "Error: too many requests";
    }

    void errorPagesAreRetried()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        F.SetCatalog({{"stamps", QJsonArray{}}}, QJsonArray{"700001"});
        QVERIFY(F.Open(UpdateFixture::record(1, "700001", 0) + UpdateFixture::record(2, "700002", 0)));
        const QString path = RecordsForUpdatePath(VAPIImportTypeStamps);
        // Replaces the good reply that SetCatalog has just set, so the first request gets the
        // error body.
        F.FWeb->setTextReply(path, body, status);
        RecordingPrompt prompt;
        prompt.cancelRetryAnswer = UserPrompt::Answer::Retry;
        // Puts the good reply back while the prompt is open, so the repeated request succeeds.
        // Without it the retry would meet the same error body again.
        prompt.beforeAnswer = [&] { F.SetCatalog({{"stamps", QJsonArray{}}}, QJsonArray{"700001"}); };
        QStringList stamps, products;
        search().Search(VAPIImportTypeStamps, UpdateSearchCondition(TUpdateScope::AllRecords, {}, {}, VAPIImportTypeStamps),
                        30, stamps, {});
        QCOMPARE(prompt.shown, QStringList{"cancelretry: Server unavailable. Please check your internet connection."});
        // The number appears once and nothing of the error body is in the list, so the failed
        // attempt left no trace in the result.
        QCOMPARE(stamps, QStringList{"700001"});
        QVERIFY(!F.Run.FForcedStop);
    }
};

QTEST_GUILESS_MAIN(TestUpdateSearch)
#include "tst_updatesearch.moc"
