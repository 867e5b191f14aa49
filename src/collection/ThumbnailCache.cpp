/*
 * Fits record pictures into a requested box through a cache limited by kilobytes; a miss decodes
 * the bytes and stores the result, even a null image, so a broken picture is not decoded again at
 * the next paint.
 */
#include "collection/ThumbnailCache.h"

#include <QBuffer>
#include <QImageReader>

QImage ThumbnailCache::Thumbnail(quint64 recordKey, const QByteArray &bytes, const QSize &box)
{
    if (bytes.isEmpty() || box.isEmpty())
        return {};
    // The byte count is part of the key, so a replaced picture of another length is decoded
    // afresh.
    const QString key = QStringLiteral("%1/%2x%3/%4").arg(recordKey).arg(box.width()).arg(box.height()).arg(bytes.size());
    if (QImage *cached = FCache.object(key))
        return *cached;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    QImage image;
    const QSize full = reader.size();
    if (full.isValid()) {
        // Scaled decoding keeps large JPEGs cheap.
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
        image = reader.read();
    }
    ++FDecoded;
    // A null image costs 1; 80000 bytes cost 80000 / 1024 = 78.
    FCache.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}
