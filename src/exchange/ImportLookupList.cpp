/*
 * Keeps a table's rows in memory and answers lookups from hash indexes instead of queries. Open
 * loads the table and calls remember for each row, which fills the indexes. FindOrAdd tries the
 * name index and otherwise calls Add, which posts a cached row and calls remember as well, so the
 * next lookup finds it. Open has to come before any lookup or Add.
 */
#include "exchange/ImportLookupList.h"

#include "database/DataModuleVorelon.h"
#include "framework/GuidFunctions.h"

TImportLookupList::TImportLookupList(TDMVorelon &vorelon, const QString &table, TFDConnection &connection)
    : FDataSet(table), FVorelon(vorelon), FTable(table), FConnection(connection)
{
}

void TImportLookupList::Open()
{
    // The table name comes from the import's own fixed list.
    FVorelon.PrepareDataSet(FDataSet, FTable, FTable + QStringLiteral("_ID_GEN"),
                            QStringLiteral("SELECT * FROM ") + FTable + QStringLiteral(" ORDER BY ID"), &FConnection);
    // Cleared so that a list opened again for another run keeps no IDs from the earlier one.
    FByName.clear();
    FByNumber.clear();
    FByGuid.clear();
    FNames.clear();
    for (FDataSet.First(); !FDataSet.Eof(); FDataSet.Next())
        remember();
}

// Indexes the row the dataset stands on, so the cursor must be on that row when this is called.
void TImportLookupList::remember()
{
    const qint64 id = FDataSet.Value(QStringLiteral("ID")).toLongLong();
    const QString name = FDataSet.Value(QStringLiteral("NAME")).toString();
    FNames.insert(id, name);
    // Of rows sharing a name, number or GUID the first one is found.
    if (!name.trimmed().isEmpty() && !FByName.contains(nameKey(name)))
        FByName.insert(nameKey(name), id);
    // A null number is passed over, because toLongLong would turn it into 0 and make the row
    // findable as number 0.
    if (FDataSet.HasField(QStringLiteral("UNIQUE_NUMBER")) && !FDataSet.IsNull(QStringLiteral("UNIQUE_NUMBER"))) {
        const qint64 number = FDataSet.Value(QStringLiteral("UNIQUE_NUMBER")).toLongLong();
        if (!FByNumber.contains(number))
            FByNumber.insert(number, id);
    }
    const QString guid = FDataSet.Value(QStringLiteral("UNIQUE_GUID")).toString().trimmed().toUpper();
    if (!guid.isEmpty() && !FByGuid.contains(guid))
        FByGuid.insert(guid, id);
}

std::optional<qint64> TImportLookupList::FindByName(const QString &name) const
{
    const auto found = FByName.constFind(nameKey(name));
    return found == FByName.cend() ? std::nullopt : std::optional<qint64>(found.value());
}

std::optional<qint64> TImportLookupList::FindByNumber(qint64 uniqueNumber) const
{
    const auto found = FByNumber.constFind(uniqueNumber);
    return found == FByNumber.cend() ? std::nullopt : std::optional<qint64>(found.value());
}

std::optional<qint64> TImportLookupList::FindByGuid(const QString &guid) const
{
    const auto found = FByGuid.constFind(guid.trimmed().toUpper());
    return found == FByGuid.cend() ? std::nullopt : std::optional<qint64>(found.value());
}

std::optional<qint64> TImportLookupList::FindOrAdd(const QString &name, const QVariantMap &values)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    if (const auto found = FindByName(name))
        return found;
    // NAME goes in last and replaces a NAME among the further values, so the added row is the one
    // looked for.
    QVariantMap row = values;
    row.insert(QStringLiteral("NAME"), name);
    return Add(row);
}

qint64 TImportLookupList::Add(const QVariantMap &values)
{
    FDataSet.Append();
    FDataSet.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
    FDataSet.SetValue(QStringLiteral("SYNC"), 1);
    // Written after the defaults above, so a UNIQUE_GUID or SYNC among the values takes their
    // place.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        FDataSet.SetValue(it.key(), it.key() == QLatin1String("NAME") ? it.value().toString().trimmed() : it.value());
    FDataSet.Post();
    remember();
    return FDataSet.Value(QStringLiteral("ID")).toLongLong();
}
