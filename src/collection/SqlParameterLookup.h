#pragma once

#include "collection/ParameterLookup.h"

class TFDConnection;

// Looks the ticked descriptions up in the database itself: the named lists
// by NAME, the value lists by the column's stored values. Values are bound.
class SqlParameterLookup : public ParameterLookup {
public:
    explicit SqlParameterLookup(TFDConnection &connection) : FConnection(connection) {}
    std::optional<qint64> findId(const QString &field, const QString &description) const override;
    std::optional<QString> findValue(const QString &field, const QString &description) const override;

private:
    TFDConnection &FConnection;
};
