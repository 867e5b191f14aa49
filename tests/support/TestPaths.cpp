/*
 * Finds the source tree, where an environment variable overrides the built-in default, and remakes
 * named folders under the home directory.
 */
#include "TestPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace TestPaths {

QString sourceDir()
{
    return qEnvironmentVariable("VORELIA_SOURCE_DIR", QStringLiteral(VORELIA_SOURCE_DIR_DEFAULT));
}

QString freshFolder(const QString &name)
{
    const QString path = QDir::home().filePath(QStringLiteral("fixtures/") + name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

}
