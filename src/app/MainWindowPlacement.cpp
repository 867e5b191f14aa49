/*
 * Chooses the size, position and state the main window opens with. PlaceMainWindow tries a stored
 * maximised state first, then a stored normal rectangle that passes the size and desktop checks,
 * and otherwise falls back to a centred default. DefaultClientSize supplies the size for the first
 * and last case, and its small-screen flag decides whether the fallback opens maximised.
 */
#include "MainWindowPlacement.h"

QSize DefaultClientSize(const QSize &screen, bool *smallScreen)
{
    bool small = false;
    QSize size;
    // Width and height must both reach a step: a 2560 x 1024 screen fails here on its height and
    // gets 1200 x 770.
    if (screen.width() >= 1920 && screen.height() >= 1080)
        size = QSize(1500, 940);
    else if (screen.width() >= 1300 && screen.height() >= 850)
        size = QSize(1200, 770);
    else {
        size = QSize(screen.width() - 15, screen.height() - 15);
        small = true;
    }
    if (smallScreen)
        *smallScreen = small;
    return size;
}

TMainWindowPlacement PlaceMainWindow(const TSettings &settings, const QSize &screen, const QRect &desktop)
{
    bool smallScreen = false;
    const QSize defaultSize = DefaultClientSize(screen, &smallScreen);
    TMainWindowPlacement placement;
    if (settings.AppPositionMaximized) {
        placement.ClientSize = defaultSize;
        placement.Centred = true;
        placement.Position = QPoint(settings.AppPositionLeft + 8, settings.AppPositionTop + 8);
        placement.Maximized = true;
        return placement;
    }
    // QRect::right() is left + width - 1, hence the + 1: on a desktop 1920 wide from 0, a window
    // at left 720 with width 1200 ends at 1920 and still fits.
    const bool fitsDesktop = settings.AppPositionLeft >= desktop.left() && settings.AppPositionTop >= desktop.top()
                             && desktop.right() + 1 >= settings.AppPositionLeft + settings.AppPositionWidth
                             && desktop.bottom() + 1 >= settings.AppPositionTop + settings.AppPositionHeight;
    if (settings.AppPositionHeight > 600 && settings.AppPositionWidth > 1000 && fitsDesktop) {
        placement.ClientSize = QSize(settings.AppPositionWidth, settings.AppPositionHeight);
        placement.Position = QPoint(settings.AppPositionLeft, settings.AppPositionTop);
        placement.Centred = settings.AppPositionLeft == 0 && settings.AppPositionTop == 0;
        return placement;
    }
    placement.ClientSize = defaultSize;
    placement.Centred = true;
    placement.Maximized = smallScreen;
    return placement;
}
