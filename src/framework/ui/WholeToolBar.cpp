/*
 * A fixed tool bar that reports its full preferred size as its minimum.
 */
#include "framework/ui/WholeToolBar.h"

WholeToolBar::WholeToolBar(QWidget *parent) : QToolBar(parent)
{
    setMovable(false);
}

QSize WholeToolBar::minimumSizeHint() const
{
    return sizeHint();
}
