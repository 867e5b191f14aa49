#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Literal forms of the self-contained WHERE text besides quoted text
// (SqlQuoted): plain decimal numbers with a point, dates as quoted
// "yyyy-mm-dd", and IN lists split to the engine's limit of 1500 values.
QString SqlInteger(qint64 value);
QString SqlNumber(double value);   // finite values only
QString SqlDate(const QDate &date);
QString SqlInList(const QString &expression, const QStringList &items);

// "expression IN (items)", with "OR expression IS NULL" when NULL counts as
// well, in parentheses; only "expression IS NULL" without items. The column
// stays bare so that its index serves the condition.
QString SqlInListOrNull(const QString &expression, const QStringList &items, bool orNull);
