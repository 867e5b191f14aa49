#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

// A dataset filter expression compiled against a row's fields: comparisons
// of a field with a literal (= <> != < > <= >=), "field [NOT] IN (v, ...)",
// "field IS [NOT] NULL", "field = null" / "field <> null", "field [NOT]
// LIKE 'pattern'" ("%" any run of characters, "_" exactly one), joined by
// AND, OR, NOT and parentheses. Literals are numbers, 'quoted text' (quotes
// doubled), TRUE, FALSE and NULL.
class DataSetFilter {
public:
    using FieldLookup = std::function<int(const QString &name)>; // -1 when missing

    // Raises EError naming the fault for a text it cannot read.
    DataSetFilter(const QString &text, const FieldLookup &fieldIndex, bool caseInsensitive);
    ~DataSetFilter();

    bool Matches(const QVector<QVariant> &values) const;

    struct Node;

private:
    std::unique_ptr<Node> FRoot;
};
