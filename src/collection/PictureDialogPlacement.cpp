/*
 * Compares the stored right and bottom edges with the desktop; touching fits, so 1520 + 400 passes
 * on 1920.
 */
#include "PictureDialogPlacement.h"

std::optional<QRect> StoredPictureDialogPlace(int left, int top, int width, int height, const QSize &desktop)
{
    if (height <= 0)
        return std::nullopt;
    if (left + width > desktop.width() || top + height > desktop.height())
        return std::nullopt;
    return QRect(left, top, width, height);
}
