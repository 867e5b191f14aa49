#include "collection/ViewPageFileNames.h"

QString ViewPageFilePattern(const QString &chosenPath, const QString &extension)
{
    const qsizetype slash = chosenPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = chosenPath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash + 1 ? chosenPath.left(dot) : chosenPath;
    return stem + QStringLiteral("%d.") + extension;
}

QString ViewPageFileName(const QString &pattern, int pageIndex)
{
    // The last "%d" is the page's: a folder may hold the text too.
    const qsizetype at = pattern.lastIndexOf(QStringLiteral("%d"));
    return at < 0 ? pattern : pattern.left(at) + QString::number(pageIndex) + pattern.mid(at + 2);
}
