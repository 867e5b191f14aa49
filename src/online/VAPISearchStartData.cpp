/*
 * Collects into one value everything the search worker needs, so that the worker can decode rows
 * without touching the settings or the database. Settings are copied first, then the resume state,
 * then the two built-in lists become hashes keyed by catalogue number, and last the collection's
 * own numbers are read by a query. It has to run before the thread object is created, because that
 * constructor takes the finished data and may reset the results counter read here.
 */
#include "online/VAPISearchStartData.h"

#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/FDConnection.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/VapiCatalogCodes.h"
#include "framework/WebServiceAddress.h"

#include <QSqlError>
#include <QSqlQuery>

TVAPISearchStartData GatherVAPISearchStartData(int expectedCount, const TSettings &settings, TDMVorelList &lists,
                                               TFDConnection &connection, const TDMVorelTemp &temp)
{
    TVAPISearchStartData start;
    start.ExpectedCount = expectedCount;
    // The empty path yields the bare address; the worker appends its own paths, which begin with
    // "/".
    start.WebApiAddress = WebServiceUrl(QString());
    start.Identity = {settings.ApplicationID.trimmed(), settings.MotherBoardSerial.trimmed(),
                      settings.OSVersion.trimmed(), settings.AppVersion.trimmed()};
    start.LanguageCode = GetApiLanguageCode(settings.ApplicationLanguage).trimmed();
    start.Lookups.OmitWords = settings.SortOmitWord.value_or(QStringList());
    start.Resume = temp.FbVAPIResume;
    start.RecordsDone = temp.FiVAPIDetailsCount;

    // Lists that are already open are left as they are; only a closed one is opened, since the
    // loops below need its rows.
    if (!lists.tabCountrySys.Active())
        lists.SetDataSetCountrySys(true);
    if (!lists.tabKeywordsSys.Active())
        lists.SetDataSetKeywordsSys(true);
    const CachedDataSet &countries = lists.tabCountrySys;
    const int countryNumber = countries.FieldIndex(QStringLiteral("UNIQUE_NUMBER"));
    const int countryId = countries.FieldIndex(QStringLiteral("ID"));
    const int countryName = countries.FieldIndex(QStringLiteral("NAME"));
    // Keys are trimmed because decoded row fields are trimmed too, and the lookup needs an exact
    // match. If two rows share a number, the later one wins.
    for (int row = 0; row < countries.RecordCount(); ++row)
        start.Lookups.Countries.insert(countries.ValueAt(row, countryNumber).toString().trimmed(),
                                       {countries.ValueAt(row, countryId).toInt(), countries.ValueAt(row, countryName).toString()});
    const CachedDataSet &keywords = lists.tabKeywordsSys;
    const int keywordNumber = keywords.FieldIndex(QStringLiteral("UNIQUE_NUMBER"));
    const int keywordName = keywords.FieldIndex(QStringLiteral("NAME"));
    for (int row = 0; row < keywords.RecordCount(); ++row)
        start.Lookups.Keywords.insert(keywords.ValueAt(row, keywordNumber).toString().trimmed(),
                                      keywords.ValueAt(row, keywordName).toString());

    QSqlQuery query(connection.Db());
    // The rows are read once from first to last, so Qt need not keep earlier ones in memory.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT UNIQUE_NUMBER FROM VRL_COLLECTION WHERE UNIQUE_NUMBER IS NOT NULL")))
        throw EError(SqlErrorText(query.lastError()));
    while (query.next())
        start.Lookups.LocalNumbers.insert(query.value(0).toString());
    return start;
}
