#pragma once

#include <QImage>
#include <QString>

// "Save image as...": the file a chosen name is written to. Without an
// extension ".jpg" is appended; any extension other than exactly ".jpg" is
// replaced by ".jpg" wherever its text occurs in the name ("a.png.png"
// gives "a.jpg.jpg"). The folder stays.
QString PictureSaveFileName(const QString &chosenPath);

// Writes the picture as JPEG; raises EError with the writer's reason.
void SavePictureAsJpeg(const QImage &picture, const QString &path);
