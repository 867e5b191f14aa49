#include "ShowPainted.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

void ShowPainted(QWidget *window, int timeoutMs)
{
    const QPointer<QWidget> shown(window);
    shown->show();
    QElapsedTimer clock;
    clock.start();
    // A new window is mapped by the window system some time after show();
    // painting before that draws nothing.
    while (shown && shown->windowHandle() && !shown->windowHandle()->isExposed() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
    if (!shown)
        return;
    shown->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
