#pragma once

#include "framework/TarnTypes.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>

// Pictures from database fields, memory and files, their kind taken from the first bytes.

enum class TGraphicKind { None, Tiff, Jpeg, Png, Metafile, Gif, Icon };

// The graphics error for data that is no picture this program can show.
class EInvalidGraphic : public EError {
public:
    using EError::EError;
};

// The kind of picture data by its first bytes; fewer than 44 bytes are no picture, and
// a Windows bitmap ("BM") is not recognised.
TGraphicKind FindGraphicClass(const char *data, qint64 size);
TGraphicKind FindGraphicClass(const QByteArray &data);

// No bytes clear the picture; otherwise the picture is loaded as the kind its first
// bytes name. Data of no known kind (1 to 43 bytes included), a metafile, or data that
// does not load as its kind raise EInvalidGraphic ("Invalid image").
void LoadPictureFromStream(const QByteArray &data, QImage &picture);
// The same for the value of a blob field (null or empty: no picture).
void LoadPictureFromBlob(const QVariant &blobValue, QImage &picture);

// A picture file into a picture that will be kept as JPEG, by the file's extension in any
// letter case: .BMP, .PNG (transparent parts drawn onto white), .GIF, .JPG and .JPEG;
// any other extension leaves the picture unchanged. A file that cannot be read raises
// EError with the reason.
void LoadPictureFile(const QString &fileName, QImage &jpegPicture);

// The image encoded in the format (quality as QImage::save takes it) and
// written as the whole file; false when it cannot be encoded or written.
bool WriteImageFile(const QImage &image, const QString &path, const char *format, int quality = -1);
