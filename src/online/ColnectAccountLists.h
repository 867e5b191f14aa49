#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The four lists of a Colnect account, index 0 to 3: the name the web API
// takes, the caption and the system status (SYS_INDEX) an item of the list gets.
inline constexpr int ColnectListCount = 4;
QString ColnectListName(int listIndex);
QString ColnectListCaption(int listIndex);
inline int ColnectListSystemStatus(int listIndex) { return listIndex + 1; }

// A per-country or item-list reply decoded from Base64 and trimmed; no value
// when the reply is not Base64 at all (an error page, a text of the web server).
std::optional<QString> DecodeColnectReply(const QString &reply);
// A decoded reply is a bracketed array ("[]" included).
bool IsColnectArray(const QString &decoded);

// One decoded per-country reply of a list.
struct TColnectCountryReply {
    enum class Kind { Error, Private, Empty, Rows };
    Kind ReplyKind = Kind::Empty;
    int Total = 0;            // the sum of the rows' counts
    QStringList CountryRows;  // the rows, each a comma-separated item of the array
};
// A text that is neither "Private Page" nor an array counts as "Error".
TColnectCountryReply ReadColnectCountryReply(const QString &decoded);

// The country's item number of a per-country row (trimmed field 0).
QString ColnectCountryNumber(const QString &countryRow);

// The item rows of a decoded item-list reply.
QStringList ColnectItemRows(const QString &decoded);

// "<caption> - <total> records found", with " (Marked as private)" for a private list.
QString ColnectListBoxCaption(int listIndex, int total, bool isPrivate);

// The account name as sent and shown: trimmed, blanks replaced by "-".
QString ColnectAccountName(const QString &typed);

// One list's reply and total, kept from the account check to the import.
struct TColnectList {
    QString Reply;
    int Total = 0;
    bool Private = false;
};
