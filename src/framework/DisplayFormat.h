#pragma once

#include <QLocale>
#include <QString>

// Formats a number by a display format of up to three sections
// "positive;negative;zero". In a section `0` is a digit always shown, `#` a
// digit shown when it is significant, the first `.` the decimal point and a
// `,` anywhere before it turns on thousands grouping; text in quotes and
// every other character is kept as it stands. Without a negative section a
// negative value takes the first one with a minus sign; a value that rounds
// to zero is formatted as zero. Separators come from `locale`. An empty
// format gives the shortest plain form of the value.
QString FormatDisplayValue(double value, const QString &displayFormat, const QLocale &locale);

// The same display format as a spreadsheet's number format code, so that a
// number written as a number shows as the program shows it ("General" for an
// empty format).
QString SpreadsheetNumberFormat(const QString &displayFormat);
