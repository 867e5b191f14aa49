#include "database/DatabaseLaterIndexes.h"

#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"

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
    QStringList statements;
    for (const DatabaseSchema::Table &table : DatabaseSchema::Tables()) {
        for (const DatabaseSchema::Index &index : table.indexes) {
            if (!LaterIndexNames().contains(index.name))
                continue;
            const bool present = !connection
                                      .ExecSQLScalar(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                                                     {index.name})
                                      .isNull();
            if (!present)
                statements << DatabaseSchema::IndexStatement(table, index);
        }
    }
    return statements;
}
