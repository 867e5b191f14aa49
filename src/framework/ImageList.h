#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>

// A list of same-sized pictures reached by index, as the grids, buttons and
// status marks refer to them.
class TImageList {
public:
    explicit TImageList(QSize size) : FSize(size) {}

    QSize Size() const { return FSize; }
    int Count() const { return int(FImages.size()); }
    // Scales a picture of another size to the list's size.
    int Add(const QPixmap &image);
    // A null picture for an index outside the list.
    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const;

private:
    QSize FSize;
    QList<QPixmap> FImages;
};
