#pragma once

#include "collection/CollectionFixture.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>

// Rows of the fixtures carry fixed IDs: the generators start above them.
inline QString generatorsPastFixedIds()
{
    QString statements;
    for (const DatabaseSchema::Table &table : DatabaseSchema::Tables())
        statements += QStringLiteral("ALTER SEQUENCE %1 RESTART WITH 1000;\n").arg(table.generator);
    return statements;
}

// Collection files for the synchronisation tests: the full schema with the
// built-in statuses, the database info row and synchronisation switched on
// with delete logging, followed by the given rows.
inline QString CreateSyncFixture(const QString &name, const QString &rows = {})
{
    return CreateCollectionFixture(
        name, QStringLiteral("INSERT INTO COM_DATABASE (ID, DATABASE_GUID, DATABASE_VERSION) "
                             "VALUES (1, '11111111-2222-3333-4444-555555555555', 110);\n"
                             "INSERT INTO VRL_SYNC_PARAM_CONFIG (ID, ACTIVE, TYPE, DELETE_TRIGGERS_ACTIVE) "
                             "VALUES (1, 1, 1, 1);\n")
                  + rows + QStringLiteral("\nUPDATE VRL_STATUS SET UNIQUE_GUID = 'S-' || ID WHERE UNIQUE_GUID IS NULL;\n")
                  + generatorsPastFixedIds());
}

// A copy of a fixture file under a new name in a fresh folder.
inline QString CopyFixture(const QString &path, const QString &name)
{
    const QString copy = QDir(TestPaths::freshFolder(name)).filePath(name + QStringLiteral(".fdb"));
    QFile::copy(path, copy);
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}
