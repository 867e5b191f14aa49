#pragma once

#include "ImageList.h"

#include <QColor>
#include <QStringList>

#include <functional>

// The pictures of the shared image lists, all drawn here.
namespace SharedImages {

constexpr int StatusColorCount = 17;
// Languages with a set of status pictures, and pictures per set: Have, Wish,
// Trade, Sell unlit, then the same four lit.
constexpr int StatusLanguageSets = 13;
constexpr int StatusImagesPerSet = 8;

QColor StatusColor(int colorIndex);

// The badge set of an interface language (English and languages without a
// set take set 0), and the language whose words a set bears.
int StatusSetOfLanguage(int language);
int StatusSetLanguage(int set);
// The lit colour of a built-in status badge, kind 0 Have to 3 Sell.
QColor StatusBadgeColor(int kind);

// One 16 x 16 colour mark per status colour index 0 to 16.
void FillStatusColors(TImageList &list);
// Per colour index c: image 2c a white bar framed in the colour, 2c + 1 the
// bar filled with it, both in the upper 16 rows of 32 x 32.
void FillStatusCustom(TImageList &list);
// 13 sets of status badges in the upper 16 rows of 32 x 32, each bearing
// its status word; `words(language)` gives Have, Wish, Trade, Sell in that
// language (empty texts fall back to English).
void FillStatus(TImageList &list, const std::function<QStringList(int language)> &words);
// A flag per interface language, index = language number - 1.
void FillFlags(TImageList &list);
// Sort ascending (0) and descending (1).
void FillSortDirections(TImageList &list);

}
