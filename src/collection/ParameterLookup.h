#pragma once

#include <QString>

#include <optional>

// What a parameter filter's check list stands for in the field's lookup list.
// Both answer nothing when the list no longer holds the description.
class ParameterLookup {
public:
    virtual ~ParameterLookup() = default;
    // The row ID of the named lists: "Country", "Keyword", "Purchased From",
    // "Sold To", "People".
    virtual std::optional<qint64> findId(const QString &field, const QString &description) const = 0;
    // The stored value of every other list field.
    virtual std::optional<QString> findValue(const QString &field, const QString &description) const = 0;
};
