/*
 * Creates, fills and reads Firebird database files by running the isql-fb program. All SQL passes
 * through runIsqlArguments(), which feeds it to standard input and collects the exit code and both
 * outputs. New databases are copies of one blank file made on first use. Reads put a marker query
 * after each select so that a single run can return several result sets. Failures give a warning
 * and a recognisable result: an empty path or an "<error>" row.
 */
#include "FirebirdTestDb.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtDebug>

namespace FirebirdTestDb {

namespace {

// Makes an SQL string literal by doubling the quotes inside: O'Neil becomes 'O''Neil'.
QString literal(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

IsqlResult runIsqlArguments(const QStringList &arguments, const QString &sql)
{
    // With -b isql stops at the first error, so a failing statement shows in the exit code and the
    // ones after it do not run. The UTF8 character set matches the conversions of input and output
    // below.
    QProcess process;
    process.setProgram(QStringLiteral("isql-fb"));
    process.setArguments(QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                     QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                     QStringLiteral("-q"), QStringLiteral("-b")}
                         + arguments);
    process.start();
    IsqlResult result;
    if (!process.waitForStarted()) {
        result.Errors = QStringLiteral("isql-fb could not be started");
        return result;
    }
    process.write(sql.toUtf8());
    // Without a closing semicolon isql would read the EXIT that follows as part of the last
    // statement.
    if (!sql.trimmed().endsWith(QLatin1Char(';')))
        process.write(";");
    process.write("\nEXIT;\n"); // EXIT commits what the SQL changed
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // A crashed process has no meaningful exit code, so it is reported as -1.
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Output = QString::fromUtf8(process.readAllStandardOutput());
    result.Errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

}

IsqlResult runIsql(const QString &databasePath, const QString &sql)
{
    return runIsqlArguments({databasePath}, sql);
}

QString createTempDatabase(const QString &name, const QString &script)
{
    // Creating a file costs several times more than copying an empty one,
    // so each test program creates one and copies it.
    static const QString blank = [] {
        // Runs once per program, on the first call. A failure is remembered as well: the path
        // stays empty, and later calls fail without another attempt.
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("blank-database"))).filePath(QStringLiteral("blank.fdb"));
        // No database is named on the command line, because the CREATE DATABASE statement itself
        // names the file.
        const IsqlResult result = runIsqlArguments(
            {}, QStringLiteral("CREATE DATABASE %1 PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;\nCOMMIT;\n").arg(literal(path)));
        if (!result.ok()) {
            qWarning().noquote() << "createTempDatabase: the empty database failed:" << result.Errors << result.Output;
            return QString();
        }
        return path;
    }();
    const QString path = QDir(TestPaths::freshFolder(name)).filePath(name + QStringLiteral(".fdb"));
    // QFile::copy does not overwrite, so a file already at the target path makes this fail.
    if (blank.isEmpty() || !QFile::copy(blank, path)) {
        qWarning().noquote() << "createTempDatabase" << name << "could not copy the empty database";
        return {};
    }
    if (script.trimmed().isEmpty())
        return path;
    const IsqlResult result = runIsql(path, script);
    if (!result.ok()) {
        qWarning().noquote() << "createTempDatabase" << name << "failed:" << result.Errors << result.Output;
        return {};
    }
    return path;
}

QStringList isqlRows(const QString &databasePath, const QString &select)
{
    return isqlRowSetList(databasePath, QStringList{select}).value(0);
}

// Returns one list per select, in the given order, with a row's columns joined by "|". The lines
// "ID 1" and "NAME Other" become "1|Other". A select without rows still gets its own empty list,
// because its marker is printed all the same.
QList<QStringList> isqlRowSetList(const QString &databasePath, const QStringList &selects)
{
    // List mode puts each column on a line of its own ("NAME value") and
    // separates rows by blank lines; a one-row marker query ends each set.
    static const QString endOfSet = QStringLiteral("VORELIA_END_OF_SET");
    QString sql = QStringLiteral("SET LIST ON;\n");
    for (const QString &select : selects) {
        // The select's own semicolon is dropped, since one is added below.
        QString statement = select.trimmed();
        if (statement.endsWith(QLatin1Char(';')))
            statement.chop(1);
        sql += statement + QStringLiteral(";\nSELECT 1 AS %1 FROM RDB$DATABASE;\n").arg(endOfSet);
    }
    const IsqlResult result = runIsql(databasePath, sql);
    if (!result.ok()) {
        qWarning().noquote() << "isql read failed:" << result.Errors;
        // One "<error>" row per select keeps the size callers expect and makes their comparison
        // fail visibly.
        return QList<QStringList>(selects.size(), QStringList{QStringLiteral("<error>")});
    }
    QList<QStringList> sets;
    QStringList rows;
    QStringList columns;
    // Does nothing without collected columns, so several blank lines in a row add no empty rows.
    const auto endRow = [&] {
        if (!columns.isEmpty())
            rows << columns.join(QLatin1Char('|'));
        columns.clear();
    };
    const QStringList lines = result.Output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Must be tested before the column branch, which would take the marker for a column with
        // the value 1. It also closes a row that no blank line has ended yet.
        if (line.startsWith(endOfSet + QLatin1Char(' '))) {
            endRow();
            sets << rows;
            rows.clear();
        } else if (line.trimmed().isEmpty()) {
            endRow();
        } else {
            // Only the first space separates name and value: "NAME    New name" gives "New name".
            // A line without a space still adds an empty column, so the later ones keep their
            // places.
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            columns << (space < 0 ? QString() : line.mid(space).trimmed());
        }
    }
    if (sets.size() != selects.size()) {
        qWarning().noquote() << "isql read: expected" << selects.size() << "result sets, got" << sets.size() << result.Output;
        return QList<QStringList>(selects.size(), QStringList{QStringLiteral("<error>")});
    }
    return sets;
}

QString writeTempFile(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    const QString path = QDir(TestPaths::freshFolder(folder)).filePath(fileName);
    QFile file(path);
    // A short write counts as a failure too. The path is returned in either case; only the warning
    // tells.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning() << "writeTempFile failed:" << path;
    return path;
}

}
