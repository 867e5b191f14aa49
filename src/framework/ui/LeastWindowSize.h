#pragma once

#include <QSize>

class QWidget;

// A window's size that is at least `least` and at least what its layout
// needs, again whenever the layout asks for more room (texts of a longer
// interface language). A fixed window stays fixed at that size; otherwise
// it is the window's minimum size.
enum class TLeastSizeKind { Fixed, Minimum };
void KeepLeastWindowSize(QWidget *window, QSize least, TLeastSizeKind kind);
