#pragma once

#include "database/CachedDataSet.h"

#include <QString>
#include <QStringList>

#include <functional>

// The country, keyword and year lists of the search parameters, one set per
// tab (0 stamps, 1 philatelic products), each item with the number of
// catalogue records behind it, filled from the web API's count lists.
class VAPISearchCountLists {
public:
    // get: fetches a complete URL (HttpGetText by default).
    explicit VAPISearchCountLists(std::function<QString(const QString &url)> get = {});

    struct TTab {
        TMemTable Country{QStringLiteral("cdsVAPICountry")};
        TMemTable Keywords{QStringLiteral("cdsVAPIKeywords")};
        TMemTable Years{QStringLiteral("cdsVAPIYears")};
    };
    TTab Tabs[2];

    // What a tab's combos hold: the shown texts and the key values.
    struct TChoice {
        QString CountryText, CountryId;
        QString KeywordText, KeywordId;
        QString YearText, YearId;
    };

    // Refills the lists after a change: initial fills countries and
    // keywords; otherwise the keywords and years narrow to the choice.
    // callerIsCountry: the country combo changed. Raises EError when a
    // request fails; lists not yet refilled keep their rows.
    void LoadSearchCountLists(int tab, bool initial, bool callerIsCountry, const TChoice &choice);

    // The expected count of a choice (the most specific item's) and its
    // year parameter; the year "0" adds none.
    struct TCount {
        int Records = 0;
        QString Years;
    };
    TCount SearchCount(int tab, const TChoice &choice);

    static constexpr int MaximumRecords = 10000;
    // The year dialog opens when asked, or for too many records without a year.
    static bool NeedsYearChoice(bool chooseYears, int records, const QString &yearText);

    // "Select Years": an item's parameter ("UnknownYear" for the unknown
    // year, in the translated or the English word) and its record count.
    static QString YearParameter(const QString &itemText);
    static int YearItemCount(const QString &itemText);

private:
    QString fetch(int tab, const QString &query);
    void fill(TMemTable &table, const QString &listText, bool years);

    std::function<QString(const QString &url)> FGet;
};
