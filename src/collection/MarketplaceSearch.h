#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Links from a record to outside sites: its catalogue page and the searches
// of the auction and marketplace sites. Every address is https; the words
// are percent-encoded, blanks joined by "+".

enum class TMarketplace { None = 0, Colnect = 1, HipStamp = 2, Delcampe = 3, EBay = 4 };

// The search words of a text as the sites take them: "Bosnia & Herzegovina"
// gives "Bosnia+%26+Herzegovina".
QString MarketplaceWords(const QString &text);

// The search page of a site for a text; empty for Colnect, none or a blank text.
QUrl MarketplaceSearchUrl(TMarketplace site, const QString &text);

// The quick search's text: kind 1 country, series and year; 2 country and
// year; 3 country and Michel number; 4 series and year (trimmed).
struct TQuickSearchRecord {
    QString Country;
    QString Series;
    QString Year;
    QString MichelNumber;
};
QString QuickSearchText(int kind, const TQuickSearchRecord &record);

// The catalogue's page of a record (import type 0 stamp, 1 philatelic
// product); empty without a number.
QUrl ColnectItemUrl(const QString &uniqueNumber, int importType);

// The auction dialog's text: the trimmed values of the ticked fields, in
// their order, single blanks between them.
QString BuildSearchText(const QList<QPair<bool, QString>> &fields);
