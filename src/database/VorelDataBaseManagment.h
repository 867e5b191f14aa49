#pragma once

#include "database/KnownDatabases.h"

#include <QString>
#include <QStringList>

#include <functional>

class BusyIndicator;
class TFDConnection;

// Creating a new collection file and repairing an open one.

// Asks for the path of a new database file (a save dialog titled "Create New
// Database" starting in the given folder); empty when cancelled. Installed by
// the widget layer; without one, a blank name cancels.
extern std::function<QString(const QString &startFolder)> ChooseNewDatabaseFile;
// The loading window of creation and check; null shows none.
extern BusyIndicator *DatabaseBusyIndicator;
// How long the check keeps its window up after it finished.
extern int CheckDatabaseFinishDelayMs;

// The data files a new database is filled from; empty names take the ones of
// the Resource folder.
struct TSeedFiles {
    QString DatabaseInfo;
    QString SampleData;
};

// Makes a new database file on the second connection (which is left closed)
// and lists it as a known database. fileName empty asks for one. Refuses a
// file that either connection has open; asks before replacing another file.
// The file is built under a hidden name in the same folder (".<name>.partial")
// and takes its own name only once it is complete, so a creation cut short (even by a kill) never
// leaves a half-made file under the chosen name; what such a run left is
// removed by the next creation in that folder. Every failure is reported to
// the user, a partly written file is removed, and the result is false.
// createdPath receives the file made, which has the ".fdb" extension
// whatever the given name ended with.
bool CreateDatabaseFile(const QString &fileName, bool sampleData, TFDConnection &creating,
                        const TFDConnection *current, const TSeedFiles &files = {},
                        QString *createdPath = nullptr);

// CreateDatabaseFile on the data module's connections: the new file is made
// on FDConnection2, and a file FDConnection1 has open is refused.
bool CreateDatabase(const QString &AFileName, bool sampleData);

// Adds missing tables (with their keys, generators, triggers, indexes and
// foreign keys) and missing columns to the connected database and sets its
// version to 110. Raises EError when a statement fails.
void CheckDatabaseFile(TFDConnection &connection);

// CheckDatabaseFile on FDConnection1, holdings linked to the condition lists
// by name (MergeQuantityConditionIds), then the database info row read again.
// Does nothing without a connected database.
void CheckDatabase();

// Appends the ALTER TABLE that adds the column to the script when it is not
// among the table's columns. Text types get UTF8 and UNICODE_CI, except the
// GUID columns, which keep the binary collation.
void AddMissingColumn(const QStringList &tableColumns, const QString &table, const QString &column,
                      const QString &type, bool nullable, QStringList &script);
