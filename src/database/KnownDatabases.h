#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The list of known database files in Database.ini (Settings.IniDatabaseUserSettings):
// section "DatabaseMain" names the current database, "Database1", "Database2", ...
// list the known ones without gaps. Every change is written at once. While the
// ini path is empty the functions do nothing.

// True when two paths name the same file: trimmed, then compared with letter
// case by their canonical form when the file exists, else by the cleaned
// absolute path.
bool SameDatabasePath(const QString &a, const QString &b);

// Adds the trimmed path as a numbered entry unless it is listed; with
// asCurrent it also becomes the value of DatabaseMain.
void AddDatabaseToList(const QString &path, bool asCurrent);

// One known database as the pick lists show it: the display entry and the
// path it stands for (lists keep the path beside the text, so nothing has to
// be parsed back out of the text).
struct TKnownDatabase {
    QString Entry;
    QString Path;
};
// The current database first, then the numbered entries not shown yet.
QList<TKnownDatabase> KnownDatabaseList();

// Appends display entries ("file - 'path'"): the current database first, then
// the numbered entries not shown yet. The list is not cleared first.
void ListKnownDatabases(QStringList &list);

// Removes the first numbered entry of the path and moves the later ones down.
// The current database is refused with a message. True when one was removed.
bool RemoveDatabaseFromList(const QString &path);

// For a file that moved: when the new path is listed the old entry is removed,
// otherwise the old entry takes the new path. DatabaseMain is not touched.
void ReplaceDatabaseInList(const QString &oldPath, const QString &newPath);

// The display entry of a path, and the path back from a display entry.
QString DatabaseListEntry(const QString &path);
QString DatabasePathFromListEntry(const QString &entry);
