#pragma once

#include <QString>
#include <QStringList>

// Small text and number conversions shared by every subsystem.

// The decimal value right-aligned in width with leading zeros; a wider value is not cut.
QString PadNumber(qint64 value, int width);

// With firstRunOnly the first unbroken run of the digits 0-9 (empty when none),
// otherwise all digits of the text in order.
QString ExtractDigits(const QString &text, bool firstRunOnly);

// Not empty, only digits 0-9, a "-" allowed as the first character (a lone "-" passes).
bool IsIntegerText(const QString &text);

// Not empty, every character one of "0123456789,.-".
bool IsNumericText(const QString &text);

// count -1: the trimmed text; otherwise the first count characters, trimmed.
QString TrimToLength(const QString &text, int count);

// A number with at most four decimals, never an exponent or a comma, no
// trailing zeros ("12.5", "0", "-3").
QString FourDecimalText(double value);

// The text without its first word when that word (before the first blank) is one of
// omitWords (compared without regard to case); trimmed either way.
QString GetSortName(const QString &text, const QStringList &omitWords);
// The same with the omit words of the settings (none before the list is loaded).
QString GetSortName(const QString &text);

// Decimal text in the locale's separator: with "." every "," becomes "." and the other way
// round with ","; trimmed. Any other separator gives "0".
QString NormalizeDecimalText(const QString &text);
QString NormalizeDecimalText(const QString &text, QChar decimalSeparator);
