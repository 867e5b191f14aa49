#include "database/DatabaseLaterIndexes.h"

#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"

const QStringList &LaterIndexNames()
{
    // The descending ID and name indexes, the search box's, and the pairs for header clicks.
    static const QStringList names = [] {
        QStringList list;
        for (int number = 14; number <= 52; ++number)
            list << QStringLiteral("IDX_VRL_COLLECTION%1").arg(number);
        return list;
    }();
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
