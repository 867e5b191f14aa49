#pragma once

class QWidget;

// Shows a window and returns once it is on screen with its contents drawn,
// so that work started right after it does not leave an empty frame. Waits
// at most timeoutMs for the window system; input stays queued meanwhile.
// Returns early when the events let through delete the window.
void ShowPainted(QWidget *window, int timeoutMs = 1000);
