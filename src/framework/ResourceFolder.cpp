/*
 * Derives the folder from the executable's location, afresh on each call, so the working directory
 * plays no part.
 */
#include "framework/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ResourceFolder()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(QStringLiteral("Resource"));
    // For a program in /usr/bin this is /usr/share/vorelia/Resource, with the ".." resolved.
    const QString installed =
        QDir::cleanPath(programFolder.filePath(QStringLiteral("../share/vorelia/Resource")));
    const QString folder = !QFileInfo(beside).isDir() && QFileInfo(installed).isDir() ? installed : beside;
    return folder + QLatin1Char('/');
}

QString ResourceFilePath(const QString &fileName)
{
    return ResourceFolder() + fileName;
}
