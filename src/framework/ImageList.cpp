/*
 * Fits each picture to the list's size as it is added, so that reading only has to check the
 * index.
 */
#include "ImageList.h"

int TImageList::Add(const QPixmap &image)
{
    // Proportions are not kept: in a 16 by 16 list a 32 by 16 picture is squeezed to half its
    // width.
    FImages.append(image.size() == FSize ? image
                                         : image.scaled(FSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

QPixmap TImageList::Pixmap(int index) const
{
    return index >= 0 && index < Count() ? FImages[index] : QPixmap();
}

QIcon TImageList::Icon(int index) const
{
    const QPixmap image = Pixmap(index);
    return image.isNull() ? QIcon() : QIcon(image);
}
