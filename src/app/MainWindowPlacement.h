#pragma once

#include "framework/TarnSettings.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the main window opens, from the stored placement and the screen.
struct TMainWindowPlacement {
    QSize ClientSize;        // the size to show, or to restore to from maximised
    // Centred on the screen that holds Position, or on the primary screen
    // when no screen does.
    bool Centred = false;
    QPoint Position;         // the frame's top left when not centred
    bool Maximized = false;
};

// The client size a new window gets on a screen: 1500 x 940 from 1920 x 1080
// up, 1200 x 770 from 1300 x 850 up, otherwise the screen less 15 each way
// (and the window is maximised: smallScreen).
QSize DefaultClientSize(const QSize &screen, bool *smallScreen = nullptr);

// A stored maximised window opens maximised on the monitor it was
// maximised on (8 pixels inside its stored top left), restoring to the
// default size centred there; a stored normal window larger than 1000 x 600
// whose frame lies within the desktop opens where it was, with the client
// size it was saved with (so it never grows from run to run); anything else
// opens centred at the default size, so a title bar is never left above or
// beside the screens.
TMainWindowPlacement PlaceMainWindow(const TSettings &settings, const QSize &screen, const QRect &desktop);
