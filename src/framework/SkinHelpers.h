#pragma once

#include <QColor>
#include <QString>

// Choices that follow the skin and the scroll-bar setting.

// True for the dark skins "Office2010Black", "Office2007Black" and "Office2013DarkGray".
bool IsDarkSkin(const QString &skinName);

// The pixel inset a grid needs inside a panel under the skin: 3, 5 or 0.
int GetSkinFamily(const QString &skinName);

// Whether the colour's lightness ((largest + smallest part) / 2) is above 128.
bool IsLightColor(const QColor &colour);

enum class TScrollbarMode { Classic, Touch, Hybrid };

// The grids' scroll bars for a mode (0 Classic, 2 Touch, 3 Hybrid; anything else
// Classic); -1 stands for the setting ScrollbarMode.
TScrollbarMode GetScrollbarMode(int mode);
