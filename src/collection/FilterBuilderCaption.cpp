/*
 * Turns a tree of filter criteria into one readable line. A group's own conditions come first,
 * then its child groups by recursion, joined by the group's translated "and" or "or". A condition
 * contributes the field caption, the operator name and as many values as the operator takes.
 */
#include "collection/FilterBuilderCaption.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

namespace {

using Op = FilterBuilderOperator;

QString Tr(const char *text)
{
    return QCoreApplication::translate("FilterBuilder", text);
}

QString ShownValue(const FilterBuilderField &field, const QString &value)
{
    // Dates are held as ISO text and shown in the default locale's short format; a text that is no
    // date shows as nothing.
    if (field.kind == FilterBuilderKind::Date)
        return QLocale().toString(QDate::fromString(value.trimmed(), Qt::ISODate), QLocale::ShortFormat);
    if (field.kind == FilterBuilderKind::Number)
        return value.trimmed();
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString ConditionCaption(const FilterBuilderCondition &condition, const QList<FilterBuilderField> &fields)
{
    const FilterBuilderField *field = FindFilterBuilderField(fields, condition.field);
    const QString caption = field ? field->caption : condition.field;
    QString text = caption + QLatin1Char(' ') + FilterBuilderOperatorName(condition.op);
    // A field missing from the list appears under its stored name and without values, since its
    // kind, which decides their format, is unknown.
    if (!field)
        return text;
    const int operands = FilterBuilderOperandCount(condition.op);
    if (operands >= 1)
        text += QLatin1Char(' ') + ShownValue(*field, condition.value);
    if (operands == 2)
        text += QLatin1Char(' ') + Tr("and") + QLatin1Char(' ') + ShownValue(*field, condition.value2);
    return text;
}

QString GroupCaption(const FilterBuilderGroup &group, const QList<FilterBuilderField> &fields, bool nested)
{
    QStringList parts;
    for (const FilterBuilderCondition &condition : group.conditions)
        parts << ConditionCaption(condition, fields);
    for (const FilterBuilderGroup &child : group.groups) {
        const QString text = GroupCaption(child, fields, true);
        // Skipping child groups without text avoids a dangling "and" or "or".
        if (!text.isEmpty())
            parts << text;
    }
    const QString joined = parts.join(QLatin1Char(' ') + (group.any ? Tr("or") : Tr("and")) + QLatin1Char(' '));
    // Only a nested group with at least two parts needs parentheses; a nested single condition
    // stays bare, and so does the outermost group.
    return nested && parts.size() > 1 ? QLatin1Char('(') + joined + QLatin1Char(')') : joined;
}

}

QString FilterBuilderOperatorName(FilterBuilderOperator op)
{
    switch (op) {
    case Op::Equals: return Tr("equals");
    case Op::NotEquals: return Tr("does not equal");
    case Op::Contains: return Tr("contains");
    case Op::NotContains: return Tr("does not contain");
    case Op::BeginsWith: return Tr("begins with");
    case Op::EndsWith: return Tr("ends with");
    case Op::Less: return Tr("is less than");
    case Op::Greater: return Tr("is greater than");
    case Op::LessOrEqual: return Tr("is less than or equal to");
    case Op::GreaterOrEqual: return Tr("is greater than or equal to");
    case Op::Between: return Tr("is between");
    case Op::IsBlank: return Tr("is blank");
    case Op::IsNotBlank: return Tr("is not blank");
    case Op::Yes: return Tr("is yes");
    case Op::No: return Tr("is no");
    }
    // Reached only by a value outside the listed operators.
    return {};
}

QString FilterBuilderCaption(const FilterBuilderGroup &group, const QList<FilterBuilderField> &fields)
{
    return GroupCaption(group, fields, false);
}
