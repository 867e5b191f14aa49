// The catalogue search worker against the fake web API's catalogue fixture.
#include "database/DataModuleVorelTemp.h"
#include "online/VAPISearchThread.h"
#include "support/FakeWebApi.h"
#include "support/TestPaths.h"

#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

// Import type 0 asks the first pair of paths and import type 1 the product pair. In each pair the
// count request comes first, and its reply decides which pages are asked.
const QString countPath = QStringLiteral("/VAPI/VAPIStampSearchRecCount.php");
const QString pagePath = QStringLiteral("/VAPI/VAPIStampMainSearch.php");
const QString productCountPath = QStringLiteral("/VAPI/VAPIPhilatelicProductSearchRecCount.php");
const QString productPagePath = QStringLiteral("/VAPI/VAPIPhilatelicProductMainSearch.php");

// Describes a generated reply for the fake server. A negative record count leaves the key out, and
// the tests that do so get the fixture's own rows, three stamps or one product. With a count such
// as 300 the pages are filled up to that many rows instead.
QJsonObject search(const QString &kind, int pageSize, int records = -1)
{
    QJsonObject source{{"kind", kind}, {"page_size", pageSize}};
    if (records >= 0)
        source.insert("records", records);
    return source;
}

// A stamp row of the given number of fields, all of them empty but the number.
QString bareRow(int fieldCount, const QString &number)
{
    // The list starts with fieldCount empty strings, so the joined row has one comma fewer than
    // fields: bareRow(33, "1") is "MQ==" followed by 32 commas. The count must be at least 1,
    // because the first field is written without a check.
    QStringList fields(fieldCount);
    fields[0] = QString::fromLatin1(number.toLatin1().toBase64());
    return fields.join(QLatin1Char(','));
}

// Lists the page numbers in the order the requests arrived, repeats included. A page counts as
// soon as it is asked for, even if its reply is late, broken or dropped, which is what the stop
// and resume tests rely on.
QStringList pagesAsked(const FakeWebApi &fake, const QString &path = pagePath)
{
    QStringList pages;
    for (const FakeRequest &request : fake.requestsTo(path))
        pages << request.param("p14");
    return pages;
}

// Shows a null as "<null>", so that the expected tables below can tell a column without a value
// from one holding an empty string.
QString text(TMemTable &table, const char *column)
{
    const QVariant value = table.Value(QLatin1String(column));
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

}

// Runs the real worker thread against a local fake server and checks three things: the requests
// that arrived, the rows in the results table and the worker's public state. The test thread plays
// the UI thread. The worker hands each fetched page over to it, so rows appear only while the test
// lets the event loop run. Most tests go through run(), which does that until the worker has
// finished; the stop tests build the worker themselves to step in halfway.
class TestSearchWorker : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebApi> FFake;
    // Holds the results table, the resume flag and the number of records done. It lives for one
    // whole test, so a second run in the same test finds what the first one left behind.
    std::unique_ptr<TDMVorelTemp> FTemp;

    // Takes the resume flag and the done count from FTemp at the moment of the call, so a test
    // must set them before it calls this. The server address is read here too, which needs a
    // started fake.
    TVAPISearchStartData startData(int expected = 0)
    {
        TVAPISearchStartData start;
        start.ExpectedCount = expected;
        start.WebApiAddress = FFake->baseUrl();
        start.Identity = {"inst", "board", "os", "1.0"};
        start.LanguageCode = "en";
        // The expected rows depend on these lookups: country 2100000040 becomes COU_ID 40 and
        // "Austria", the local number 501002 makes that stamp count as in the collection, and the
        // omitted word "the" turns the series "The airships" into the sort text "Airships".
        start.Lookups.Countries = {{"2100000040", {40, "Austria"}}, {"2100000276", {276, "Germany"}}};
        start.Lookups.Keywords = {{"2100100001", "Animals"}, {"2100100002", "Birds of Prey"}};
        start.Lookups.LocalNumbers = {"501002"};
        start.Lookups.OmitWords = {"the"};
        start.Resume = FTemp->FbVAPIResume;
        start.RecordsDone = FTemp->FiVAPIDetailsCount;
        return start;
    }

    // Constructing the worker also starts it, so there is no separate start call. The settings
    // must therefore be complete, and the fake's replies set, before this is called.
    std::unique_ptr<TVAPISearchThread> run(const TVAPISearchStartData &start, int importType = 0,
                                           const QString &country = {})
    {
        auto worker = std::make_unique<TVAPISearchThread>(country, QString(), QString(), true, importType, start, *FTemp);
        // The wait has to keep the event loop running, because a plain wait() would block the
        // thread that must take over the pages. The macro leaves its function without a value when
        // it fails, which a function returning a pointer can't do, hence the lambda. A timeout is
        // recorded as a failure, but the code after it still runs.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(worker->FFinished, 20000); }();
        worker->wait();
        return worker;
    }

private slots:
    // Runs before every test and every data row, so no replies, requests or rows carry over from
    // one to the next. Any warning logged during a test fails it.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*"));
        FFake = std::make_unique<FakeWebApi>(TestPaths::freshFolder("fake"));
        QVERIFY(FFake->start());
        FTemp = std::make_unique<TDMVorelTemp>();
    }

    void cleanup()
    {
        FTemp.reset();
        FFake.reset();
    }

    void pagesFollowTheCountReply_data()
    {
        QTest::addColumn<QString>("countReply");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("progress");
        // The count reply is page size, then number of records. 100 records at 30 a page need 4
        // pages, the last with 10 rows; 50 at 50 fit exactly and must not lead to an empty second
        // page; 0 records ask for no page at all.
        QTest::newRow("four pages") << "30;100" << QStringList{"1", "2", "3", "4"} << "100 records found";
        QTest::newRow("nothing found") << "50;0" << QStringList{} << "";
        QTest::newRow("one exact page") << "50;50" << QStringList{"1"} << "50 records found";
    }

    void pagesFollowTheCountReply()
    {
        QFETCH(QString, countReply);
        QFETCH(QStringList, pages);
        FFake->setTextReply(countPath, countReply);
        // An empty body with status 200 counts as a page without rows, not as an error, so the
        // worker still asks for every page up to the last.
        FFake->setTextReply(pagePath, "");
        // The expected count of 7 matches none of the data rows, so the check on FStampCount below
        // shows that the server's count replaces it.
        const auto worker = run(startData(7));
        QCOMPARE(pagesAsked(*FFake), pages);
        QFETCH(QString, progress);
        QCOMPARE(worker->Progress(), progress);
        QVERIFY(!worker->FError);
        QCOMPARE(worker->FStampCount.load(), countReply.section(';', 1).toInt());
        // The count request carries only the search values.
        QCOMPARE(FFake->requestsTo(countPath).value(0).query, QStringLiteral("?&p1&p2&p3"));
        // With no page request, value(0) gives a default request with an empty query, and the
        // check is skipped for the row that finds nothing. Search values that are not set go out
        // as bare names such as "&p5", without an equals sign.
        const QString query = FFake->requestsTo(pagePath).value(0).query;
        if (!query.isEmpty())
            QCOMPARE(query, QStringLiteral("?&p1=inst&p2=board&p3=os&p4=1.0&p5&p6&p7&p8&p9&p10=en&p11&p12&p13&p14=1&p15=1"));
    }

    void badCountRepliesFail_data()
    {
        QTest::addColumn<QString>("countReply");
        QTest::newRow("one number") << "50";
        QTest::newRow("zero page size") << "0;10";
        QTest::newRow("words") << "fifty;ten";
        QTest::newRow("server error") << "";
    }

    void badCountRepliesFail()
    {
        QFETCH(QString, countReply);
        // Only the row with the empty reply is sent as status 500. The others arrive with status
        // 200, so their text alone has to make the worker fail before it asks for a page.
        FFake->setTextReply(countPath, countReply, countReply.isEmpty() ? 500 : 200);
        const auto worker = run(startData());
        QVERIFY(worker->FError);
        QVERIFY(FFake->requestsTo(pagePath).isEmpty());
    }

    // An error page is a failed page, not an empty one: the rows before it
    // stay and a resume asks for that page again.
    void errorPagesFailThePage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::newRow("404 page") << 404 << "<html><body><h1>Not Found</h1></body></html>";
        QTest::newRow("403 page") << 403 << "<html><body><h1>Forbidden</h1></body></html>";
        QTest::newRow("200 error text") << 200 << "Error: too many requests";
    }

    void errorPagesFailThePage()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        FFake->setTextReply(countPath, "2;4");
        // Two records a page and four in all make two pages. This reply serves the path in
        // general, while the one set below for the full query of page 2 takes precedence for that
        // page alone.
        FFake->setTextReply(pagePath, "[[" + bareRow(33, "1") + "];[" + bareRow(33, "2") + "]]");
        const QString second = pagePath
            + QStringLiteral("?&p1=inst&p2=board&p3=os&p4=1.0&p5&p6&p7&p8&p9&p10=en&p11&p12&p13&p14=2&p15=1");
        FFake->setTextReply(second, body, status);
        const auto worker = run(startData());
        QVERIFY(worker->FError);
        QVERIFY2(worker->ErrorText().contains(body.left(20)), qPrintable(worker->ErrorText()));
        // Only page 1 was stored. The resume works out its start from this number: 2 records done
        // at 2 a page is one full page, so it goes on with page 2.
        QCOMPARE(FTemp->FiVAPIDetailsCount, 2);

        FFake->setTextReply(second, "[[" + bareRow(33, "3") + "];[" + bareRow(33, "4") + "]]");
        // Must be set before startData() is called on the next line, which copies the flag.
        FTemp->FbVAPIResume = true;
        const auto resumed = run(startData());
        QVERIFY(!resumed->FError);
        QCOMPARE(pagesAsked(*FFake), (QStringList{"1", "2", "2"}));
        QCOMPARE(FTemp->FiVAPIDetailsCount, 4);
    }

    void rowsDecodeIntoTheResultsTable()
    {
        FFake->setReply(countPath, {{"search_count", search("stamps", 2)}});
        FFake->setReply(pagePath, {{"search_page", search("stamps", 2)}});
        const auto worker = run(startData());
        QVERIFY(!worker->FError);
        QCOMPARE(pagesAsked(*FFake), (QStringList{"1", "2"}));
        TMemTable &results = FTemp->cdsImportStampData;
        QCOMPARE(results.RecordCount(), 3);
        QCOMPARE(FTemp->FiVAPIDetailsCount, 3);

        QVERIFY(results.Locate("UNIQUE_NUMBER", {"501001"}));
        // The expiry date is known only to the month: the SHOW column keeps "2020-12" while the
        // date column stays null. Keyword 999 is not in the lookups, so its number stays in
        // KEYWORDS_ID but adds no name to KEYWORDS.
        const QList<QPair<const char *, QString>> full{
            {"NAME", "Zeppelin over the alps"}, {"NAME_SORT", "Zeppelin over the alps"},
            {"NAME_YEAR", "Zeppelin over the alps (2019)"}, {"SERIES", "The airships"}, {"SERIES_SORT", "Airships"},
            {"COU_ID", "40"}, {"COU_NAME", "Austria"}, {"MICHEL_NUMBER", "1001a"}, {"MICHEL_NUMBER_K", "1001"},
            {"WADP_WNS_NUMBER_K", "1"}, {"STAMP_NUMBER", "850"}, {"AFA_NUMBER", "12"},
            {"ISSUED_YEAR", "2019"}, {"ISSUED_DATE", "2019-05-17"}, {"ISSUED_DATE_SHOW", "2019-05-17"},
            {"EXPIRY_YEAR", "2020"}, {"EXPIRY_DATE_SHOW", "2020-12"}, {"EXPIRY_DATE", "<null>"},
            {"PRINT_RUN", "500000"}, {"PERFORATION", QString::fromUtf8("13½")}, {"FACE_VALUE", QString::fromUtf8("0.80 €")},
            {"KEYWORDS_ID", "2100100001|999"}, {"KEYWORDS", "Animals"}, {"IMAGE_EXISTS", "true"},
            {"IMAGE_URL", "https://pictures.example/501001.jpg"}, {"IMAGE_ADD_EXISTS", "true"},
            {"IN_COLLECTION", "-1"}, {"IMPORT_TYPE", "0"}, {"CHECKED", "false"}};
        for (const auto &[column, expected] : full)
            QCOMPARE(text(results, column), expected);
        QVERIFY(results.Value("ID").toString().startsWith('{'));
        QVERIFY(!results.Value("IMAGE_ADD").toByteArray().isEmpty());

        QVERIFY(results.Locate("UNIQUE_NUMBER", {"501002"}));
        const QList<QPair<const char *, QString>> partial{
            {"NAME", QString::fromUtf8("überlandpost")}, {"SERIES", "<null>"}, {"ISSUED_DATE_SHOW", "2019-07"},
            {"ISSUED_DATE", "<null>"}, {"KEYWORDS", "Birds of Prey"}, {"IN_COLLECTION", "1"},
            {"IMAGE_ADD_EXISTS", "false"}};
        for (const auto &[column, expected] : partial)
            QCOMPARE(text(results, column), expected);

        QVERIFY(results.Locate("UNIQUE_NUMBER", {"501003"}));
        // A row with gaps: an unknown country gives COU_ID -1 and no name, a missing catalogue
        // number gives the sort key -1, and without an issue year NAME_YEAR is just the name.
        const QList<QPair<const char *, QString>> odd{
            {"NAME", "1000 years of the city"}, {"NAME_YEAR", "1000 years of the city"}, {"COU_ID", "-1"},
            {"COU_NAME", "<null>"}, {"MICHEL_NUMBER_K", "12"}, {"STANLEY_GIBBONS_NUMBER_K", "-1"},
            {"STAMP_NUMBER_K", "-1"}, {"PRINT_RUN", "<null>"}, {"IMAGE_EXISTS", "false"},
            {"IMAGE_ADD_EXISTS", "false"}, {"ISSUED_DATE_SHOW", "<null>"}};
        for (const auto &[column, expected] : odd)
            QCOMPARE(text(results, column), expected);

        // The sample is the first pictured row of the last page that had one.
        QCOMPARE(worker->FStampName, QStringLiteral("Zeppelin over the alps"));
        QVERIFY(!worker->FPicture.isNull());
    }

    // Import type 1 switches both the paths and the order in which the fields are read. Keyword
    // 2001 has no entry in the lookups, so KEYWORDS stays null.
    void productRowsUseTheirLayout()
    {
        FFake->setReply(productCountPath, {{"search_count", search("products", 50)}});
        FFake->setReply(productPagePath, {{"search_page", search("products", 50)}});
        run(startData(), 1);
        TMemTable &results = FTemp->cdsImportStampData;
        QCOMPARE(results.RecordCount(), 1);
        const QList<QPair<const char *, QString>> product{
            {"UNIQUE_NUMBER", "602001"}, {"IMPORT_TYPE", "1"}, {"NAME", "Year book 2019"}, {"SUBFORMAT", "Hardcover"},
            {"ISSUED_BY", "Post of Slovenia"}, {"FACE_VALUE", QString::fromUtf8("45.00 €")}, {"PRINT_RUN", "3000"},
            {"ISSUED_DATE", "2019-11-30"}, {"COU_ID", "-1"}, {"KEYWORDS_ID", "2001"}, {"KEYWORDS", "<null>"},
            {"IMAGE_ADD_URL", "https://pictures.example/602001-2.jpg"}};
        for (const auto &[column, expected] : product)
            QCOMPARE(text(results, column), expected);
    }

    void shortRowsAreSkippedNotCounted()
    {
        FFake->setTextReply(countPath, "3;3");
        // A stamp row needs 33 fields. The middle one has 32 and is left out without failing the
        // page, so the done count ends at 2 although the server announced 3.
        FFake->setTextReply(pagePath, "[[" + bareRow(33, "1") + "];[" + bareRow(32, "2") + "];[" + bareRow(33, "3") + "]]");
        const auto worker = run(startData());
        QVERIFY(!worker->FError);
        QCOMPARE(FTemp->cdsImportStampData.RecordCount(), 2);
        QCOMPARE(FTemp->FiVAPIDetailsCount, 2);
    }

    void resumeStartsAtTheFirstUnfinishedPage()
    {
        FFake->setReply(countPath, {{"search_count", search("stamps", 50, 300)}});
        FFake->setReply(pagePath, {{"search_page", search("stamps", 50, 300)}});
        FTemp->FbVAPIResume = true;
        // 250 records at 50 a page are five full pages, so the resumed run asks for page 6 alone
        // and its 50 rows bring the count to 300.
        FTemp->FiVAPIDetailsCount = 250;
        const auto worker = run(startData());
        QCOMPARE(pagesAsked(*FFake), QStringList{"6"});
        QCOMPARE(FTemp->FiVAPIDetailsCount, 300);
        QCOMPARE(worker->FPacketNoProgress.load(), 6);
    }

    // The skipped row leaves the done count at 2 for a page size of 3, which is no full page, so
    // the resume asks for page 1 again. Its two good rows are already in the table and must not be
    // added a second time.
    void resumedPageAddsNoRowTwice()
    {
        FFake->setTextReply(countPath, "3;3");
        FFake->setTextReply(pagePath, "[[" + bareRow(33, "1") + "];[" + bareRow(32, "2") + "];[" + bareRow(33, "3") + "]]");
        run(startData());
        FTemp->FbVAPIResume = true;
        run(startData());
        QCOMPARE(pagesAsked(*FFake), (QStringList{"1", "1"}));
        QCOMPARE(FTemp->cdsImportStampData.RecordCount(), 2);
    }

    void stopDuringAFetchKeepsThatPage()
    {
        // The delay leaves time to set FStop while page 1 is still on its way. FStop lets that
        // request finish and its 50 rows be stored, and then keeps pages 2 and 3 from being asked.
        QJsonObject slow{{"search_page", search("stamps", 50, 150)}, {"delay_ms", 600}};
        FFake->setReply(countPath, {{"search_count", search("stamps", 50, 150)}});
        FFake->setReply(pagePath, slow);
        TVAPISearchThread worker({}, {}, {}, false, 0, startData(), *FTemp);
        QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(*FFake).size(), 1, 10000);
        worker.FStop = true;
        QTRY_VERIFY_WITH_TIMEOUT(worker.FFinished, 10000);
        QVERIFY(!worker.FError);
        QCOMPARE(FTemp->cdsImportStampData.RecordCount(), 50);
        QCOMPARE(pagesAsked(*FFake), QStringList{"1"});
    }

    void forcedStopAbortsTheRequestAtOnce()
    {
        FFake->setTextReply(countPath, "50;150");
        // The reply would take 20 seconds, far longer than the 2 seconds allowed below, so the
        // test passes only if FForcedStop breaks off the running request. Such a stop does not
        // count as an error.
        FFake->setReply(pagePath, {{"action", "drop"}, {"delay_ms", 20000}});
        TVAPISearchThread worker({}, {}, {}, false, 0, startData(), *FTemp);
        QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(*FFake).size(), 1, 10000);
        QElapsedTimer clock;
        clock.start();
        worker.FForcedStop = true;
        QVERIFY(worker.wait(2000));
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(worker.FFinished);
        QVERIFY(!worker.FError);
    }

    void forcedStopDropsAPendingHandOver()
    {
        FFake->setReply(countPath, {{"search_count", search("stamps", 50, 150)}});
        FFake->setReply(pagePath, {{"search_page", search("stamps", 50, 150)}});
        TVAPISearchThread worker({}, {}, {}, false, 0, startData(), *FTemp);
        // Without the event loop the first page waits for the UI thread.
        QTest::qSleep(1500);
        QCOMPARE(FTemp->cdsImportStampData.RecordCount(), 0);
        worker.FForcedStop = true;
        QVERIFY(worker.wait(2000));
        QCoreApplication::processEvents();
        QCOMPARE(FTemp->cdsImportStampData.RecordCount(), 0);
        QVERIFY(!worker.FError);
        QCOMPARE(pagesAsked(*FFake), QStringList{"1"});
    }

    void releaseWhileAHandOverWaitsDoesNotHang()
    {
        FFake->setReply(countPath, {{"search_count", search("stamps", 50, 150)}});
        FFake->setReply(pagePath, {{"search_page", search("stamps", 50, 150)}});
        auto worker = std::make_unique<TVAPISearchThread>(QString(), QString(), QString(), false, 0, startData(), *FTemp);
        QTest::qSleep(1500);
        // The destructor runs on the very thread the worker is waiting for, so it has to release
        // that wait before it can join the thread. A hand-over still queued must not touch the
        // results afterwards.
        worker.reset();
        QCoreApplication::processEvents();
        QCOMPARE(FTemp->cdsImportStampData.RecordCount(), 0);
    }

    void remainingTimeCaptions_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("caption");
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours are named only when there are
        // some, minutes and seconds even at 0, and only the value 1 takes the singular.
        QTest::newRow("hours") << 3725 << "Remaining Time: About 1 Hour, 2 Minutes and 5 Seconds";
        QTest::newRow("singular") << 61 << "Remaining Time: About 1 Minute and 1 Second";
        QTest::newRow("zero") << 0 << "Remaining Time: About 0 Minutes and 0 Seconds";
        QTest::newRow("two hours") << 7200 << "Remaining Time: About 2 Hours, 0 Minutes and 0 Seconds";
    }

    void remainingTimeCaptions()
    {
        QFETCH(int, seconds);
        QTEST(TVAPISearchThread::RemainingTimeText(seconds), "caption");
    }

    void estimateStartsAtTwentyRecords()
    {
        // Tests both sides of the limit: after 19 records there is no estimate yet, after 20 there
        // is. Both runs share one results table, so it is emptied in between.
        for (const int records : {19, 20}) {
            FFake->setReply(countPath, {{"search_count", search("stamps", 50, records)}});
            FFake->setReply(pagePath, {{"search_page", search("stamps", 50, records)}});
            const auto worker = run(startData());
            QCOMPARE(worker->RemainingTimeCaption().startsWith("Remaining Time: About"), records == 20);
            FTemp->cdsImportStampData.EmptyDataSet();
        }
    }
};

// Starts a QCoreApplication, which gives the tests an event loop for the hand-overs without
// needing a display.
QTEST_GUILESS_MAIN(TestSearchWorker)
#include "tst_searchworker.moc"
