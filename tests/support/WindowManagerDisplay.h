#pragma once

#include <QProcess>
#include <QString>

#include <memory>

// A private X server (Xvfb) of the given screen size with a window manager
// (openbox) on it, for the tests that need frames, maximising and a screen
// edge: the offscreen platform has none of them. Start() runs both and
// points DISPLAY and QT_QPA_PLATFORM at them; call it before the
// application object is made. Both end with the object.
class WindowManagerDisplay {
public:
    WindowManagerDisplay(int width, int height);
    ~WindowManagerDisplay();

    // Empty when both run; otherwise what is missing.
    QString Start();

private:
    int FWidth;
    int FHeight;
    std::unique_ptr<QProcess> FServer;
    std::unique_ptr<QProcess> FManager;
};
