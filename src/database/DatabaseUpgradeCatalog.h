#pragma once

#include "database/FDScript.h"

#include <QList>
#include <QString>
#include <QStringList>

class TFDConnection;

// What the upgrade asks the engine's system tables, and the one schema change
// that needs more than a statement: turning a column into UTF8 text with the
// collation UNICODE_CI.
namespace DatabaseUpgradeCatalog {

// The column names of a table (upper case, in position order); empty when
// the table does not exist.
QStringList ColumnsOf(TFDConnection &connection, const QString &table);
bool ColumnExists(TFDConnection &connection, const QString &table, const QString &column);

// True for the failures a step expects when it meets what it adds already
// there: a table, column, generator, index, key or trigger that exists, or a
// column that is already at least as wide as the step makes it.
bool IsToleratedFailure(const QString &message);

// Makes the column VARCHAR(length) CHARACTER SET UTF8 COLLATE UNICODE_CI. A
// UTF8 UNICODE_CI text column is widened in place (the engine keeps its
// collation); any other column (another type, character set or collation) is
// rebuilt: a new column is filled from the old one, which is dropped only
// after the copy succeeded, and the new one takes its name and position. A
// rebuild that a crash cut short is finished. A column already of that kind
// and width, or a missing table, is left alone. What fails goes to failures.
void ChangeColumnToText(TFDConnection &connection, const QString &table, const QString &column, int length,
                        QList<TScriptFailure> &failures);

}
