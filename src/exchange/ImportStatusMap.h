#pragma once

#include <QHash>
#include <QSqlRecord>
#include <QString>

#include <optional>

// The statuses of the current database that imported status links point at:
// a built-in status by its SYS_INDEX, any other by its UNIQUE_GUID, then by
// its trimmed name without regard to case.
class TImportStatusMap {
public:
    // A row with ID, SYS, SYS_INDEX, UNIQUE_GUID and NAME of the current database.
    void Add(const QSqlRecord &status);
    // The current database's status for a source row with SYS, SYS_INDEX,
    // UNIQUE_GUID and NAME; none when it has no counterpart.
    std::optional<qint64> Find(const QSqlRecord &source) const;

private:
    static QString guidKey(const QSqlRecord &row);
    static QString nameKey(const QSqlRecord &row);

    QHash<int, qint64> FBySysIndex;
    QHash<QString, qint64> FByGuid;
    QHash<QString, qint64> FByName;
};
