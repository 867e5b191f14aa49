#include "database/SingleDecimalSql.h"

QString SingleDecimalSql(const QString &single)
{
    // Below 2^17 a single's neighbours are less than a cent apart, so when the
    // value rounded to cents comes back as the same single, that rounding is
    // the shortest decimal the single stands for: money as typed. Any other
    // value is the single's own. The full shortest form (six to nine digits)
    // made every statement of the browser several times slower to prepare.
    // A value no single can hold (an infinity another tool stored) is NULL:
    // the engine refuses to compute with it, and one such row would fail
    // every statement that sums it.
    const QString cents = QStringLiteral("ROUND(CAST(%1 AS DOUBLE PRECISION), 2)").arg(single);
    return QStringLiteral("CASE WHEN NOT (%1 BETWEEN -%3 AND %3) THEN NULL "
                          "WHEN ABS(%1) < 131072 AND CAST(%2 AS FLOAT) = %1 THEN %2 ELSE CAST(%1 AS DOUBLE PRECISION) END")
        .arg(single, cents, LargestSingleSql());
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
