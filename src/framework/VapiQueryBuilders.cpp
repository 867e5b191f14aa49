/*
 * Builds the query strings of the web API, whose parameters are named by number, p1 onwards. Most
 * builders start with the four identity parameters and append their own from p5, with bare names
 * for numbers they leave unused. The overloads without an identity read it, and the language where
 * needed, from Settings at the time of the call and pass it to the full versions.
 */
#include "framework/VapiQueryBuilders.h"

#include "framework/QueryValueEncoding.h"
#include "framework/TarnSettings.h"
#include "framework/VapiCatalogCodes.h"

namespace {
// "&pN" alone when the trimmed value is empty, else "&pN=value".
QString optionalParameter(int number, const QString &value)
{
    // A value of blanks only counts as empty; the number still appears, as in "&p2".
    const QString trimmed = value.trimmed();
    const QString name = QStringLiteral("&p%1").arg(number);
    return trimmed.isEmpty() ? name : name + QLatin1Char('=') + EncodeQueryValue(trimmed);
}

// Keeps the equals sign even when the trimmed value is empty, unlike optionalParameter.
QString filledParameter(int number, const QString &value)
{
    return QStringLiteral("&p%1=").arg(number) + EncodeQueryValue(value.trimmed());
}

// Both ends are included: 6 and 9 give "&p6&p7&p8&p9". A first above last gives an empty text.
QString emptyParameters(int first, int last)
{
    QString text;
    for (int number = first; number <= last; ++number)
        text += QStringLiteral("&p%1").arg(number);
    return text;
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
}

// The query begins with "?&p1=", because the helpers put "&" before every parameter. The other
// builders append to this result, so it must stay first and carries the only "?".
QString BuildIdentityQuery(const TApiIdentity &identity)
{
    return QLatin1Char('?') + filledParameter(1, identity.Installation)
           + filledParameter(2, identity.BoardSerial) + filledParameter(3, identity.OSVersion)
           + filledParameter(4, identity.AppVersion);
}

// Sends no identity, so country, keywords and years are p1 to p3 here but p11 to p13 in
// BuildSearchQuery.
QString BuildSearchCountQuery(const QString &country, const QString &keywords, const QString &years)
{
    return QLatin1Char('?') + optionalParameter(1, country) + optionalParameter(2, keywords)
           + optionalParameter(3, years);
}

QString BuildSearchQuery(const TApiIdentity &identity, const QString &languageCode,
                         const QString &country, const QString &keywords, const QString &years,
                         bool additionalImages, int page, bool mobile)
{
    // p5 is "Mobile" or a bare name, so the numbers after it stay the same in both cases.
    return BuildIdentityQuery(identity)
           + optionalParameter(5, mobile ? QStringLiteral("Mobile") : QString())
           + emptyParameters(6, 9) + filledParameter(10, languageCode)
           + optionalParameter(11, country) + optionalParameter(12, keywords)
           + optionalParameter(13, years) + filledParameter(14, QString::number(page))
           + filledParameter(15, flag(additionalImages));
}

// The numbers differ from the search: p11 holds the unique numbers and p12 the image flag, which
// BuildSearchQuery sends as p15.
QString BuildReturnRecordsQuery(const TApiIdentity &identity, const QString &languageCode,
                                const QString &uniqueNumbers, bool additionalImages)
{
    return BuildIdentityQuery(identity) + emptyParameters(5, 9) + filledParameter(10, languageCode)
           + optionalParameter(11, uniqueNumbers) + filledParameter(12, flag(additionalImages));
}

QString BuildUserCountryListQuery(const TApiIdentity &identity, const QString &accountName,
                                  const QString &listName)
{
    return BuildIdentityQuery(identity) + optionalParameter(5, accountName)
           + optionalParameter(6, listName);
}

// The count is sent even when it is 0; an empty account name with 25 records leaves a bare "&p5"
// and puts 25 in p6.
QString BuildImportLogQuery(const TApiIdentity &identity, const QString &accountName, int recordCount)
{
    return BuildIdentityQuery(identity) + optionalParameter(5, accountName)
           + filledParameter(6, QString::number(recordCount));
}

QString BuildReturnImageQuery(const TApiIdentity &identity, const QString &uniqueNumbers)
{
    // The unique numbers take p10, the place of the language code in the record query; no language
    // is sent.
    return BuildIdentityQuery(identity) + emptyParameters(5, 9) + filledParameter(10, uniqueNumbers);
}

TApiIdentity CurrentApiIdentity()
{
    // The values are matched to the members by position, so this order must follow the declaration
    // of TApiIdentity.
    return {Settings.ApplicationID, Settings.MotherBoardSerial, Settings.OSVersion, Settings.AppVersion};
}

QString BuildSearchQuery(const QString &country, const QString &keywords, const QString &years,
                         bool additionalImages, int page, bool mobile)
{
    // The leading TApiIdentity argument selects the full overload, so this does not call itself.
    return BuildSearchQuery(CurrentApiIdentity(), GetApiLanguageCode(Settings.ApplicationLanguage),
                            country, keywords, years, additionalImages, page, mobile);
}

QString BuildReturnRecordsQuery(const QString &uniqueNumbers, bool additionalImages)
{
    return BuildReturnRecordsQuery(CurrentApiIdentity(), GetApiLanguageCode(Settings.ApplicationLanguage),
                                   uniqueNumbers, additionalImages);
}

QString BuildUserCountryListQuery(const QString &accountName, const QString &listName)
{
    return BuildUserCountryListQuery(CurrentApiIdentity(), accountName, listName);
}

QString BuildImportLogQuery(const QString &accountName, int recordCount)
{
    return BuildImportLogQuery(CurrentApiIdentity(), accountName, recordCount);
}

QString BuildReturnImageQuery(const QString &uniqueNumbers)
{
    return BuildReturnImageQuery(CurrentApiIdentity(), uniqueNumbers);
}
