/*
 * Translates between a view's size choice and its dimensions through two fixed tables, one for
 * each direction. Views and sizes outside 0 to 2 are clamped to the nearest valid index, so no
 * call reads past a table.
 */
#include "online/VAPIResultsPictureSizes.h"

#include <QtGlobal>

namespace {

// [view][row]: rows small as loaded, small chosen, medium, large.
constexpr TVAPIViewPictureSize Sizes[3][4] = {
    {{80, 100}, {80, 100}, {100, 130}, {130, 160}},
    {{100, 8}, {120, 8}, {150, 10}, {200, 12}},
    {{150, 10}, {150, 8}, {200, 12}, {300, 15}},
};

// [view][size]: the measure of medium and large, and of the pressed small.
constexpr int Measures[3][3] = {{80, 100, 130}, {8, 10, 12}, {10, 12, 15}};

}

TVAPIViewPictureSize VAPIViewPictureSize(int view, int size, bool chosen)
{
    view = qBound(0, view, 2);
    size = qBound(0, size, 2);
    // Size 0 owns the first two columns, which shifts the others by one: view 1 with size 1 reads
    // column 2 and gives {150, 10}.
    return Sizes[view][size == 0 ? (chosen ? 1 : 0) : size + 1];
}

int VAPIStoredPictureSize(int view, int measure)
{
    view = qBound(0, view, 2);
    if (measure == Measures[view][2])
        return 2;
    return measure == Measures[view][1] ? 1 : 0;
}

int VAPIPressedPictureSize(int view, int measure)
{
    view = qBound(0, view, 2);
    for (int size = 2; size >= 0; --size)
        if (measure == Measures[view][size])
            return size;
    return -1;
}

int VAPIPictureMeasure(int view, const TVAPIViewPictureSize &size)
{
    return view == 0 ? size.Extent : size.Lines;
}
