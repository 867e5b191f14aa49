/*
 * Matches statuses of a source database to those of the current one through three indexes. Add
 * files a status of the current database under its keys, and Find then tries them for a source
 * row, so the Add calls must come first.
 */
#include "ImportStatusMap.h"

#include <QVariant>

namespace {

// The null check matters because toInt makes 0 of a null SYS_INDEX, which would pass for a real
// index 0.
bool isBuiltIn(const QSqlRecord &row)
{
    return row.value(QStringLiteral("SYS")).toInt() == 1 && !row.value(QStringLiteral("SYS_INDEX")).isNull();
}

}

QString TImportStatusMap::guidKey(const QSqlRecord &row)
{
    return row.value(QStringLiteral("UNIQUE_GUID")).toString().trimmed().toUpper();
}

QString TImportStatusMap::nameKey(const QSqlRecord &row)
{
    return row.value(QStringLiteral("NAME")).toString().trimmed().toCaseFolded();
}

void TImportStatusMap::Add(const QSqlRecord &status)
{
    const qint64 id = status.value(QStringLiteral("ID")).toLongLong();
    if (isBuiltIn(status))
        FBySysIndex.insert(status.value(QStringLiteral("SYS_INDEX")).toInt(), id);
    // The first of several rows with one key wins, as the rows come by ID.
    if (const QString guid = guidKey(status); !guid.isEmpty() && !FByGuid.contains(guid))
        FByGuid.insert(guid, id);
    if (const QString name = nameKey(status); !name.isEmpty() && !FByName.contains(name))
        FByName.insert(name, id);
}

std::optional<qint64> TImportStatusMap::Find(const QSqlRecord &source) const
{
    // A built-in status is matched by SYS_INDEX alone; without a match there, GUID and name are
    // not tried.
    if (isBuiltIn(source)) {
        const auto found = FBySysIndex.constFind(source.value(QStringLiteral("SYS_INDEX")).toInt());
        return found != FBySysIndex.cend() ? std::optional<qint64>(found.value()) : std::nullopt;
    }
    // An empty GUID finds nothing here, since Add files no empty keys, and the search goes on to
    // the name.
    if (const auto found = FByGuid.constFind(guidKey(source)); found != FByGuid.cend())
        return found.value();
    if (const auto found = FByName.constFind(nameKey(source)); found != FByName.cend())
        return found.value();
    return std::nullopt;
}
