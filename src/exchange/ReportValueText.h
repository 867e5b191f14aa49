#pragma once

#include <QString>
#include <QVariant>

// A dataset value as a report shows it: numbers without trailing zeros
// unless the format "number:N" asks for N decimals, dates as ISO dates, list
// aggregations (UTF-8 bytes from the engine) as text; NULL as empty. The
// format "currency" shows a number by the currency display format.
QString ReportValueText(const QVariant &value, const QString &format, const QString &currencyFormat = QString());

// The spreadsheet number format of a number a report shows in `format`: the
// currency display format's for "currency", N decimals for "number:N",
// empty (the spreadsheet's general format) otherwise.
QString ReportSpreadsheetFormat(const QString &format, const QString &currencyFormat);
