#pragma once

#include "collection/FilterBuilderFields.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The filter builder's conditions: a group joins its conditions and its
// subgroups with AND or OR. Values are kept as text in a fixed form:
// numbers in decimal, dates as "yyyy-MM-dd".
enum class FilterBuilderOperator {
    Equals,
    NotEquals,
    Contains,
    NotContains,
    BeginsWith,
    EndsWith,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    Between,
    IsBlank,
    IsNotBlank,
    Yes,
    No,
};

struct FilterBuilderCondition {
    QString field;                // key of a FilterBuilderField
    FilterBuilderOperator op = FilterBuilderOperator::Equals;
    QString value;
    QString value2;               // upper bound of Between
    bool operator==(const FilterBuilderCondition &) const = default;
};

struct FilterBuilderGroup {
    bool any = false;             // OR when set, else AND
    QList<FilterBuilderCondition> conditions;
    QList<FilterBuilderGroup> groups;
    bool operator==(const FilterBuilderGroup &other) const;
    bool IsEmpty() const;
};

// The operators the dialog offers for a kind of field, in its order.
QList<FilterBuilderOperator> FilterBuilderOperators(FilterBuilderKind kind);
// How many values an operator takes: 0, 1 or 2.
int FilterBuilderOperandCount(FilterBuilderOperator op);

// What is wrong with a condition for its field (unknown field, operator the
// kind does not offer, a value that is no whole number or no date), or an
// empty text when it can be encoded.
QString FilterBuilderProblem(const FilterBuilderCondition &condition, const QList<FilterBuilderField> &fields);
// The first problem of any condition in the group, or empty.
QString FilterBuilderProblem(const FilterBuilderGroup &group, const QList<FilterBuilderField> &fields);

// The criteria as bytes the browser keeps between two runs of the dialog,
// and back; nothing for bytes that are not saved criteria.
QByteArray SaveFilterBuilderCriteria(const FilterBuilderGroup &group);
std::optional<FilterBuilderGroup> LoadFilterBuilderCriteria(const QByteArray &bytes);
