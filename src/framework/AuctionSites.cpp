/*
 * Turns a settings option name into a host by plain text replacement; the overload without
 * arguments feeds the stored setting through the same path.
 */
#include "framework/AuctionSites.h"

#include "framework/TarnSettings.h"

QString GetAuctionSite(const QString &optionName)
{
    if (optionName.trimmed().isEmpty())
        return QString::fromLatin1(DefaultAuctionHost);
    QString host = optionName;
    host.replace(QLatin1String("chkebay"), QLatin1String("ebay"));
    host.replace(QLatin1Char('_'), QLatin1Char('.'));
    return host;
}

QString GetAuctionSite()
{
    return GetAuctionSite(Settings.OnlineAuctionEBay);
}
