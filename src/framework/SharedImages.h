#pragma once

#include "ImageList.h"

#include <QColor>

// The pictures of the shared image lists, all drawn here.
namespace SharedImages {

constexpr int StatusColorCount = 17;
// Languages with a set of status pictures, and pictures per set: Have, Wish,
// Trade, Sell unlit, then the same four lit.
constexpr int StatusLanguageSets = 13;
constexpr int StatusImagesPerSet = 8;

QColor StatusColor(int colorIndex);

// One 16 x 16 colour mark per status colour index 0 to 16.
void FillStatusColors(TImageList &list);
// Per colour index c: image 2c a white bar framed in the colour, 2c + 1 the
// bar filled with it, both in the upper 16 rows of 32 x 32.
void FillStatusCustom(TImageList &list);
// 13 sets of the eight holdings pictures.
void FillStatus(TImageList &list);
// A flag per interface language, index = language number - 1.
void FillFlags(TImageList &list);
// Sort ascending (0) and descending (1).
void FillSortDirections(TImageList &list);

}
