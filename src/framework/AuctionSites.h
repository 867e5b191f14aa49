#pragma once

#include <QString>

// The auction site used when the setting names none.
inline constexpr char DefaultAuctionHost[] = "ebay.com";

// The host of the chosen auction site from the name of its settings option
// ("chkebay_co_uk" gives "ebay.co.uk"); a blank option gives DefaultAuctionHost.
QString GetAuctionSite(const QString &optionName);
// The same for the setting OnlineAuctionEBay.
QString GetAuctionSite();
