/*
 * Builds one SQL script from the schema, starting rows, the caller's rows and the foreign keys,
 * and hands it to FirebirdTestDb to make a temporary database for a test.
 */
#pragma once

#include "database/DatabaseSchema.h"
#include "support/FirebirdTestDb.h"

#include <QString>

// A collection file with the full schema and the rows a new file starts with
// (statistics row, built-in statuses), followed by the given rows.
inline QString CreateCollectionFixture(const QString &name, const QString &rows)
{
    // Foreign keys come last, so the given rows may be inserted in any order, but they must
    // satisfy the keys once these are added. The given rows need their own closing semicolon,
    // because a COMMIT follows directly. Status IDs 1 to 7 are taken: 2 to 5 sit under group 1,
    // and 7 under group 6.
    const QString script =
        DatabaseSchema::ScriptText(DatabaseSchema::SchemaStatements())
        + QStringLiteral(
            "INSERT INTO VRL_STATISTICS (ID, REC_COUNT, COUNTRY_COUNT) VALUES (1, 0, 0);\n"
            "INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX) VALUES (1, 'Status', NULL, 1, -1, 1, 1, 0);\n"
            "INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX) VALUES (2, 'Have', 1, 0, -1, 1, 1, 1);\n"
            "INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX) VALUES (3, 'Wish', 1, 0, -1, 2, 1, 2);\n"
            "INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX) VALUES (4, 'Trade', 1, 0, -1, 3, 1, 3);\n"
            "INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX) VALUES (5, 'Sell', 1, 0, -1, 4, 1, 4);\n"
            "INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX) VALUES (6, 'Custom Tags', NULL, 1, -1, 2, 0, NULL);\n"
            "INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYS_INDEX) VALUES (7, 'For replace', 6, 0, -1, 1, 0, NULL);\n"
            "COMMIT;\n")
        + rows + QStringLiteral("\nCOMMIT;\n") + DatabaseSchema::ScriptText(DatabaseSchema::ForeignKeyStatements())
        + QStringLiteral("\nCOMMIT;\n");
    return FirebirdTestDb::createTempDatabase(name, script);
}
