/*
 * Wraps event delivery so that an EError thrown by a handler is shown to the user instead of
 * leaving notify.
 */
#include "app/ui/VoreliaApplication.h"

#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

TVoreliaApplication::TVoreliaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TVoreliaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        // Reports the event as not handled.
        return false;
    }
}
