#pragma once

#include <QString>
#include <QStringList>

// Temporary Firebird databases for tests, made and read with isql-fb, the
// engine's own tool, so that tests check the program against an independent
// reader. The engine lets one process open a file at a time: close the
// program's connections before calling these on a file it has open.
namespace FirebirdTestDb {

struct IsqlResult {
    int ExitCode = -1;
    QString Output;
    QString Errors;
    bool ok() const { return ExitCode == 0 && Errors.trimmed().isEmpty(); }
};

// Runs SQL (statements ended by ";", SET TERM allowed) in isql-fb on a
// database file as SYSDBA with the UTF8 connection character set; what the
// SQL changes is committed at the end.
IsqlResult runIsql(const QString &databasePath, const QString &sql);

// Creates a fresh database (page size 16384, UTF8) named name + ".fdb" in a
// fresh folder of the test, runs script in it and returns the file's path;
// an empty text (with a warning naming isql's errors) when anything failed.
QString createTempDatabase(const QString &name, const QString &script = {});

// The values of a query's rows, one text per row (columns joined by "|",
// NULL as "<null>"), read with isql-fb.
QStringList isqlRows(const QString &databasePath, const QString &select);

// Writes bytes to a new file in a fresh folder of the test; returns its path.
QString writeTempFile(const QString &folder, const QString &fileName, const QByteArray &bytes);

}
