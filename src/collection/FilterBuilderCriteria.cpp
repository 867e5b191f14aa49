/*
 * Holds the rules for filter criteria: which operators a field kind offers, how many values an
 * operator takes, and what makes a condition unusable. It also turns the criteria tree into bytes
 * and back. Write and Read follow the same recursive layout of flag, counted conditions and
 * counted child groups, so a change to one needs the matching change in the other. Loading is all
 * or nothing: input that fails a check yields no group at all.
 */
#include "collection/FilterBuilderCriteria.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDate>
#include <QIODevice>

namespace {

using Op = FilterBuilderOperator;

constexpr quint32 kMagic = 0x56464231;   // "VFB1"
// The highest operator number accepted on loading, which relies on No being the last enumerator.
// Operators are saved by number, so reordering them would change the meaning of saved criteria.
constexpr int kLastOperator = int(Op::No);

// Accepts what fits a signed 64-bit integer: " 42 " passes, while "12.5" and an empty text do not.
bool IsWholeNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

bool IsIsoDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), Qt::ISODate).isValid();
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("FilterBuilder", text);
}

void Write(QDataStream &out, const FilterBuilderGroup &group)
{
    // Sizes are written as 32-bit numbers so that the layout does not depend on the platform's
    // size type.
    out << group.any << qint32(group.conditions.size());
    for (const FilterBuilderCondition &condition : group.conditions)
        out << condition.field << qint32(condition.op) << condition.value << condition.value2;
    out << qint32(group.groups.size());
    for (const FilterBuilderGroup &child : group.groups)
        Write(out, child);
}

bool Read(QDataStream &in, FilterBuilderGroup &group, int depth)
{
    // Bounds the recursion on damaged input; the outermost group has depth 0, so up to 64 levels
    // may be nested below it.
    if (depth > 64)
        return false;
    qint32 count = 0;
    in >> group.any >> count;
    // A failed read shows in the stream status, so truncated input is caught here before the count
    // is used.
    if (in.status() != QDataStream::Ok || count < 0)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        FilterBuilderCondition condition;
        qint32 op = 0;
        in >> condition.field >> op >> condition.value >> condition.value2;
        // The number is checked before the cast, so no value outside the enumeration gets into a
        // condition.
        if (in.status() != QDataStream::Ok || op < 0 || op > kLastOperator)
            return false;
        condition.op = Op(op);
        group.conditions.append(condition);
    }
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        FilterBuilderGroup child;
        if (!Read(in, child, depth + 1))
            return false;
        group.groups.append(child);
    }
    return true;
}

}

bool FilterBuilderGroup::operator==(const FilterBuilderGroup &other) const
{
    if (any != other.any || conditions != other.conditions || groups.size() != other.groups.size())
        return false;
    // Children are compared by position, so the same groups in another order count as different.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!(groups.at(i) == other.groups.at(i)))
            return false;
    }
    return true;
}

// A group whose child groups are all empty, at whatever depth, is empty as well.
bool FilterBuilderGroup::IsEmpty() const
{
    for (const FilterBuilderGroup &group : groups) {
        if (!group.IsEmpty())
            return false;
    }
    return conditions.isEmpty();
}

QList<FilterBuilderOperator> FilterBuilderOperators(FilterBuilderKind kind)
{
    switch (kind) {
    case FilterBuilderKind::Text:
        return {Op::Equals,     Op::NotEquals, Op::Contains, Op::NotContains,
                Op::BeginsWith, Op::EndsWith,  Op::IsBlank,  Op::IsNotBlank};
    case FilterBuilderKind::Number:
    case FilterBuilderKind::Date:
        return {Op::Equals,      Op::NotEquals,      Op::Less,    Op::Greater,
                Op::LessOrEqual, Op::GreaterOrEqual, Op::Between, Op::IsBlank};
    case FilterBuilderKind::Check:
        return {Op::Yes, Op::No};
    }
    return {};
}

int FilterBuilderOperandCount(FilterBuilderOperator op)
{
    switch (op) {
    case Op::Between:
        return 2;
    case Op::IsBlank:
    case Op::IsNotBlank:
    case Op::Yes:
    case Op::No:
        return 0;
    // An operator not listed above counts as taking one value.
    default:
        return 1;
    }
}

QString FilterBuilderProblem(const FilterBuilderCondition &condition, const QList<FilterBuilderField> &fields)
{
    const FilterBuilderField *field = FindFilterBuilderField(fields, condition.field);
    if (!field)
        return Tr("Unknown field \"%1\".").arg(condition.field);
    if (!FilterBuilderOperators(field->kind).contains(condition.op))
        return Tr("The condition on \"%1\" has an operator this field does not offer.").arg(field->caption);
    const int operands = FilterBuilderOperandCount(condition.op);
    // Only the values the operator uses are checked: both for Between, the first for Equals, none
    // for IsBlank. A leftover second value therefore causes no complaint.
    const QStringList values = QStringList{condition.value, condition.value2}.mid(0, operands);
    for (const QString &value : values) {
        if (field->kind == FilterBuilderKind::Number && !IsWholeNumber(value))
            return Tr("\"%1\" needs a whole number.").arg(field->caption);
        if (field->kind == FilterBuilderKind::Date && !IsIsoDate(value))
            return Tr("\"%1\" needs a date.").arg(field->caption);
    }
    return {};
}

// Returns the first problem found, looking at the group's own conditions before its child groups;
// an empty text means there is none.
QString FilterBuilderProblem(const FilterBuilderGroup &group, const QList<FilterBuilderField> &fields)
{
    for (const FilterBuilderCondition &condition : group.conditions) {
        const QString problem = FilterBuilderProblem(condition, fields);
        if (!problem.isEmpty())
            return problem;
    }
    for (const FilterBuilderGroup &child : group.groups) {
        const QString problem = FilterBuilderProblem(child, fields);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QByteArray SaveFilterBuilderCriteria(const FilterBuilderGroup &group)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixing the stream version, here and on loading, keeps the byte format the same under later
    // Qt releases.
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic;
    Write(out, group);
    return bytes;
}

std::optional<FilterBuilderGroup> LoadFilterBuilderCriteria(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    in >> magic;
    // Input too short to hold the marker leaves it at 0 and is refused here too.
    if (magic != kMagic)
        return std::nullopt;
    FilterBuilderGroup group;
    // Bytes left over after a complete tree also make the input invalid.
    if (!Read(in, group, 0) || !in.atEnd())
        return std::nullopt;
    return group;
}
