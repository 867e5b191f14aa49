#pragma once

#include <QImage>

// How many pixels of a grid's picture between two rows of pixels, in its left
// half, differ from the background at the right edge.
inline int GridInk(const QImage &shot, int top, int bottom)
{
    int ink = 0;
    const QRgb background = shot.pixel(shot.width() - 2, top);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < shot.width() / 2; ++x)
            ink += shot.pixel(x, y) != background;
    return ink;
}
