#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Parsers of the catalogue web API's text replies. Each fills a list the caller owns.

// A bracketed row list "[[row];[row]...]]" (possibly cut at "|" by the caller) into one
// item per row; an empty reply gives no row.
void ParseBracketList(const QString &reply, QStringList &rows, bool clearFirst = true);

// True when a whole reply has the shape of a bracketed row list: empty (no
// rows), or opened by "[[" and closed by "]]". An error page or an error
// message has not, whatever its HTTP status.
bool IsBracketListReply(const QString &reply);

// The numbers of a reply that is standard Base64 of numbers joined by ";"
// (every ";" separates, blanks included); an empty reply gives none. False
// when the reply is not such a list (an error page, a message).
bool ParseBase64NumberList(const QString &reply, QStringList &numbers);

// The trimmed text split at every delimiter and only there; empty items are kept, an
// empty text gives no item.
void SplitToList(const QString &text, QStringList &items, QChar delimiter);

// An array of arrays ([[v,v],[v,v]]) of quoted texts, numbers and null into one item per
// inner array, its values joined by ",": texts stay quoted as they came (with their
// escapes), null becomes "". Brackets, "|" and "null" inside quoted texts are kept.
void ParsePipeList(const QString &arrayText, QStringList &items);

// One item of ParsePipeList into its fields: a quoted field is read to its closing quote
// (commas inside kept, \" written as the escape \u0022 for DecodeJsonText, a doubled
// quote standing for one); an unquoted null gives an empty field; brackets outside
// quotes are ignored.
void ParseCsvRow(const QString &itemText, QStringList &fields);
