#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Where the picture window opens: at its stored place and client size when
// one is stored (height above 0) and it fits the desktop whole; nothing
// when it is to be centred on its owner instead.
std::optional<QRect> StoredPictureDialogPlace(int left, int top, int width, int height, const QSize &desktop);
