/*
 * Picks the program window that should come to the front and brings it there.
 */
#include "WindowRaise.h"

#include <QApplication>
#include <QWidget>

QWidget *ProgramWindowToRaise()
{
    static const char *const classes[] = {"TfrmVorelDlgStartApplication", "TfrmVorelMain",
                                          "TfrmVorelDlgStartSelectDatabase"};
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The class list is the outer loop, so its order decides and not that of Qt's window list: a
    // visible start dialog wins over a visible main window.
    for (const char *className : classes) {
        for (QWidget *window : windows) {
            if (window->isVisible() && window->inherits(className))
                return window;
        }
    }
    // A window of another kind (a message box before the main window).
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget *window : windows) {
        if (window->isVisible() && window->isWindow())
            return window;
    }
    return nullptr;
}

void BringWindowForward(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}
