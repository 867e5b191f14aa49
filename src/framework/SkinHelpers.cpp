/*
 * Derives display choices from a skin name, a colour or a scroll-bar mode. Skin names are matched
 * exactly against fixed lists, so a name in none of them counts as light with inset 0.
 */
#include "framework/SkinHelpers.h"

#include "framework/TarnSettings.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

bool IsDarkSkin(const QString &skinName)
{
    static const QStringList dark{QStringLiteral("Office2010Black"), QStringLiteral("Office2007Black"),
                                  QStringLiteral("Office2013DarkGray")};
    return dark.contains(skinName);
}

int GetSkinFamily(const QString &skinName)
{
    static const QStringList inset3{
        QStringLiteral("Office2007Blue"), QStringLiteral("Office2007Silver"), QStringLiteral("Office2007Green"),
        QStringLiteral("Office2007Pink"), QStringLiteral("Office2007Black"), QStringLiteral("Silver"),
        QStringLiteral("Caramel"), QStringLiteral("Foggy"), QStringLiteral("Sharp"),
        QStringLiteral("Springtime"), QStringLiteral("Valentine"), QStringLiteral("Summer2008"),
        QStringLiteral("Xmas2008Blue")};
    static const QStringList inset5{QStringLiteral("Lilian"), QStringLiteral("iMaginary")};
    if (inset3.contains(skinName))
        return 3;
    if (inset5.contains(skinName))
        return 5;
    return 0;
}

bool IsLightColor(const QColor &colour)
{
    const int parts[] = {colour.red(), colour.green(), colour.blue()};
    const auto [smallest, largest] = std::minmax_element(std::begin(parts), std::end(parts));
    const double lightness = (*largest / 256.0 + *smallest / 256.0) / 2;
    // Halves round to the even number under the default rounding mode: pure red gives (255 + 0) /
    // 2 = 127.5, rounded to 128, and is not light, while a grey of 129 is.
    return std::nearbyint(lightness * 256) > 128;
}

TScrollbarMode GetScrollbarMode(int mode)
{
    // The setting is read at each call, so a change counts from the next call on. A setting of -1
    // is not resolved again and gives Classic.
    switch (mode == -1 ? Settings.ScrollbarMode : mode) {
    case 2: return TScrollbarMode::Touch;
    case 3: return TScrollbarMode::Hybrid;
    default: return TScrollbarMode::Classic;
    }
}
