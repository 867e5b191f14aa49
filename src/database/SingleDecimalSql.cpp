#include "database/SingleDecimalSql.h"

namespace {

// `value` (DOUBLE PRECISION) to `places` decimals, a tie to the even digit,
// as the shortest decimal of a single is chosen.
QString RoundHalfEvenSql(const QString &value, int places)
{
    const QString scaled = QStringLiteral("%1 * %2").arg(value).arg(places == 1 ? 10 : 100);
    return QStringLiteral("CASE WHEN %1 - FLOOR(%1) = 0.5 THEN 2 * FLOOR((%1 + 0.5) / 2) / %2 ELSE ROUND(%3, %4) END")
        .arg(scaled)
        .arg(places == 1 ? QStringLiteral("10E0") : QStringLiteral("100E0"), value)
        .arg(places);
}

}

QString SingleDecimalSql(const QString &single)
{
    // Below 2^17 a single's neighbours are less than a cent apart, so when the
    // value rounded to cents comes back as the same single, that rounding is
    // the shortest decimal the single stands for: money as typed. From 2^17 to
    // 2^24 the nearest whole, tenth or cent always comes back as the single:
    // the first that does is its shortest decimal, the driver's reading of the
    // column. Any other value is the single's own. A value no single can hold
    // (an infinity another tool stored) is NULL: the engine refuses to compute
    // with it, and one such row would fail every statement that sums it.
    const QString value = QStringLiteral("CAST(%1 AS DOUBLE PRECISION)").arg(single);
    const QString cents = QStringLiteral("ROUND(%1, 2)").arg(value);
    const QString whole = QStringLiteral("ROUND(%1, 0)").arg(value);
    const QString tenths = RoundHalfEvenSql(value, 1);
    return QStringLiteral("CASE WHEN NOT (%1 BETWEEN -%7 AND %7) THEN NULL "
                          "WHEN ABS(%1) < 131072 THEN IIF(CAST(%2 AS FLOAT) = %1, %2, %3) "
                          "WHEN ABS(%1) < 16777216 THEN "
                          "CASE WHEN CAST(%4 AS FLOAT) = %1 THEN %4 WHEN CAST(%5 AS FLOAT) = %1 THEN %5 ELSE %6 END "
                          "ELSE %3 END")
        .arg(single, cents, value, whole, tenths, RoundHalfEvenSql(value, 2), LargestSingleSql());
}

const QString &LargestSingleSql()
{
    static const QString largest = QStringLiteral("3.4028234663852886e38");
    return largest;
}

QString SingleDecimalOrZeroSql(const QString &single)
{
    return QStringLiteral("COALESCE(%1, 0)").arg(SingleDecimalSql(single));
}

QString TradeTotalSql(const QString &alias, const QString &prefix)
{
    // The pieces: an empty or 0 quantity counts as one.
    const QString column = (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + prefix + QLatin1Char('_');
    const QString product = QStringLiteral("%1 * IIF(COALESCE(%2QUANTITY, 0) = 0, 1, %2QUANTITY)")
                                .arg(SingleDecimalSql(column + QStringLiteral("VALUE")), column);
    // A total too large for its single to keep the cents is the typed value
    // times the pieces when it was stored from them.
    return QStringLiteral("IIF(ABS(%1SUM) >= 131072 AND %1VALUE > 0 AND CAST(%2 AS FLOAT) = %1SUM, %2, %3)")
        .arg(column, product, SingleDecimalSql(column + QStringLiteral("SUM")));
}

QString TradeTotalOrZeroSql(const QString &alias, const QString &prefix)
{
    return QStringLiteral("COALESCE(%1, 0)").arg(TradeTotalSql(alias, prefix));
}
