/*
 * Turns a tree of filter conditions into one SQL condition. FilterBuilderSql first has the whole
 * tree checked by FilterBuilderProblem and only then lets GroupSql walk it, because the helpers
 * rely on known fields and parsable values. GroupSql calls itself for subgroups and ConditionSql
 * for conditions, which in turn writes values through Literal or LikeLiteral. Each finished
 * condition carries its own parentheses, so the pieces can be joined freely.
 */
#include "collection/FilterBuilderSql.h"

#include "framework/SqlQuote.h"

#include <QDate>

namespace {

using Op = FilterBuilderOperator;
using K = FilterBuilderKind;

// Builds a LIKE pattern in which only the prefix and suffix act as wildcards. A Contains search
// for 50% becomes the pattern %50\%%, where the escaped percent sign matches itself.
QString LikeLiteral(const QString &prefix, const QString &value, const QString &suffix)
{
    QString escaped = value;
    // The backslash has to be doubled first. Done later, it would also double the backslashes just
    // put before % and _, and those would become wildcards again.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return SqlQuoted(prefix + escaped + suffix) + QLatin1String(" ESCAPE '\\'");
}

// A checked value as SQL: numbers reformatted from their parsed value,
// dates as DATE literals, text quoted.
QString Literal(K kind, const QString &value)
{
    switch (kind) {
    case K::Number:
        // Writing the parsed number back drops blanks and leading zeros, so " 007" becomes 7. Text
        // that is no number would parse as 0, which is why the check must come before.
        return QString::number(value.trimmed().toLongLong());
    case K::Date:
        return QLatin1String("DATE '") + QDate::fromString(value.trimmed(), Qt::ISODate).toString(Qt::ISODate)
               + QLatin1Char('\'');
    default:
        return SqlQuoted(value);
    }
}

QString Compare(const QString &expression, const char *op, const QString &literal)
{
    // The arg call with several arguments replaces the markers in one pass, so a value that itself
    // contains %1 or %2 stays as typed.
    return QStringLiteral("(%1 %2 %3)").arg(expression, QLatin1String(op), literal);
}

QString ConditionSql(const FilterBuilderCondition &condition, const FilterBuilderField &field)
{
    // The cast leaves just the day to compare, so a time part in the column cannot make Equals or
    // an upper bound miss a record of that day.
    const QString e = field.kind == K::Date ? QStringLiteral("CAST(%1 AS DATE)").arg(field.expression)
                                            : field.expression;
    // Computed for each operator, but the LIKE, blank and yes/no cases below do not use it, so an
    // empty value does no harm there.
    const QString v = Literal(field.kind, condition.value);
    const bool text = field.kind == K::Text;
    switch (condition.op) {
    case Op::Equals:
        return Compare(e, "=", v);
    case Op::NotEquals:
        // In SQL a comparison with NULL is neither true nor false. Without the IS NULL test,
        // records with no value would be missing from "not equals"; NotContains has the same test
        // for the same reason.
        return QStringLiteral("((%1 IS NULL) OR (%1 <> %2))").arg(e, v);
    case Op::Contains:
        return Compare(e, "LIKE", LikeLiteral(QStringLiteral("%"), condition.value, QStringLiteral("%")));
    case Op::NotContains:
        return QStringLiteral("((%1 IS NULL) OR (%1 NOT LIKE %2))")
            .arg(e, LikeLiteral(QStringLiteral("%"), condition.value, QStringLiteral("%")));
    case Op::BeginsWith:
        return Compare(e, "LIKE", LikeLiteral({}, condition.value, QStringLiteral("%")));
    case Op::EndsWith:
        return Compare(e, "LIKE", LikeLiteral(QStringLiteral("%"), condition.value, {}));
    case Op::Less:
        return Compare(e, "<", v);
    case Op::Greater:
        return Compare(e, ">", v);
    case Op::LessOrEqual:
        return Compare(e, "<=", v);
    case Op::GreaterOrEqual:
        return Compare(e, ">=", v);
    case Op::Between:
        // BETWEEN includes both bounds, and value is expected to be the lower one: 5 and 3 would
        // match nothing.
        return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(e, v, Literal(field.kind, condition.value2));
    case Op::IsBlank:
        return text ? QStringLiteral("((%1 IS NULL) OR (%1 = ''))").arg(e) : QStringLiteral("(%1 IS NULL)").arg(e);
    case Op::IsNotBlank:
        return QStringLiteral("((%1 IS NOT NULL) AND (%1 <> ''))").arg(e);
    case Op::Yes:
        return QStringLiteral("(%1 = -1)").arg(e);
    // A record whose check field was never set counts as No, since COALESCE turns its NULL into 0.
    case Op::No:
        return QStringLiteral("(COALESCE(%1, 0) <> -1)").arg(e);
    }
    return {};
}

// Collects the SQL of the conditions, then that of the subgroups. FindFilterBuilderField is
// dereferenced without a test, so each condition's field must be in the list, as FilterBuilderSql
// makes sure beforehand.
QString GroupSql(const FilterBuilderGroup &group, const QList<FilterBuilderField> &fields)
{
    QStringList parts;
    for (const FilterBuilderCondition &condition : group.conditions)
        parts << ConditionSql(condition, *FindFilterBuilderField(fields, condition.field));
    for (const FilterBuilderGroup &child : group.groups) {
        const QString sql = GroupSql(child, fields);
        // An empty subgroup adds nothing; otherwise the join would leave an AND or OR with no
        // operand.
        if (!sql.isEmpty())
            parts << sql;
    }
    if (parts.isEmpty())
        return {};
    if (parts.size() == 1)
        return parts.first();
    // The parentheses keep a subgroup together: A AND (B OR C) would mean something else without
    // them. A single part needs no further pair.
    return QLatin1Char('(') + parts.join(group.any ? QLatin1String(" OR ") : QLatin1String(" AND ")) + QLatin1Char(')');
}

}

QString FilterBuilderSql(const FilterBuilderGroup &group, const QList<FilterBuilderField> &fields)
{
    if (!FilterBuilderProblem(group, fields).isEmpty())
        return {};
    return GroupSql(group, fields);
}
