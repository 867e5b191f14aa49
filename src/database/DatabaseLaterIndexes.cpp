#include "database/DatabaseLaterIndexes.h"

#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSet>
#include <QSqlQuery>

namespace {
QStringList laterIndexNames()
{
    // The descending ID and name indexes, the search box's, and the pairs for header clicks.
    QStringList names;
    for (int number = 14; number <= 52; ++number)
        names << QStringLiteral("IDX_VRL_COLLECTION%1").arg(number);
    // The GUID and pending-mark indexes of the synchronised tables.
    for (const DatabaseSchema::Table &table : DatabaseSchema::Tables())
        if (table.synchronised)
            for (const DatabaseSchema::Index &index : table.indexes)
                if (index.columns == QStringList{QStringLiteral("UNIQUE_GUID")}
                    || index.columns == QStringList{QStringLiteral("SYNC")})
                    names << index.name;
    return names;
}
}

const QStringList &LaterIndexNames()
{
    static const QStringList names = laterIndexNames();
    return names;
}

QStringList MissingLaterIndexStatements(TFDConnection &connection)
{
    // One read of the catalogue: a statement per index cost the open tens of
    // milliseconds.
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        throw EError(SqlErrorText(query.lastError()));
    QSet<QString> present;
    while (query.next())
        present.insert(query.value(0).toString());
    QStringList statements;
    for (const DatabaseSchema::Table &table : DatabaseSchema::Tables()) {
        for (const DatabaseSchema::Index &index : table.indexes) {
            if (LaterIndexNames().contains(index.name) && !present.contains(index.name))
                statements << DatabaseSchema::IndexStatement(table, index);
        }
    }
    return statements;
}
