#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Date texts of ini files, SQL literals, file names and the synchronisation files.

// The zero of the date-time scale these texts share: 30 December 1899, 00:00.
QDateTime ZeroDateTime();
// The date value 1.0 of that scale: 31 December 1899, what a failed ISO text gives.
QDate FirstDay();

// Year without leading zeros, "-", month and day in two digits: 2023-03-07.
QString DateToIsoText(const QDate &date);
// Year without leading zeros, month and day in two digits, together: 20230307.
QString DateToCompactText(const QDate &date);
// Year from characters 1-4, month 6-7, day 9-10; FirstDay() when a part is not a
// number or the date does not exist.
QDate IsoTextToDate(const QString &text);

// "yyyymmddhhnnss": year in four digits, the rest in two.
QString DateTimeToCompactText(const QDateTime &dateTime);
// The inverse; ZeroDateTime() when a part is not a number or the date or time is invalid.
QDateTime CompactTextToDateTime(const QString &text);

// The locale's short date format with a four-digit year, so that a typed
// year never falls into another century.
QString ShortDateFormatLongYear();
// How date fields show a date: "d MMM yyyy" with the locale's month names,
// the same in every locale, so that day and month are never mistaken.
QString ShownDateFormat();
// A typed date in the locale's short format (four-digit year), as ISO
// "yyyy-MM-dd" or in the shown format; nothing when the text is empty or
// reads as none of them.
std::optional<QDate> ReadTypedDate(const QString &text);
