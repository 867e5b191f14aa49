// The count lists of the search parameters against the fake web API.
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "online/VAPISearchCountLists.h"
#include "support/FakeWebApi.h"
#include "support/TestPaths.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// Tab 0 of the search asks the first service, tab 1 the second. The tests use these paths as reply
// keys, bare or with a query appended, and as the start of the expected request targets.
const QString stampLists = QStringLiteral("/VAPI/VAPIStampSearchParamsCountList.php");
const QString productLists = QStringLiteral("/VAPI/VAPIPhilatelicProductSearchParamsCountList.php");

// Appends row by row so that a list with one row stays nested. Written as QJsonArray{row}, a
// single array could be taken for a copy, and the Slovenia row would lose its outer list.
QJsonArray rows(std::initializer_list<QJsonArray> items)
{
    QJsonArray list;
    for (const QJsonArray &item : items)
        list.append(item);
    return list;
}

// Wraps the lists the way the service sends them. The position in count_lists matters: countries
// then keywords on the first load, keywords then years after a country change.
QJsonObject lists(std::initializer_list<QJsonArray> parts)
{
    QJsonArray all;
    for (const QJsonArray &part : parts)
        all.append(part);
    return {{"count_lists", all}};
}

// A row holds id, name, display text and count. A year has no separate name, so its rows have
// three values only.
const QJsonArray countries = rows({{"40", "Austria", "Austria (12000)", 12000}, {"276", "Germany", "Germany (10000)", 10000}});
const QJsonArray keywords = rows({{"1", "Birds", "Birds (800)", 800}, {"2", "Ships", "Ships (300)", 300}});
// "Unknown" is placed between the years on purpose: the tests expect it first in the loaded list,
// so the loader has to move it.
const QJsonArray years = rows({{"2019", "2019 (1520)", 1520}, {"0", "Unknown (25)", 25}, {"2018", "2018 (900)", 900}});

// Walks the table with its own cursor and leaves it at the end. The table has to be active, so a
// caller unsure of that checks Active() first.
QStringList column(TMemTable &table, const char *field)
{
    QStringList values;
    for (table.First(); !table.Eof(); table.Next())
        values << table.Value(QLatin1String(field)).toString();
    return values;
}

}

// Runs the count lists against a local fake server: set replies, load, then compare the requests
// made and the tables filled. The fake is new for each test, so requests() starts empty and whole
// lists of targets can be compared.
class TestSearchCountLists : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebApi> FFake;

private slots:
    // The pattern matches any text, so any warning fails the test. Language 1 is what puts p4=en
    // into the expected targets.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*"));
        FFake = std::make_unique<FakeWebApi>(TestPaths::freshFolder("fake"));
        QVERIFY(FFake->start());
        Settings.WebServiceBaseUrl = FFake->baseUrl();
        Settings.ApplicationLanguage = 1;
    }

    void initialLoadFillsCountriesAndKeywords()
    {
        // A reply set for the bare path also answers a request that carries a query. A change
        // further down sets replies for full targets, where the answer has to depend on the
        // parameters.
        FFake->setReply(stampLists, lists({countries, keywords}));
        FFake->setReply(productLists, lists({rows({{"705", "Slovenia", "Slovenia (5)", 5}}), keywords}));
        VAPISearchCountLists search;
        // The arguments are the tab, whether it is the first load, whether the country was the box
        // changed, and the current choice. Only a first load sends p3=1.
        search.LoadSearchCountLists(0, true, false, {});
        search.LoadSearchCountLists(1, true, false, {});
        const QList<FakeRequest> asked = FFake->requests();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).target, stampLists + "?&p1&p2&p3=1&p4=en");
        QCOMPARE(asked.at(1).target, productLists + "?&p1&p2&p3=1&p4=en");
        QCOMPARE(column(search.Tabs[0].Country, "NAME_COUNT"), (QStringList{"Austria (12000)", "Germany (10000)"}));
        QCOMPARE(column(search.Tabs[0].Keywords, "ID"), (QStringList{"1", "2"}));
        QCOMPARE(column(search.Tabs[1].Country, "NAME"), QStringList{"Slovenia"});
        // The first load brings no years, so the table is either not created yet or empty.
        QVERIFY(!search.Tabs[0].Years.Active() || search.Tabs[0].Years.IsEmpty());
    }

    // Cases a to d of a change: the requests made and the lists refilled.
    void changesNarrowTheLists_data()
    {
        // callerIsCountry says which box was changed. The targets column is compared in order, so
        // a missing, extra or swapped request fails.
        QTest::addColumn<bool>("callerIsCountry");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("keywordIds");
        QTest::addColumn<QStringList>("yearTexts");
        const QString base = stampLists;
        QTest::newRow("a: country alone") << true << "40" << "" << QStringList{base + "?&p1=40&p2&p4=en"}
                                          << QStringList{"1", "2"} << QStringList{"Unknown (25)", "2019 (1520)", "2018 (900)"};
        // A keyword already chosen costs a second request when the country changes: first country
        // 40 alone with p4, then country 40 with keyword 1 and no p4.
        QTest::newRow("a: country with a keyword")
            << true << "40" << "1" << QStringList{base + "?&p1=40&p2&p4=en", base + "?&p1=40&p2=1"}
            << QStringList{"1", "2"} << QStringList{"Unknown (25)", "2019 (1520)", "2018 (900)"};
        // A keyword change refills only the years. The keyword list was not loaded before, so it
        // has to stay inactive, which the test reads as an empty list.
        QTest::newRow("b: keyword") << false << "40" << "1" << QStringList{base + "?&p1=40&p2=1&p4=en"}
                                    << QStringList{} << QStringList{"Unknown (25)", "2019 (1520)", "2018 (900)"};
        QTest::newRow("c: country cleared, keyword kept")
            << true << "" << "1" << QStringList{base + "?&p1&p2&p4=en", base + "?&p1&p2=1"} << QStringList{"1", "2"}
            << QStringList{"Unknown (25)", "2019 (1520)", "2018 (900)"};
        // With nothing chosen there are no years to offer: the list is emptied, not left as it
        // was.
        QTest::newRow("d: nothing chosen") << false << "" << "" << QStringList{base + "?&p1&p2&p4=en"}
                                           << QStringList{"1", "2"} << QStringList{};
    }

    void changesNarrowTheLists()
    {
        QFETCH(bool, callerIsCountry);
        QFETCH(QString, country);
        QFETCH(QString, keyword);
        QFETCH(QStringList, keywordIds);
        QFETCH(QStringList, yearTexts);
        // Keywords then years for a country; keywords alone or years alone otherwise.
        FFake->setReply(stampLists + "?&p1=40&p2&p4=en", lists({keywords, years}));
        FFake->setReply(stampLists + "?&p1=40&p2=1", lists({keywords, years}));
        FFake->setReply(stampLists + "?&p1=40&p2=1&p4=en", lists({years}));
        FFake->setReply(stampLists + "?&p1&p2&p4=en", lists({keywords}));
        FFake->setReply(stampLists + "?&p1&p2=1", lists({years}));
        VAPISearchCountLists search;
        // Seeds an old year that no case expects. It proves that the years are replaced, and in
        // case d, where no years arrive, that they are cleared.
        search.Tabs[0].Years.CreateDataSet();
        search.Tabs[0].Years.Append();
        search.Tabs[0].Years.SetValue("NAME_COUNT", "1990 (1)");
        search.Tabs[0].Years.Post();
        VAPISearchCountLists::TChoice choice;
        choice.CountryText = country.isEmpty() ? "" : "Austria (12000)";
        choice.CountryId = country;
        choice.KeywordText = keyword.isEmpty() ? "" : "Birds (800)";
        choice.KeywordId = keyword;
        search.LoadSearchCountLists(0, false, callerIsCountry, choice);
        QStringList targets;
        for (const FakeRequest &request : FFake->requests())
            targets << request.target;
        // QTEST compares with the data column of that name, which is why targets is not fetched
        // above.
        QTEST(targets, "targets");
        QCOMPARE(search.Tabs[0].Keywords.Active() ? column(search.Tabs[0].Keywords, "ID") : QStringList(), keywordIds);
        QCOMPARE(column(search.Tabs[0].Years, "NAME_COUNT"), yearTexts);
    }

    // A year's count goes before a keyword's, and a keyword's before a country's: 12000 for
    // Austria, 800 with "Birds", 1520 with 2019 as well.
    void theMostSpecificChoiceGivesTheCount()
    {
        FFake->setReply(stampLists + "?&p1&p2&p3=1&p4=en", lists({countries, keywords}));
        FFake->setReply(stampLists + "?&p1=40&p2=1&p4=en", lists({years}));
        VAPISearchCountLists search;
        search.LoadSearchCountLists(0, true, false, {});
        // The order is country text and id, keyword text and id, year text and id.
        VAPISearchCountLists::TChoice choice{"Germany (10000)", "276", "", "", "", ""};
        QCOMPARE(search.SearchCount(0, choice).Records, 10000);
        // The limit is 10000 itself: 10000 records need no year, 10001 do. A chosen year lifts the
        // demand, unless the first argument is true; then even 5 records with a year need the
        // choice.
        QVERIFY(!VAPISearchCountLists::NeedsYearChoice(false, 10000, {}));
        choice = {"Austria (12000)", "40", "", "", "", ""};
        QCOMPARE(search.SearchCount(0, choice).Records, 12000);
        QVERIFY(VAPISearchCountLists::NeedsYearChoice(false, 10001, {}));
        QVERIFY(!VAPISearchCountLists::NeedsYearChoice(false, 12000, "2019 (1520)"));
        QVERIFY(VAPISearchCountLists::NeedsYearChoice(true, 5, "2019 (1520)"));

        choice = {"Austria (12000)", "40", "Birds (800)", "1", "", ""};
        QCOMPARE(search.SearchCount(0, choice).Records, 800);
        // Loads the years for country and keyword, so that the year choices below have a list to
        // take their counts from.
        search.LoadSearchCountLists(0, false, false, choice);
        choice.YearText = "2019 (1520)";
        choice.YearId = "2019";
        QCOMPARE(search.SearchCount(0, choice).Records, 1520);
        QCOMPARE(search.SearchCount(0, choice).Years, "2019");
        choice.YearText = "Unknown (25)";
        choice.YearId = "0";
        QCOMPARE(search.SearchCount(0, choice).Records, 25);
        // Id "0" is the unknown year: it has a count of 25 but gives no year in Years.
        QCOMPARE(search.SearchCount(0, choice).Years, "");
    }

    void yearItems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<int>("records");
        // A year's text is split into the request parameter and the count in brackets: "2019
        // (1520)" gives 2019 and 1520, "Unknown (25)" gives UnknownYear and 25. Without brackets
        // the whole text is the parameter and the count is 0.
        QTest::newRow("unknown") << "Unknown (25)" << "UnknownYear" << 25;
        QTest::newRow("year") << "2019 (1520)" << "2019" << 1520;
        QTest::newRow("no count") << "2019" << "2019" << 0;
    }

    void yearItems()
    {
        QFETCH(QString, text);
        QTEST(VAPISearchCountLists::YearParameter(text), "parameter");
        QTEST(VAPISearchCountLists::YearItemCount(text), "records");
    }

    // The old lists may be given up only once a good reply is in. After the 503 the exception
    // reaches the caller and both keywords of the first load are still there.
    void aFailedRequestKeepsTheLists()
    {
        FFake->setReply(stampLists + "?&p1&p2&p3=1&p4=en", lists({countries, keywords}));
        VAPISearchCountLists search;
        search.LoadSearchCountLists(0, true, false, {});
        // Set for the full target, so only the request of the country change fails, not the first
        // load before it.
        FFake->setTextReply(stampLists + "?&p1=40&p2&p4=en", "down", 503);
        QVERIFY_THROWS_EXCEPTION(EError, search.LoadSearchCountLists(0, false, true, {"Austria (12000)", "40", "", "", "", ""}));
        QCOMPARE(search.Tabs[0].Keywords.RecordCount(), 2);
    }
};

// No widgets are used, so a plain QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestSearchCountLists)
#include "tst_searchcountlists.moc"
