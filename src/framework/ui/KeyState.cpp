/*
 * Asks the window system for the modifiers now, not as of the last event.
 */
#include "framework/ui/KeyState.h"

#include <QGuiApplication>

bool IsCtrlDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool IsShiftDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}
