#include "FirebirdTestDb.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtDebug>

namespace FirebirdTestDb {

namespace {

QString literal(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

IsqlResult runIsqlArguments(const QStringList &arguments, const QString &sql)
{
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
    if (!sql.trimmed().endsWith(QLatin1Char(';')))
        process.write(";");
    process.write("\nEXIT;\n"); // EXIT commits what the SQL changed
    process.closeWriteChannel();
    process.waitForFinished(120000);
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
    const QString path = QDir(TestPaths::freshFolder(name)).filePath(name + QStringLiteral(".fdb"));
    const QString sql = QStringLiteral("CREATE DATABASE %1 PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;\n")
                            .arg(literal(path))
                        + script + QStringLiteral("\nCOMMIT;\n");
    const IsqlResult result = runIsqlArguments({}, sql);
    if (!result.ok()) {
        qWarning().noquote() << "createTempDatabase" << name << "failed:" << result.Errors << result.Output;
        return {};
    }
    return path;
}

QStringList isqlRows(const QString &databasePath, const QString &select)
{
    // Each column on a line of its own ("NAME value") in list mode, rows
    // separated by blank lines.
    const IsqlResult result = runIsql(databasePath, QStringLiteral("SET LIST ON;\n") + select);
    if (!result.ok()) {
        qWarning().noquote() << "isqlRows failed:" << result.Errors;
        return {QStringLiteral("<error>")};
    }
    QStringList rows;
    QStringList columns;
    const QStringList lines = result.Output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) {
            if (!columns.isEmpty())
                rows << columns.join(QLatin1Char('|'));
            columns.clear();
            continue;
        }
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        columns << (space < 0 ? QString() : line.mid(space).trimmed());
    }
    if (!columns.isEmpty())
        rows << columns.join(QLatin1Char('|'));
    return rows;
}

QString writeTempFile(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    const QString path = QDir(TestPaths::freshFolder(folder)).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning() << "writeTempFile failed:" << path;
    return path;
}

}
