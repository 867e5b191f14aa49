#include "database/DatabaseLaterIndexes.h"

#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"

namespace {
QStringList laterIndexNames()
{
    QStringList names{QStringLiteral("IDX_VRL_COLLECTION14"), QStringLiteral("IDX_VRL_COLLECTION15"),
                      QStringLiteral("IDX_VRL_COLLECTION16"), QStringLiteral("IDX_VRL_COLLECTION17"),
                      QStringLiteral("IDX_VRL_COLLECTION18"), QStringLiteral("IDX_VRL_COLLECTION19"),
                      QStringLiteral("IDX_VRL_COLLECTION20"), QStringLiteral("IDX_VRL_COLLECTION21"),
                      QStringLiteral("IDX_VRL_COLLECTION22")};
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
