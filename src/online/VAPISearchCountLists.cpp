/*
 * Fetches lists of countries, keywords and years with their record counts from a web service and
 * answers count questions from them. LoadSearchCountLists builds the query, fetch picks the script
 * and calls FGet, and fill turns one list of the reply into table rows. SearchCount then reads
 * these tables without a further request, so a tab's lists must be loaded before it can find a
 * count. Tab 1 has its own script and tables; any other tab value uses those of tab 0.
 */
#include "online/VAPISearchCountLists.h"

#include "framework/HttpTransport.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/VapiCatalogCodes.h"
#include "framework/VapiFieldDecoding.h"
#include "framework/VapiReplyParsers.h"
#include "framework/WebServiceAddress.h"

#include <QRegularExpression>

namespace {

// The order matters: the JSON text is wrapped in Base64, so its escapes can be decoded only after
// the outer layer is off.
QString textField(const QString &field)
{
    return DecodeJsonText(DecodeBase64Text(field.trimmed())).trimmed();
}

// The reply up to and including its first "|", and from there to the end
// (the whole reply without one).
QString firstList(const QString &reply)
{
    const qsizetype bar = reply.indexOf(QLatin1Char('|'));
    return bar < 0 ? reply : reply.left(bar + 1);
}

QString secondList(const QString &reply)
{
    const qsizetype bar = reply.indexOf(QLatin1Char('|'));
    return bar < 0 ? reply : reply.mid(bar);
}

void define(TMemTable &table, bool years)
{
    table.AddFieldDef(QStringLiteral("ID"), QMetaType::QString, 20);
    table.AddFieldDef(QStringLiteral("NAME"), QMetaType::QString, years ? 10 : 250);
    table.AddFieldDef(QStringLiteral("NAME_COUNT"), QMetaType::QString, years ? 20 : 250);
    table.AddFieldDef(QStringLiteral("REC_COUNT"), QMetaType::Int);
    table.AddFieldDef(QStringLiteral("SORT"), QMetaType::Int);
}

// Returns -1 for "not found", which keeps it apart from a listed entry with 0 records.
int countOf(TMemTable &table, const QString &id)
{
    if (id.isEmpty() || !table.Active() || !table.Locate(QStringLiteral("ID"), {id}))
        return -1;
    return table.Value(QStringLiteral("REC_COUNT")).toInt();
}

}

// An empty function falls back to HttpGetText; a given one takes over every request of this
// object.
VAPISearchCountLists::VAPISearchCountLists(std::function<QString(const QString &url)> get)
    : FGet(get ? std::move(get) : [](const QString &url) { return HttpGetText(url); })
{
    for (TTab &tab : Tabs) {
        define(tab.Country, false);
        define(tab.Keywords, false);
        define(tab.Years, true);
    }
}

QString VAPISearchCountLists::fetch(int tab, const QString &query)
{
    const QString path = tab == 1 ? QStringLiteral("/VAPI/VAPIPhilatelicProductSearchParamsCountList.php")
                                  : QStringLiteral("/VAPI/VAPIStampSearchParamsCountList.php");
    return FGet(WebServiceUrl(path + query));
}

// Year rows have one field less. Others hold ID, name, display text and count; a year row holds
// year, display text and count, and its first field fills both ID and NAME. Rows that are too
// short or lack the first field are skipped, and a count that is no number becomes 0.
void VAPISearchCountLists::fill(TMemTable &table, const QString &listText, bool years)
{
    table.DeleteIndex();
    table.CreateDataSet();
    QStringList rows;
    ParseBracketList(listText, rows);
    const int minimum = years ? 3 : 4;
    for (const QString &rowText : std::as_const(rows)) {
        QStringList fields;
        SplitToList(rowText, fields, QLatin1Char(','));
        if (fields.size() < minimum || fields.at(0).trimmed().isEmpty())
            continue;
        const QString id = DecodeBase64Text(fields.at(0).trimmed()).trimmed();
        table.Append();
        table.SetValue(QStringLiteral("ID"), id);
        table.SetValue(QStringLiteral("NAME"), years ? textField(fields.at(0)) : textField(fields.at(1)));
        table.SetValue(QStringLiteral("NAME_COUNT"), textField(fields.at(years ? 1 : 2)));
        table.SetValue(QStringLiteral("REC_COUNT"), DecodeBase64Text(fields.at(years ? 2 : 3).trimmed()).trimmed().toInt());
        table.SetValue(QStringLiteral("SORT"), 1);
        table.Post();
    }
    table.AddIndex(QStringLiteral("SortFields"), {QStringLiteral("SORT"), QStringLiteral("NAME_COUNT")},
                   years ? QStringList{QStringLiteral("NAME_COUNT")} : QStringList{}, false);
}

// The query decides which lists the reply contains, so the branches below must stay in step with
// the conditions that build it. An ID counts only while its text is filled in. When the country
// field is the caller, the keyword is left out of the first request, so that the new keyword list
// is not narrowed by the old keyword.
void VAPISearchCountLists::LoadSearchCountLists(int tab, bool initial, bool callerIsCountry, const TChoice &choice)
{
    TTab &lists = Tabs[tab == 1 ? 1 : 0];
    const QString country = choice.CountryText.trimmed().isEmpty() ? QString() : choice.CountryId.trimmed();
    const bool keywordChosen = !choice.KeywordText.trimmed().isEmpty();
    // Parameters without a choice stay in the query without a value: country 5 and no keyword
    // begin with "?&p1=5&p2".
    QString query = QStringLiteral("?&p1");
    if (!country.isEmpty())
        query += QLatin1Char('=') + country;
    query += QStringLiteral("&p2");
    if (keywordChosen && !callerIsCountry)
        query += QLatin1Char('=') + choice.KeywordId.trimmed();
    if (initial)
        query += QStringLiteral("&p3=1");
    query += QStringLiteral("&p4=") + GetApiLanguageCode(Settings.ApplicationLanguage).trimmed();
    QString reply = fetch(tab, query);

    if (initial) {
        fill(lists.Country, firstList(reply), false);
        fill(lists.Keywords, secondList(reply), false);
    } else if (!country.isEmpty() && (!keywordChosen || callerIsCountry)) {
        fill(lists.Keywords, firstList(reply), false);
        // The first reply was asked for without the keyword, so its years would ignore it. A
        // second request with both choices supplies the years instead.
        if (keywordChosen)
            reply = fetch(tab, QStringLiteral("?&p1=") + country + QStringLiteral("&p2=") + choice.KeywordId.trimmed());
        fill(lists.Years, secondList(reply), true);
    } else if (keywordChosen && !callerIsCountry) {
        fill(lists.Years, reply, true);
    } else if (keywordChosen) {
        fill(lists.Keywords, reply, false);
        // With no country the first reply holds keywords only, so the years need a request of
        // their own.
        fill(lists.Years, fetch(tab, QStringLiteral("?&p1&p2=") + choice.KeywordId.trimmed()), true);
    } else {
        fill(lists.Keywords, reply, false);
        lists.Years.DeleteIndex();
        lists.Years.CreateDataSet();
    }
}

// Later choices override earlier ones: country 500, keyword 40 and year 7 give 7. If the year is
// not in its list, the 40 stands.
VAPISearchCountLists::TCount VAPISearchCountLists::SearchCount(int tab, const TChoice &choice)
{
    TTab &lists = Tabs[tab == 1 ? 1 : 0];
    TCount count;
    auto take = [&count](int records) {
        if (records >= 0)
            count.Records = records;
    };
    if (!choice.CountryText.trimmed().isEmpty())
        take(countOf(lists.Country, choice.CountryId));
    if (!choice.KeywordText.trimmed().isEmpty())
        take(countOf(lists.Keywords, choice.KeywordId));
    if (!choice.YearText.trimmed().isEmpty()) {
        const int records = countOf(lists.Years, choice.YearId);
        take(records);
        const QString year = choice.YearId.trimmed();
        // Year "0" still supplies its record count but is not passed on as a year.
        if (records >= 0 && year != QLatin1String("0"))
            count.Years = year;
    }
    return count;
}

// Unless the user asks for it, a year choice is needed only above MaximumRecords and with no year
// entered; exactly MaximumRecords does not trigger it.
bool VAPISearchCountLists::NeedsYearChoice(bool chooseYears, int records, const QString &yearText)
{
    return chooseYears || (records > MaximumRecords && yearText.trimmed().isEmpty());
}

// "1987 (25)" gives "1987". The unknown entry is recognised by its translated and its English
// text, as cutting it to four characters would yield no year.
QString VAPISearchCountLists::YearParameter(const QString &itemText)
{
    if (itemText.contains(ResString(rsUnknown)) || itemText.contains(QLatin1String("Unknown")))
        return QStringLiteral("UnknownYear");
    return itemText.left(4);
}

int VAPISearchCountLists::YearItemCount(const QString &itemText)
{
    // Anchored to the end, so only the closing bracket counts: "1987 (25)" gives 25, and a text
    // without one gives 0.
    static const QRegularExpression closing(QStringLiteral("\\((\\d+)\\)\\s*$"));
    const QRegularExpressionMatch match = closing.match(itemText);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
