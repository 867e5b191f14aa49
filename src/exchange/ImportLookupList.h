#pragma once

#include "database/CachedDataSet.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

class TDMVorelon;
class TFDConnection;

// A list of the current database that imported rows refer to by name
// (countries, keywords, people, conditions): all its rows in memory, found
// by trimmed name without regard to case as the database compares them, and
// for countries also by catalogue number. Rows the import adds get their ID
// at once and stay cached until the caller applies the list.
class TImportLookupList {
public:
    TImportLookupList(TDMVorelon &vorelon, const QString &table, TFDConnection &connection);

    void Open();
    CachedDataSet &DataSet() { return FDataSet; }

    std::optional<qint64> FindByName(const QString &name) const;
    std::optional<qint64> FindByNumber(qint64 uniqueNumber) const;
    std::optional<qint64> FindByGuid(const QString &guid) const;
    QString NameOf(qint64 id) const { return FNames.value(id); }

    // The row of the trimmed name, added with a new UNIQUE_GUID, SYNC 1 and
    // the further values when missing. Nothing for a blank name.
    std::optional<qint64> FindOrAdd(const QString &name, const QVariantMap &values = {});
    // Adds a row with these values (NAME trimmed) and returns its ID.
    qint64 Add(const QVariantMap &values);

private:
    static QString nameKey(const QString &name) { return name.trimmed().toCaseFolded(); }
    void remember();

    CachedDataSet FDataSet;
    TDMVorelon &FVorelon;
    QString FTable;
    TFDConnection &FConnection;
    QHash<QString, qint64> FByName;
    QHash<qint64, qint64> FByNumber;
    QHash<QString, qint64> FByGuid;
    QHash<qint64, QString> FNames;
};
