/*
 * Filters the events of the whole application from construction to destruction and reports wheel
 * turns as a signal of one step back or forward, leaving the events themselves untouched.
 */
#include "exchange/ui/StatisticsWheelHook.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWindow>

StatisticsWheelHook::StatisticsWheelHook(std::function<bool()> showModalActive, QObject *parent)
    : QObject(parent), FShowModalActive(std::move(showModalActive))
{
    QCoreApplication::instance()->installEventFilter(this);
}

StatisticsWheelHook::~StatisticsWheelHook()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool StatisticsWheelHook::eventFilter(QObject *watched, QEvent *event)
{
    // A turn reaches its window once, then widgets and their parents: only
    // the window's delivery counts.
    if (event->type() == QEvent::Wheel && qobject_cast<QWindow *>(watched)
        && !(FShowModalActive && FShowModalActive())) {
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        // A purely sideways turn has y at 0, so x decides then; 120 gives -1 and -120 gives 1.
        const int turn = delta.y() != 0 ? delta.y() : delta.x();
        emit Turned(turn > 0 ? -1 : 1);
    }
    return false;
}
