#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QSize>

// Record pictures scaled to the size a view draws them at, decoded only when
// a row is painted and kept by record and size, so scrolling a page of
// pictures decodes each one once.
class ThumbnailCache {
public:
    explicit ThumbnailCache(int maxKilobytes = 64 * 1024) : FCache(maxKilobytes) {}

    // The picture fitted into box (aspect kept); a null image for an empty
    // or unreadable picture, which is remembered too.
    QImage Thumbnail(quint64 recordKey, const QByteArray &bytes, const QSize &box);
    void Clear() { FCache.clear(); }
    int Decoded() const { return FDecoded; }

private:
    QCache<QString, QImage> FCache;
    int FDecoded = 0;
};
