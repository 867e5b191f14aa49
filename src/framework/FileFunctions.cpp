/*
 * Measures and formats file sizes, finds the documents folder, deletes paths under guard and
 * writes files with checked results. Both forms of DeletePathSilently refuse protected paths first
 * and then apply a test of their own, one on the last name and one on the enclosing folder. Only
 * then do they reach removePath, which checks nothing about where the path lies. WriteWholeFile
 * hands its open file to CloseWrittenFile, so a failure that shows only at the flush or close
 * still reaches the caller.
 */
#include "framework/FileFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {
// The path in a comparable form: canonical when it exists, else cleaned and absolute.
QString comparablePath(const QString &path)
{
    const QFileInfo info(path);
    // Resolves symbolic links and is empty for a path that does not exist, so the home folder
    // reached through a link still compares equal.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isProtectedPath(const QString &path)
{
    if (path.trimmed().isEmpty())
        return true;
    const QString comparable = comparablePath(path);
    return comparable == QLatin1String("/") || comparable == comparablePath(QDir::homePath());
}

void removePath(const QString &path)
{
    const QFileInfo info(path);
    // isDir() follows links, so without the second test a link to a folder would have its target's
    // contents deleted.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}
}

qint64 GetFileByteSize(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return -1;
    return info.isFile() ? info.size() : 0;
}

QString FormatFileSize(qint64 size)
{
    static const char *const units[] = {" bytes", " kb", " MB", " GB", " TB"};
    double value = double(size);
    int divisions = 0;
    // The limit is 1000 but the divisor 1024: 1000 stays "1000.00 bytes", while 1001 is divided
    // once.
    while (value > 1000) {
        value /= 1024;
        ++divisions;
    }
    // The last valid index of units is 4, so this must come before the lookup.
    if (divisions > 4)
        return QString();
    QString number = QString::number(value, 'f', 2);
    number.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return number + QLatin1String(units[divisions]);
}

QString GetDocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The size test keeps a bare "/" from being cut to an empty text.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool IsOwnTemporaryName(const QString &name)
{
    // The size tests ask for at least one character of content: "Temp()" and "Temp_" alone do not
    // match.
    return name == QLatin1String("SynchoTemp")
           || (name.size() > 6 && name.startsWith(QLatin1String("Temp(")) && name.endsWith(QLatin1Char(')')))
           || (name.size() > 5 && name.startsWith(QLatin1String("Temp_")));
}

void DeletePathSilently(const QString &path)
{
    // cleanPath drops a trailing "/", after which fileName() would otherwise be empty.
    if (isProtectedPath(path) || !IsOwnTemporaryName(QFileInfo(QDir::cleanPath(path)).fileName()))
        return;
    removePath(path);
}

void DeletePathSilently(const QString &path, const QString &allowedParent)
{
    if (isProtectedPath(path) || allowedParent.trimmed().isEmpty())
        return;
    const QString parent = comparablePath(allowedParent);
    if (parent == QLatin1String("/"))
        return;
    // The link itself, not its target, is what gets removed, so its own place counts.
    const QFileInfo info(path);
    const QString place = info.isSymLink()
                              ? comparablePath(info.absolutePath()) + QLatin1Char('/') + info.fileName()
                              : comparablePath(path);
    // The added "/" keeps out neighbours and the parent itself: with parent "/a/b", "/a/b/c"
    // passes but "/a/bc" and "/a/b" do not.
    if (place.startsWith(parent + QLatin1Char('/')))
        removePath(path);
}

bool CloseWrittenFile(QFileDevice &file)
{
    // Taken before close(), which can reset the error state.
    const bool flushed = file.flush() && file.error() == QFileDevice::NoError;
    file.close();
    return flushed && file.error() == QFileDevice::NoError;
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    // CloseWrittenFile stands on the left so that it runs after a short write too.
    return CloseWrittenFile(file) && written;
}
