#pragma once

#include <QString>

// The engine account every connection and every new database file uses.
// Embedded mode checks no password; the pair is still a setting so that a
// server-style setup can change it. The password is never logged or shown.
struct TDatabaseAccount {
    QString UserName = QStringLiteral("sysdba");
    QString Password = QStringLiteral("quortnyle");
};

// The one account of the program, changeable at start from the settings.
TDatabaseAccount &DatabaseAccount();
