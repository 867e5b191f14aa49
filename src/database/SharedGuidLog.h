#pragma once

#include <QString>
#include <QStringList>

class TFDConnection;

// Where the synchronised tables note a UNIQUE_GUID that another row of the
// same table already holds, whoever writes it (the program, an import or an
// outside tool): triggers look the written GUID up through the table's GUID
// index. The identity repair before a synchronisation then checks only the
// noted GUIDs against the whole table, and finds every shared GUID without
// grouping whole tables at every run. A row with an empty GUID notes the
// whole table: its rows were written while no trigger watched them.
namespace SharedGuidLog {

const QString &TableName();
QString TriggerName(const QString &table);

// The table and its triggers, for a new file.
QStringList SchemaStatements();

// What a file made before the log lacks (a catalogue look-up, no table
// read): `create` makes the table and, when it had to, notes every
// synchronised table for one whole check; `triggers` follow once `create`
// succeeded. A table whose trigger is made again is noted whole as well.
struct Missing {
    QStringList create;
    QStringList triggers;
    bool isEmpty() const { return create.isEmpty() && triggers.isEmpty(); }
};
Missing MissingStatements(TFDConnection &connection);

}
