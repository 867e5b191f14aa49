#pragma once

#include "database/FDConnection.h"

#include <QString>
#include <QVariant>

// Runs single statements on a connection, inside its running transaction
// when there is one; a failure raises EError.
class TFDCommand {
public:
    explicit TFDCommand(TFDConnection *connection) : FConnection(connection) {}

    void SetConnection(TFDConnection *connection) { FConnection = connection; }
    TFDConnection *Connection() const { return FConnection; }

    int Execute(const QString &sql, const QVariantList &params = {}) { return FConnection->ExecSQL(sql, params); }

private:
    TFDConnection *FConnection;
};
