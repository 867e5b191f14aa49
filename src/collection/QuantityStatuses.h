#pragma once

#include <QString>

class CachedDataSet;
class TFDConnection;

// Which of the built-in statuses Have, Wish, Trade and Sell a record's
// holdings call for: a kind is set when any holding has more than 0 of it.
struct QuantityFlags {
    bool have = false;
    bool wish = false;
    bool trade = false;
    bool sell = false;
    bool operator==(const QuantityFlags &) const = default;
};

QuantityFlags FlagsOfHoldings(const CachedDataSet &holdings);
QuantityFlags StoredQuantityFlags(TFDConnection &connection, qint64 recordId);

// The record's STATUS_ID ("1,4") and STATUS_NAME ("Have,Sell") for the flags.
struct QuantityStatusTexts {
    QString ids;
    QString names;
};
QuantityStatusTexts StatusTextsOfFlags(const QuantityFlags &flags);

// Links the record to the built-in statuses the flags set and unlinks it
// from the others (new links with a GUID and SYNC 1), in one transaction of
// `connection`. Statuses missing from the list are left out.
void SetQuantitesChangeStatusesByID(TFDConnection &connection, qint64 recordId, const QuantityFlags &flags);
