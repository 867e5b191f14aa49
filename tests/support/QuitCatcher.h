#pragma once

#include <QCoreApplication>
#include <QEvent>

// Takes the quit events meant for the application, as its own loop would.
class QuitCatcher : public QObject {
public:
    QuitCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    int quits = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        ++quits;
        return true;
    }
};
