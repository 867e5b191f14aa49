/*
 * Derives a .jpg name from a chosen path and writes pictures as JPEG, raising an error when that
 * fails.
 */
#include "PictureSaveName.h"

#include "framework/TarnTypes.h"

#include <QFileInfo>
#include <QImageWriter>

QString PictureSaveFileName(const QString &chosenPath)
{
    const QFileInfo file(chosenPath);
    QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension includes its dot and is compared case-sensitively, so "a.JPG" becomes "a.jpg".
    const QString extension = dot < 0 ? QString() : name.mid(dot).trimmed();
    const QString jpeg = QStringLiteral(".jpg");
    if (extension.isEmpty())
        name += jpeg;
    else if (extension != jpeg)
        name.replace(extension, jpeg);
    const qsizetype slash = chosenPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : chosenPath.left(slash + 1) + name;
}

void SavePictureAsJpeg(const QImage &picture, const QString &path)
{
    // The format is given outright, so the path's extension does not decide it.
    QImageWriter writer(path, "jpeg");
    if (!writer.write(picture))
        throw EError(QStringLiteral("Cannot write the picture to %1: %2").arg(path, writer.errorString()));
}
