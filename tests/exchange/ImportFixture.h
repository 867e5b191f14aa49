#pragma once

#include "../collection/CollectionFixture.h"
#include "database/DataModuleVorelon.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// A fresh copy of a collection file made once per test program.
inline QString CopyOfFixture(const QString &templatePath, const QString &name)
{
    const QString path = QDir(TestPaths::freshFolder(name)).filePath(name + QStringLiteral(".fdb"));
    if (!QFile::copy(templatePath, path))
        return {};
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// Runs a Python program (given as text) with the arguments; true when it ended with 0.
inline bool RunPython(const QString &program, const QStringList &arguments)
{
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), program} + arguments);
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// Counts committed rows through a connection of its own, as another reader would.
class CommittedCount {
public:
    explicit CommittedCount(const QString &path) : FConnection(QStringLiteral("CommittedCount"))
    {
        FConnection.SetDatabase(path);
        FConnection.Open();
    }
    int records()
    {
        return FConnection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toInt();
    }
    void close() { FConnection.Close(); }

private:
    TFDConnection FConnection;
};
