#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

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

// Several queries read in one isql-fb run (starting it costs more than most
// reads): each query's rows as isqlRows gives them, in the queries' order.
// Every list holds "<error>" when any query failed.
QList<QStringList> isqlRowSetList(const QString &databasePath, const QStringList &selects);

// The same for a fixed number of queries, to name the results at once:
//   const auto [statuses, people] = isqlRowSets(path, {"SELECT ...", "SELECT ..."});
template <std::size_t N>
std::array<QStringList, N> isqlRowSets(const QString &databasePath, const QString (&selects)[N])
{
    const QList<QStringList> sets = isqlRowSetList(databasePath, QStringList(std::begin(selects), std::end(selects)));
    std::array<QStringList, N> result;
    for (std::size_t i = 0; i < N; ++i)
        result[i] = sets.value(qsizetype(i));
    return result;
}

// Writes bytes to a new file in a fresh folder of the test; returns its path.
QString writeTempFile(const QString &folder, const QString &fileName, const QByteArray &bytes);

}
