/*
 * Builds the SQL for a table that notes UNIQUE_GUIDs held by more than one row, and for the
 * trigger on each synchronised table that writes to it. A new file takes the whole set from
 * SchemaStatements; for an existing one MissingStatements reads the system tables and returns what
 * is lacking. Only that look-up runs here: the caller executes the statements. Both paths use the
 * same builders, so a repaired file gets the same objects as a new one.
 */
#include "database/SharedGuidLog.h"

#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSet>
#include <QSqlQuery>

namespace SharedGuidLog {

namespace {

QString tableStatement()
{
    return QStringLiteral("CREATE TABLE %1 (\n"
                          "    TABLE_NAME VARCHAR(50) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI,\n"
                          "    UNIQUE_GUID VARCHAR(40)\n"
                          ")")
        .arg(TableName());
}

// Only a GUID that changed is looked up, so edits of other columns cost a
// comparison; the look-up goes through the table's GUID index.
QString triggerStatement(const QString &table)
{
    // A NULL or empty GUID is never noted, since NULL <> '' is not true. IS DISTINCT FROM also
    // sees a change from NULL to a GUID, which a plain <> would miss.
    return QStringLiteral("CREATE TRIGGER %1 FOR %2\n"
                          "ACTIVE AFTER INSERT OR UPDATE POSITION 30\n"
                          "AS\n"
                          "BEGIN\n"
                          "  IF (NEW.UNIQUE_GUID <> '' AND (INSERTING OR NEW.UNIQUE_GUID IS DISTINCT FROM OLD.UNIQUE_GUID)) THEN\n"
                          "    IF (EXISTS (SELECT 1 FROM %2 D WHERE D.UNIQUE_GUID = NEW.UNIQUE_GUID AND D.ID <> NEW.ID)) THEN\n"
                          "      INSERT INTO %3 (TABLE_NAME, UNIQUE_GUID) VALUES ('%2', NEW.UNIQUE_GUID);\n"
                          "END")
        .arg(TriggerName(table), table, TableName());
}

QString wholeTableStatement(const QString &table)
{
    return QStringLiteral("INSERT INTO %1 (TABLE_NAME) VALUES ('%2')").arg(TableName(), table);
}

}

const QString &TableName()
{
    static const QString name = QStringLiteral("VRL_SYNC_SHARED_GUIDS");
    return name;
}

QString TriggerName(const QString &table)
{
    return QStringLiteral("GUID_") + table;
}

QStringList SchemaStatements()
{
    // The table comes first: the trigger bodies insert into it, so it has to exist when they are
    // created.
    QStringList statements{tableStatement()};
    for (const QString &table : DatabaseSchema::SynchronisedTables())
        statements << triggerStatement(table);
    return statements;
}

Missing MissingStatements(TFDConnection &connection)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    // The names are trimmed because system tables pad them with blanks. STARTING WITH takes the
    // underscore literally, where LIKE would read it as a wildcard.
    if (!query.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1' "
                                   "UNION ALL SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                   "WHERE RDB$TRIGGER_NAME STARTING WITH 'GUID_'")
                        .arg(TableName())))
        throw EError(SqlErrorText(query.lastError()));
    QSet<QString> present;
    while (query.next())
        present.insert(query.value(0).toString());

    Missing missing;
    if (!present.contains(TableName()))
        missing.create << tableStatement();
    // Rows written while a table had no trigger may share a GUID already: the
    // table is noted for one whole check before the trigger watches it.
    for (const QString &table : DatabaseSchema::SynchronisedTables()) {
        if (present.contains(TriggerName(table)))
            continue;
        missing.create << wholeTableStatement(table);
        missing.triggers << triggerStatement(table);
    }
    return missing;
}

}
