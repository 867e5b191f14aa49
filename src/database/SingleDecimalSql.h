#pragma once

#include <QString>

// The SQL, as DOUBLE PRECISION, of the FLOAT expression `single` as typed
// when it is money: a value below 131072 that a whole number of cents stands
// for is that number of cents, and a value from there to 2^24 its shortest
// whole, tenths or cents, the value the driver reads for such a column
// (ShortestDecimalOfSingle), so that what the engine sums, compares or
// multiplies is what was typed (1234.56, not 1234.56005859375). Any other
// value is the single's own. NULL stays NULL, and so is a value beyond the
// range of a single (an infinity). `single` is repeated in the text, so it
// should be a column.
QString SingleDecimalSql(const QString &single);

// The largest finite single as an SQL literal.
const QString &LargestSingleSql();

// The same, 0 for NULL: a term of a sum.
QString SingleDecimalOrZeroSql(const QString &single);

// The total of a purchase or sale row (`alias` "P" or none, `prefix`
// "PURCHASE") as
// typed: from 131072 on, where a single cannot keep the cents, its value as
// typed times its pieces (an empty or 0 quantity counting one) when the total
// was stored from them; else the stored total as SingleDecimalSql reads it.
QString TradeTotalSql(const QString &alias, const QString &prefix);
QString TradeTotalOrZeroSql(const QString &alias, const QString &prefix);
