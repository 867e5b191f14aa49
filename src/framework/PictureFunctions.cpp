/*
 * Tells picture kinds apart by their first bytes, decodes pictures into QImage and writes them
 * back out. Blob and memory data go through FindGraphicClass and readerFormat to Qt's decoder,
 * while LoadPictureFile picks the decoder by file extension. Both loading paths assign the
 * caller's picture only after decoding has succeeded, so an exception leaves the old picture in
 * place.
 */
#include "framework/PictureFunctions.h"

#include "framework/FileFunctions.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cstring>

namespace {
// The furthest signature test below reads bytes 40 to 43, so with this minimum no test reads past
// the end.
const qint64 SmallestPicture = 44;

quint16 readUInt16(const char *data)
{
    // Low byte first: 34 12 gives 0x1234. The quint8 casts keep bytes from 0x80 up from being
    // sign-extended into the high bits.
    return quint16(quint8(data[0]) | (quint8(data[1]) << 8));
}

quint32 readUInt32(const char *data)
{
    return quint32(readUInt16(data)) | (quint32(readUInt16(data + 2)) << 16);
}

bool startsWith(const char *data, const char *signature, size_t length)
{
    return std::memcmp(data, signature, length) == 0;
}

// Null means there is no decoder for the kind, as for Metafile and None; LoadPictureFromStream
// turns it into an exception.
const char *readerFormat(TGraphicKind kind)
{
    switch (kind) {
    case TGraphicKind::Tiff: return "tiff";
    case TGraphicKind::Jpeg: return "jpeg";
    case TGraphicKind::Png: return "png";
    case TGraphicKind::Gif: return "gif";
    case TGraphicKind::Icon: return "ico";
    default: return nullptr;
    }
}

[[noreturn]] void raiseInvalidImage()
{
    throw EInvalidGraphic(QStringLiteral("Invalid image"));
}
}

TGraphicKind FindGraphicClass(const char *data, qint64 size)
{
    if (!data || size < SmallestPicture)
        return TGraphicKind::None;
    // Once the two byte-order letters match, the answer is final: without the number 42 behind
    // them the data is None and no later test is tried.
    if (startsWith(data, "II", 2))
        return startsWith(data + 2, "\x2a\x00", 2) ? TGraphicKind::Tiff : TGraphicKind::None;
    if (startsWith(data, "MM", 2))
        return startsWith(data + 2, "\x00\x2a", 2) ? TGraphicKind::Tiff : TGraphicKind::None;
    if (startsWith(data, "\xff\xd8", 2))
        return TGraphicKind::Jpeg;
    if (startsWith(data, "\x89PNG\r\n\x1a\n", 8))
        return TGraphicKind::Png;
    if (startsWith(data, "\xd7\xcd\xc6\x9a", 4))
        return TGraphicKind::Metafile;
    if (readUInt32(data) == 1 && startsWith(data + 40, " EMF", 4))
        return TGraphicKind::Metafile;
    if (startsWith(data, "GIF", 3))
        return TGraphicKind::Gif;
    // The weakest test, just two bytes at offset 2, comes last so that the more specific
    // signatures win.
    if (readUInt16(data + 2) == 1)
        return TGraphicKind::Icon;
    return TGraphicKind::None;
}

TGraphicKind FindGraphicClass(const QByteArray &data)
{
    return FindGraphicClass(data.constData(), data.size());
}

void LoadPictureFromStream(const QByteArray &data, QImage &picture)
{
    if (data.isEmpty()) {
        picture = QImage();
        return;
    }
    const char *format = readerFormat(FindGraphicClass(data));
    if (!format)
        raiseInvalidImage();
    QImage loaded;
    if (!loaded.loadFromData(data, format))
        raiseInvalidImage();
    picture = loaded;
}

void LoadPictureFromBlob(const QVariant &blobValue, QImage &picture)
{
    LoadPictureFromStream(blobValue.isNull() ? QByteArray() : blobValue.toByteArray(), picture);
}

void LoadPictureFile(const QString &fileName, QImage &jpegPicture)
{
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    QByteArray format;
    if (extension == QLatin1String("BMP"))
        format = "bmp";
    else if (extension == QLatin1String("PNG"))
        format = "png";
    else if (extension == QLatin1String("GIF"))
        format = "gif";
    else if (extension == QLatin1String("JPG") || extension == QLatin1String("JPEG"))
        format = "jpeg";
    else
        return;
    QImageReader reader(fileName, format);
    // The extension alone selects the format here, unlike in LoadPictureFromStream.
    reader.setDecideFormatFromContent(false);
    const QImage loaded = reader.read();
    if (loaded.isNull())
        throw EError(QStringLiteral("Cannot load the picture \"%1\": %2").arg(fileName, reader.errorString()));
    // A JPEG has no transparency: what shows through is drawn onto white.
    QImage opaque(loaded.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, loaded);
    // Drawing has to be finished before the image is handed to the caller.
    painter.end();
    jpegPicture = opaque;
}

bool WriteImageFile(const QImage &image, const QString &path, const char *format, int quality)
{
    // Encoding goes to memory first, so a failed encoding never reaches WriteWholeFile or touches
    // the file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format, quality) && WriteWholeFile(path, bytes);
}
