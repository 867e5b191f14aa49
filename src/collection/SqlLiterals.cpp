/*
 * Builds pieces of SQL text for conditions; the list functions join their items unchanged, so
 * callers pass finished literals.
 */
#include "collection/SqlLiterals.h"

#include "framework/SqlQuote.h"
#include "framework/TextFunctions.h"

namespace {
constexpr qsizetype kMaxInListValues = 1500;
}

QString SqlInteger(qint64 value)
{
    return QString::number(value);
}

QString SqlNumber(double value)
{
    // The value edits keep four decimals.
    return FourDecimalText(value);
}

QString SqlDate(const QDate &date)
{
    return SqlQuoted(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString SqlInList(const QString &expression, const QStringList &items)
{
    // An empty list would give "IN ()", which is not valid SQL; SqlInListOrNull answers that case
    // before calling here.
    if (items.size() <= kMaxInListValues)
        return expression + QStringLiteral(" IN (") + items.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList parts;
    // 3200 items give three lists of 1500, 1500 and 200. The parentheses around the ORs keep a
    // neighbouring AND from binding to just one of them.
    for (qsizetype start = 0; start < items.size(); start += kMaxInListValues)
        parts << expression + QStringLiteral(" IN (") + items.mid(start, kMaxInListValues).join(QLatin1Char(','))
                     + QLatin1Char(')');
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString SqlInListOrNull(const QString &expression, const QStringList &items, bool orNull)
{
    const QString isNull = expression + QStringLiteral(" IS NULL");
    if (items.isEmpty())
        return QLatin1Char('(') + isNull + QLatin1Char(')');
    if (!orNull)
        return QLatin1Char('(') + SqlInList(expression, items) + QLatin1Char(')');
    return QLatin1Char('(') + SqlInList(expression, items) + QStringLiteral(" OR ") + isNull + QLatin1Char(')');
}
