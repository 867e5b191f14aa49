#include "ShowPainted.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

void ShowPainted(QWidget *window, int timeoutMs)
{
    window->show();
    QElapsedTimer clock;
    clock.start();
    // A new window is mapped by the window system some time after show();
    // painting before that draws nothing.
    while (window->windowHandle() && !window->windowHandle()->isExposed() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
