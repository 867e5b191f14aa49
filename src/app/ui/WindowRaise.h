#pragma once

class QWidget;

// The window a second start brings forward: the splash window, else the
// main window, else the first-run dialog, whichever is shown; else a
// modal box or any other shown window. Null when none is shown.
QWidget *ProgramWindowToRaise();

// Shows a window in front: restored when minimised (a maximised window
// stays maximised), raised and activated.
void BringWindowForward(QWidget *window);
