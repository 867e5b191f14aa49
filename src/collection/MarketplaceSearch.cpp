/*
 * Turns a record's texts into web addresses. A search text can be a numbered combination of record
 * fields or the values of ticked fields; for a site it is encoded word by word and put into that
 * site's own query form. Host names come from the settings, except for eBay, whose domain
 * GetAuctionSite supplies. Blank input gives an empty URL instead of a search for nothing.
 */
#include "MarketplaceSearch.h"

#include "framework/AuctionSites.h"
#include "framework/WebLinkSettings.h"

#include <QStringList>

namespace {

QUrl httpsUrl(const QString &host, const QString &pathAndQuery)
{
    // Strict parsing rejects a malformed address where the default mode would try to repair it, so
    // the parts must arrive already encoded.
    return QUrl(QStringLiteral("https://") + host + pathAndQuery, QUrl::StrictMode);
}

}

QString MarketplaceWords(const QString &text)
{
    QStringList words;
    // Words are encoded before they are joined, so a plus sign in the text becomes %2B and stays
    // distinct from the joining ones.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words << QString::fromLatin1(QUrl::toPercentEncoding(word));
    return words.join(QLatin1Char('+'));
}

QUrl MarketplaceSearchUrl(TMarketplace site, const QString &text)
{
    const QString words = MarketplaceWords(text.trimmed());
    if (words.isEmpty())
        return {};
    switch (site) {
    case TMarketplace::HipStamp:
        return httpsUrl(WebLinkSettings.HipStampHost, QStringLiteral("/search?keywords=") + words);
    case TMarketplace::Delcampe:
        return httpsUrl(WebLinkSettings.DelcampeHost,
                        QStringLiteral("/en_GB/collectables/search?categories%5B%5D=30001&search_mode=all"
                                       "&is_searchable_in_descriptions=0&is_searchable_in_translations=0&term=")
                            + words + QStringLiteral("&show_type=all&display_ongoing=ongoing"));
    case TMarketplace::EBay:
        return httpsUrl(QStringLiteral("www.") + GetAuctionSite(), QStringLiteral("/sch/Stamps-/260/i.html?_nkw=") + words);
    case TMarketplace::None:
    case TMarketplace::Colnect:
        break;
    }
    return {};
}

QString QuickSearchText(int kind, const TQuickSearchRecord &r)
{
    switch (kind) {
    case 1:
        // Only the ends are trimmed: with an empty series, "Austria" and "1950" keep two blanks
        // between them, which MarketplaceWords would drop.
        return (r.Country + QLatin1Char(' ') + r.Series + QLatin1Char(' ') + r.Year).trimmed();
    case 2:
        return (r.Country + QLatin1Char(' ') + r.Year).trimmed();
    case 3:
        return (r.Country + QLatin1Char(' ') + r.MichelNumber).trimmed();
    case 4:
        return (r.Series + QLatin1Char(' ') + r.Year).trimmed();
    default:
        return {};
    }
}

QUrl ColnectItemUrl(const QString &uniqueNumber, int importType)
{
    const QString number = uniqueNumber.trimmed();
    if (number.isEmpty())
        return {};
    const QString path = importType == 1 ? QStringLiteral("/en/philatelic_products/philatelic_product/")
                                         : QStringLiteral("/en/stamps/stamp/");
    // Encoding keeps a slash or question mark in the number from changing the path.
    return httpsUrl(WebLinkSettings.ColnectHost, path + QString::fromLatin1(QUrl::toPercentEncoding(number)));
}

QString BuildSearchText(const QList<QPair<bool, QString>> &fields)
{
    QStringList parts;
    // Blank values are left out, so "Austria", " " and "1950" give "Austria 1950".
    for (const auto &[ticked, value] : fields)
        if (ticked && !value.trimmed().isEmpty())
            parts << value.trimmed();
    return parts.join(QLatin1Char(' ')).trimmed();
}
